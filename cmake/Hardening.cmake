# SPDX-License-Identifier: MIT
# Debian's hardening flags, as dpkg-buildflags gives them with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all, for every target of the tree:
#   -fstack-protector-strong        a canary in every function with a local array
#   -D_FORTIFY_SOURCE=2             checked variants of the C library's buffer functions
#   -fcf-protection                 landing pads for indirect branches (x86)
#   -mbranch-protection=standard    the same for arm64 (PAC and BTI)
#   PIE, -z relro -z now            full RELRO: the GOT read-only after start-up
# Each flag is asked of the compiler or the linker first, so a target that
# lacks one builds without it (the Windows image has no RELRO; it gets its
# own equivalents, ASLR and DEP, from the PE header).
include_guard(GLOBAL)
# A target whose toolchain file states that it has none of these (DOS: see
# cmake/dos.cmake) gets none.
if(DEFINED FEASTDATES_HARDENING AND FEASTDATES_HARDENING STREQUAL "")
  return()
endif()
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
# A flag the compiler takes but ignores for this processor is not there:
# the checks make warnings errors, as the build does.
set(CMAKE_REQUIRED_FLAGS -Werror)

function(feastdates_harden_compile flag)
  string(MAKE_C_IDENTIFIER "FEASTDATES_CXX_HAS${flag}" var)
  check_cxx_compiler_flag(${flag} ${var})
  if(${var})
    add_compile_options(${flag})
  endif()
endfunction()

function(feastdates_harden_link flag)
  string(MAKE_C_IDENTIFIER "FEASTDATES_LD_HAS${flag}" var)
  check_linker_flag(CXX ${flag} ${var})
  if(${var})
    add_link_options(${flag})
  endif()
endfunction()

# Not for Windows: mingw-w64's libssp seeds the canary through ADVAPI32's
# CryptGenRandom, which would add a DLL to the two the program loads
# (KERNEL32 and msvcrt).
if(NOT WIN32)
  feastdates_harden_compile(-fstack-protector-strong)
endif()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
  feastdates_harden_compile(-fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  feastdates_harden_compile(-mbranch-protection=standard)
endif()
feastdates_harden_compile(-Wformat)
if(FEASTDATES_CXX_HAS_Wformat)
  # GCC ignores the format-security warning, and says so, without -Wformat.
  set(CMAKE_REQUIRED_FLAGS "-Werror -Wformat")
  feastdates_harden_compile(-Werror=format-security)
  set(CMAKE_REQUIRED_FLAGS -Werror)
endif()

# The checked functions need the optimiser (glibc warns without it), and a
# sanitizer's interceptors replace them: only optimised, unsanitized builds.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

# A statically linked ELF program (the i686 build) stays at its fixed
# address; the others are position-independent, as the compilers make them
# by default here, said explicitly.
if(NOT WIN32 AND NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-static")
  check_cxx_compiler_flag(-fPIE FEASTDATES_CXX_HAS_FPIE)
  check_linker_flag(CXX -pie FEASTDATES_LD_HAS_PIE)
  if(FEASTDATES_CXX_HAS_FPIE AND FEASTDATES_LD_HAS_PIE)
    add_compile_options(-fPIE)
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
  endif()
endif()

if(WIN32)
  # ASLR (with 64-bit entropy) and a non-executable stack and heap.
  feastdates_harden_link(-Wl,--dynamicbase)
  feastdates_harden_link(-Wl,--high-entropy-va)
  feastdates_harden_link(-Wl,--nxcompat)
else()
  feastdates_harden_link(-Wl,-z,relro)
  feastdates_harden_link(-Wl,-z,now)
endif()
unset(CMAKE_REQUIRED_FLAGS)
