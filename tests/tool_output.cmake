# For the checks that read a built binary with a tool: sets `variable` to what the command
# after it prints, and stops the check if the command fails.
function(tool_output variable)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
  set(${variable} "${output}" PARENT_SCOPE)
endfunction()
