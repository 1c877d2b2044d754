# What `cmake --install` puts where a Linux system expects it, and the Debian package CPack makes
# of it (`cpack -G DEB` in the build folder):
#   bin/rayrunner, bin/rayrunner_headless    the game in a window, and without one
#   share/rayrunner/                         scenes/ and the window's icon; the programs find it
#                                            from their own place (--data still wins)
#   share/applications/rayrunner.desktop     the menu entry, with the icon in share/icons/hicolor
#   share/doc/rayrunner/                     the licence, the third parties' notices, the changes

install(TARGETS rayrunner rayrunner_headless RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/scenes" DESTINATION "${GAME_INSTALL_DATA_DIR}")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/THIRD_PARTY_NOTICES"
              "${CMAKE_SOURCE_DIR}/CHANGELOG.md"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/rayrunner")
install(FILES "${CMAKE_SOURCE_DIR}/tools/rayrunner.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The icons are drawn by tools/make-icons.mjs, as for the web site.
find_program(GAME_NODE node)
if(GAME_NODE)
  set(GAME_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
  add_custom_command(OUTPUT "${GAME_ICON_DIR}/icon-192.png" "${GAME_ICON_DIR}/icon-512.png"
    COMMAND "${GAME_NODE}" "${CMAKE_SOURCE_DIR}/tools/make-icons.mjs" "${GAME_ICON_DIR}"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/make-icons.mjs"
    VERBATIM)
  add_custom_target(game_icons ALL DEPENDS "${GAME_ICON_DIR}/icon-192.png")
  install(FILES "${GAME_ICON_DIR}/icon-192.png" DESTINATION "${GAME_INSTALL_DATA_DIR}/icons"
          RENAME rayrunner.png)
  foreach(size 192 512)
    install(FILES "${GAME_ICON_DIR}/icon-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME rayrunner.png)
  endforeach()
  # A game run from its build tree shows the icon too.
  set_property(SOURCE "${CMAKE_SOURCE_DIR}/src/platform/app/DesktopFrontEnd.cpp" TARGET_DIRECTORY engine
               APPEND PROPERTY COMPILE_DEFINITIONS "GAME_BUILD_ICON=\"${GAME_ICON_DIR}/icon-192.png\"")
else()
  message(WARNING "no node: the icons are left out of the installed game")
endif()

set(CPACK_PACKAGE_NAME rayrunner)
set(CPACK_PACKAGE_VENDOR "The RayRunner developers")
set(CPACK_PACKAGE_CONTACT "The RayRunner developers <rayrunner@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages from what the programs link; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
include(CPack)
