# Packages, made by CPack. On Linux: a Debian package laid out as Debian lays out a game,
# and a self-contained tarball for any Linux on the processor built for, x86-64 or ARM
# (packaging/linux.cmake). On Windows: a zip, and an installer made with NSIS
# (packaging/windows.cmake).

# The portable build links the C and C++ runtimes in (static-pie where it can, see
# cmake/hardening.cmake), so that its one file runs on any Linux for its processor. Debian
# wants shared libraries inside a .deb, so the release build does not. Dropping the sections
# of the runtimes that the game never reaches makes the file a fifth smaller, and the game's
# peak memory that of a plain C program.
option(TUMBLEWOOD_STATIC "Link the game fully statically" OFF)
if(TUMBLEWOOD_STATIC)
  tumblewood_link_statically(tumblewood)
  target_link_options(tumblewood PRIVATE -Wl,--gc-sections)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(packaging/linux.cmake)
elseif(WIN32)
  include(packaging/windows.cmake)
endif()

# What every package says about the game.
set(CPACK_PACKAGE_NAME tumblewood)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${TUMBLEWOOD_HOLDERS}")
set(CPACK_PACKAGE_CONTACT "the tumblewood authors <tumblewood@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console game of keeping a pet bear alive")
set(CPACK_PACKAGE_DESCRIPTION "\
You name a pet bear and live through numbered days, picking one thing to do
each day: feed it from your stock of berries and fish, walk it, pet it, teach
it a trick, fetch more food, or examine it. Feeding makes the bear bigger, and
every third day it shrinks; a bear that shrinks to nothing starves. A bigger
bear is a more dangerous one: any walk, petting, lesson or trip for food may
end with the bear killing you. The game ends with a summary of your bear and
a score.")
# The content note, as a paragraph of its own in what `apt show` prints.
tumblewood_wrapped_content_note(78 wrapped_note)
string(APPEND CPACK_PACKAGE_DESCRIPTION "\n\n${wrapped_note}")
set(CPACK_STRIP_FILES ON)
# For each generator CPack reads packaging/cpack_per_generator.cmake, which also takes every
# time in the package from the last commit.
find_package(Git QUIET)
set(CPACK_TUMBLEWOOD_GIT "${GIT_EXECUTABLE}")
set(CPACK_TUMBLEWOOD_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_per_generator.cmake)
# What CPack takes from the builder (owner, umask, the order a folder lists in) it leaves out
# of each package after making it.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/normalise_packages.cmake)
include(CPack)
