# cpack -G DEB: a Debian package of what cmake/install.cmake installs, its dependencies found
# by dpkg-shlibdeps from the libraries the program links.

set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "the Kelvane developers")
# No mail address yet: a placeholder under .invalid, the name that can never belong to anybody.
set(CPACK_PACKAGE_CONTACT "the Kelvane developers <placeholder@kelvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match race between two sailing yachts")
set(CPACK_PACKAGE_DESCRIPTION
  "A match race between two yachts round a course of three buoys, on a retro\n\
640x200 black-and-white screen: for one player against the computer, two\n\
players at one keyboard, or to watch while the computer sails both. Wind\n\
shifts, wind shadow, right of way, protests and capsizes included. Two\n\
players race each other on two machines, directly or through kelvane-server,\n\
which also serves the game's web page (its systemd unit is not enabled).")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside what the libraries need: the guide's font in the window (DejaVu Sans).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
