# Installation beyond the programs themselves (each program's folder installs its
# executable to bin): desktop entries and icons, and the Debian package that
# `cpack -G DEB` makes from the same install tree.
include(GNUInstallDirs)

set(_fix_pkg ${CMAKE_CURRENT_LIST_DIR}/../packaging)
if(TARGET fixscope)
    install(FILES ${_fix_pkg}/fixscope.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # The icons compiled into the window, one per size of the icon theme.
    foreach(_size ${FIX_ICON_SIZES})
        install(FILES ${PROJECT_SOURCE_DIR}/win/res/icons/fixscope-${_size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            RENAME fixscope.png)
    endforeach()
endif()
if(TARGET fixwatch)
    install(FILES ${_fix_pkg}/fixwatch.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # The application icons drawn by tools/splash, one per size of the icon theme.
    foreach(_size ${FIX_ICON_SIZES})
        install(FILES ${PROJECT_SOURCE_DIR}/mac/res/images/icons/fixwatch-${_size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            RENAME fixwatch.png)
    endforeach()
endif()

# One manual page per program, its version filled in from the project's.
foreach(_fix_program fixscope fixwatch gpssim)
    if(TARGET ${_fix_program})
        configure_file(${PROJECT_SOURCE_DIR}/docs/man/${_fix_program}.1.in
            ${PROJECT_BINARY_DIR}/man/${_fix_program}.1 @ONLY)
        install(FILES ${PROJECT_BINARY_DIR}/man/${_fix_program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
endforeach()

# Checks of the install rules and entries, run with the rest of the suite.
if(TARGET fixscope AND TARGET fixwatch AND TARGET gpssim)
    add_test(NAME packaging_install
        COMMAND ${_fix_pkg}/check-install ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/packaging-check)
    set_tests_properties(packaging_install PROPERTIES LABELS packaging)
endif()
find_program(FIX_DESKTOP_FILE_VALIDATE desktop-file-validate)
if(FIX_DESKTOP_FILE_VALIDATE)
    add_test(NAME packaging_desktop_entries
        COMMAND ${FIX_DESKTOP_FILE_VALIDATE} ${_fix_pkg}/fixscope.desktop ${_fix_pkg}/fixwatch.desktop)
    set_tests_properties(packaging_desktop_entries PROPERTIES LABELS packaging)
endif()

# Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fixscope-fixwatch)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Fixscope and Fixwatch developers")
set(CPACK_PACKAGE_CONTACT "Fixscope and Fixwatch maintainers <maintainers@fixscope.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GPS receiver console and monitor for serial NMEA receivers")
set(CPACK_PACKAGE_DESCRIPTION
"fixscope is a receiver console: it shows every received NMEA line, decodes the
fix, the satellites and their signals, and sends SiRF receiver commands (cold
start, power save, WAAS/EGNOS, VTG output); it can record and replay a capture.
fixwatch is a receiver monitor: it connects by itself to the stored port and
shows time, position, course, speed, a compass and the satellites, and warns
when no valid position arrives. gpssim is a simulated SiRF receiver on a
pseudo-terminal for trying both without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Depends is worked out by dpkg-shlibdeps from the installed programs (Qt 6, libudev, libc).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
