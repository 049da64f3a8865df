# CPack runs this after it has made the packages, before it copies them out of its staging
# folder. A Debian package is an ar archive of three members (debian-binary, control.tar.gz,
# data.tar.gz), which CPack writes with the modes that the builder's umask gave its own
# copies of them. Each is set here to 0644, as dpkg-deb writes them, so that the package is
# the same bytes whatever the umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(READ ${package} magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package}: not an ar archive")
  endif()
  file(SIZE ${package} package_size)
  # Each member: a 60-byte header (name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n"),
  # then its data, padded to an even length.
  set(offset 8)
  while(offset LESS package_size)
    file(READ ${package} header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 58 2 header_end)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT header_end STREQUAL "`\n" OR NOT mode MATCHES "^100[0-7][0-7][0-7] *$"
       OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header where one should be, at byte ${offset}")
    endif()
    math(EXPR mode_offset "${offset} + 40")
    execute_process(
      COMMAND printf "%-8s" 100644
      COMMAND dd "of=${package}" bs=1 seek=${mode_offset} conv=notrunc status=none
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${package}: cannot set the mode of the member at byte ${offset}")
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
