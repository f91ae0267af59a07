# SPDX-License-Identifier: MIT
# The web page: build/<preset>/web/ holds index.html, its script and style,
# the WASI console of wasi-console.js, and feastdates-module.js, the module
# without its debug information (stripped as the npm package's module is,
# the same code) written into a script in hexadecimal, so that any plain
# static file server serves the page as it is, and a browser runs it opened
# from a file too, where it fetches no module.  The wasi build includes
# this file, after the decision whether to build the tests (build_tests);
# it adds no folder of its own to the build tree, so that
# build/<preset>/web/ holds nothing but the page.
#
# In script mode it writes the module's bytes in hexadecimal into that
# script:
#   cmake -Dmodule=<feastdates.wasm> -Doutput=<feastdates-module.js> -P web/WebPage.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ ${module} hex HEX)
  file(WRITE ${output} "// SPDX-License-Identifier: MIT\n// The page's module, feastdates.wasm stripped, in hexadecimal; made by web/WebPage.cmake.\nvar feastdatesModuleHex = '${hex}';\n")
  return()
endif()

set(web_dir ${PROJECT_BINARY_DIR}/web)

set(web_sources
  ${CMAKE_CURRENT_LIST_DIR}/index.html
  ${CMAKE_CURRENT_LIST_DIR}/page.css
  ${CMAKE_CURRENT_LIST_DIR}/page.js
  ${CMAKE_CURRENT_LIST_DIR}/wasi-console.js)
set(web_outputs)
foreach(source IN LISTS web_sources)
  get_filename_component(name ${source} NAME)
  list(APPEND web_outputs ${web_dir}/${name})
endforeach()

add_custom_command(OUTPUT ${web_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_sources} ${web_dir}
  DEPENDS ${web_sources}
  COMMENT "Making the web page in ${web_dir}")
# The debug information is some 95% of the module's bytes; error
# locations are code offsets, which the build's own module resolves.  The
# stripped module itself lies beside the page's folder, not in it.
set(web_module ${PROJECT_BINARY_DIR}/web-module.wasm)
add_custom_command(OUTPUT ${web_module}
  COMMAND ${CMAKE_STRIP} -o ${web_module} $<TARGET_FILE:feastdates>
  DEPENDS feastdates
  COMMENT "Stripping the module for the web page")
add_custom_command(OUTPUT ${web_dir}/feastdates-module.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_dir}
  COMMAND ${CMAKE_COMMAND} -Dmodule=${web_module} -Doutput=${web_dir}/feastdates-module.js -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${web_module} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Writing the module into a script for the web page")
list(APPEND web_outputs ${web_dir}/feastdates-module.js)
add_custom_target(web_page ALL DEPENDS ${web_outputs})

# The service worker, the manifest and the icon, and the tests in the other
# engines, where they are in the tree.
include(${CMAKE_CURRENT_LIST_DIR}/ServiceWorker.cmake OPTIONAL)

# The page in headless Chromium, where Debian's chromium and the locked
# playwright-core are installed.
# Node.js is the one the wasi toolchain file runs the module with.
find_program(FEASTDATES_CHROMIUM NAMES chromium)
if(build_tests)
  set(no_chromium "")
  if(NOT (FEASTDATES_CHROMIUM AND FEASTDATES_NODE
          AND EXISTS ${PROJECT_SOURCE_DIR}/node_modules/playwright-core/package.json
          AND EXISTS ${PROJECT_SOURCE_DIR}/node_modules/axe-core/axe.min.js))
    set(no_chromium "it needs node, Debian's chromium and `npm ci`")
  endif()
  feastdates_test(NAME web_page UNLESS "${no_chromium}"
    COMMAND ${FEASTDATES_NODE} ${PROJECT_SOURCE_DIR}/tests/web/page_test.mjs ${web_dir} ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT FEASTDATES_CHROMIUM=${FEASTDATES_CHROMIUM} TIMEOUT 600)
  # The one run's long pastes, timed: alone, as Lighthouse is, since the
  # other browsers' tests beside it would stretch its tasks.
  feastdates_test(NAME web_run UNLESS "${no_chromium}"
    COMMAND ${FEASTDATES_NODE} ${PROJECT_SOURCE_DIR}/tests/web/run_test.mjs ${web_dir}
    PROPERTIES ENVIRONMENT FEASTDATES_CHROMIUM=${FEASTDATES_CHROMIUM} RUN_SERIAL TRUE TIMEOUT 600)
endif()
include(${PROJECT_SOURCE_DIR}/tests/web/WebTests.cmake OPTIONAL)
