# SPDX-License-Identifier: MIT
# The web page: build/<preset>/web/ holds index.html, its script and style,
# xterm.js from the locked npm install (npm ci in the source folder), and
# the very module the build makes, so that any plain static file server
# serves the page as it is.  The wasi build includes this file, after the
# decision whether to build the tests (build_tests); it adds no folder of
# its own to the build tree, so that build/<preset>/web/ holds nothing but
# the page.
set(web_dir ${PROJECT_BINARY_DIR}/web)
set(xterm_dir ${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm)
if(NOT EXISTS ${xterm_dir}/lib/xterm.js)
  message(FATAL_ERROR "The web page needs xterm.js: run `npm ci` in ${PROJECT_SOURCE_DIR} (scripts/install-deps wasi does)")
endif()

set(web_sources
  ${CMAKE_CURRENT_LIST_DIR}/index.html
  ${CMAKE_CURRENT_LIST_DIR}/page.css
  ${CMAKE_CURRENT_LIST_DIR}/page.js
  ${CMAKE_CURRENT_LIST_DIR}/wasi-replay.js
  ${xterm_dir}/lib/xterm.js
  ${xterm_dir}/css/xterm.css)
set(web_outputs)
foreach(source IN LISTS web_sources)
  get_filename_component(name ${source} NAME)
  list(APPEND web_outputs ${web_dir}/${name})
endforeach()
list(APPEND web_outputs ${web_dir}/feastdates.wasm ${web_dir}/LICENSE.xterm)

add_custom_command(OUTPUT ${web_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_sources} ${web_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_dir}/LICENSE ${web_dir}/LICENSE.xterm
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:feastdates> ${web_dir}/feastdates.wasm
  DEPENDS ${web_sources} ${xterm_dir}/LICENSE feastdates
  COMMENT "Making the web page in ${web_dir}")
add_custom_target(web_page ALL DEPENDS ${web_outputs})

# The page in headless Chromium, where Debian's chromium and the locked
# playwright-core are installed.
# Node.js is the one the wasi toolchain file runs the module with.
find_program(FEASTDATES_CHROMIUM NAMES chromium)
if(build_tests AND FEASTDATES_CHROMIUM AND FEASTDATES_NODE
   AND EXISTS ${PROJECT_SOURCE_DIR}/node_modules/playwright-core/package.json)
  add_test(NAME web_page
    COMMAND ${FEASTDATES_NODE} ${PROJECT_SOURCE_DIR}/tests/web/page_test.mjs ${web_dir} ${PROJECT_BINARY_DIR}/web-page.png)
  set_tests_properties(web_page PROPERTIES
    ENVIRONMENT FEASTDATES_CHROMIUM=${FEASTDATES_CHROMIUM}
    TIMEOUT 300)
elseif(build_tests)
  message(STATUS "left out of this build: web_page: it needs node, Debian's chromium and `npm ci`")
endif()
