# The race chart: a program of its own, so that only a game that draws a chart loads cairo.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(CHART_CAIRO IMPORTED_TARGET cairo fontconfig)
endif()
if(CHART_CAIRO_FOUND)
  kelvane_library(kelvane_chart
    SOURCES chart/race_trace.cpp chart/race_summary.cpp chart/chart_drawing.cpp
    LINKS PkgConfig::CHART_CAIRO)
  add_executable(kelvane-chart chart/chart_main.cpp)
  target_link_libraries(kelvane-chart PRIVATE kelvane_chart)
  target_compile_options(kelvane-chart PRIVATE ${KELVANE_WARNINGS})
  target_compile_definitions(kelvane-chart PRIVATE KELVANE_VERSION="${PROJECT_VERSION}")
  add_dependencies(kelvane kelvane-chart)
endif()
