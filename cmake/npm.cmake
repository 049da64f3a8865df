# The site's npm packages, dev dependencies too (the audit tools, Stryker, eslint), as
# src/web/package-lock.json pins them, installed once into TUMBLEWOOD_NPM_PACKAGES for every
# build folder that needs them, and again whenever the lock file changes: the same packages
# installed twice are the same bytes, for twice the time.
set(TUMBLEWOOD_NPM_PACKAGES ${PROJECT_SOURCE_DIR}/build/npm CACHE PATH
  "Where the site's npm packages are installed, shared by every build folder")

# Sets `stamp_variable` to a file of this build folder that stands for the installed
# packages, made by a step that installs them unless they are installed from this lock file.
function(tumblewood_npm_install comment stamp_variable)
  find_program(NPM npm REQUIRED)
  set(web_source ${PROJECT_SOURCE_DIR}/src/web)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/npm_packages.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${web_source} -DFOLDER=${TUMBLEWOOD_NPM_PACKAGES}
      -DNPM=${NPM} -P ${PROJECT_SOURCE_DIR}/cmake/npm_install.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${web_source}/package.json ${web_source}/package-lock.json
      ${PROJECT_SOURCE_DIR}/cmake/npm_install.cmake
    COMMENT "${comment}")
  set(${stamp_variable} ${stamp} PARENT_SCOPE)
endfunction()
