# SPDX-License-Identifier: MIT
# The Debian package: the program stripped, its debug information in a
# -dbgsym package of its own, found by build-id
# (/usr/lib/debug/.build-id/xx/yyyy.debug), and the documents Debian's policy
# asks of every package: the copyright file, in the machine-readable format,
# made from LICENSE, and the changelog, made from CHANGELOG.md.
#
# Packaging builds nothing: it installs what the `program` build preset made
# (the program and its man page), so that it needs neither the tests nor
# their tools; scripts/package builds those two and then runs cpack.
include_guard(GLOBAL)
include(GNUInstallDirs)
set(FEASTDATES_MAINTAINER "feastdates maintainers <maintainers@feastdates.invalid>")
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(CODE "
  set(FEASTDATES_LICENSE \"${PROJECT_SOURCE_DIR}/LICENSE\")
  set(FEASTDATES_CHANGELOG \"${PROJECT_SOURCE_DIR}/CHANGELOG.md\")
  set(FEASTDATES_DOC_DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
  set(FEASTDATES_PACKAGE_NAME \"${PROJECT_NAME}\")
  set(FEASTDATES_VERSION \"${PROJECT_VERSION}\")
  set(FEASTDATES_MAINTAINER \"${FEASTDATES_MAINTAINER}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallDocs.cmake\")")

# A tag whose convention cannot apply here, with the reason in the file.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${PROJECT_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT ${FEASTDATES_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Orthodox Easter, Western Easter and Passover dates for a year")
set(CPACK_PACKAGE_DESCRIPTION "An interactive console calculator: for each year typed at its prompt it writes
the dates of Orthodox Easter, Western Easter and the first day of Passover,
exact for 1900-2099.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Directories as Debian's tools make them: root-owned, 0755.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Read by cpack when it starts: refuses to package without the tools a
# correct package needs, and dates the package by the source's last commit.
set(FEASTDATES_SOURCE_DIR_FOR_CPACK ${PROJECT_SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackChecks.cmake.in ${PROJECT_BINARY_DIR}/CPackChecks.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripComment.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/RepackDebugSymbols.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackChecks.cmake)
include(CPack)
