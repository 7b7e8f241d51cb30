# Installs the app as a desktop app (desktop entry, icons in the icon theme's
# sizes, AppStream metainfo) and describes its Debian package; scripts/package
# builds it with CPack.

include(GNUInstallDirs)

set(vorn_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(vorn_icon_svg ${PROJECT_SOURCE_DIR}/assets/source/app_icon.svg)
set(vorn_icon_sizes 16 22 24 32 48 64 128 256 512)
set(vorn_icon_theme ${PROJECT_BINARY_DIR}/icons/hicolor)

add_executable(vorn-render-icons ${vorn_packaging}/render_icons.cpp)
target_link_libraries(vorn-render-icons PRIVATE Qt6::Gui Qt6::Svg)
vorn_setup_target(vorn-render-icons)

set(vorn_icons)
foreach(size IN LISTS vorn_icon_sizes)
  list(APPEND vorn_icons ${vorn_icon_theme}/${size}x${size}/apps/${VORN_APP_ID}.png)
endforeach()
# Under a sanitizer build the renderer is instrumented too; Qt's own leftovers
# at exit are none of its business.
add_custom_command(OUTPUT ${vorn_icons}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
    $<TARGET_FILE:vorn-render-icons> ${vorn_icon_svg} ${vorn_icon_theme} ${VORN_APP_ID}
    ${vorn_icon_sizes}
  DEPENDS vorn-render-icons ${vorn_icon_svg}
  COMMENT "Rendering the app icon in the icon theme's sizes")

configure_file(${vorn_packaging}/${VORN_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/${VORN_APP_ID}.metainfo.xml @ONLY)
add_custom_target(vorn-desktop-files ALL DEPENDS ${vorn_icons})

install(FILES ${vorn_packaging}/${VORN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/${VORN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${vorn_icon_theme} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${vorn_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${VORN_APP_ID}.svg)

# The package is made from targets that are already built (scripts/package
# builds only what goes into it), not from a build of everything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn-registration)
set(CPACK_PACKAGE_VENDOR VORN)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "station app for a photo event with a Santa visit")
set(CPACK_PACKAGE_DESCRIPTION [=[
Every computer at the venue runs VORN Registration as one station of the
event: check-in desk, self check-in kiosk, elf, camera, preview and sales,
checkout, Santa display, customer data panel, entitlements desk or overview
board. Stations work with the event's server (the Core) on the local
network, on the device's own data, or as a standalone walk-in queue.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VORN Registration developers <registration@vorn.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Shared libraries the binary links (Qt, QCoro, QtKeychain, Avahi client) are
# found by dpkg-shlibdeps; what it loads at run time is named here: the Secret
# Service library QtKeychain opens, Qt's platform plugins, the SVG image plugin
# (for theme pictures a Core serves as SVG), and the fonts the app's text, icons
# and guests' names in every script are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsecret-1-0, qt6-qpa-plugins, libqt6svg6, fonts-inter, \
fonts-material-design-icons-iconfont, fonts-noto-color-emoji, fonts-noto-core, fonts-noto-cjk")
# Finding the Core on the network needs the mDNS daemon and .local names; the
# device token needs a Secret Service; Wayland sessions want Qt's own plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "avahi-daemon, libnss-mdns, gnome-keyring | kwalletmanager, qt6-wayland")
include(CPack)
