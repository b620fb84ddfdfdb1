# cmake --install: the program in bin/, the firmware, the demo disk and the
# documents in share/apple2/ (where the program looks for them, beside its
# bin/), the man page, the desktop entry and the icon. cpack -G DEB packs the same.
include(GNUInstallDirs)
set(APPLE2_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/apple2)

install(TARGETS apple2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DEMO_DIR}/Apple.ROM ${DEMO_DIR}/Floppy.ROM ${DEMO_DIR}/Serial.ROM ${DEMO_DIR}/Floppy6A.dsk
        DESTINATION ${APPLE2_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${APPLE2_SHARE_DIR}/docs)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${APPLE2_SHARE_DIR}/docs FILES_MATCHING PATTERN "*.md")
install(FILES ${CMAKE_SOURCE_DIR}/install/apple2.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/install/apple2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/install/apple2.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME apple2)
set(CPACK_PACKAGE_VERSION 1.0)
set(CPACK_PACKAGE_CONTACT "apple2 developers <apple2@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Apple ][ emulator with a 65C02, its own firmware and a demo disk")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
# The run-time packages of the libraries packages.sh installs the -dev packages of.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libpng16-16")
include(CPack)

# The package built, unpacked and run, in CTest as in CI.
add_test(NAME Package.DebUnpacksAndRuns COMMAND ${CMAKE_SOURCE_DIR}/install/package_test.sh ${CMAKE_BINARY_DIR})
