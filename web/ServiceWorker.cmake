# SPDX-License-Identifier: MIT
# The page's service worker (build/<preset>/web/sw.js), its web app
# manifest and its icon.  Included by web/WebPage.cmake, after the page's
# files (web_outputs, in web_dir), it copies the manifest and the icon and
# writes sw.js from web/sw.js.in with the list of the files to keep, each
# with its SHA-256, which the worker checks each file against, and a
# version made from those hashes, so that every change to the page makes a
# new worker, which browsers install at the next visit.
#
# Run as a script, it writes that sw.js:
#   cmake -Dweb_dir=<page folder> -Dfiles=<names, comma-separated> -P web/ServiceWorker.cmake
# the names relative to the page's folder ("./" for the folder itself,
# which a visit opens by that URL, not by index.html's).

if(CMAKE_SCRIPT_MODE_FILE)
  set(template ${CMAKE_CURRENT_LIST_DIR}/sw.js.in)
  string(REPLACE "," ";" files "${files}")
  # The hashes in sha256sum's form, the worker's own source among them, so
  # that a new worker also keeps its files in a cache of its own.
  file(SHA256 ${template} hash)
  set(sums "${hash}  sw.js.in\n")
  set(sw_files)
  foreach(name IN LISTS files)
    # The folder's own URL is index.html, as a static file server gives it.
    set(file ${name})
    if(name STREQUAL "./")
      set(file index.html)
    endif()
    file(SHA256 ${web_dir}/${file} hash)
    if(NOT name STREQUAL "./")
      string(APPEND sums "${hash}  ${name}\n")
    endif()
    list(APPEND sw_files "['${name}', '${hash}']")
  endforeach()
  string(SHA256 sum "${sums}")
  string(SUBSTRING ${sum} 0 16 sw_version)
  list(JOIN sw_files ", " sw_files)
  configure_file(${template} ${web_dir}/sw.js @ONLY)
  return()
endif()

if(NOT DEFINED web_outputs OR NOT DEFINED web_dir)
  message(FATAL_ERROR "web/ServiceWorker.cmake is included by web/WebPage.cmake, after the page's files")
endif()

set(web_app_sources ${CMAKE_CURRENT_LIST_DIR}/manifest.webmanifest ${CMAKE_CURRENT_LIST_DIR}/icon.svg)
set(web_app_outputs ${web_dir}/manifest.webmanifest ${web_dir}/icon.svg)
add_custom_command(OUTPUT ${web_app_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_app_sources} ${web_dir}
  DEPENDS ${web_app_sources}
  COMMENT "Copying the web app manifest and icon")

# Every file of the page, the folder's own URL first.
set(web_kept_files "./")
foreach(output IN LISTS web_outputs web_app_outputs)
  file(RELATIVE_PATH name ${web_dir} ${output})
  string(APPEND web_kept_files ",${name}")
endforeach()
add_custom_command(OUTPUT ${web_dir}/sw.js
  COMMAND ${CMAKE_COMMAND} -Dweb_dir=${web_dir} -Dfiles=${web_kept_files} -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${web_outputs} ${web_app_outputs} ${CMAKE_CURRENT_LIST_DIR}/sw.js.in ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Writing the page's service worker"
  VERBATIM)
add_custom_target(web_service_worker ALL DEPENDS ${web_dir}/sw.js ${web_app_outputs})
add_dependencies(web_service_worker web_page)
