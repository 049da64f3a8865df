# The hardening that a distribution builds its packages with, in one place for every build
# of the game on every system: the flags Debian's packages get from dpkg-buildflags with
# hardening=+all, plus stack clash and control-flow protection wherever the compiler for the
# target has them. Included once, before any target, so that every target (the game, its
# tests and the benchmarks' floors alike) is built the same way. The web page is left as it
# is: the browser's sandbox, not these flags, guards WebAssembly.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Flags for the compiler and for every executable's link (the options that make a program
# fully static are the ones for the self-contained game only, below).
function(tumblewood_harden)
  # Every function with an array or an address taken on its stack checks a canary before it
  # returns. MinGW-w64 keeps the checking functions in libssp, which its driver links in
  # (into the executable, with -static) when it sees the flag at link time too.
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)

  # The C library checks the sizes of the buffers given to memcpy, snprintf and the like
  # where the compiler knows them; the checks need the optimiser, so a Debug build goes
  # without. AddressSanitizer checks every access itself and misses those made inside the
  # checking functions, so a sanitized build goes without too.
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()

  # A format string that is not a literal, with nothing to format, is an error.
  add_compile_options(-Wformat -Werror=format-security)

  # MinGW-w64's linker already marks a Windows executable to load at a random address, with
  # high-entropy addresses, and to keep its data from being run (ASLR and NX); the rest is
  # for ELF systems.
  if(WIN32)
    return()
  endif()

  # A position-independent executable loads at a random address on every run. Every object
  # goes into an executable here, static libraries' too, so all are compiled for one (-fPIE,
  # which unlike -fPIC lets the compiler inline and call the game's own functions directly).
  add_compile_options(-fPIE)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")

  # Relocated data is made read-only before main, and every symbol is bound at load time,
  # so that nothing the game writes can redirect its calls.
  add_link_options(LINKER:-z,relro LINKER:-z,now)

  # Each of these exists on some targets only: a large frame touches each page of the stack
  # it takes, so that it cannot leap past the guard page; returns and indirect jumps land
  # only where the code says (CET's markers on x86-64, PAC and BTI on 64-bit ARM).
  # clang only warns of a flag for another processor, hence -Werror in the check.
  set(CMAKE_REQUIRED_FLAGS -Werror)
  foreach(flag -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
    string(MAKE_C_IDENTIFIER "TUMBLEWOOD_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      add_compile_options(${flag})
    endif()
  endforeach()
endfunction()

# Links the self-contained game fully static, and still position-independent (static-pie)
# where the C library has the start file for that; plainly static where it has not, as
# Debian 12's cross C library for 32-bit ARM has not.
function(tumblewood_link_statically target)
  # These come after the -pie that every executable gets, and so take its place.
  check_linker_flag(CXX -static-pie TUMBLEWOOD_HAS_STATIC_PIE)
  if(TUMBLEWOOD_HAS_STATIC_PIE)
    target_link_options(${target} PRIVATE -static-pie)
    # A static-pie game relocates itself as it starts: some three thousand pointers in the
    # C++ runtime's tables. Packed, their list takes a few hundred bytes instead of some
    # seventy kilobytes, which then are neither read from the file nor kept in memory.
    # Some linkers (Debian 12's for arm64) only warn that they ignore it.
    check_linker_flag(CXX LINKER:--fatal-warnings,-z,pack-relative-relocs
      TUMBLEWOOD_HAS_PACKED_RELOCATIONS)
    if(TUMBLEWOOD_HAS_PACKED_RELOCATIONS)
      target_link_options(${target} PRIVATE LINKER:-z,pack-relative-relocs)
    endif()
  else()
    message(STATUS "No static-pie start file: ${target} is linked static, at a fixed address")
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

# The compiler's name and version in the .comment section of each object, the C library's
# start files among them, are of no use in a program: they go once it is linked.
function(tumblewood_drop_comment_section target)
  if(NOT WIN32 AND NOT EMSCRIPTEN)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()

if(NOT EMSCRIPTEN)
  tumblewood_harden()
endif()
