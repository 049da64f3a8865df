# The time that every package takes: SOURCE_DATE_EPOCH as whoever builds gives it, or else
# the last commit's, never the clock's, so that two builds of one commit make the same bytes.

# Sets the environment's SOURCE_DATE_EPOCH, for this script and what it runs, from the last
# commit of the clone at `source_dir` (found with `git`) unless it is set already; fails
# when it is not a count of seconds, or when there is no commit to take it from.
function(tumblewood_source_date_epoch git source_dir)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a count of "
        "seconds since 1970")
    endif()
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
