# SPDX-License-Identifier: MIT
# The build machine itself, a Linux system: its own compiler, no runner.
# The top level reads this when no toolchain file states another platform.
include(${CMAKE_CURRENT_LIST_DIR}/Platform.cmake)
# Landing pads for indirect branches: each processor family has its own.
set(branch_hardening "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
  set(branch_hardening cf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(branch_hardening branch-protection)
endif()
feastdates_platform(
  IMAGE elf
  SYSTEM posix
  PROOF_STRIDE 1
  HARDENING stack-protector ${branch_hardening} fortify pie relro
  FIGURES "clang 14.0.6 for x86-64 with glibc 2.36")
