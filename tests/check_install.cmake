# Installs BUILD_DIR as a packager does, staged under DESTDIR, and fails unless each file is
# where the build's configured layout puts it. BINDIR, MANDIR and DATADIR are the build's
# CMAKE_INSTALL_FULL_* folders, APP_ID names the desktop files (none off Linux) and
# ICON_SIZES lists the PNG icons that the build renders.
file(REMOVE_RECURSE ${DESTDIR})
set(ENV{DESTDIR} ${DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with '${status}'")
endif()

set(files ${BINDIR}/tumblewood ${MANDIR}/man6/tumblewood.6)
if(APP_ID)
  set(hicolor ${DATADIR}/icons/hicolor)
  list(APPEND files ${DATADIR}/applications/${APP_ID}.desktop
    ${DATADIR}/metainfo/${APP_ID}.metainfo.xml ${hicolor}/scalable/apps/${APP_ID}.svg)
  foreach(size IN LISTS ICON_SIZES)
    list(APPEND files ${hicolor}/${size}x${size}/apps/${APP_ID}.png)
  endforeach()
endif()
foreach(file IN LISTS files)
  if(NOT EXISTS ${DESTDIR}${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

if(APP_ID)
  # Desktops skip a menu entry that is not readable by all, or that anyone may change.
  execute_process(COMMAND stat -c %a ${DESTDIR}${DATADIR}/applications/${APP_ID}.desktop
    OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT mode STREQUAL "644")
    message(FATAL_ERROR "the desktop entry's mode is ${mode}, not 644")
  endif()
  # Each PNG is as wide and as high as its folder says: its header holds both.
  foreach(size IN LISTS ICON_SIZES)
    set(icon ${DESTDIR}${hicolor}/${size}x${size}/apps/${APP_ID}.png)
    file(READ ${icon} header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width)
    string(SUBSTRING "${header}" 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
      message(FATAL_ERROR "${icon} is ${width}x${height}, not ${size}x${size}")
    endif()
  endforeach()
endif()
