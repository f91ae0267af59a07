# SPDX-License-Identifier: MIT
# A profile of the build machine with one fact given on the command line, as
# -DFIXTURE_FACTS=<words>, for tests/profile_test.sh.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Platform.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/x86.cmake)
feastdates_platform(
  IMAGE elf
  SYSTEM posix
  PROOF_STRIDE 1
  FUSED_MULTIPLY_ADD ${FEASTDATES_X86_FUSED_MULTIPLY_ADD}
  ${FIXTURE_FACTS})
