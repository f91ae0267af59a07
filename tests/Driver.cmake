# SPDX-License-Identifier: MIT
# End to end: the built program on real standard input and output, driven
# from the build machine by a project of its own, built with the build
# machine's compiler whatever compiler builds the program, and running a
# cross build's program behind the emulator.
# Every file of the driver but its this_build.cpp compiles the same for every
# build of a tree, so that with a compiler cache the builds share (the
# presets' FEASTDATES_DRIVER_CACHE, where ccache is installed) only the first
# of them compiles it.  The cache leaves out the folder each build compiles
# in, and paths in the tree are made relative to it.
set(launcher "")
find_program(FEASTDATES_CCACHE ccache)
if(FEASTDATES_DRIVER_CACHE AND FEASTDATES_CCACHE)
  set(launcher env CCACHE_DIR=${FEASTDATES_DRIVER_CACHE} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
    ${FEASTDATES_CCACHE})
endif()
include(ExternalProject)
ExternalProject_Add(e2e_driver
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e
  BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/e2e-driver
  CMAKE_CACHE_ARGS
    -DCMAKE_CXX_COMPILER:STRING=c++
    -DCMAKE_CXX_COMPILER_LAUNCHER:STRING=${launcher}
    -DCMAKE_BUILD_TYPE:STRING=RelWithDebInfo
    -DFEASTDATES_WERROR:BOOL=${FEASTDATES_WERROR}
    -DFEASTDATES_FACTS:FILEPATH=${FEASTDATES_FACTS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS feastdates)
# Its tests are this build's tests.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/e2e-driver/CTestTestfile.cmake)
