# The Debian package `make deb` builds: kstrl, kstrl-lzh and their manual
# pages under /usr, with the copyright and change log Debian asks of every
# package. Depends come from the libraries the programs link
# (dpkg-shlibdeps); the archivers the default configuration looks for are
# Recommends, since the reader starts and reads without them.

file(STRINGS ${CMAKE_SOURCE_DIR}/src/config/version.h version_line REGEX "return \"[0-9.]+\";")
string(REGEX MATCH "[0-9.]+" KESTREL_VERSION "${version_line}")

# Manual pages and the change log go into a package compressed, the same
# bytes on every build (no name or time stamp in the header).
set(compressed "")
foreach(source man/kstrl.1 man/kstrl-lzh.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/package/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
                     COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${output}
                     DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(package_files ALL DEPENDS ${compressed})
add_dependencies(kstrl package_files)

install(FILES ${CMAKE_BINARY_DIR}/package/kstrl.1.gz ${CMAKE_BINARY_DIR}/package/kstrl-lzh.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${KESTREL_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrel maintainers <maintainers@users.noreply.c-seed-83b62662.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unzip, zip, arj, lhasa")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "offline reader for bulletin-board mail packets
Kestrel unpacks a board's mail packet with the system's archivers, shows its
welcome files, areas and messages in a full-screen text interface of 80
columns by 25 rows, and packs the replies written in the user's own editor,
the offline door settings and the file requests into the reply packet for
upload. It brings its own LZH packer, kstrl-lzh.")
include(CPack)
