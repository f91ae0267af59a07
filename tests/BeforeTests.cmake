# SPDX-License-Identifier: MIT
# The platform's own step as ctest starts, before any test and before the
# tests are discovered by running their programs (the profile's BEFORE_TESTS,
# with the runner's facts).
if(FEASTDATES_BEFORE_TESTS)
  string(CONCAT before_tests
    "set(CMAKE_COMMAND \"${CMAKE_COMMAND}\")\n"  # ctest itself defines none
    "set(FEASTDATES_RUNNER \"${CMAKE_CROSSCOMPILING_EMULATOR}\")\n"
    "set(FEASTDATES_RUNNER_ENVIRONMENT \"${FEASTDATES_RUNNER_ENVIRONMENT}\")\n"
    "set(FEASTDATES_RUNNER_PREFIX \"${FEASTDATES_RUNNER_PREFIX}\")\n"
    "set(FEASTDATES_RUNNER_SERVER \"${FEASTDATES_RUNNER_SERVER}\")\n"
    "include(\"${FEASTDATES_BEFORE_TESTS}\")\n")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/before_tests.cmake "${before_tests}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/before_tests.cmake)
endif()
