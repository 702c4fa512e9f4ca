# Installing like any Linux game: the programs in bin/, the default mod and the model editor's
# textures under share/orvane/, and what the desktop needs (entries, icons, metainfo, manuals).
# The game finds its data from its own place (<bindir>/../share/orvane), so any prefix works:
#   cmake --install build --prefix /tmp/orvane
# and a Debian package comes from the same rules (tools/package.sh).
include(GNUInstallDirs)

set(OV_DIST_DIR ${PROJECT_SOURCE_DIR}/dist/linux)
set(OV_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/orvane)

install(TARGETS orvane modrel ovlaunch ovtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The built mod as the build makes it; what a developer's runs left in it (settings,
# snapshots, quick saves, replays) is theirs and stays out.
install(DIRECTORY ${CMAKE_BINARY_DIR}/ov/ DESTINATION ${OV_SHARE_DIR}/ov
  REGEX "/ov/config\\.xml$" EXCLUDE
  REGEX "/ov/(snapshot|quicksave|replay)$" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${OV_SHARE_DIR}/data)

install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${OV_DIST_DIR}/org.orvane.Orvane.desktop ${OV_DIST_DIR}/org.orvane.Ovlaunch.desktop
              ${OV_DIST_DIR}/org.orvane.Modrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${OV_DIST_DIR}/org.orvane.Orvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${OV_DIST_DIR}/man/orvane.6 ${OV_DIST_DIR}/man/ovlaunch.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${OV_DIST_DIR}/man/modrel.1 ${OV_DIST_DIR}/man/ovtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: its dependencies are the runtime packages of the libraries the programs
# link, as dpkg-shlibdeps finds them, plus the CJK font the windows' Chinese texts (console,
# launcher, editor) are drawn with through fontconfig; the game's own interface fonts are
# copies inside the mod. Mesa's drivers are recommended: they render where no vendor driver is.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane Systems developers")
set(CPACK_PACKAGE_CONTACT "Orvane Systems developers <orvane@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D space action-strategy game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Orvane Systems is a 3D space action-strategy game: fly one unit among asteroid fields,\n"
  "command followers, build bases and fight computer factions. Includes the launcher\n"
  "ovlaunch, the model editor modrel and the mod makers' tool ovtool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-zenhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
