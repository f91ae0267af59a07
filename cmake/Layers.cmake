# SPDX-License-Identifier: MIT
# The layers look only down: src/base <- src/feasts <- src/dialogue.  Each
# layer's library has an include root of its own, a folder in the build that
# holds one link, named for the layer, to the layer's sources; a library
# sees its own root and, through what it links, those of the layers below.
# So `#include "dialogue/dialogue.h"` in src/feasts finds no such file.
#
# The headers are then read through the link, and the debug information
# would name them by it; the map names them by their place in the source
# tree again, as Reproducible.cmake names the sources (a map more specific
# than the build folder's, and after it, for GCC takes the last that
# matches and Clang the longest).
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)

function(feastdates_layer target layer)
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  if(FEASTDATES_CXX_HAS_FILE_PREFIX_MAP)
    target_compile_options(${target} PUBLIC -ffile-prefix-map=${root}/=src/)
  endif()
endfunction()
