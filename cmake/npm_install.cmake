# Installs the npm packages that SOURCE's package-lock.json pins into FOLDER with `npm ci`,
# unless FOLDER holds them already, installed from a lock file of the same content. Builds
# that reach this at once take turns, so that one installs and the others find it done.
#
# Usage: cmake -DSOURCE=FOLDER_OF_THE_LOCK_FILE -DFOLDER=FOLDER -DNPM=npm -P npm_install.cmake
foreach(variable SOURCE FOLDER NPM)
  if(NOT ${variable})
    message(FATAL_ERROR
      "npm_install.cmake: usage: cmake -DSOURCE=DIR -DFOLDER=DIR -DNPM=npm -P npm_install.cmake")
  endif()
endforeach()

file(MAKE_DIRECTORY ${FOLDER})
file(LOCK ${FOLDER} DIRECTORY GUARD PROCESS TIMEOUT 1800 RESULT_VARIABLE locked)
if(locked)
  message(FATAL_ERROR "npm_install.cmake: cannot lock ${FOLDER}: ${locked}")
endif()

set(stamp ${FOLDER}/installed-from.sha256)
file(SHA256 ${SOURCE}/package-lock.json wanted)
set(installed "")
if(EXISTS ${stamp})
  file(READ ${stamp} installed)
endif()
if(installed STREQUAL wanted)
  message(STATUS "npm packages: already installed in ${FOLDER} from this lock file")
  return()
endif()

file(REMOVE ${stamp})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${FOLDER})
execute_process(COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "npm_install.cmake: npm ci failed in ${FOLDER} (${status})")
endif()
file(WRITE ${stamp} ${wanted})
