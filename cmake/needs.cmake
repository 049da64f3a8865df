# Names, before anything is built, the Debian packages that a build lacks. Each preset lists
# what its later steps call in cache variables TUMBLEWOOD_NEEDS_GROUP, one for each group of
# needs, which it takes from the hidden presets needs-GROUP that it inherits, so that each list
# is written once in CMakePresets.json. Each is one PACKAGE:THING a need, where THING is a
# program looked for on the PATH or an absolute path (a glob) that must exist, and where
# THING|THING... is met by any one of them:
#
#   "TUMBLEWOOD_NEEDS_DEB": "dpkg-dev:dpkg-shlibdeps;file:file"
#
# A plain TUMBLEWOOD_NEEDS, given on the command line, is checked too. The top
# CMakeLists.txt checks them all before project(), so that even a compiler named by a
# toolchain file is asked for by its package, not reported missing by CMake itself.
# cmake/preset_needs.cmake reads the same lists from the presets file, for CI's installs and
# for the checks under tests/ that run outside a build.

# Checks every TUMBLEWOOD_NEEDS and TUMBLEWOOD_NEEDS_GROUP in the cache.
function(tumblewood_check_cached_needs)
  get_cmake_property(variables CACHE_VARIABLES)
  list(FILTER variables INCLUDE REGEX "^TUMBLEWOOD_NEEDS(_.+)?$")
  set(needs)
  foreach(variable IN LISTS variables)
    list(APPEND needs ${${variable}})
  endforeach()
  tumblewood_check_needs("${needs}")
endfunction()

# Stops the configure step with one message naming every package whose program or file is
# missing, and the command that installs them all.
function(tumblewood_check_needs needs)
  set(lacking)
  set(packages)
  foreach(need IN LISTS needs)
    if(NOT need MATCHES "^([^:]+):(.+)$")
      message(FATAL_ERROR "TUMBLEWOOD_NEEDS_*: \"${need}\" is not PACKAGE:PROGRAM or PACKAGE:/PATH")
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
      "Install what it lacks, then try again:\n  sudo apt-get install ${packages}\n")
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
