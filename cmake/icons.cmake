# Every PNG of the game's icons, for the desktop, Windows and the web page alike, is rendered
# here, from one of the two drawings of the bear's face: data/icon.svg itself, or the
# desktop's closer frame of it (cmake/desktop_icon.cmake).

# Renders `svg` at each of the sizes that follow, as `folder`/`prefix``size`.png, and sets
# `variable` to the PNGs. rsvg-convert writes no time and no path, so one drawing always
# renders to the same bytes.
function(tumblewood_render_icons svg folder prefix variable)
  set(pngs)
  # No size, no PNG: the builds without PNG icons need no rsvg-convert.
  if(ARGN)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  endif()
  foreach(size IN LISTS ARGN)
    set(png ${folder}/${prefix}${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
      DEPENDS ${svg}
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${variable} ${pngs} PARENT_SCOPE)
endfunction()
