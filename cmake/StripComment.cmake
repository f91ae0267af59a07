# SPDX-License-Identifier: MIT
# Run by cpack on its staging folder (CPACK_PRE_BUILD_SCRIPTS), before the
# debug information goes into the -dbgsym package: drops the .comment
# section, the compilers' and linker's version strings, from the installed
# program, as Debian's dh_strip does.  The build-id and every loaded byte
# stay as they are, so error locations do not move.
find_program(objcopy objcopy NO_CACHE REQUIRED)
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${objcopy} --remove-section=.comment ${program} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy could not drop the .comment section of ${program}")
  endif()
endforeach()
