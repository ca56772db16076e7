# ctest's web.browser: builds the web preset from SOURCE_DIR, then plays the page into OUT_DIR.
# cmake -DSOURCE_DIR=... -DOUT_DIR=... -P browser_test.cmake
foreach(tool emcc node npm)
  find_program(_found_${tool} ${tool})
  if(NOT _found_${tool})
    message(FATAL_ERROR "web.browser: ${tool} is missing: run tools/setup.sh --web")
  endif()
endforeach()
if(NOT DEFINED ENV{CHROMIUM})
  find_program(_chromium NAMES chromium chromium-browser google-chrome)
  if(NOT _chromium)
    message(FATAL_ERROR "web.browser: Chromium is missing: run tools/setup.sh --web")
  endif()
endif()

# Debian's emcc finds its JavaScript parser there; a node from elsewhere does not look there.
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs/acorn)
  set(ENV{NODE_PATH} /usr/share/nodejs)
endif()

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "web.browser: ${what} failed (${failed}); tools/setup.sh --web installs what it needs")
  endif()
endfunction()

run("cmake --preset web" ${CMAKE_COMMAND} --preset web)
run("cmake --build --preset web" ${CMAKE_COMMAND} --build --preset web)
run("the page test" bash "${SOURCE_DIR}/tests/web/run.sh" "${SOURCE_DIR}/build/web/app" "${OUT_DIR}")
