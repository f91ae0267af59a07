# SPDX-License-Identifier: MIT
# The tests that are scripts, on the program as built.

# No fused multiply-add in Passover's code, as the target's objdump reads
# the program, by the mnemonics its profile names: on every build that has
# one, natively and across.
set(no_fused "")
if(FEASTDATES_FUSED STREQUAL "none")
  set(no_fused "${FEASTDATES_NO_FUSED_WHY}")
elseif(NOT CMAKE_OBJDUMP)
  set(no_fused "there is no objdump for the target")
endif()
set(soft_multiply "")
if(FEASTDATES_SOFT_MULTIPLY)
  set(soft_multiply "--soft-multiply=${FEASTDATES_SOFT_MULTIPLY}")
endif()
feastdates_test(NAME no_fused_multiply_add UNLESS "${no_fused}"
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/no_fused_multiply_add_test.sh ${CMAKE_OBJDUMP} ${FEASTDATES_DEBUG_FILE}
          "${FEASTDATES_FUSED}" "${FEASTDATES_MULTIPLY}" ${soft_multiply} ${FEASTDATES_DISASSEMBLE})

# Ctrl-C at the prompt ends the program with the status its platform gives
# a console program that Ctrl-C ends (the profile's INTERRUPTED).
feastdates_test(NAME interrupt NEEDS pipe
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/interrupt_test.sh ${FEASTDATES_INTERRUPTED} ${CMAKE_CROSSCOMPILING_EMULATOR}
          ${FEASTDATES_PROGRAM})

add_test(NAME changelog_version COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
  -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/changelog_version.cmake)

# The tests that build the tree anew: the release preset's build runs them,
# and once is enough.  They are the slow tier (the label `slow`), which the
# quick test preset leaves out.
set(once "")
if(NOT FEASTDATES_TREE_TESTS)
  set(once "it builds the tree anew, which the release preset's build does once")
endif()
# One copy of the tree, packaged once, for the two tests that follow, which
# take turns on its build/release; removed after them.
set(copy ${PROJECT_BINARY_DIR}/tree-copy.path)
if(NOT once)
  add_test(NAME tree_copy COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tree_copy.sh ${PROJECT_SOURCE_DIR} ${copy})
  add_test(NAME tree_copy_removed COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tree_copy.sh --remove ${copy})
  set_tests_properties(tree_copy PROPERTIES FIXTURES_SETUP tree_copy RUN_SERIAL TRUE LABELS slow)
  set_tests_properties(tree_copy_removed PROPERTIES FIXTURES_CLEANUP tree_copy LABELS slow)
endif()
# The README's first command, on the copy.
feastdates_test(NAME first_command UNLESS "${once}"
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/first_command_test.sh ${copy}
  PROPERTIES FIXTURES_REQUIRED tree_copy RESOURCE_LOCK tree_copy RUN_SERIAL TRUE LABELS slow)
# GoogleTest without Google Benchmark: the benchmarks are left out.
feastdates_test(NAME without_benchmark UNLESS "${once}"
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/without_benchmark_test.sh ${copy}
  PROPERTIES FIXTURES_REQUIRED tree_copy RESOURCE_LOCK tree_copy RUN_SERIAL TRUE LABELS slow)
# The profile checked as the tree is configured (a fixture profile).
feastdates_test(NAME profile_checks UNLESS "${once}"
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/profile_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CXX_COMPILER}
  PROPERTIES LABELS slow)

# Two builds of one commit from two folders, in two environments, are the
# same bytes, for these presets' programs (tests/same_bytes_test.sh): the
# native one, built by clang as the WebAssembly and DOS ones are, and a qemu
# port and Windows, built by g++ and the PE linker.  It takes any presets
# that have a <preset>-program build preset: every one of them, to prove the
# claim for each artifact shipped.
set(FEASTDATES_SAME_BYTES_PRESETS release aarch64 windows CACHE STRING
  "The presets whose artifacts the same_bytes test builds twice and compares")
set(same_bytes "${once}")
find_program(FEASTDATES_FAKETIME faketime)
if(NOT same_bytes AND NOT FEASTDATES_FAKETIME)
  set(same_bytes "faketime is not installed (scripts/install-deps tests installs it)")
endif()
feastdates_test(NAME same_bytes UNLESS "${same_bytes}"
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/same_bytes_test.sh ${PROJECT_SOURCE_DIR} ${FEASTDATES_SAME_BYTES_PRESETS}
  PROPERTIES LABELS slow RUN_SERIAL TRUE TIMEOUT 900)
