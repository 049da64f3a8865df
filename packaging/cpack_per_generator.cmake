# CPack reads this once for each generator: each package installs its own component, so
# that the files are laid out as that kind of package wants them.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TUMBLEWOOD_BUILD_DIR};tumblewood;debian;/")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TUMBLEWOOD_BUILD_DIR};tumblewood;portable;/")
endif()

# Every time in a package is the last commit's, never the clock's, so that two builds of one
# commit make the same bytes: CPack stamps the entries, the archives and the Debian
# package's members with SOURCE_DATE_EPOCH, and so does the strip that it runs on a Windows
# game. A time that whoever runs CPack gives wins (packaging/source_date_epoch.cmake).
include(${CPACK_TUMBLEWOOD_SOURCE_DIR}/packaging/source_date_epoch.cmake)
tumblewood_source_date_epoch("${CPACK_TUMBLEWOOD_GIT}" ${CPACK_TUMBLEWOOD_SOURCE_DIR})
# A zip keeps each entry's time as a local time: take it in UTC, whatever the builder's zone.
set(ENV{TZ} UTC)
