# Fails unless the Windows game (GAME) carries what Windows shows of it: an icon group with
# the six sizes, the 256-pixel one stored as PNG; version information whose versions are the
# project's (VERSION, and VERSION_QUAD in Windows's four parts) and that names the holders;
# and a manifest that runs it as its invoker, made for Windows 10 and 11. WRESTOOL and
# ICOTOOL are icoutils'; WINDRES shows the version information as text. WORK is a scratch
# folder.
include(${CMAKE_CURRENT_LIST_DIR}/tool_output.cmake)

tool_output(listing ${WRESTOOL} --list ${GAME})
message(STATUS "the game's resources:\n${listing}")
foreach(type "14 --name=1 " 16 24)
  if(NOT listing MATCHES "--type=${type}")
    message(SEND_ERROR "no resource of type ${type} (14: icon group, 16: version, 24: manifest)")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK})
tool_output(ignored ${WRESTOOL} --extract --type=14 --name=1 --output=${WORK}/icon.ico ${GAME})
tool_output(icons ${ICOTOOL} --list ${WORK}/icon.ico)
string(REGEX MATCHALL "--width=[0-9]+ --height=[0-9]+" sizes "${icons}")
set(expected_sizes)
foreach(size 16 24 32 48 64 256)
  list(APPEND expected_sizes "--width=${size} --height=${size}")
endforeach()
if(NOT sizes STREQUAL expected_sizes)
  message(SEND_ERROR "the icon has the sizes ${sizes}, not ${expected_sizes}")
endif()
# A PNG image starts with these bytes; a bitmap with its header's size, 40.
tool_output(large ${WRESTOOL} --extract --raw --type=3 --name=6 ${GAME})
if(NOT large MATCHES "^.PNG")
  message(SEND_ERROR "the 256-pixel icon is not stored as PNG")
endif()

tool_output(resources ${WINDRES} --input=${GAME} --output-format=rc)
string(REPLACE "." ", " commas "${VERSION_QUAD}")
foreach(line
    "FILEVERSION ${commas}" "PRODUCTVERSION ${commas}"
    "VALUE \"FileVersion\", \"${VERSION}\"" "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"ProductName\", \"tumblewood\"" "VALUE \"OriginalFilename\", \"tumblewood.exe\""
    "VALUE \"InternalName\", \"tumblewood\"" "VALUE \"CompanyName\", \"${HOLDERS}\""
    "VALUE \"LegalCopyright\", \"${COPYRIGHT}\"" "VALUE \"FileDescription\", \"tumblewood, ")
  string(FIND "${resources}" "${line}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the version information lacks: ${line}")
  endif()
endforeach()

tool_output(manifest ${WRESTOOL} --extract --raw --type=24 ${GAME})
foreach(part "level=\"asInvoker\"" "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
  string(FIND "${manifest}" "${part}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the manifest lacks: ${part}")
  endif()
endforeach()
