# Installing the program as a desktop program, and its Debian package.
#
#   cmake --install build/release --prefix P    bin/kestavar, the desktop entry,
#                                               hicolor icons, AppStream metadata,
#                                               the manual page, the notices
#   make package                                the .deb (CPack; dependencies
#                                               from dpkg-shlibdeps)

include(GNUInstallDirs)

set(KESTAVAR_APP_ID org.kestavar.Kestavar)
set(KESTAVAR_VERSION 0.1.0)

if(TARGET kestavar)
  install(TARGETS kestavar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/${KESTAVAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/${KESTAVAR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/desktop/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian's rules: compressed manual page and changelog (gzip -n: no name or
# time stamp, so the package is the same on every build), and the notices of
# everything the program embeds in one copyright file.
set(package_files ${CMAKE_BINARY_DIR}/package-files)
file(MAKE_DIRECTORY ${package_files})
add_custom_command(
  OUTPUT ${package_files}/kestavar.1.gz ${package_files}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/kestavar.1 > ${package_files}/kestavar.1.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${package_files}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/kestavar.1 ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(kestavar_package_files ALL
  DEPENDS ${package_files}/kestavar.1.gz ${package_files}/changelog.gz)

set(copyright_text "")
foreach(part packaging/copyright assets/fonts/LiberationSans.COPYRIGHT
             assets/fonts/Roboto.COPYRIGHT assets/src/moon_albedo.COPYRIGHT)
  file(READ ${CMAKE_SOURCE_DIR}/${part} text)
  if(NOT copyright_text STREQUAL "")
    string(APPEND copyright_text "\n-------- ${part}\n\n")
  endif()
  string(APPEND copyright_text "${text}")
endforeach()
file(GENERATE OUTPUT ${package_files}/copyright CONTENT "${copyright_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/assets/fonts/LiberationSans.COPYRIGHT
  ${CMAKE_SOURCE_DIR}/assets/fonts/Roboto.COPYRIGHT ${CMAKE_SOURCE_DIR}/assets/src/moon_albedo.COPYRIGHT)

install(FILES ${package_files}/kestavar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_files}/copyright ${package_files}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestavar)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestavar)
set(CPACK_PACKAGE_VERSION ${KESTAVAR_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestavar")
set(CPACK_PACKAGE_CONTACT "Kestavar maintainers <maintainers@kestavar.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "see how the Moon's lit part looks from every latitude")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION
  "Kestavar is a one-window teaching program about how the Moon's lit part\n\
looks. A scroll bar picks the phase and the disc shows the lit part; seven\n\
boxes show how it is tilted from the North pole to the South pole in the\n\
current month, and a press on the world map shows the tilt at that latitude\n\
in every month of the year.")
include(CPack)
