# SPDX-License-Identifier: MIT
# A 1.44 MB FAT floppy image that holds the DOS program and nothing else:
# written to a floppy disk, or attached to an emulator as drive A:, it
# carries FEASTDAT.COM to a DOS or FreeDOS machine in one step.  mtools
# writes it without mounting anything; the volume serial number is fixed
# and the file and the volume are dated by SOURCE_DATE_EPOCH, where the
# environment names none by debian/changelog's newest entry, as the
# packages are, so that two builds give the same image.
find_program(FEASTDATES_MFORMAT mformat REQUIRED)
find_program(FEASTDATES_MCOPY mcopy REQUIRED)
set(FEASTDATES_FLOPPY ${PROJECT_BINARY_DIR}/feastdates.img)
set(floppy_date $ENV{SOURCE_DATE_EPOCH})
if(NOT floppy_date)
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog signed REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- [^>]*>  " "" signed "${signed}")
  execute_process(COMMAND date -d "${signed}" +%s OUTPUT_VARIABLE floppy_date
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
add_custom_command(OUTPUT ${FEASTDATES_FLOPPY}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${FEASTDATES_FLOPPY}
  COMMAND ${CMAKE_COMMAND} -E env MTOOLS_SKIP_CHECK=1 TZ=UTC SOURCE_DATE_EPOCH=${floppy_date}
    ${FEASTDATES_MFORMAT} -i ${FEASTDATES_FLOPPY} -C -f 1440 -N 00000000 -v FEASTDATES ::
  COMMAND ${CMAKE_COMMAND} -E env MTOOLS_SKIP_CHECK=1 TZ=UTC SOURCE_DATE_EPOCH=${floppy_date}
    ${FEASTDATES_MCOPY} -i ${FEASTDATES_FLOPPY} ${FEASTDATES_COM} ::${FEASTDATES_FLAT_IMAGE}
  DEPENDS feastdates
  COMMENT "Putting ${FEASTDATES_FLAT_IMAGE} on a floppy image, feastdates.img")
add_custom_target(floppy_image ALL DEPENDS ${FEASTDATES_FLOPPY})
