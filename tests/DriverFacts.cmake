# SPDX-License-Identifier: MIT
# What the end-to-end driver knows of the program, each fact once, by name
# (FEASTDATES_<name> for each name in FEASTDATES_DRIVER_FACTS).  Natively the
# driver's folder reads the variables; for a cross build they travel to the
# driver's project of its own in a file, FEASTDATES_FACTS.  The driver writes
# them into one header, this_build_facts.h, which this_build.h reads.
#   SOURCE_DIR           the source tree
#   PROGRAM              the program to run
#   DEBUG_FILE           the file with its debug information, for addr2line:
#                        the program itself, or the ELF a flat image came from
#   EMULATOR             the command in front of it, if any (qemu-user, wine,
#                        the dosbox runner), by its full path: the driver runs
#                        it with an empty environment, and under strace,
#                        neither of which searches PATH
#   ADDR2LINE, OBJDUMP, NM  binutils for its target, and DISASSEMBLE, what
#                        objdump needs to read its code
#   VERSION              the project's version
#   PROGRAM_COMPILER     the compiler that built it (Clang, GNU)
#   EXACT_FIGURES        whether the documents' figures are checked exactly
#                        (the toolchain's identity, cmake/Toolchain.cmake)
#   IMAGE, FIGURES, DELAY_SLOTS, ERROR_NUMBERS, C_LIBRARY_FILE, CAN  the platform's facts
#                        (cmake/Platform.cmake); and CANNOT_<ability>, each reason
#   PRESET               the preset that configured the build, if one did
set(FEASTDATES_PROGRAM $<TARGET_FILE:feastdates>)
set(FEASTDATES_DEBUG_FILE $<TARGET_FILE:feastdates>)
if(FEASTDATES_FLAT_IMAGE)
  set(FEASTDATES_PROGRAM ${FEASTDATES_COM})
endif()
set(FEASTDATES_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
if(FEASTDATES_EMULATOR)
  list(POP_FRONT FEASTDATES_EMULATOR emulator_command)
  find_program(emulator_path ${emulator_command} REQUIRED)
  list(PREPEND FEASTDATES_EMULATOR ${emulator_path})
endif()
set(FEASTDATES_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(FEASTDATES_ADDR2LINE ${CMAKE_ADDR2LINE})
set(FEASTDATES_OBJDUMP ${CMAKE_OBJDUMP})
set(FEASTDATES_NM ${CMAKE_NM})
set(FEASTDATES_VERSION ${PROJECT_VERSION})
set(FEASTDATES_PROGRAM_COMPILER ${CMAKE_CXX_COMPILER_ID})
set(FEASTDATES_DRIVER_FACTS SOURCE_DIR PROGRAM DEBUG_FILE EMULATOR ADDR2LINE OBJDUMP DISASSEMBLE NM VERSION PROGRAM_COMPILER
  EXACT_FIGURES IMAGE FIGURES DELAY_SLOTS ERROR_NUMBERS C_LIBRARY_FILE CAN PRESET)
foreach(ability IN LISTS FEASTDATES_ABILITIES)
  if(NOT ability IN_LIST FEASTDATES_CAN)
    list(APPEND FEASTDATES_DRIVER_FACTS CANNOT_${ability})
  endif()
endforeach()

# For a cross build's driver: the same facts, the program's path resolved.
if(CMAKE_CROSSCOMPILING)
  set(facts "set(FEASTDATES_DRIVER_FACTS ${FEASTDATES_DRIVER_FACTS})\n")
  foreach(fact IN LISTS FEASTDATES_DRIVER_FACTS)
    string(APPEND facts "set(FEASTDATES_${fact} [==[${FEASTDATES_${fact}}]==])\n")
  endforeach()
  set(FEASTDATES_FACTS ${CMAKE_CURRENT_BINARY_DIR}/driver_facts.cmake)
  file(GENERATE OUTPUT ${FEASTDATES_FACTS} CONTENT "${facts}")
endif()
