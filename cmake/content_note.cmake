# The content note: one sentence, written once in data/content_note.txt, that tells a player
# what the game's jokes hold before the game is played. The build brings it into the manual
# page, the software centre's metainfo, the Debian package's description, the Windows
# installer and the web page, each where that file is made. The README keeps a copy of
# its own, which a test holds to this one.
set(content_note_file ${PROJECT_SOURCE_DIR}/data/content_note.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${content_note_file})
file(READ ${content_note_file} TUMBLEWOOD_CONTENT_NOTE)
string(STRIP "${TUMBLEWOOD_CONTENT_NOTE}" TUMBLEWOOD_CONTENT_NOTE)
# It stands as it is in HTML, JSON, XML, roff, an NSIS string and a Debian control file, so
# it keeps to what none of them would read as markup, and starts with a letter (roff takes a
# line that starts with a dot for a request).
if(NOT TUMBLEWOOD_CONTENT_NOTE MATCHES "^[A-Za-z][A-Za-z0-9 ,.:;]*$")
  message(FATAL_ERROR "${content_note_file}: the note must be one line of letters, digits, "
    "spaces and , . : ; alone, starting with a letter, and not \"${TUMBLEWOOD_CONTENT_NOTE}\"")
endif()

# The note broken into lines of at most `width` characters, for a text that is shown as it is
# laid out, such as a Debian package's description.
function(tumblewood_wrapped_content_note width output)
  string(REPLACE " " ";" words "${TUMBLEWOOD_CONTENT_NOTE}")
  set(lines "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER width)
      string(APPEND lines "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${output} "${lines}${line}" PARENT_SCOPE)
endfunction()
