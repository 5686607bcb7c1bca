# What `cmake --install` puts on a system and what `cpack -G DEB` packages: the two
# programs, their manual pages, bash completion and the licence.
include(GNUInstallDirs)

install(TARGETS morvex morvex-kit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(page morvex.1 morvex-kit.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/completion/morvex ${PROJECT_SOURCE_DIR}/completion/morvex-kit
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME morvex)
set(CPACK_PACKAGE_VENDOR "The Morvex developers")
set(CPACK_PACKAGE_CONTACT "The Morvex developers <morvex@halvex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Encrypts and decrypts files with a password")
set(CPACK_PACKAGE_DESCRIPTION
    "Morvex encrypts and decrypts files in its own self-describing container format, reads and writes the older Morvex formats, describes containers and wipes files and folders. morvex-kit opens the crypto library to scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The compression and archive libraries are named outright (libarchive and ISA-L are opened
# at run time, so dpkg-shlibdeps cannot see them); dpkg-shlibdeps adds the C run-time library
# with the version the build needs. The C++ run-time is linked into the executables.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "zlib1g, libarchive13, libisal2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
