# CPack runs this after it has made the packages, before it copies them out of its staging
# folder. What CPack takes from whoever builds, and where, goes here, so that a package is
# the same bytes whoever builds it (owner), wherever (the folder's order of its entries)
# and under whatever umask: a package is a pure function of the commit. The times are
# already the last commit's (packaging/cpack_per_generator.cmake).

# Runs execute_process with the arguments after `failure`, and stops with "`package`:
# `failure`" when it fails.
function(run_for package failure)
  execute_process(${ARGN} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package}: ${failure}")
  endif()
endfunction()

# Puts the package made again, `package`.new, in the place of CPack's, and removes the
# folder it was made from.
function(replace_package package folder)
  file(RENAME ${package}.new ${package})
  file(REMOVE_RECURSE ${folder})
endfunction()

# Programs and folders 0755, other files 0644, below `folder`, whatever the builder's umask.
function(normalise_modes package folder)
  run_for(${package} "cannot set the modes of its files"
    COMMAND chmod -R u=rwX,go=rX . WORKING_DIRECTORY ${folder})
endfunction()

# A Debian package is built again with dpkg-deb from what CPack put in it. CPack's own
# has its three members (debian-binary, control.tar.gz, data.tar.gz) with the modes that the
# builder's umask gave CPack's copies of them, and counts each folder's size on the build's
# file system into Installed-Size (4 KiB on one, a few bytes on another). dpkg-deb writes
# the members 0644, its entries in name order, owned by root and no later than
# SOURCE_DATE_EPOCH; Installed-Size is counted here as dpkg-gencontrol counts it.
function(rebuild_deb package)
  if(NOT CPACK_TUMBLEWOOD_DPKG_DEB)
    message(FATAL_ERROR "${package}: dpkg-deb, which builds it again, is not installed")
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  run_for(${package} "dpkg-deb cannot unpack it"
    COMMAND ${CPACK_TUMBLEWOOD_DPKG_DEB} --raw-extract ${package} ${tree})

  # Each file counts its size in KiB, rounded up; each folder 1 KiB.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  set(installed_size 0)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    elseif(IS_DIRECTORY ${tree}/${entry})
      math(EXPR installed_size "${installed_size} + 1")
    else()
      file(SIZE ${tree}/${entry} size)
      math(EXPR installed_size "${installed_size} + (${size} + 1023) / 1024")
    endif()
  endforeach()
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "(^|\n)Installed-Size: [0-9]+\n" "\\1Installed-Size: ${installed_size}\n"
    control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")

  normalise_modes(${package} ${tree})
  run_for(${package} "dpkg-deb cannot build it again"
    COMMAND ${CPACK_TUMBLEWOOD_DPKG_DEB} --root-owner-group -Zgzip -z9 --build ${tree}
      ${package}.new
    OUTPUT_QUIET)
  replace_package(${package} ${tree})
endfunction()

# Unpacks an archive that CPack made into a fresh folder, and lists its entries in name
# order, each readable by all and writable by its owner only.
function(unpack_archive package folder entries_variable)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  run_for(${package} "cannot unpack it to normalise it"
    COMMAND ${CMAKE_COMMAND} -E tar xf ${package} WORKING_DIRECTORY ${folder})
  normalise_modes(${package} ${folder})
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
  run_for(${package} "cannot pack it again with tar and gzip"
    COMMAND ${CPACK_TUMBLEWOOD_TAR} --create --format=gnu --no-recursion
      --owner=0 --group=0 --numeric-owner --mtime=@$ENV{SOURCE_DATE_EPOCH} ${entries}
    COMMAND ${CPACK_TUMBLEWOOD_GZIP} -9n
    WORKING_DIRECTORY ${folder} OUTPUT_FILE ${package}.new)
  replace_package(${package} ${folder})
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
  run_for(${package} "cannot set its files' times to the commit's"
    COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${files} WORKING_DIRECTORY ${folder})
  file(REMOVE ${package})
  run_for(${package} "cannot pack it again with zip"
    COMMAND ${CPACK_TUMBLEWOOD_ZIP} -q -X -9 ${package} ${files} WORKING_DIRECTORY ${folder})
  file(REMOVE_RECURSE ${folder})
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    rebuild_deb(${package})
  elseif(package MATCHES "\\.tar\\.gz$")
    repack_tarball(${package})
  elseif(package MATCHES "\\.zip$")
    repack_zip(${package})
  endif()
endforeach()
