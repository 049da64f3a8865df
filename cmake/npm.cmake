# Installs all of the site's npm packages, dev dependencies too (the audit tools, Stryker), as
# src/web/package-lock.json pins them, into `folder`, again whenever the lock file changes.
# Sets `stamp_variable` to the file that stands for the installed packages.
function(tumblewood_npm_install folder comment stamp_variable)
  find_program(NPM npm REQUIRED)
  set(web_source ${PROJECT_SOURCE_DIR}/src/web)
  set(stamp ${folder}/installed.stamp)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/package.json ${web_source}/package-lock.json
      ${folder}
    COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    WORKING_DIRECTORY ${folder}
    DEPENDS ${web_source}/package.json ${web_source}/package-lock.json
    COMMENT "${comment}")
  set(${stamp_variable} ${stamp} PARENT_SCOPE)
endfunction()
