# Fails unless MAKER, playing GAME, draws the very bytes of PICTURE, the README's picture of
# the game: when the game's text changes, the picture is drawn again with
# `docs/make_screenshot.py GAME docs/screenshot.svg`.
execute_process(COMMAND ${PYTHON} ${MAKER} ${GAME} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MAKER} failed with '${status}'")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${PICTURE}
  RESULT_VARIABLE differs)
if(differs)
  file(READ ${OUTPUT} drawn)
  message(FATAL_ERROR "${PICTURE} is not what the game shows now, which is (in ${OUTPUT}):\n"
    "${drawn}\nDraw it again: ${MAKER} GAME ${PICTURE}")
endif()
