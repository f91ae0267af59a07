# SPDX-License-Identifier: MIT
# End to end: the built program on real standard input and output, driven
# from the build machine.  Natively the driver is part of this build; for a
# cross build it is a project of its own, built with the build machine's
# compiler, and runs the target's program behind the emulator.
if(NOT CMAKE_CROSSCOMPILING)
  add_subdirectory(e2e)
  return()
endif()
include(ExternalProject)
ExternalProject_Add(e2e_driver
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e
  BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/e2e-driver
  CMAKE_CACHE_ARGS
    -DCMAKE_CXX_COMPILER:STRING=c++
    -DCMAKE_BUILD_TYPE:STRING=RelWithDebInfo
    -DFEASTDATES_WERROR:BOOL=${FEASTDATES_WERROR}
    -DFEASTDATES_FACTS:FILEPATH=${FEASTDATES_FACTS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS feastdates)
# Its tests are this build's tests.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/e2e-driver/CTestTestfile.cmake)
