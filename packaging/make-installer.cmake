# Builds the Windows installer (packaging/windows-installer.nsi) with makensis, from the
# game as the zip has it (stripped), its README and its licence, run by the build as
#   cmake -DGAME=... -DSOURCE_DIR=... -DSTAGE=... -DOUTFILE=... -DICON=... -DVERSION=...
#     -DVERSION_QUAD=... -DPUBLISHER=... -DCOPYRIGHT=... -DCONTENT_NOTE=... -DSTRIP=...
#     -DMAKENSIS=... -DGIT=... -P make-installer.cmake
# The installer is the same bytes on every build of one commit: the files packed in it carry
# the last commit's time (SOURCE_DATE_EPOCH), which NSIS stores with each and gives them
# again on the player's machine, and so does the stripped game's header.
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
tumblewood_source_date_epoch("${GIT}" ${SOURCE_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${failed}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${GAME} ${SOURCE_DIR}/README.md ${SOURCE_DIR}/LICENSE DESTINATION ${STAGE})
get_filename_component(game_name ${GAME} NAME)
# The strip stamps the game's header with SOURCE_DATE_EPOCH rather than the clock.
run(${STRIP} ${STAGE}/${game_name})
run(touch -d @$ENV{SOURCE_DATE_EPOCH} ${STAGE}/${game_name} ${STAGE}/README.md ${STAGE}/LICENSE)

run(${MAKENSIS} -V2 -NOCD
  -DVERSION=${VERSION} -DVERSION_QUAD=${VERSION_QUAD}
  "-DPUBLISHER=${PUBLISHER}" "-DCOPYRIGHT=${COPYRIGHT}" "-DCONTENT_NOTE=${CONTENT_NOTE}"
  -DSTAGE=${STAGE} -DICON=${ICON} -DOUTFILE=${OUTFILE}
  ${CMAKE_CURRENT_LIST_DIR}/windows-installer.nsi)
