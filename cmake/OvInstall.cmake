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
# Manual pages go in compressed, as Debian's policy asks (man reads both); -n keeps the
# package the same from build to build.
set(OV_MAN_PAGES orvane.6 ovlaunch.6 modrel.1 ovtool.1)
set(OV_MAN_OUTPUTS)
foreach(page IN LISTS OV_MAN_PAGES)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "gzip -9nc '${OV_DIST_DIR}/man/${page}' > '${out}'"
    DEPENDS ${OV_DIST_DIR}/man/${page}
    VERBATIM)
  list(APPEND OV_MAN_OUTPUTS ${out})
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${OV_MAN_OUTPUTS})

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
