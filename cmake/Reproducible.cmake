# SPDX-License-Identifier: MIT
# The same program from every checkout and every build folder: no absolute
# path of either goes into an object file, so two builds of one commit are
# the same bytes, with the same build-id and the same error locations.
#
# The debug information names each source file relative to the source root
# (src/feasts/passover.cpp), and the compilation directory as empty, so that
# addr2line prints those names as they are.  The compilation directory is
# the folder the compiler runs in: the target's binary folder with the
# Makefile generators, the top build folder with Ninja.  GCC applies the last
# map that matches and Clang the longest, so the most specific comes last.
#
# g++ 12's DWARF 5 line tables let the assembler name their directory 0, the
# folder the compiler ran in, and it writes that folder as it is whenever
# -ffile-prefix-map maps it to the empty name: DWARF 4 has no such entry.
# The build types with debug information get it; None is a Debian package's,
# whose flags (dpkg-buildflags) have -g.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)

add_compile_options($<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:RelWithDebInfo,Debug,None>>:-gdwarf-4>)

check_cxx_compiler_flag(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= FEASTDATES_CXX_HAS_FILE_PREFIX_MAP)
if(FEASTDATES_CXX_HAS_FILE_PREFIX_MAP)
  # Clang 14 maps its coverage mapping's names too with -ffile-prefix-map, but
  # by the shortest old prefix that matches: the coverage build maps its
  # debug information and macros alone, and its coverage names itself
  # (cmake/Coverage.cmake).
  set(maps -ffile-prefix-map)
  if(FEASTDATES_COVERAGE)
    set(maps -fdebug-prefix-map -fmacro-prefix-map)
  endif()
  foreach(map IN LISTS maps)
    add_compile_options(${map}=${CMAKE_SOURCE_DIR}/=)
    # An in-source build has no build folder of its own to map.
    if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
      add_compile_options(${map}=${CMAKE_BINARY_DIR}= ${map}=$<TARGET_PROPERTY:BINARY_DIR>=)
    endif()
  endforeach()
endif()
