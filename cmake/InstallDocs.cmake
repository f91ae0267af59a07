# SPDX-License-Identifier: MIT
# Run at install time (install(CODE) in Packaging.cmake): writes into
# FEASTDATES_DOC_DIR the two documents Debian's policy asks of a package,
#   copyright     LICENSE in the machine-readable format (DEP-5);
#   changelog.gz  CHANGELOG.md in the format of a Debian changelog, which is
#                 what tools read in a native package's changelog.gz.
# Inputs: FEASTDATES_LICENSE, FEASTDATES_CHANGELOG, FEASTDATES_DOC_DIR,
# FEASTDATES_PACKAGE_NAME, FEASTDATES_MAINTAINER.
include(${CMAKE_CURRENT_LIST_DIR}/CivilDate.cmake)
file(MAKE_DIRECTORY ${FEASTDATES_DOC_DIR})

# copyright: the holders from the license's "Copyright (c) ..." lines, the
# license text itself as the License paragraph (blank lines as " .").
# Debian calls the MIT license "Expat".
file(STRINGS ${FEASTDATES_LICENSE} license_lines)
set(holders "")
set(text "")
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    list(APPEND holders "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT holders)
  message(FATAL_ERROR "${FEASTDATES_LICENSE} names no copyright holder")
endif()
list(JOIN holders "\n " holders)
file(READ ${FEASTDATES_LICENSE} license)
string(REGEX REPLACE "^MIT License\n+" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
file(WRITE ${FEASTDATES_DOC_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${FEASTDATES_PACKAGE_NAME}
Upstream-Contact: ${FEASTDATES_MAINTAINER}

Files: *
Copyright: ${holders}
License: Expat

License: Expat
 ${license}
")

# changelog.gz: each "## VERSION (YYYY-MM-DD)" of CHANGELOG.md is an entry,
# its "- " items the entry's "  * " items, wrapped lines kept.
file(STRINGS ${FEASTDATES_CHANGELOG} changelog_lines)
set(weekdays Thu Fri Sat Sun Mon Tue Wed)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(debian "")
set(trailer "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(month ${CMAKE_MATCH_3})
    set(day ${CMAKE_MATCH_4})
    feastdates_days_from_civil(days ${year} ${month} ${day})
    math(EXPR weekday "${days} % 7")
    list(GET weekdays ${weekday} weekday)
    math(EXPR month_index "1${month} - 101")
    list(GET months ${month_index} month_name)
    string(APPEND debian "${trailer}${FEASTDATES_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${FEASTDATES_MAINTAINER}  ${weekday}, ${day} ${month_name} ${year} 00:00:00 +0000\n\n")
  elseif(NOT trailer STREQUAL "" AND line MATCHES "^- (.*)$")
    string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
  elseif(NOT trailer STREQUAL "" AND line MATCHES "^  +(.*)$")
    string(APPEND debian "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(trailer STREQUAL "")
  message(FATAL_ERROR "${FEASTDATES_CHANGELOG} holds no release (## VERSION (YYYY-MM-DD))")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
string(APPEND debian "${trailer}")
# gzip -9 -n: no name and no time stamp in the header, the same bytes every time.
file(WRITE ${FEASTDATES_DOC_DIR}/changelog "${debian}")
execute_process(COMMAND gzip -9 -n -f ${FEASTDATES_DOC_DIR}/changelog RESULT_VARIABLE gzip_failed)
if(gzip_failed)
  message(FATAL_ERROR "gzip failed on ${FEASTDATES_DOC_DIR}/changelog")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${FEASTDATES_DOC_DIR}/copyright ${FEASTDATES_DOC_DIR}/changelog.gz)
