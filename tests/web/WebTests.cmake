# SPDX-License-Identifier: MIT
# The page's tests beyond Chromium's own (web_page, in web/WebPage.cmake):
# the shared scenario in Firefox and in WebKit, the page installed and
# offline, and Lighthouse's four scores.  Included by web/WebPage.cmake,
# after the page's files and the service worker's (web/ServiceWorker.cmake),
# each test is left out, with its reason, where what it drives is missing.
# Every browser is Debian's; the drivers are the locked npm packages.
if(NOT build_tests)
  return()
endif()
set(web_tests ${PROJECT_SOURCE_DIR}/tests/web)
set(web_npm ${PROJECT_SOURCE_DIR}/node_modules)
find_program(FEASTDATES_FIREFOX NAMES firefox-esr firefox)
find_program(FEASTDATES_WEBKITWEBDRIVER NAMES WebKitWebDriver)
find_program(FEASTDATES_XVFB NAMES Xvfb)
# MiniBrowser lives in WebKitGTK's own library folder, which no PATH names.
file(GLOB minibrowser_folders LIST_DIRECTORIES true
  /usr/lib/*/webkit2gtk-4.* /usr/lib/webkit2gtk-4.* /usr/libexec/webkit2gtk-4.*)
find_program(FEASTDATES_MINIBROWSER NAMES MiniBrowser PATHS ${minibrowser_folders} NO_DEFAULT_PATH)
find_program(FEASTDATES_CHROMIUM NAMES chromium)

# Firefox over WebDriver BiDi, by puppeteer-core.
set(no_firefox "")
if(NOT (FEASTDATES_NODE AND FEASTDATES_FIREFOX AND EXISTS ${web_npm}/puppeteer-core/package.json
        AND EXISTS ${web_npm}/axe-core/axe.min.js))
  set(no_firefox "it needs node, Debian's firefox-esr and `npm ci`")
endif()
feastdates_test(NAME web_firefox UNLESS "${no_firefox}"
  COMMAND ${FEASTDATES_NODE} ${web_tests}/firefox_test.mjs ${web_dir} ${PROJECT_BINARY_DIR}/web-firefox.png
  PROPERTIES ENVIRONMENT FEASTDATES_FIREFOX=${FEASTDATES_FIREFOX} TIMEOUT 600)

# WebKitGTK's MiniBrowser through WebKitWebDriver, on an Xvfb of its own,
# by selenium-webdriver.
set(no_webkit "")
if(NOT (FEASTDATES_NODE AND FEASTDATES_WEBKITWEBDRIVER AND FEASTDATES_MINIBROWSER AND FEASTDATES_XVFB
        AND EXISTS ${web_npm}/selenium-webdriver/package.json AND EXISTS ${web_npm}/axe-core/axe.min.js))
  set(no_webkit "it needs node, Debian's webkit2gtk-driver (WebKitWebDriver and MiniBrowser), xvfb and `npm ci`")
endif()
feastdates_test(NAME web_webkit UNLESS "${no_webkit}"
  COMMAND ${FEASTDATES_NODE} ${web_tests}/webkit_test.mjs ${web_dir} ${PROJECT_BINARY_DIR}/web-webkit.png
  PROPERTIES ENVIRONMENT FEASTDATES_MINIBROWSER=${FEASTDATES_MINIBROWSER} TIMEOUT 600)

# The page around the program (tests/web/shell_test.mjs) in each engine:
# its Content-Security-Policy, the kept copy behind a server's 503 and a
# captive portal and through a deploy halfway, the field seen and large
# enough to aim at, 400% zoom, print, its words.  Print is emulated in Chromium; Firefox's
# driver (BiDi) and WebKit's (WebDriver) have no print media, and there
# the test switches the style sheets' print rules instead.
set(no_shell_chromium "")
if(NOT (FEASTDATES_NODE AND FEASTDATES_CHROMIUM AND EXISTS ${web_npm}/playwright-core/package.json))
  set(no_shell_chromium "it needs node, Debian's chromium and `npm ci`")
endif()
feastdates_test(NAME web_shell_chromium UNLESS "${no_shell_chromium}"
  COMMAND ${FEASTDATES_NODE} ${web_tests}/shell_test.mjs chromium ${web_dir}
    ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}/web/ServiceWorker.cmake ${web_kept_files}
  PROPERTIES ENVIRONMENT FEASTDATES_CHROMIUM=${FEASTDATES_CHROMIUM} TIMEOUT 600)
feastdates_test(NAME web_shell_firefox UNLESS "${no_firefox}"
  COMMAND ${FEASTDATES_NODE} ${web_tests}/shell_test.mjs firefox ${web_dir}
    ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}/web/ServiceWorker.cmake ${web_kept_files}
  PROPERTIES ENVIRONMENT FEASTDATES_FIREFOX=${FEASTDATES_FIREFOX} TIMEOUT 600)
feastdates_test(NAME web_shell_webkit UNLESS "${no_webkit}"
  COMMAND ${FEASTDATES_NODE} ${web_tests}/shell_test.mjs webkit ${web_dir}
    ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}/web/ServiceWorker.cmake ${web_kept_files}
  PROPERTIES ENVIRONMENT FEASTDATES_MINIBROWSER=${FEASTDATES_MINIBROWSER} TIMEOUT 600)

# Chromium by playwright-core: the service worker's kept copy, offline,
# behind a server's errors and a captive portal, through a deploy halfway
# and a new build's worker replacing it; Lighthouse, its own command.
# In Chromium alone: it stands on Chromium's own means (a persistent
# profile, the network cut by emulation, its installability through CDP);
# web_shell_* checks the kept copy in each engine.
set(no_offline "")
if(NOT (FEASTDATES_NODE AND FEASTDATES_CHROMIUM AND EXISTS ${web_npm}/playwright-core/package.json))
  set(no_offline "it needs node, Debian's chromium and `npm ci`")
endif()
feastdates_test(NAME web_offline UNLESS "${no_offline}"
  COMMAND ${FEASTDATES_NODE} ${web_tests}/offline_test.mjs ${web_dir}
    ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}/web/ServiceWorker.cmake ${web_kept_files}
  PROPERTIES ENVIRONMENT FEASTDATES_CHROMIUM=${FEASTDATES_CHROMIUM} TIMEOUT 600)
# Each of those tests with a browser that cannot start: each must fail and
# leave nothing running.  The browsers are not needed; what each test
# starts beside its browser is.
set(no_leftovers "")
if(NOT (FEASTDATES_NODE AND FEASTDATES_WEBKITWEBDRIVER AND FEASTDATES_XVFB
        AND EXISTS ${web_npm}/playwright-core/package.json AND EXISTS ${web_npm}/puppeteer-core/package.json
        AND EXISTS ${web_npm}/selenium-webdriver/package.json AND EXISTS ${web_npm}/lighthouse/package.json))
  set(no_leftovers "it needs node, Debian's webkit2gtk-driver, xvfb and `npm ci`")
endif()
feastdates_test(NAME web_leftovers UNLESS "${no_leftovers}"
  COMMAND ${FEASTDATES_NODE} ${web_tests}/leftovers_test.mjs ${web_dir}
    ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}/web/ServiceWorker.cmake ${web_kept_files}
  PROPERTIES TIMEOUT 600)
set(no_lighthouse "")
if(NOT (FEASTDATES_NODE AND FEASTDATES_CHROMIUM AND EXISTS ${web_npm}/lighthouse/package.json))
  set(no_lighthouse "it needs node, Debian's chromium and `npm ci`")
endif()
# Alone: the other browsers' tests beside it would stretch the main-thread
# tasks it scales as a phone's.
feastdates_test(NAME web_lighthouse UNLESS "${no_lighthouse}"
  COMMAND ${FEASTDATES_NODE} ${web_tests}/lighthouse_test.mjs ${web_dir}
  PROPERTIES ENVIRONMENT CHROME_PATH=${FEASTDATES_CHROMIUM} RUN_SERIAL TRUE TIMEOUT 900)
