# Fails unless the game was built hardened: its own objects (OBJECTS) call the stack
# protector's check and, where CONTROL_FLOW names it, carry that control-flow instruction
# (endbr64, paciasp); and the executable (GAME) is laid out to match. An ELF game keeps its
# relocated data read-only (RELRO), has no .comment section and, with PIE set, is a
# position-independent executable that binds every symbol at load time; a Windows game
# (WINDOWS set) loads at a random, high-entropy address and keeps data from being run.
# READELF and OBJDUMP are the target's tools, GNU's or LLVM's.
include(${CMAKE_CURRENT_LIST_DIR}/tool_output.cmake)

foreach(object IN LISTS OBJECTS)
  get_filename_component(name ${object} NAME)
  tool_output(disassembly ${OBJDUMP} -dr --no-show-raw-insn ${object})
  # What calls it is a relocation against the symbol, in objects of either format.
  if(NOT disassembly MATCHES "__stack_chk_fail")
    message(SEND_ERROR "${name}: no stack protector check")
  endif()
  if(CONTROL_FLOW AND NOT disassembly MATCHES "\t${CONTROL_FLOW}")
    message(SEND_ERROR "${name}: no ${CONTROL_FLOW}, so no control-flow protection")
  endif()
endforeach()

if(WINDOWS)
  tool_output(headers ${OBJDUMP} -p ${GAME})
  foreach(flag HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)
    if(NOT headers MATCHES "\n[ \t]+${flag}\n")
      message(SEND_ERROR "${GAME}: not marked ${flag}")
    endif()
  endforeach()
  return()
endif()

tool_output(segments ${READELF} -lW ${GAME})
if(NOT segments MATCHES "\n +GNU_RELRO ")
  message(SEND_ERROR "${GAME}: no read-only relocations (RELRO)")
endif()
tool_output(sections ${READELF} -SW ${GAME})
if(sections MATCHES " \\.comment ")
  message(SEND_ERROR "${GAME}: still has a .comment section")
endif()
if(PIE)
  tool_output(dynamic ${READELF} -dW ${GAME})
  if(NOT segments MATCHES "Elf file type is DYN " OR
     NOT dynamic MATCHES "\\(FLAGS_1\\) +(Flags: )?NOW PIE")
    message(SEND_ERROR "${GAME}: not a position-independent executable bound at load time")
  endif()
endif()
