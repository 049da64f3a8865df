# CPack reads this once for each generator: each package installs its own component, so
# that the files are laid out as that kind of package wants them.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TUMBLEWOOD_BUILD_DIR};tumblewood;debian;/")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TUMBLEWOOD_BUILD_DIR};tumblewood;portable;/")
endif()

# Every time in a package is the last commit's, never the clock's, so that two builds of one
# commit make the same bytes: CPack stamps the entries, the archives and the Debian
# package's members with SOURCE_DATE_EPOCH, and so does the strip that it runs on a Windows
# game. A time that whoever runs CPack gives wins.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  if(NOT CPACK_TUMBLEWOOD_GIT)
    message(FATAL_ERROR "Packaging takes its time from the last commit, and git is not "
      "installed: install it, or set SOURCE_DATE_EPOCH")
  endif()
  execute_process(COMMAND ${CPACK_TUMBLEWOOD_GIT} log -1 --format=%ct
    WORKING_DIRECTORY ${CPACK_TUMBLEWOOD_SOURCE_DIR}
    OUTPUT_VARIABLE commit_time ERROR_VARIABLE git_error
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed)
  if(git_failed OR NOT commit_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Packaging takes its time from the last commit, and git finds "
      "none in ${CPACK_TUMBLEWOOD_SOURCE_DIR} (${git_error}): build from a git clone, or "
      "set SOURCE_DATE_EPOCH")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a count of "
    "seconds since 1970")
endif()
# A zip keeps each entry's time as a local time: take it in UTC, whatever the builder's zone.
set(ENV{TZ} UTC)
