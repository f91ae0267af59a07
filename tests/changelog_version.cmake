# SPDX-License-Identifier: MIT
# The changelog's newest entry is the project's version: a release states
# its version in CMakeLists.txt and writes its entry under that heading.
# Usage: cmake -DCHANGELOG=CHANGELOG.md -DVERSION=1.0.0 -P changelog_version.cmake
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
list(GET headings 0 newest)
if(NOT newest MATCHES "^## ([^ ]+) \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
  message(FATAL_ERROR "the changelog's newest heading is not '## VERSION (YYYY-MM-DD)': ${newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the changelog's newest entry is ${CMAKE_MATCH_1}, the project's version ${VERSION}")
endif()
