# SPDX-License-Identifier: MIT
# WebAssembly for WASI (wasi_snapshot_preview1), with Debian's clang, its
# WebAssembly linker, wasi-libc and the wasm32 builds of libc++.  The module
# imports nothing but the WASI system interface, so that any WASI runtime
# runs it as it is; the build's tests run it under Node.js's WASI.
include(${CMAKE_CURRENT_LIST_DIR}/Platform.cmake)
# Generic: CMake 3.25 has no platform file for WASI, and the build needs none.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-unknown-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-unknown-wasi)
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)

# Headers from wasi-libc and libc++ alone, and clang's own (stddef.h,
# stdarg.h): Debian's clang would otherwise search /usr/include after
# wasi-libc's folder, so that a header missing from wasi-libc is silently
# taken from glibc.
set(FEASTDATES_WASI_LIBC_INCLUDE /usr/include/wasm32-wasi)
set(FEASTDATES_WASI_LIBCXX_INCLUDE /usr/include/wasm32-wasi/c++/v1)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-resource-dir
  OUTPUT_VARIABLE FEASTDATES_CLANG_RESOURCE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_C_FLAGS_INIT "-nostdinc -isystem ${FEASTDATES_CLANG_RESOURCE_DIR}/include -isystem ${FEASTDATES_WASI_LIBC_INCLUDE}")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem ${FEASTDATES_WASI_LIBCXX_INCLUDE} -isystem ${FEASTDATES_CLANG_RESOURCE_DIR}/include -isystem ${FEASTDATES_WASI_LIBC_INCLUDE}")

# The link step gets no optimisation flag: with one, clang runs binaryen's
# wasm-opt on the module whenever that is on the PATH, so that the module
# would depend on what happens to be installed, and wasm-opt inlines across
# the operating system seam.  Nothing else at link time reads -O, since the
# objects are compiled already.
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> --target=wasm32-unknown-wasi <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(CMAKE_C_LINK_EXECUTABLE
  "<CMAKE_C_COMPILER> --target=wasm32-unknown-wasi <CMAKE_C_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")

# Tools for the module: llvm-addr2line (llvm-symbolizer in addr2line's
# manner) reads its DWARF line tables, and wasm-objdump (wabt) its sections
# and code.
find_program(CMAKE_ADDR2LINE NAMES llvm-addr2line-14 llvm-addr2line)
find_program(CMAKE_OBJDUMP NAMES wasm-objdump)
find_program(CMAKE_NM NAMES llvm-nm-14 llvm-nm)
find_program(CMAKE_STRIP NAMES llvm-strip-14 llvm-strip)
# binaryen's wasm-opt, for Asyncify alone (see wasi_mark_sites.js): run by
# the step after the link, never by clang (the link step has no -O).
find_program(FEASTDATES_WASM_OPT NAMES wasm-opt REQUIRED)

feastdates_cross_root(/usr/lib/wasm32-wasi)

# The tests run the module under Node.js's WASI, through the very runner the
# npm package's command uses.  After the link, the module is made able to
# wait in its read (Asyncify, for the web page) and each check's call gets
# its own code offset (see the script), since WebAssembly has no return
# addresses to take.  strace can fail a chosen write on standard output's
# file (-P), though Node.js writes to descriptors of its own; Node.js
# ignores SIGPIPE and SIGXFSZ, so that a closed pipe and a file size limit
# fail the module's write as they fail a native program's.  No hardening
# measure applies: wasi-libc has no stack protector runtime, a module is not
# loaded at an address, and its code and return addresses lie outside the
# memory it addresses.
find_program(FEASTDATES_NODE node REQUIRED)
feastdates_platform(
  IMAGE wasm
  SYSTEM wasi
  RUNNER ${FEASTDATES_NODE} ${CMAKE_CURRENT_LIST_DIR}/../npm/lib/feastdates.js
  POST_LINK ${FEASTDATES_NODE} ${CMAKE_CURRENT_LIST_DIR}/wasi_mark_sites.js ${FEASTDATES_WASM_OPT}
  CANNOT
    valgrind "valgrind cannot see inside a WebAssembly module, whose memory is Node.js's"
    closed-streams "Node.js opens /dev/null in place of a closed standard descriptor before the module runs"
    gtest "GoogleTest needs exceptions and threads, which the target lacks"
    hosted-files "the fuzz corpus replays read folders, and the module has no file system"
    return-address "a WebAssembly module's code has no addresses: a location is the offset of the check's call itself"
    console "Node.js hands the module a terminal's bytes, not a console of Windows' kind"
  PROOF_STRIDE 997
  NO_CODE_ADDRESSES
  MAKES npm-package web-page
  FUSED_MULTIPLY_ADD none
    "WebAssembly has no fused multiply-add instruction (only the relaxed SIMD proposal, which the build does not enable)"
  # WASI's own numbers (wasi_snapshot_preview1's errno), not Linux's.
  ERROR_NUMBERS EPERM 63 EIO 29 EBADF 8 EISDIR 31)
