# SPDX-License-Identifier: MIT
# Warnings travel with the targets that ask for them, not with the whole tree.
if(NOT TARGET feastdates_warnings)
  option(FEASTDATES_WERROR "Treat compiler warnings as errors" OFF)
  add_library(feastdates_warnings INTERFACE)
  target_compile_options(feastdates_warnings INTERFACE
    -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Wpedantic
    $<$<BOOL:${FEASTDATES_WERROR}>:-Werror>)
endif()
