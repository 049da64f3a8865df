# What the ARM toolchain files share: Debian's cross compiler for the target triple given in
# `triple`, its C library as the place to find the target's libraries, and qemu-user (the
# program `qemu`) to run what the build makes: the tests, and the game in them. The
# toolchain files set these and the processor, named as `uname -m` names it on the target.
# The presets' needs (arm64 and armhf in cmake/needs.json) name the Debian packages of the
# compiler and of qemu before this file is read (cmake/needs.cmake).

set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests link the target's shared C and C++ libraries, which qemu finds under -L.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(qemu_program ${qemu} NO_CACHE REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu_program} -L /usr/${triple})
endif()
