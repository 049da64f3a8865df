# Derives the desktop's icon from the bear's face: the same drawing without its background
# square, on transparency as desktop icons are, and framed closely around the face, which
# the web page's icon keeps small for a phone's mask.
#
#   cmake -DSOURCE=data/icon.svg -DOUTPUT=icon.svg "-DFRAME=x y size" -P desktop_icon.cmake
#
# where the square FRAME, in the drawing's units, is what the icon shows of it.
#
# Stops, rather than writing a wrong icon, if the drawing no longer has what it takes away.
file(READ ${SOURCE} svg)

function(take_once pattern replacement what)
  string(REGEX MATCHALL "${pattern}" found "${svg}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${SOURCE}: expected one ${what}, found ${count}")
  endif()
  string(REGEX REPLACE "${pattern}" "${replacement}" svg "${svg}")
  set(svg "${svg}" PARENT_SCOPE)
endfunction()

string(REPLACE " " ";" frame "${FRAME}")
list(GET frame 2 size)
take_once("viewBox=\"0 0 512 512\" width=\"512\" height=\"512\""
  "viewBox=\"${FRAME} ${size}\" width=\"${size}\" height=\"${size}\"" "512 px square canvas")
take_once("\n *<rect id=\"background\"[^>]*/>" "" "background square")
# Its comment speaks of the web page's background, which is gone here.
take_once("\n *<!--[^>]*-->" "" "comment")
file(WRITE ${OUTPUT} "${svg}")
