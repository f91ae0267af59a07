# SPDX-License-Identifier: MIT
# The compiler as the documents name it ("clang", "g++"), for the toolchain
# names that the documents' figures and the man page's sample give.
include_guard(GLOBAL)

function(feastdates_compiler_name out)
  set(name ${CMAKE_CXX_COMPILER_ID})
  if(name STREQUAL "Clang")
    set(name clang)
  elseif(name STREQUAL "GNU")
    set(name g++)
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()
