# CPack runs this after it has made the packages, before it copies them out of its staging
# folder. What CPack takes from whoever builds, and where, goes here, so that a package is
# the same bytes whoever builds it (owner), wherever (the folder's order of its entries)
# and under whatever umask: a package is a pure function of the commit. The times are
# already the last commit's (packaging/cpack_per_generator.cmake).

# A Debian package is an ar archive of three members (debian-binary, control.tar.gz,
# data.tar.gz), owned by root but with the modes that the builder's umask gave CPack's
# copies of them. Each is set to 0644, as dpkg-deb writes them.
function(fix_deb_member_modes package)
  file(READ ${package} magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package}: not an ar archive")
  endif()
  file(SIZE ${package} package_size)
  # Each member: a 60-byte header (name 16, time 12, owner 6, group 6, mode 8, size 10,
  # "`\n"), then its data, padded to an even length.
  set(offset 8)
  while(offset LESS package_size)
    file(READ ${package} header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 58 2 header_end)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT header_end STREQUAL "`\n" OR NOT mode MATCHES "^100[0-7][0-7][0-7] *$"
       OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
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
endfunction()

# Unpacks an archive that CPack made into a fresh folder, and lists its entries in name
# order, each readable by all and writable by its owner only.
function(unpack_archive package folder entries_variable)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package}: cannot unpack it to normalise it")
  endif()
  # Programs and folders 0755, other files 0644.
  execute_process(COMMAND chmod -R u=rwX,go=rX . WORKING_DIRECTORY ${folder}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package}: cannot set the modes of its entries")
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  list(SORT entries)
  set(${entries_variable} ${entries} PARENT_SCOPE)
endfunction()

# A tarball: its entries in name order, owned by root, stamped with the commit's time, and
# gzip's header without a name or a time. CPack's own took the builder's user and the
# order in which the file system lists a folder.
function(repack_tarball package)
  set(folder ${package}.entries)
  unpack_archive(${package} ${folder} entries)
  execute_process(
    COMMAND ${CPACK_TUMBLEWOOD_TAR} --create --format=gnu --no-recursion
      --owner=0 --group=0 --numeric-owner --mtime=@$ENV{SOURCE_DATE_EPOCH} ${entries}
    COMMAND ${CPACK_TUMBLEWOOD_GZIP} -9n
    WORKING_DIRECTORY ${folder} OUTPUT_FILE ${package}.new RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package}: cannot pack it again with tar and gzip")
  endif()
  file(RENAME ${package}.new ${package})
  file(REMOVE_RECURSE ${folder})
endfunction()

# A zip: its files in name order, stamped with the commit's time (as UTC), without the
# builder's user and group, which CPack's own carried, and in the same order wherever it is
# built.
function(repack_zip package)
  set(folder ${package}.entries)
  unpack_archive(${package} ${folder} entries)
  set(files)
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY ${folder}/${entry})
      list(APPEND files ${entry})
    endif()
  endforeach()
  execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${files}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package}: cannot set its files' times to the commit's")
  endif()
  file(REMOVE ${package})
  execute_process(COMMAND ${CPACK_TUMBLEWOOD_ZIP} -q -X -9 ${package} ${files}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package}: cannot pack it again with zip")
  endif()
  file(REMOVE_RECURSE ${folder})
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    fix_deb_member_modes(${package})
  elseif(package MATCHES "\\.tar\\.gz$")
    repack_tarball(${package})
  elseif(package MATCHES "\\.zip$")
    repack_zip(${package})
  endif()
endforeach()
