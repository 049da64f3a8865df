# The one check of a piped game, wherever the game is: the build's, the web build's under
# node, a tarball's, the installed Debian package's and the installed Windows game's.
#   cmake -DGAME=COMMAND -DINPUT=FILE -DEXPECTED=FILE [-DCRLF=ON] [-DOUTPUT=FILE]
#     -P tests/run_piped.cmake
# Runs GAME (a command as a list: the game, after its emulator if it has one) with INPUT on
# standard input and fails unless it exits with 0 and its standard output is byte for byte
# EXPECTED; with CRLF set, EXPECTED with every line ending in CR LF, as Windows programs write
# text. The output is kept in OUTPUT (by default NAME.actual in the working folder, NAME
# being EXPECTED's), and compared by its hash: an output variable, and a file read as text,
# would lose its carriage returns.
foreach(required GAME INPUT EXPECTED)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_piped.cmake needs -D${required}=...")
  endif()
endforeach()
list(FILTER GAME EXCLUDE REGEX "^$") # an emulator left empty
list(JOIN GAME " " command)
if(NOT DEFINED OUTPUT)
  get_filename_component(name ${EXPECTED} NAME_WE)
  set(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
endif()
execute_process(
  COMMAND ${GAME}
  INPUT_FILE ${INPUT}
  OUTPUT_FILE ${OUTPUT}
  RESULT_VARIABLE status
  TIMEOUT 10)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game (${command}) exited with '${status}'")
endif()
file(READ ${EXPECTED} expected)
if(CRLF)
  string(REPLACE "\n" "\r\n" expected "${expected}")
endif()
string(SHA256 wanted "${expected}")
file(SHA256 ${OUTPUT} got)
if(NOT got STREQUAL wanted)
  file(READ ${OUTPUT} actual)
  message(FATAL_ERROR "the game (${command}) did not show ${EXPECTED} byte for byte; it showed "
    "(kept in ${OUTPUT}):\n${actual}")
endif()
message(STATUS "the game (${command}) showed ${EXPECTED} byte for byte")
