# What a release is made of: the program installed as a desktop program, its
# Debian package, and the page as an installable app.
#
#   cmake --install build/release --prefix P    bin/kestavar, the desktop entry,
#                                               hicolor icons, AppStream metadata,
#                                               the manual page, the notices
#   make package                                the .deb (CPack; dependencies
#                                               from dpkg-shlibdeps)
#
# The version is the project's (CMakeLists.txt); the release history is
# packaging/changelog's, whose newest entry must be this version.

include(GNUInstallDirs)

set(KESTAVAR_APP_ID org.kestavar.Kestavar)
set(KESTAVAR_VERSION ${PROJECT_VERSION})

# The releases, newest first, from the changelog: each entry's version and the
# date of its trailer line (" -- NAME <ADDRESS>  Mon, 14 Dec 2026 12:00:00 +0000").
set(changelog ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_lines REGEX "^kestavar \\(|^ -- ")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(KESTAVAR_APPSTREAM_RELEASES "")
set(release_versions "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^kestavar \\(([^)]+)\\)")
    set(release_version ${CMAKE_MATCH_1})
    list(APPEND release_versions ${release_version})
  elseif(line MATCHES ",  *([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    string(LENGTH "${month}" digits)
    if(digits EQUAL 1)
      set(month 0${month})
    endif()
    set(day ${CMAKE_MATCH_1})
    string(LENGTH "${day}" digits)
    if(digits EQUAL 1)
      set(day 0${day})
    endif()
    string(APPEND KESTAVAR_APPSTREAM_RELEASES
           "    <release version=\"${release_version}\" date=\"${CMAKE_MATCH_3}-${month}-${day}\"/>\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" KESTAVAR_APPSTREAM_RELEASES "${KESTAVAR_APPSTREAM_RELEASES}")
list(GET release_versions 0 newest_release)
if(NOT newest_release STREQUAL KESTAVAR_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is ${newest_release}, the project is "
                      "${KESTAVAR_VERSION}: add an entry for this version")
endif()

if(TARGET kestavar)
  install(TARGETS kestavar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(package_files ${CMAKE_BINARY_DIR}/package-files)
configure_file(${CMAKE_SOURCE_DIR}/assets/desktop/${KESTAVAR_APP_ID}.metainfo.xml.in
               ${package_files}/${KESTAVAR_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/docs/kestavar.1.in ${package_files}/kestavar.1 @ONLY)

install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/${KESTAVAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${package_files}/${KESTAVAR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/desktop/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian's rules: compressed manual page and changelog (gzip -n: no name or
# time stamp, so the package is the same on every build), and a copyright
# file made from packaging/NOTICES.txt, the one list of the works of others.
add_custom_command(
  OUTPUT ${package_files}/kestavar.1.gz ${package_files}/changelog.gz
  COMMAND gzip -9nc ${package_files}/kestavar.1 > ${package_files}/kestavar.1.gz
  COMMAND gzip -9nc ${changelog} > ${package_files}/changelog.gz
  DEPENDS ${package_files}/kestavar.1 ${changelog}
  VERBATIM)
add_custom_command(
  OUTPUT ${package_files}/copyright
  COMMAND ${CMAKE_SOURCE_DIR}/packaging/notices.py debian-copyright
          ${CMAKE_SOURCE_DIR}/packaging/NOTICES.txt ${CMAKE_SOURCE_DIR}/LICENSE
          ${package_files}/copyright
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/notices.py ${CMAKE_SOURCE_DIR}/packaging/NOTICES.txt
          ${CMAKE_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_target(kestavar_package_files ALL
  DEPENDS ${package_files}/kestavar.1.gz ${package_files}/changelog.gz ${package_files}/copyright)

install(FILES ${package_files}/kestavar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_files}/copyright ${package_files}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestavar)

# The MSI of the Windows program (make windows): packaging/kestavar.wxs,
# built by wixl through packaging/msi.py.
if(WIN32 AND TARGET kestavar)
  set(msi ${CMAKE_BINARY_DIR}/kestavar-${KESTAVAR_VERSION}-x64.msi)
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${CMAKE_SOURCE_DIR}/packaging/msi.py $<TARGET_FILE:kestavar> ${CMAKE_SOURCE_DIR}
            ${KESTAVAR_VERSION} ${msi}
    DEPENDS kestavar $<TARGET_FILE:kestavar> ${CMAKE_SOURCE_DIR}/packaging/msi.py
            ${CMAKE_SOURCE_DIR}/packaging/kestavar.wxs ${CMAKE_SOURCE_DIR}/LICENSE
            ${CMAKE_SOURCE_DIR}/packaging/NOTICES.txt ${CMAKE_SOURCE_DIR}/assets/desktop/kestavar.ico
    VERBATIM)
  add_custom_target(kestavar_msi DEPENDS ${msi})
endif()

# The page as an app that can be installed and opens offline (make web): its
# manifest, its icons and its service worker, beside the page's files.
if(TARGET kestavar_page)
  set(page_dir ${KESTAVAR_PAGE_DIR})
  configure_file(${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest.in
                 ${page_dir}/manifest.webmanifest @ONLY)
  add_custom_command(
    OUTPUT ${page_dir}/service-worker.js ${page_dir}/icon-192.png ${page_dir}/icon-512.png
    COMMAND ${CMAKE_SOURCE_DIR}/platform/web/installable.py ${page_dir}
            ${CMAKE_SOURCE_DIR}/assets/icon_small.png
            ${CMAKE_SOURCE_DIR}/platform/web/service-worker.js.in
    DEPENDS kestavar_page $<TARGET_FILE:kestavar_page> ${page_dir}/index.html
            ${page_dir}/manifest.webmanifest ${CMAKE_SOURCE_DIR}/assets/icon_small.png
            ${CMAKE_SOURCE_DIR}/platform/web/installable.py
            ${CMAKE_SOURCE_DIR}/platform/web/service-worker.js.in
    VERBATIM)
  add_custom_target(kestavar_web_app ALL DEPENDS ${page_dir}/service-worker.js)
endif()

# The Debian package. Its contact is an address that reaches nobody (the
# reserved .invalid domain) until the project has one of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestavar)
set(CPACK_PACKAGE_VERSION ${KESTAVAR_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestavar")
set(CPACK_PACKAGE_CONTACT "Kestavar maintainers <maintainers@kestavar.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "see how the Moon's lit part looks from every latitude")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window opens ATK's AT-SPI bridge only while a screen reader is on
# (platform/desktop), so dpkg-shlibdeps does not see it; without it the window
# works but cannot speak. The package recommends it, by the name of the
# package that holds it where the .deb is built.
if(TARGET kestavar_desktop)
  pkg_get_variable(bridge_libdir atk-bridge-2.0 libdir)
  execute_process(COMMAND dpkg-query -S ${bridge_libdir}/libatk-bridge-2.0.so.0
                  OUTPUT_VARIABLE bridge_owner ERROR_QUIET RESULT_VARIABLE bridge_unknown)
  if(NOT bridge_unknown AND bridge_owner MATCHES "^([^:, ]+)")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${CMAKE_MATCH_1})
  else()
    message(WARNING "No package holds libatk-bridge-2.0.so.0 in ${bridge_libdir}: "
                    "the .deb will not recommend the screen reader's bridge")
  endif()
endif()
set(CPACK_PACKAGE_DESCRIPTION
  "Kestavar is a one-window teaching program about how the Moon's lit part\n\
looks. A scroll bar picks the phase and the disc shows the lit part; seven\n\
boxes show how it is tilted from the North pole to the South pole in the\n\
current month, and a press on the world map shows the tilt at that latitude\n\
in every month of the year.")
include(CPack)
