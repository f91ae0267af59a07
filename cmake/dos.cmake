# SPDX-License-Identifier: MIT
# DOS on a 386 or later: a real-mode .COM program of the tiny model, one
# 64 KiB segment holding code, data, bss and stack, loaded at offset 0x100.
#
# clang compiles for i386-unknown-linux-code16: 16-bit code segments whose
# instructions carry operand- and address-size prefixes, so that int, long
# and size_t are 32 bits wide and the arithmetic is 32-bit, as on i686.
# There is no C library: the start-up code and the three requests the program
# makes of DOS are in src/base/system_dos.cpp, and only the header-only parts
# of the C++ library are used.  ld.lld links an ELF at 0x100 with
# cmake/dos.ld, so that an error location is the ELF's own address and
# addr2line reads it as it is; objcopy takes the loaded bytes out of it as
# FEASTDAT.COM (FLAT_IMAGE: the name DOS gives the program, 8.3, upper
# case).  The tests run the .COM under dosbox, through
# tests/dos/run_dosbox.sh.
include(${CMAKE_CURRENT_LIST_DIR}/Platform.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/x86.cmake)
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET i386-unknown-linux-code16)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# -march=i386: no instruction that a 386 with a 387 lacks.
# -mlong-double-64: long double is binary64, so that Passover takes the
#   binary64 form; dosbox emulates the x87 in the host's doubles and would
#   lose the extended form's precision without a word.  The start-up code
#   sets the x87 to round to 53 bits, so that a real 387 rounds the same.
# No position independence, no unwind tables (nothing throws), no stack
#   protector (it reads its canary through %gs, which DOS does not set up),
#   no endbr32 (-fcf-protection: an instruction a 386 does not know).
# -fno-threadsafe-statics: one thread, and no C++ runtime to call.
set(CMAKE_CXX_FLAGS_INIT
  "-march=i386 -mlong-double-64 -fno-pic -fno-pie -fno-asynchronous-unwind-tables -fno-unwind-tables \
-fno-stack-protector -fcf-protection=none -fno-threadsafe-statics -ffunction-sections -fdata-sections")
# Nothing of the C library, libgcc or the C++ runtime is linked: a helper the
# code would need (Debian's 64-bit division helpers are protected-mode code)
# is an undefined symbol, and the link fails.  The map lists what went where.
# The binary tools are LLVM's, which CMake finds beside clang: llvm-objcopy
# for the .COM, llvm-addr2line, and llvm-objdump, which disassembles the
# 16-bit code when given the triple.
#
# The runner hands the program its whole input as a file of dosbox's drive
# C: and gives its output file back when dosbox has ended.  No hardening: no
# stack protector (no %gs), no endbr32 (not a 386 instruction), no PIE or
# RELRO (a flat image has no loader).
set(dosbox "strace sees dosbox's requests, not the DOS program's")
set(redirected "the runner always redirects the program's standard streams to files of its drive C:")
feastdates_platform(
  IMAGE com
  SYSTEM dos
  RUNNER ${CMAKE_CURRENT_LIST_DIR}/../tests/dos/run_dosbox.sh
  CANNOT
    gtest "GoogleTest and the proof need a hosted C++ library, which a .COM has not"
    hosted-files "the corpus replay reads its folder through a hosted C++ library, which a .COM has not"
    strace-record "${dosbox}"
    strace-write "${dosbox}"
    strace-read "${dosbox}"
    valgrind "valgrind does not run a program under dosbox"
    size-limit "the program writes to a file of dosbox's drive C:, under no limit of its own (tests/dos fills a FAT disk instead)"
    pty "the DOS console is not a terminal of the Linux line discipline (tests/dos types at it instead)"
    console "the DOS console is not the Windows console that wine makes of a pseudo-terminal (tests/dos types at dosbox's instead)"
    plain-runtime "a .COM loads no library at all, and its link checks that it has no static constructor"
    closed-streams "${redirected}"
    any-stream "${redirected}"
    pipe "the runner takes the whole input before dosbox starts, and gives the output when it has ended: no pipe reaches the program"
  PROOF_STRIDE 997
  FUSED_MULTIPLY_ADD ${FEASTDATES_X86_FUSED_MULTIPLY_ADD}
  FLAT_IMAGE FEASTDAT.COM
  DISASSEMBLE --triple=i386-unknown-linux-code16
  HARDENING
  LINK -fuse-ld=lld -nostdlib -static -Wl,--gc-sections -Wl,-T,${CMAKE_CURRENT_LIST_DIR}/dos.ld
       -Wl,-Map,feastdates.map -Wl,--build-id=none)

