# SPDX-License-Identifier: MIT
# The tests of one system's seam, on its own builds.
set(program ${FEASTDATES_PROGRAM})
set(debug_file ${FEASTDATES_DEBUG_FILE})
# WASI's: its check sites' offsets, its toolchain, its npm package.
if(FEASTDATES_SYSTEM STREQUAL "wasi")
  add_subdirectory(wasi)
endif()
# DOS's: the size of the .COM, a full disk, the console typed at, the break handler.
if(FEASTDATES_SYSTEM STREQUAL "dos")
  set(dos_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME dos_size COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/size_test.sh ${program} 16384)
  add_test(NAME dos_full_disk COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/full_disk_test.sh ${dos_runner} ${program})
  add_test(NAME dos_console
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/console_test.sh ${dos_runner} ${program} ${debug_file} ${CMAKE_ADDR2LINE})
  add_test(NAME dos_break_handler
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dos/break_handler_test.sh ${dos_runner} ${program} ${debug_file}
            ${CMAKE_OBJDUMP} ${CMAKE_ADDR2LINE})
  set_tests_properties(dos_full_disk dos_console PROPERTIES TIMEOUT 180)
endif()
