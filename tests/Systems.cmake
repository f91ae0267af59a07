# SPDX-License-Identifier: MIT
# The tests of one system's seam, on its own builds.
set(program ${FEASTDATES_PROGRAM})
set(debug_file ${FEASTDATES_DEBUG_FILE})
# WASI's: its check sites' offsets, its toolchain, its npm package.
if(FEASTDATES_SYSTEM STREQUAL "wasi")
  add_subdirectory(wasi)
endif()
# DOS's: the size of the .COM, a full disk, the console typed at, the break
# handler, another drive, and the failures dosbox never makes, made by a
# loader of ours (dos/CMakeLists.txt).
if(FEASTDATES_SYSTEM STREQUAL "dos")
  add_subdirectory(dos)
endif()
# Windows': a pipe of CreatePipe's, a full disk, and the wine server whatever
# TMPDIR is (windows/CMakeLists.txt).
if(FEASTDATES_SYSTEM STREQUAL "windows")
  add_subdirectory(windows)
endif()
