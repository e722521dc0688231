# What a desktop shows of the game: its icons and the printable keyboard overlay.

# build/make_icons desktop/icons: the committed icon files.
add_executable(make_icons tools/generate/make_icons.cpp)
target_link_libraries(make_icons PRIVATE kelvane_icon kelvane_headless)
target_compile_options(make_icons PRIVATE ${KELVANE_WARNINGS})

# The keyboard overlay: which key of a US keyboard gives which command (no cairo needed), and
# its drawing as PDF and PNG with cairo, when cairo is there.
kelvane_library(kelvane_key_overlay SOURCES desktop/key_overlay.cpp LINKS kelvane_key_legend)

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(CAIRO IMPORTED_TARGET cairo cairo-pdf cairo-png fontconfig)
endif()
if(CAIRO_FOUND)
  # build/make_key_overlay docs: docs/keyboard-overlay.pdf and .png.
  add_executable(make_key_overlay tools/generate/make_key_overlay.cpp)
  target_link_libraries(make_key_overlay PRIVATE kelvane_key_overlay PkgConfig::CAIRO)
  target_compile_options(make_key_overlay PRIVATE ${KELVANE_WARNINGS})
endif()
