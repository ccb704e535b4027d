# The Debian package (`cmake --build build --target package`): the program in /usr/games, its data
# in /usr/share/latchkey/assets (found from where the program runs), a menu entry, an icon, the
# AppStream metadata, a manual page, and the copyright and changelog files Debian asks for.
include(GNUInstallDirs)
set(lk_pkg "${CMAKE_SOURCE_DIR}/packaging")
set(lk_doc "${CMAKE_INSTALL_DATADIR}/doc/latchkey")

install(TARGETS latchkey RUNTIME DESTINATION games)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/latchkey/assets
        PATTERN "*.md" EXCLUDE PATTERN "*.py" EXCLUDE PATTERN "make" EXCLUDE PATTERN "__pycache__" EXCLUDE)
install(FILES ${lk_pkg}/latchkey.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${lk_pkg}/latchkey.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${lk_pkg}/copyright DESTINATION ${lk_doc})

# The metadata names the home page and screenshot kept with the other addresses of the build.
file(READ "${CMAKE_SOURCE_DIR}/settings/latchkey_settings.inc" lk_settings)
foreach(key HOMEPAGE SCREENSHOT)
  if(NOT lk_settings MATCHES "\nLK_${key}\\(\"([^\"]+)\"\\)")
    message(FATAL_ERROR "settings/latchkey_settings.inc has no LK_${key}(\"address\")")
  endif()
  set(LATCHKEY_${key} "${CMAKE_MATCH_1}")
endforeach()
configure_file(${lk_pkg}/latchkey.metainfo.xml.in ${CMAKE_BINARY_DIR}/com.example.latchkey.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/com.example.latchkey.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian keeps manual pages and changelogs compressed, with no time stamp in the gzip header.
find_program(LK_GZIP gzip REQUIRED)
configure_file(${lk_pkg}/latchkey.6 ${CMAKE_BINARY_DIR}/latchkey.6 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/latchkey.6.gz ${CMAKE_BINARY_DIR}/changelog.gz
                   COMMAND ${LK_GZIP} -9nc ${CMAKE_BINARY_DIR}/latchkey.6 > ${CMAKE_BINARY_DIR}/latchkey.6.gz
                   COMMAND ${LK_GZIP} -9nc ${lk_pkg}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/latchkey.6 ${lk_pkg}/changelog VERBATIM)
add_custom_target(latchkey_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/latchkey.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/latchkey.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${lk_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME latchkey)
set(CPACK_PACKAGE_VENDOR "Latchkey")
set(CPACK_PACKAGE_CONTACT "Latchkey developers <latchkey@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click escape game in five rooms")
# The extended description, under the summary CPack puts first; it indents each line by one
# space for the control file, and a lone "." is an empty line there.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Latchkey is an escape game for touch screens and the mouse. Each room is a
main view with close-ups: press on things to look closer, pick up what you
find, and use it where it fits.
.
Dial locks, tile pictures, press panels, a path to trace and a cup game stand
between the player and the way out, and every answer is hidden in the
pictures. A clock counts the seconds spent in each room, and the score comes
from that time.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LATCHKEY_HOMEPAGE}")
# dpkg-shlibdeps works the library packages out from what the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
