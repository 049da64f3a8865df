# The Windows package, for packaging/packaging.cmake: a zip whose one folder holds the game,
# its README and its licence, to unpack and run. It installs a component of its own that a
# plain `cmake --install` leaves out.
install(TARGETS tumblewood RUNTIME DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
install(FILES README.md LICENSE DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};tumblewood;windows;/")
# The zip is packed again in name order, without the builder's user
# (packaging/normalise_packages.cmake).
find_program(ZIP zip REQUIRED)
set(CPACK_TUMBLEWOOD_ZIP ${ZIP})

# The installer, build/windows/tumblewood-VERSION-win64-setup.exe, built with the game so that
# its tests can install it under wine (packaging/make-installer.cmake).
find_program(MAKENSIS makensis REQUIRED)
find_package(Git QUIET)
set(installer ${CMAKE_BINARY_DIR}/tumblewood-${PROJECT_VERSION}-win64-setup.exe)
add_custom_command(OUTPUT ${installer}
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tumblewood> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DSTAGE=${CMAKE_BINARY_DIR}/installer-files -DOUTFILE=${installer} -DICON=${TUMBLEWOOD_ICO}
    -DVERSION=${PROJECT_VERSION} -DVERSION_QUAD=${TUMBLEWOOD_FILE_VERSION}
    "-DPUBLISHER=${TUMBLEWOOD_HOLDERS}" "-DCOPYRIGHT=${TUMBLEWOOD_COPYRIGHT}"
    "-DCONTENT_NOTE=${TUMBLEWOOD_CONTENT_NOTE}"
    -DSTRIP=${CMAKE_STRIP} -DMAKENSIS=${MAKENSIS} "-DGIT=${GIT_EXECUTABLE}"
    -P ${PROJECT_SOURCE_DIR}/packaging/make-installer.cmake
  DEPENDS tumblewood ${PROJECT_SOURCE_DIR}/packaging/make-installer.cmake
    ${PROJECT_SOURCE_DIR}/packaging/source_date_epoch.cmake
    ${PROJECT_SOURCE_DIR}/packaging/release-time
    ${PROJECT_SOURCE_DIR}/packaging/windows-installer.nsi
    ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${TUMBLEWOOD_ICO}
    ${PROJECT_SOURCE_DIR}/data/content_note.txt
  VERBATIM)
add_custom_target(tumblewood_installer ALL DEPENDS ${installer})
set(TUMBLEWOOD_INSTALLER ${installer})
