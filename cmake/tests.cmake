# The tests: GoogleTest through CTest, each test linking what it uses; the headless runs of the
# program; the window under a virtual X display.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# The game on a scripted virtual PC (tests/test_support).
add_library(kelvane_test_support STATIC tests/test_support.cpp)
target_link_libraries(kelvane_test_support PUBLIC kelvane_game GTest::gtest)
target_compile_options(kelvane_test_support PRIVATE ${KELVANE_WARNINGS})
target_compile_definitions(kelvane_test_support PRIVATE KELVANE_DATA_DIR="${CMAKE_SOURCE_DIR}/assets")

# What each test links beyond the game and the test support, where it uses more.
set(KELVANE_TEST_LINKS_game_cycle_test kelvane_session kelvane_headless)
set(KELVANE_TEST_LINKS_headless_test kelvane_input kelvane_headless)
set(KELVANE_TEST_LINKS_record_test kelvane_session kelvane_headless)
set(KELVANE_TEST_LINKS_recording_end_test kelvane_session kelvane_headless)
set(KELVANE_TEST_LINKS_session_test kelvane_session kelvane_headless)
set(KELVANE_TEST_LINKS_race_limit_test kelvane_session kelvane_headless)
set(KELVANE_TEST_LINKS_race_allocations_test kelvane_session kelvane_headless)
set(KELVANE_TEST_LINKS_script_memory_test kelvane_input)
set(KELVANE_TEST_LINKS_replay_test kelvane_input)
set(KELVANE_TEST_LINKS_install_test kelvane_app)
set(KELVANE_TEST_LINKS_dumps_test kelvane_headless)
set(KELVANE_TEST_LINKS_output_file_test kelvane_host)
set(KELVANE_TEST_LINKS_last_resort_test kelvane_app)
set(KELVANE_TEST_LINKS_key_legend_test kelvane_key_legend)
set(KELVANE_TEST_LINKS_key_overlay_test kelvane_key_overlay)
set(KELVANE_TEST_LINKS_yacht_icon_test kelvane_icon PNG::PNG)
set(KELVANE_TEST_LINKS_web_page_test kelvane_web_support kelvane_app)
set(KELVANE_TEST_LINKS_guide_facts_test kelvane_guide)
set(KELVANE_TEST_LINKS_area_scaler_test kelvane_controls)
set(KELVANE_TEST_LINKS_net_messages_test kelvane_net)
set(KELVANE_TEST_LINKS_net_link_test kelvane_net)
set(KELVANE_TEST_LINKS_net_match_test kelvane_net)
set(KELVANE_TEST_LINKS_server_test kelvane_server)
set(KELVANE_TEST_LINKS_front_end_test kelvane_controls kelvane_session kelvane_headless)
set(KELVANE_WINDOW_TESTS window_test window_parts_test window_settings_test replay_window_test)
if(KELVANE_WINDOW)
  foreach(test_name ${KELVANE_WINDOW_TESTS})
    set(KELVANE_TEST_LINKS_${test_name} kelvane_sdl kelvane_input kelvane_headless)
  endforeach()
endif()

# The race's own tests: the race state, the sailing and the rules on a recording seam
# (tests/recording_seam.h), with no virtual PC, no asset file and nothing of the game above them.
set(KELVANE_RACE_TESTS race_state_test boat_dynamics_test right_of_way_test wind_test
  commands_test mark_rounding_test incidents_test skipper_test waypoints_test course_test
  lead_report_test)

file(GLOB KELVANE_TEST_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
foreach(test_source ${KELVANE_TEST_SOURCES})
  get_filename_component(test_name ${test_source} NAME_WE)
  add_executable(${test_name} ${test_source})
  if(test_name IN_LIST KELVANE_RACE_TESTS)
    target_link_libraries(${test_name} PRIVATE kelvane_race GTest::gtest GTest::gtest_main)
  else()
    target_link_libraries(${test_name} PRIVATE ${KELVANE_TEST_LINKS_${test_name}}
      kelvane_test_support GTest::gtest GTest::gtest_main)
    target_compile_definitions(${test_name} PRIVATE KELVANE_DATA_DIR="${CMAKE_SOURCE_DIR}/assets")
  endif()
  if(KELVANE_WINDOW)
    target_compile_definitions(${test_name} PRIVATE KELVANE_HAVE_WINDOW=1)
  endif()
  target_compile_options(${test_name} PRIVATE ${KELVANE_WARNINGS})
  target_compile_definitions(${test_name} PRIVATE
    KELVANE_BINARY="$<TARGET_FILE:kelvane>"
    KELVANE_VERSION="${PROJECT_VERSION}")
  add_dependencies(${test_name} kelvane)
  gtest_discover_tests(${test_name} DISCOVERY_TIMEOUT 60)
endforeach()
# The server's test runs the server.
target_compile_definitions(server_test PRIVATE KELVANE_SERVER_BINARY="$<TARGET_FILE:kelvane-server>")
add_dependencies(server_test kelvane-server)
# The outputs' test also runs the soak driver.
target_compile_definitions(safe_outputs_test PRIVATE
  KELVANE_SOAK_BINARY="$<TARGET_FILE:kelvane_soak>")
add_dependencies(safe_outputs_test kelvane_soak)

# The games recorded in a window, replayed headless: the same races to the last digit.
add_test(NAME recorded_games
  COMMAND ${CMAKE_SOURCE_DIR}/tools/upkeep/rehash_recordings.sh --check $<TARGET_FILE:kelvane>)

# Every picture and file the README and the other documents link to is committed.
add_test(NAME readme_links COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/readme_links_check.sh
  ${CMAKE_SOURCE_DIR})

# A networked match over a link with delay, jitter and loss between two network namespaces
# (as root; it skips elsewhere, or without vde2 and nftables).
if(TARGET kelvane_net)
  add_test(NAME net_faulty_link
    COMMAND ${CMAKE_SOURCE_DIR}/tests/net/faulty_link_test.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(net_faulty_link PROPERTIES LABELS netns SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

if(TARGET kelvane_chart)
  add_executable(chart_test tests/chart/chart_test.cpp)
  target_link_libraries(chart_test PRIVATE kelvane_chart GTest::gtest GTest::gtest_main)
  target_compile_options(chart_test PRIVATE ${KELVANE_WARNINGS})
  target_compile_definitions(chart_test PRIVATE
    KELVANE_DATA_DIR="${CMAKE_SOURCE_DIR}/assets"
    KELVANE_BINARY="$<TARGET_FILE:kelvane>"
    KELVANE_CHART_BINARY="$<TARGET_FILE:kelvane-chart>")
  gtest_discover_tests(chart_test DISCOVERY_TIMEOUT 60)

  add_executable(chart_layout_test tests/chart/chart_layout_test.cpp)
  target_link_libraries(chart_layout_test PRIVATE kelvane_chart GTest::gtest GTest::gtest_main)
  target_compile_options(chart_layout_test PRIVATE ${KELVANE_WARNINGS})
  target_compile_definitions(chart_layout_test PRIVATE
    KELVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KELVANE_BINARY="$<TARGET_FILE:kelvane>"
    KELVANE_CHART_BINARY="$<TARGET_FILE:kelvane-chart>")
  gtest_discover_tests(chart_layout_test DISCOVERY_TIMEOUT 60)
endif()

if(TARGET make_key_overlay)
  # The overlay draws: both pages are written (into a folder of the test's own).
  add_test(NAME key_overlay_draws COMMAND sh -c
    "dir=$(mktemp -d) && trap 'rm -rf \"$dir\"' EXIT && \"$0\" \"$dir\" && test -s \"$dir/keyboard-overlay.pdf\" && test -s \"$dir/keyboard-overlay.png\""
    $<TARGET_FILE:make_key_overlay>)
endif()

# The window against headless screenshots under a virtual X display. The CPU bound here only
# catches a spinning wait; tools/checks/window_check.sh alone holds it to 3%.
find_program(XVFB_RUN xvfb-run)
find_program(XDOTOOL xdotool)
find_program(IMAGEMAGICK_IMPORT import)
if(KELVANE_WINDOW AND NOT KELVANE_SANITIZE AND XVFB_RUN AND XDOTOOL AND IMAGEMAGICK_IMPORT)
  add_test(NAME window_check
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_check PROPERTIES ENVIRONMENT "KELVANE_CPU_LIMIT=25" TIMEOUT 300)
  # The window at 700x420, 1000x700 and 1280x984 loses no row or column of the picture.
  add_test(NAME window_sizes
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_sizes_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_sizes PROPERTIES TIMEOUT 120)
  # A recording typed into the window with --keys sails the race it sails headless.
  add_test(NAME window_key_script
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_key_script_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_key_script PROPERTIES TIMEOUT 300)
  # --replay in the window: its screens and traces, its end, its keys.
  add_test(NAME window_replay_player
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_replay_player_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_replay_player PROPERTIES TIMEOUT 600)
  # Keys typed while paused, read and recorded where the race goes on; the pace kept.
  add_test(NAME window_pause_pace
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_pause_pace_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_pause_pace PROPERTIES TIMEOUT 300)
  # Games ended in the window by a close, SIGTERM, an N, a lost display and a destroyed
  # window: each replays to that end.
  add_test(NAME window_recorded_end
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_recorded_end_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_recorded_end PROPERTIES TIMEOUT 300)
  # The guide beside the picture changes nothing of the game; its screenshots are kept.
  set(KELVANE_GUIDE_SHOTS ${CMAKE_BINARY_DIR}/Testing/window_guide)
  add_test(NAME window_guide
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_guide_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_guide PROPERTIES TIMEOUT 300
    ENVIRONMENT "KELVANE_GUIDE_SHOTS=${KELVANE_GUIDE_SHOTS}"
    ATTACHED_FILES "${KELVANE_GUIDE_SHOTS}/window-guide.png;${KELVANE_GUIDE_SHOTS}/window-race-end.png")
  # A match on two machines in two windows: waiting, pause for both, the host's pace, a window
  # closed.
  add_test(NAME window_match
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_match_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_match PROPERTIES TIMEOUT 180)
  # A two-player match end with N held down from the race: the question waits for a new N.
  add_test(NAME window_match_end
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_match_end_check.sh $<TARGET_FILE:kelvane>)
  set_tests_properties(window_match_end PROPERTIES TIMEOUT 120)
  # A networked match in two windows whose one side is killed, stopped or closed in mid race:
  # the other ends with its line and status 4, and its recording replays to that end.
  if(TARGET kelvane_net)
    add_test(NAME window_net_match
      COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/window_net_match_check.sh $<TARGET_FILE:kelvane>)
    set_tests_properties(window_net_match PROPERTIES TIMEOUT 300)
  endif()
endif()
