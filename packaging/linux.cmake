# The Debian package and the tarball, for packaging/packaging.cmake. Each installs a
# component of its own that a plain `cmake --install` leaves out, so that keeps the layout
# of GNUInstallDirs.

# The Debian copyright file names the holders as LICENSE does (cmake/project_facts.cmake)
# and repeats the licence's text, indented, with a lone "." for each blank line.
string(REPLACE "\n\n" "\n.\n" DEBIAN_LICENCE_TEXT "${TUMBLEWOOD_LICENCE_TEXT}")
string(REPLACE "\n" "\n " DEBIAN_LICENCE_TEXT "${DEBIAN_LICENCE_TEXT}")
set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${debian_dir}/copyright @ONLY)

# Debian wants the manual page and the changelog compressed as hard as gzip goes, with no
# name or time stamp inside, so that the same sources make the same package.
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${debian_dir}/tumblewood.6.gz ${debian_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${TUMBLEWOOD_MAN_PAGE}
    ${PROJECT_SOURCE_DIR}/packaging/changelog ${debian_dir}
  COMMAND ${GZIP} -9nf ${debian_dir}/tumblewood.6 ${debian_dir}/changelog
  DEPENDS ${TUMBLEWOOD_MAN_PAGE} packaging/changelog
  VERBATIM)
add_custom_target(tumblewood_debian_files ALL
  DEPENDS ${debian_dir}/tumblewood.6.gz ${debian_dir}/changelog.gz)

# The Debian package: /usr/games, section 6 of the manual, and the copyright and changelog
# under /usr/share/doc.
install(TARGETS tumblewood RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/tumblewood.6.gz DESTINATION share/man/man6
  COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz
  DESTINATION share/doc/tumblewood COMPONENT debian EXCLUDE_FROM_ALL)
# The menu entry, the metainfo and the icons under /usr/share.
tumblewood_install_desktop_files(share COMPONENT debian EXCLUDE_FROM_ALL)
# What lintian takes for a fault here but is not, each with the reason.
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides
  RENAME tumblewood COMPONENT debian EXCLUDE_FROM_ALL)

# The tarball: everything side by side in one folder, to unpack and run.
install(TARGETS tumblewood RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${TUMBLEWOOD_MAN_PAGE} README.md LICENSE DESTINATION .
  COMPONENT portable EXCLUDE_FROM_ALL)
# What a desktop's menu needs, laid out as under /usr/share, to copy into ~/.local/share.
tumblewood_install_desktop_files(share COMPONENT portable EXCLUDE_FROM_ALL)

# The tarball is packed again in name order, owned by root (packaging/normalise_packages.cmake).
find_program(TAR tar REQUIRED)
set(CPACK_TUMBLEWOOD_TAR ${TAR})
set(CPACK_TUMBLEWOOD_GZIP ${GZIP})
# The Debian package is built again with dpkg-deb, which CPack's needs there anyway (with
# dpkg-shlibdeps).
find_program(DPKG_DEB dpkg-deb)
set(CPACK_TUMBLEWOOD_DPKG_DEB ${DPKG_DEB})

set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack reads packaging/cpack_per_generator.cmake for each generator it runs, to pick that
# package's component from this build.
set(CPACK_TUMBLEWOOD_BUILD_DIR ${CMAKE_BINARY_DIR})
