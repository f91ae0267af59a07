# SPDX-License-Identifier: MIT
# The man page, compressed as Debian's are, and installed.  Where the build
# can run its program (no cross build) and has addr2line, the page's sample
# error report and its source line are this build's own (man_page.cmake);
# a cross build installs the page as written, which names the build its
# figures come from.
set(man_page ${PROJECT_BINARY_DIR}/feastdates.1.gz)
set(man_source ${PROJECT_SOURCE_DIR}/doc/feastdates.1)
if(NOT CMAKE_CROSSCOMPILING AND CMAKE_ADDR2LINE)
  include(${PROJECT_SOURCE_DIR}/cmake/CompilerName.cmake)
  feastdates_compiler_name(compiler_word)
  set(man_build "${compiler_word} ${CMAKE_CXX_COMPILER_VERSION} for ${CMAKE_SYSTEM_PROCESSOR}")
  set(man_source ${PROJECT_BINARY_DIR}/feastdates.1)
  add_custom_command(OUTPUT ${man_source}
    COMMAND ${CMAKE_COMMAND} -DPAGE=${PROJECT_SOURCE_DIR}/doc/feastdates.1 -DOUTPUT=${man_source}
      -DPROGRAM=$<TARGET_FILE:feastdates> -DADDR2LINE=${CMAKE_ADDR2LINE} "-DBUILD=${man_build}"
      -P ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/feastdates.1 ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake feastdates
    COMMENT "Writing this build's error report into the man page")
endif()
add_custom_command(OUTPUT ${man_page}
  COMMAND gzip -9 -n -c ${man_source} > ${man_page}
  DEPENDS ${man_source}
  COMMENT "Compressing the man page")
add_custom_target(man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
