# SPDX-License-Identifier: MIT
# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS):
# makes the -dbgsym .ddeb as Debian's debhelper makes one.  CPack 3.25
# writes the .ddeb's md5sums with the absolute path of its staging folder
# (so no two build folders give the same bytes, and the sums name no file of
# the package), leaves the .debug file executable, and gives the package no
# documentation; debhelper's dbgsym packages point /usr/share/doc/<name>-dbgsym
# at the main package's folder, which they depend on.
# dpkg-deb dates the package by SOURCE_DATE_EPOCH, set in CPackChecks.cmake.
find_program(dpkg_deb dpkg-deb NO_CACHE REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${dpkg_deb} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
  list(SORT files)
  set(sums "")
  foreach(file IN LISTS files)
    file(CHMOD ${tree}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 ${tree}/${file} sum)
    string(APPEND sums "${sum}  ${file}\n")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")

  get_filename_component(name ${package} NAME)
  string(REGEX REPLACE "-dbgsym_.*" "" main ${name})
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${main} ${tree}/usr/share/doc/${main}-dbgsym SYMBOLIC)

  execute_process(COMMAND ${dpkg_deb} --root-owner-group -Zxz --build ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
