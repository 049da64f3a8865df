# The Windows game's own resources: its icon, rendered from data/icon.svg, the one drawing of
# the bear's face that every platform's icons come from; its version information; and its
# manifest. windres compiles them (CMake's RC language) into an object linked into the game.

# Renders the icon at the sizes Windows asks for, from the small-icon view of Explorer up to
# its extra large one, and packs them into one .ico: the 256-pixel one as PNG, as Windows
# stores that size, the rest as 32-bit bitmaps with their alpha (icotool would otherwise
# take a palette wherever a size has few enough colours). Both tools write no time and no
# path, so the .ico is the same bytes on every build.
function(tumblewood_render_windows_icon ico)
  find_program(ICOTOOL icotool REQUIRED)
  tumblewood_render_icons(${PROJECT_SOURCE_DIR}/data/icon.svg ${CMAKE_CURRENT_BINARY_DIR}/icon
    icon- pngs 16 24 32 48 64 256)
  list(POP_BACK pngs large)  # the 256-pixel one
  add_custom_command(OUTPUT ${ico}
    COMMAND ${ICOTOOL} --create --bit-depth=32 --output=${ico} ${pngs} --raw=${large}
    DEPENDS ${pngs} ${large})
endfunction()

# Links the icon, version and manifest into `target`.
function(tumblewood_add_windows_resources target)
  enable_language(RC)
  set(TUMBLEWOOD_ICO ${CMAKE_CURRENT_BINARY_DIR}/tumblewood.ico)
  tumblewood_render_windows_icon(${TUMBLEWOOD_ICO})

  # Windows numbers a version in four parts; the project's version fills them from the left.
  set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
    ${PROJECT_VERSION_TWEAK})
  list(TRANSFORM parts REPLACE "^$" "0")
  list(LENGTH parts count)
  while(count LESS 4)
    list(APPEND parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN parts "," TUMBLEWOOD_VERSION_COMMAS)
  list(JOIN parts "." TUMBLEWOOD_FILE_VERSION)

  set(TUMBLEWOOD_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/tumblewood.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/src/platform/windows.manifest ${TUMBLEWOOD_MANIFEST}
    @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/tumblewood.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/platform/windows.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${TUMBLEWOOD_ICO};${TUMBLEWOOD_MANIFEST}")

  # A library of its own, so that the compiler's options for C++ (warnings, hardening), which
  # windres does not take, stay off it, and so that the hardening test, which looks at the
  # game's own objects, does not look at it.
  add_library(${target}_resources OBJECT ${rc} ${TUMBLEWOOD_ICO})
  set_property(TARGET ${target}_resources PROPERTY COMPILE_OPTIONS "")
  target_link_libraries(${target} PRIVATE ${target}_resources)
  # For the installer (packaging/windows.cmake), which shows the same.
  foreach(variable TUMBLEWOOD_ICO TUMBLEWOOD_FILE_VERSION)
    set(${variable} ${${variable}} PARENT_SCOPE)
  endforeach()
endfunction()
