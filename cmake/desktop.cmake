# What a desktop shows of the game: its icon (one drawing for the window, the desktop icons
# and their SVG) and the printable keyboard overlay.

add_library(kelvane_icon STATIC desktop/yacht_icon.cpp)
target_include_directories(kelvane_icon PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(kelvane_icon PRIVATE ${KELVANE_WARNINGS})
if(TARGET kelvane_sdl)
  target_link_libraries(kelvane_sdl PRIVATE kelvane_icon)
endif()

# build/make_icons desktop/icons: the committed icon files.
add_executable(make_icons tools/generate/make_icons.cpp)
target_link_libraries(make_icons PRIVATE kelvane_icon kelvane_headless)
target_compile_options(make_icons PRIVATE ${KELVANE_WARNINGS})

# The keyboard overlay: which key of a US keyboard gives which command (no cairo needed), and
# its drawing as PDF and PNG with cairo, when cairo is there.
add_library(kelvane_key_overlay STATIC desktop/key_overlay.cpp)
target_link_libraries(kelvane_key_overlay PUBLIC kelvane_game)
target_compile_options(kelvane_key_overlay PRIVATE ${KELVANE_WARNINGS})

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

if(TARGET key_overlay_test)
  target_link_libraries(key_overlay_test PRIVATE kelvane_key_overlay)
endif()
if(TARGET yacht_icon_test)
  target_link_libraries(yacht_icon_test PRIVATE kelvane_icon PNG::PNG)
endif()
if(TARGET install_test)
  target_compile_definitions(install_test PRIVATE KELVANE_VERSION="${PROJECT_VERSION}")
endif()
if(TARGET make_key_overlay AND KELVANE_TESTS)
  # The overlay draws: both pages are written.
  add_test(NAME key_overlay_draws COMMAND ${CMAKE_COMMAND} -E env
    sh -c "mkdir -p overlay-check && $<TARGET_FILE:make_key_overlay> overlay-check && test -s overlay-check/keyboard-overlay.pdf && test -s overlay-check/keyboard-overlay.png")
endif()
