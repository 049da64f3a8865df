# Fails unless every version that README names (in "here VERSION" and in the release files'
# names, tumblewood-VERSION-...) is VERSION, the project's.
#   cmake -DREADME=README.md -DVERSION=1.0 -P check_readme_version.cmake
file(READ ${README} readme)
string(REGEX MATCHALL "(here |tumblewood-)[0-9][0-9.]*[0-9]" named "${readme}")
if(NOT named)
  message(FATAL_ERROR "${README} names no version: expected ${VERSION}")
endif()
foreach(mention IN LISTS named)
  string(REGEX REPLACE "^(here |tumblewood-)" "" version "${mention}")
  if(NOT version STREQUAL VERSION)
    message(SEND_ERROR "${README} names version ${version} (\"${mention}\"), not ${VERSION}")
  endif()
endforeach()
