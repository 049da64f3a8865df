# The time that every package takes, never the clock's, so that two builds of one commit
# make the same bytes: SOURCE_DATE_EPOCH as whoever builds gives it; else the release time
# that a source tarball carries in packaging/release-time; else, in a clone, the last
# commit's. The tree's own file decides between the last two, not whether git is found: a
# tarball unpacked inside another clone must not take that clone's time.
#
# Run as a script, it prints that time, for packaging/make-release:
#   cmake -DSOURCE_DIR=... -P packaging/source_date_epoch.cmake

# Sets the environment's SOURCE_DATE_EPOCH, for this script and what it runs, unless it is
# set already, from the release time of the source at `source_dir`, or from its clone's last
# commit (found with `git`); fails when it is not a count of seconds, or when there is no time
# to take.
function(tumblewood_source_date_epoch git source_dir)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a count of "
        "seconds since 1970")
    endif()
    return()
  endif()
  _tumblewood_release_time(release_time ${source_dir})
  if(release_time)
    set(ENV{SOURCE_DATE_EPOCH} ${release_time})
    return()
  endif()
  if(NOT git)
    message(FATAL_ERROR "Packaging takes its time from the last commit, and git is not "
      "installed: install it, or set SOURCE_DATE_EPOCH")
  endif()
  execute_process(COMMAND ${git} log -1 --format=%ct
    WORKING_DIRECTORY ${source_dir}
    OUTPUT_VARIABLE commit_time ERROR_VARIABLE git_error
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed)
  if(git_failed OR NOT commit_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Packaging takes its time from the last commit, and git finds "
      "none in ${source_dir} (${git_error}): build from a git clone, or set SOURCE_DATE_EPOCH")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
endfunction()

# Sets `result` to the time written in `source_dir`'s packaging/release-time (a source
# tarball's), or to nothing where it holds git's placeholder (a clone's).
function(_tumblewood_release_time result source_dir)
  set(file ${source_dir}/packaging/release-time)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: this is not a whole source tree")
  endif()
  file(STRINGS ${file} lines REGEX "^[^#]")
  if(lines MATCHES "^[0-9]+$")
    set(${result} ${lines} PARENT_SCOPE)
  elseif(lines STREQUAL "$Format:%ct$")
    set(${result} "" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${file} holds \"${lines}\", neither a count of seconds since 1970 "
      "nor git's placeholder for one")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  find_program(GIT_EXECUTABLE git)
  tumblewood_source_date_epoch("${GIT_EXECUTABLE}" ${SOURCE_DIR})
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo $ENV{SOURCE_DATE_EPOCH})
endif()
