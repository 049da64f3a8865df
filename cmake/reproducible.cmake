# What a build of ours takes from where and when it runs, so that two builds of one commit
# make the same bytes wherever they run. (The packages' time stamps are the last commit's:
# see packaging/cpack_per_generator.cmake.)

# The source and build folders' own paths stay out of what is compiled (__FILE__, debug
# information), so that a clone elsewhere builds the same files: each becomes ".", as in
# Debian's own builds. A Debug build keeps the full paths, for the debugger.
if(NOT MSVC)
  add_compile_options(
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
endif()

# Folders that the install makes (and so the packages' folders) have the same mode whatever
# the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
