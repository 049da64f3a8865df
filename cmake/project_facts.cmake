# What the game's own files say about each release, each read here from the one place it is
# written, for every file that repeats it (the manual page, the metainfo, the Debian
# copyright, the Windows resources and installer):
#   TUMBLEWOOD_RELEASE_DATE  this version's date, YYYY-MM-DD, from packaging/changelog
#   TUMBLEWOOD_COPYRIGHT     LICENSE's copyright line, "Copyright (c) YEARS HOLDERS"
#   TUMBLEWOOD_COPYRIGHT_YEARS and TUMBLEWOOD_HOLDERS, its two parts
#   TUMBLEWOOD_LICENCE_TEXT  the licence's text after that line
# The version itself is project()'s. Included once, after project().

# The newest entry of packaging/changelog is this version's (Debian's format names the
# version there too, so that entry must be the project's), and its sign-off line dates it.
function(tumblewood_read_release_date variable)
  set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
  file(STRINGS ${changelog} newest_entry LIMIT_COUNT 1)
  if(NOT newest_entry MATCHES "^tumblewood \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}")
  endif()
  file(STRINGS ${changelog} sign_off REGEX "^ -- " LIMIT_COUNT 1)
  if(NOT sign_off MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9]+) ")
    message(FATAL_ERROR "packaging/changelog: the newest entry has no date")
  endif()
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  if(month EQUAL -1)
    message(FATAL_ERROR "packaging/changelog: \"${CMAKE_MATCH_2}\" is not a month")
  endif()
  math(EXPR month "${month} + 1")
  math(EXPR day "${CMAKE_MATCH_1} + 0")
  foreach(number month day)
    if(${number} LESS 10)
      set(${number} 0${${number}})
    endif()
  endforeach()
  set(${variable} ${CMAKE_MATCH_3}-${month}-${day} PARENT_SCOPE)
endfunction()

# LICENSE: a title, "Copyright (c) YEARS HOLDERS", a blank line, and the licence's text.
function(tumblewood_read_licence)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  if(NOT licence MATCHES
      "(^|\n)(Copyright \\([cC]\\) ([0-9][0-9, -]*[0-9]) ([^\n]+))\n\n([^\n].*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE: no line \"Copyright (c) YEARS HOLDERS\" followed by a "
      "blank line and the licence's text")
  endif()
  set(TUMBLEWOOD_COPYRIGHT "${CMAKE_MATCH_2}" PARENT_SCOPE)
  set(TUMBLEWOOD_COPYRIGHT_YEARS "${CMAKE_MATCH_3}" PARENT_SCOPE)
  set(TUMBLEWOOD_HOLDERS "${CMAKE_MATCH_4}" PARENT_SCOPE)
  set(TUMBLEWOOD_LICENCE_TEXT "${CMAKE_MATCH_5}" PARENT_SCOPE)
endfunction()

tumblewood_read_release_date(TUMBLEWOOD_RELEASE_DATE)
tumblewood_read_licence()
# An edit to either file configures the build again.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/LICENSE)
