# The game on a Linux desktop: its menu entry, what a software centre shows of it, and its
# icons, all named by one identifier. The icons are rendered from the bear's face
# (data/icon.svg), the one drawing behind every icon of the game.
set(TUMBLEWOOD_APP_ID org.example.tumblewood)
set(desktop_entry ${PROJECT_SOURCE_DIR}/data/${TUMBLEWOOD_APP_ID}.desktop)
# The metainfo names this version and its date (cmake/project_facts.cmake), and carries
# the content note (cmake/content_note.cmake).
set(desktop_metainfo ${PROJECT_BINARY_DIR}/data/${TUMBLEWOOD_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/${TUMBLEWOOD_APP_ID}.metainfo.xml.in
  ${desktop_metainfo} @ONLY)

# The sizes a desktop looks for first; the scalable icon serves every other.
if(TUMBLEWOOD_PNG_ICONS)
  tumblewood_check_needs("librsvg2-bin:rsvg-convert")
  set(TUMBLEWOOD_ICON_SIZES 16 32 48 64 128 256)
else()
  set(TUMBLEWOOD_ICON_SIZES)
endif()

# The desktop's drawing: the face on transparency, framed by the square (x y size) that holds
# the ears and the chin with a small margin.
set(desktop_drawing ${PROJECT_SOURCE_DIR}/data/icon.svg)
set(desktop_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(desktop_scalable_icon ${desktop_icon_dir}/scalable.svg)
add_custom_command(OUTPUT ${desktop_scalable_icon}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${desktop_drawing} -DOUTPUT=${desktop_scalable_icon}
    "-DFRAME=88 97 336" -P ${PROJECT_SOURCE_DIR}/cmake/desktop_icon.cmake
  DEPENDS ${desktop_drawing} ${PROJECT_SOURCE_DIR}/cmake/desktop_icon.cmake
  VERBATIM)
tumblewood_render_icons(${desktop_scalable_icon} ${desktop_icon_dir} "" desktop_pngs
  ${TUMBLEWOOD_ICON_SIZES})
add_custom_target(tumblewood_icons ALL DEPENDS ${desktop_scalable_icon} ${desktop_pngs})

# Installs the menu entry, the metainfo and the icons under `datadir` (as share/ is laid
# out), with any further install() options, such as a component.
function(tumblewood_install_desktop_files datadir)
  install(FILES ${desktop_entry} DESTINATION ${datadir}/applications ${ARGN})
  install(FILES ${desktop_metainfo} DESTINATION ${datadir}/metainfo ${ARGN})
  set(hicolor ${datadir}/icons/hicolor)
  install(FILES ${desktop_scalable_icon} DESTINATION ${hicolor}/scalable/apps
    RENAME ${TUMBLEWOOD_APP_ID}.svg ${ARGN})
  foreach(size IN LISTS TUMBLEWOOD_ICON_SIZES)
    install(FILES ${desktop_icon_dir}/${size}.png DESTINATION ${hicolor}/${size}x${size}/apps
      RENAME ${TUMBLEWOOD_APP_ID}.png ${ARGN})
  endforeach()
endfunction()
tumblewood_install_desktop_files(${CMAKE_INSTALL_DATADIR})
