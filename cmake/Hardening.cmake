# SPDX-License-Identifier: MIT
# Debian's hardening flags, as dpkg-buildflags gives them with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all, in the measures the platform's
# profile names (FEASTDATES_HARDENING):
#   stack-protector    -fstack-protector-strong: a canary in every function with a local array
#   fortify            -D_FORTIFY_SOURCE=2: checked variants of the C library's buffer functions
#   cf-protection      -fcf-protection: landing pads for indirect branches (x86)
#   branch-protection  -mbranch-protection=standard: the same for arm64 (PAC and BTI)
#   pie                a position-independent program, said explicitly
#   relro              -z relro -z now: full RELRO, the GOT read-only after start-up
#   pe-aslr            a PE image's ASLR, with 64-bit entropy
#   pe-nx              a PE image's non-executable stack and heap (DEP)
# and on every target -Werror=format-security.  Each flag is asked of the
# compiler or the linker first: a measure that the profile names and the
# toolchain refuses stops the configure, since the program would lack a
# protection its profile claims (stack-protector on hppa, whose GCC has no
# stack protector for PA-RISC's upward-growing stack).  Only the format
# warning, which is no measure of the profile's, is left out where the
# compiler lacks it.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
# A flag the compiler takes but ignores for this processor is not there:
# the checks make warnings errors, as the build does.
set(CMAKE_REQUIRED_FLAGS -Werror)

# The profile's measure, by the flag that makes it, or a stop that says why.
function(feastdates_refused measure flag)
  message(FATAL_ERROR "Hardening: the profile names ${measure}, and the toolchain refuses ${flag} "
    "(see CMakeFiles/CMakeError.log); take it out of the profile's HARDENING, with the reason beside it")
endfunction()

function(feastdates_harden_compile measure flag)
  string(MAKE_C_IDENTIFIER "FEASTDATES_CXX_HAS${flag}" var)
  check_cxx_compiler_flag(${flag} ${var})
  if(${var})
    add_compile_options(${flag})
  elseif(measure)
    feastdates_refused(${measure} ${flag})
  endif()
endfunction()

function(feastdates_harden_link measure flag)
  string(MAKE_C_IDENTIFIER "FEASTDATES_LD_HAS${flag}" var)
  check_linker_flag(CXX ${flag} ${var})
  if(${var})
    add_link_options(${flag})
  else()
    feastdates_refused(${measure} ${flag})
  endif()
endfunction()

set(known stack-protector fortify cf-protection branch-protection pie relro pe-aslr pe-nx)
foreach(measure IN LISTS FEASTDATES_HARDENING)
  if(NOT measure IN_LIST known)
    message(FATAL_ERROR "Hardening: the profile names ${measure}, which is none of ${known}")
  endif()
endforeach()

if(stack-protector IN_LIST FEASTDATES_HARDENING)
  feastdates_harden_compile(stack-protector -fstack-protector-strong)
endif()
if(cf-protection IN_LIST FEASTDATES_HARDENING)
  feastdates_harden_compile(cf-protection -fcf-protection)
endif()
if(branch-protection IN_LIST FEASTDATES_HARDENING)
  feastdates_harden_compile(branch-protection -mbranch-protection=standard)
endif()
feastdates_harden_compile("" -Wformat)
if(FEASTDATES_CXX_HAS_Wformat)
  # GCC ignores the format-security warning, and says so, without -Wformat.
  set(CMAKE_REQUIRED_FLAGS "-Werror -Wformat")
  feastdates_harden_compile("" -Werror=format-security)
  set(CMAKE_REQUIRED_FLAGS -Werror)
endif()

# The checked functions need the optimiser (glibc warns without it).
if(fortify IN_LIST FEASTDATES_HARDENING)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

if(pie IN_LIST FEASTDATES_HARDENING)
  check_cxx_compiler_flag(-fPIE FEASTDATES_CXX_HAS_FPIE)
  check_linker_flag(CXX -pie FEASTDATES_LD_HAS_PIE)
  if(FEASTDATES_CXX_HAS_FPIE AND FEASTDATES_LD_HAS_PIE)
    add_compile_options(-fPIE)
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
  else()
    feastdates_refused(pie "-fPIE -pie")
  endif()
endif()

if(relro IN_LIST FEASTDATES_HARDENING)
  feastdates_harden_link(relro -Wl,-z,relro)
  feastdates_harden_link(relro -Wl,-z,now)
endif()
if(pe-aslr IN_LIST FEASTDATES_HARDENING)
  feastdates_harden_link(pe-aslr -Wl,--dynamicbase)
  feastdates_harden_link(pe-aslr -Wl,--high-entropy-va)
endif()
if(pe-nx IN_LIST FEASTDATES_HARDENING)
  feastdates_harden_link(pe-nx -Wl,--nxcompat)
endif()
unset(CMAKE_REQUIRED_FLAGS)
unset(known)
