# Installing the game: the program, its data in share/kelvane (where the program looks,
# ../share/kelvane from its own folder), the desktop entry and icons, the AppStream metadata,
# the manual pages, the licence, the changelog and the keyboard overlay. Packaged by
# cmake/package.cmake.

set(KELVANE_DOC_DIR share/doc/kelvane)

# Every program file of the game; a backend built as a loadable module joins this list and
# lands in lib/games/kelvane.
set(KELVANE_INSTALL_TARGETS kelvane kelvane-server)
if(TARGET kelvane-chart)
  list(APPEND KELVANE_INSTALL_TARGETS kelvane-chart)
endif()
if(TARGET ${KELVANE_WINDOW_MODULE_TARGET})
  list(APPEND KELVANE_INSTALL_TARGETS ${KELVANE_WINDOW_MODULE_TARGET})
endif()
install(TARGETS ${KELVANE_INSTALL_TARGETS}
  RUNTIME DESTINATION ${KELVANE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${KELVANE_WINDOW_MODULE_INSTALL_DIR})

install(FILES assets/ASCS11.GRP assets/PAGE1.HVN assets/PAGE3.HVN DESTINATION share/kelvane)

install(FILES desktop/kelvane.desktop DESTINATION share/applications)
# What software centres list (AppStream), named for its identifier.
install(FILES desktop/kelvane.metainfo.xml DESTINATION share/metainfo
  RENAME invalid.kelvane.kelvane.metainfo.xml)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES desktop/icons/kelvane-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kelvane.png)
endforeach()
install(FILES desktop/icons/kelvane.svg DESTINATION share/icons/hicolor/scalable/apps)

# The server's systemd unit, installed and not enabled (the package runs no systemctl): where
# Debian 12 keeps the units of its packages when installed to /usr, else under the prefix.
set(KELVANE_SERVER_INSTALLED ${CMAKE_INSTALL_PREFIX}/${KELVANE_INSTALL_BINDIR}/kelvane-server)
configure_file(${CMAKE_SOURCE_DIR}/packaging/kelvane-server.service.in
  ${CMAKE_BINARY_DIR}/kelvane-server.service @ONLY)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(KELVANE_SYSTEMD_UNIT_DIR /lib/systemd/system)
else()
  set(KELVANE_SYSTEMD_UNIT_DIR lib/systemd/system)
endif()
install(FILES ${CMAKE_BINARY_DIR}/kelvane-server.service DESTINATION ${KELVANE_SYSTEMD_UNIT_DIR})

# The changelog, compressed as Debian keeps them.
add_custom_command(OUTPUT changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(kelvane_changelog ALL DEPENDS changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz packaging/copyright LICENSE README.md
  docs/keyboard-overlay.pdf docs/keyboard-overlay.png DESTINATION ${KELVANE_DOC_DIR})

# The manual pages, made from --help and --version.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(OUTPUT kelvane.6.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --source=Kelvane
      "--name=a match race between two yachts" --output=kelvane.6 $<TARGET_FILE:kelvane>
    COMMAND gzip -9 -n -f kelvane.6
    DEPENDS kelvane VERBATIM)
  add_custom_target(kelvane_man ALL DEPENDS kelvane.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/kelvane.6.gz DESTINATION share/man/man6)
  add_custom_command(OUTPUT kelvane-server.6.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --source=Kelvane
      "--name=the page of Kelvane and a server to race a friend at" --output=kelvane-server.6
      $<TARGET_FILE:kelvane-server>
    COMMAND gzip -9 -n -f kelvane-server.6
    DEPENDS kelvane-server VERBATIM)
  add_custom_target(kelvane_server_man ALL DEPENDS kelvane-server.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/kelvane-server.6.gz DESTINATION share/man/man6)
  if(TARGET kelvane-chart)
    add_custom_command(OUTPUT kelvane-chart.6.gz
      COMMAND ${HELP2MAN} --no-info --section=6 --source=Kelvane
        "--name=draw the chart of a Kelvane race from its trace" --output=kelvane-chart.6
        $<TARGET_FILE:kelvane-chart>
      COMMAND gzip -9 -n -f kelvane-chart.6
      DEPENDS kelvane-chart VERBATIM)
    add_custom_target(kelvane_chart_man ALL DEPENDS kelvane-chart.6.gz)
    install(FILES ${CMAKE_BINARY_DIR}/kelvane-chart.6.gz DESTINATION share/man/man6)
  endif()
else()
  message(STATUS "help2man not found: no manual page (scripts/install-deps.sh --with-package)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
