# The Debian package and the tarball, for packaging/packaging.cmake. Each installs a
# component of its own that a plain `cmake --install` leaves out, so that keeps the layout
# of GNUInstallDirs.

# The licence names the copyright holders and gives the text that the Debian copyright
# file repeats, indented, with a lone "." for each blank line.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(Permission.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: no copyright line followed by the licence text")
endif()
set(TUMBLEWOOD_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" TUMBLEWOOD_LICENCE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " TUMBLEWOOD_LICENCE_TEXT "${TUMBLEWOOD_LICENCE_TEXT}")
set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${debian_dir}/copyright @ONLY)

# The changelog's newest entry and the manual page's title line name the version packaged.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^tumblewood \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
file(STRINGS ${TUMBLEWOOD_MAN_PAGE} title_line REGEX "^\\.TH " LIMIT_COUNT 1)
if(NOT title_line MATCHES "\"tumblewood ${PROJECT_VERSION}\"")
  message(FATAL_ERROR "man/tumblewood.6.in: the title line does not name version ${PROJECT_VERSION}")
endif()

# The software centre's newest release is this version, dated as the changelog dates it.
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog sign_off REGEX "^ -- " LIMIT_COUNT 1)
if(NOT sign_off MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry has no date")
endif()
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
math(EXPR day "${CMAKE_MATCH_1} + 0")
foreach(number month day)
  if(${number} LESS 10)
    set(${number} 0${${number}})
  endif()
endforeach()
set(release_date ${CMAKE_MATCH_3}-${month}-${day})
file(READ ${desktop_metainfo} metainfo_text)
if(NOT metainfo_text MATCHES "<release version=\"([^\"]+)\" date=\"([^\"]+)\"")
  message(FATAL_ERROR "${desktop_metainfo}: no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION OR NOT CMAKE_MATCH_2 STREQUAL release_date)
  message(FATAL_ERROR "${desktop_metainfo}: the newest release is ${CMAKE_MATCH_1} of "
    "${CMAKE_MATCH_2}, not ${PROJECT_VERSION} of ${release_date} as in packaging/changelog")
endif()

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
