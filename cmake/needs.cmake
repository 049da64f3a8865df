# Names, before anything is built or checked, the Debian packages that a preset's build or a
# check outside a build lacks. What each calls is written once, as data, in
# cmake/needs.json. Each preset names itself in TUMBLEWOOD_PRESET, and the top
# CMakeLists.txt checks that preset's needs before project(), so that even a compiler named
# by a toolchain file is asked for by its package, not reported missing by CMake itself. A
# TUMBLEWOOD_NEEDS given on the command line, as PACKAGE:THING;..., is checked too.
#
# As a script, for CI's install and for the checks that run outside a build:
#
#   cmake -P cmake/needs.cmake check USE...
#       stops with one message naming what this machine lacks, as a configure step does;
#   cmake -P cmake/needs.cmake packages [USE...]
#       prints the Debian packages that the uses (by default all of them) need, one a line;
#   cmake -P cmake/needs.cmake missing [USE...]
#       the same, for those needs alone whose program or file this machine lacks.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)  # run as a script: the policies that a build has
endif()
file(READ ${CMAKE_CURRENT_LIST_DIR}/needs.json _tumblewood_needs_json)

# Sets `result` to the list of what the JSON array at the path given after it holds in
# cmake/needs.json, or with MEMBERS, to the names of the object there.
function(_tumblewood_json_list result)
  set(how GET)
  if(ARGV1 STREQUAL "MEMBERS")
    set(how MEMBER)
    list(REMOVE_AT ARGN 0)
  endif()
  string(JSON json GET "${_tumblewood_needs_json}" ${ARGN})
  string(JSON count LENGTH "${json}")
  set(items "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON item ${how} "${json}" ${i})
      list(APPEND items "${item}")
    endforeach()
  endif()
  set(${result} "${items}" PARENT_SCOPE)
endfunction()

# Sets `result` to the PACKAGE:THING items that the uses in `uses` need.
function(_tumblewood_needs_of result uses)
  _tumblewood_json_list(all_uses MEMBERS uses)
  set(needs "")
  foreach(use IN LISTS uses)
    if(NOT use IN_LIST all_uses)
      message(FATAL_ERROR "cmake/needs.json names no use \"${use}\"")
    endif()
    _tumblewood_json_list(groups uses "${use}")
    foreach(group IN LISTS groups)
      _tumblewood_json_list(items groups "${group}")
      list(APPEND needs ${items})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES needs)
  set(${result} "${needs}" PARENT_SCOPE)
endfunction()

# Checks the needs of the preset being configured (TUMBLEWOOD_PRESET) and TUMBLEWOOD_NEEDS.
function(tumblewood_check_preset_needs)
  set(needs ${TUMBLEWOOD_NEEDS})
  if(TUMBLEWOOD_PRESET)
    _tumblewood_needs_of(preset_needs "${TUMBLEWOOD_PRESET}")
    list(APPEND needs ${preset_needs})
  endif()
  tumblewood_check_needs("${needs}")
endfunction()

# Sets `result` to whether the preset being configured names the group `group` among its
# needs, so that the tests that call on that group's programs are added where, and only
# where, the preset's configure step has checked them. Without a preset, every group counts.
function(tumblewood_preset_needs result group)
  set(${result} TRUE PARENT_SCOPE)
  if(TUMBLEWOOD_PRESET)
    _tumblewood_json_list(groups MEMBERS groups)
    if(NOT group IN_LIST groups)
      message(FATAL_ERROR "cmake/needs.json names no group \"${group}\"")
    endif()
    _tumblewood_json_list(preset_groups uses "${TUMBLEWOOD_PRESET}")
    if(NOT group IN_LIST preset_groups)
      set(${result} FALSE PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Stops with one message naming every package whose program or file is missing, and the
# command that installs them all.
function(tumblewood_check_needs needs)
  set(lacking)
  set(packages)
  foreach(need IN LISTS needs)
    _tumblewood_split_need("${need}" package choices)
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
    message(FATAL_ERROR "This needs what this machine lacks:\n${lacking}\n"
      "Install what it lacks, then try again:\n  sudo apt-get install ${packages}\n")
  endif()
endfunction()

# Sets `package_var` and `choices_var` (a list) from the need "PACKAGE:THING|THING...", and
# stops when the need is not of that form.
function(_tumblewood_split_need need package_var choices_var)
  if(NOT need MATCHES "^([^:]+):(.+)$")
    message(FATAL_ERROR "\"${need}\" is not PACKAGE:PROGRAM or PACKAGE:/PATH")
  endif()
  string(REPLACE "|" ";" choices "${CMAKE_MATCH_2}")
  set(${package_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${choices_var} "${choices}" PARENT_SCOPE)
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

# Prints, one a line, the packages of `needs` (PACKAGE:THING items); with `only_missing`,
# those whose things are missing.
function(_tumblewood_print_packages needs only_missing)
  set(packages "")
  foreach(need IN LISTS needs)
    _tumblewood_split_need("${need}" package choices)
    if(only_missing)
      _tumblewood_find_any(found "${choices}")
      if(found)
        continue()
      endif()
    endif()
    list(APPEND packages ${package})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(SORT packages)
  list(JOIN packages "\n" text)
  if(text)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # The arguments after the script's path (the one after -P): the action, then the uses.
  set(arguments "")
  set(after_script OFF)
  set(previous "")
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(a RANGE ${last})
    if(after_script)
      list(APPEND arguments "${CMAKE_ARGV${a}}")
    elseif(previous STREQUAL "-P")
      set(after_script ON)
    endif()
    set(previous "${CMAKE_ARGV${a}}")
  endforeach()
  list(POP_FRONT arguments action)
  set(uses "${arguments}")
  if(NOT uses AND action MATCHES "^(packages|missing)$")
    _tumblewood_json_list(uses MEMBERS uses)
  endif()
  if(NOT action MATCHES "^(packages|missing|check)$" OR NOT uses)
    message(FATAL_ERROR "usage: cmake -P cmake/needs.cmake check USE... | packages|missing [USE...]")
  endif()
  _tumblewood_needs_of(needs "${uses}")
  if(action STREQUAL "check")
    tumblewood_check_needs("${needs}")
  else()
    string(COMPARE EQUAL "${action}" missing only_missing)
    _tumblewood_print_packages("${needs}" ${only_missing})
  endif()
endif()
