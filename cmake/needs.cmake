# Names, before anything is built, the Debian packages that a build lacks. Each preset lists
# what its later steps call in the cache variable TUMBLEWOOD_NEEDS, one PACKAGE:THING a
# need, where THING is a program looked for on the PATH or an absolute path (a glob) that
# must exist, and where THING|THING... is met by any one of them:
#
#   "TUMBLEWOOD_NEEDS": "dpkg-dev:dpkg-shlibdeps;file:file;googletest:/usr/src/googletest"
#
# The top CMakeLists.txt checks them before project(), so that even a compiler named by a
# toolchain file is asked for by its package, not reported missing by CMake itself.

# Stops the configure step with one message naming every package whose program or file is
# missing, and the command that installs them all.
function(tumblewood_check_needs needs)
  set(lacking)
  set(packages)
  foreach(need IN LISTS needs)
    if(NOT need MATCHES "^([^:]+):(.+)$")
      message(FATAL_ERROR "TUMBLEWOOD_NEEDS: \"${need}\" is not PACKAGE:PROGRAM or PACKAGE:/PATH")
    endif()
    set(package "${CMAKE_MATCH_1}")
    string(REPLACE "|" ";" choices "${CMAKE_MATCH_2}")
    _tumblewood_find_any(found "${choices}")
    if(NOT found)
      list(GET choices 0 first_choice)
      list(APPEND lacking "  ${first_choice} (from ${package})")
      list(APPEND packages "${package}")
    endif()
  endforeach()
  if(lacking)
    list(REMOVE_DUPLICATES packages)
    list(JOIN lacking "\n" lacking)
    list(JOIN packages " " packages)
    message(FATAL_ERROR "This build needs what this machine lacks:\n${lacking}\n"
      "Install what it lacks, then configure again:\n  sudo apt-get install ${packages}\n")
  endif()
endfunction()

# Sets `result` to true when any of the programs or paths in `choices` is found.
function(_tumblewood_find_any result choices)
  foreach(choice IN LISTS choices)
    if(IS_ABSOLUTE "${choice}")
      file(GLOB matches "${choice}")
    else()
      unset(matches)
      find_program(matches "${choice}" NO_CACHE)
    endif()
    if(matches)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()
