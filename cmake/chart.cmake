# The race chart: a program of its own, so that only a game that draws a chart loads cairo. It
# reads the trace with simdjson; the reading, the summary of a race and its layout need no
# cairo, and the fuzz target of the reader links them alone.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(CHART_CAIRO IMPORTED_TARGET cairo fontconfig)
  pkg_check_modules(CHART_JSON IMPORTED_TARGET simdjson)
endif()
if(CHART_JSON_FOUND)
  kelvane_library(kelvane_chart_trace SOURCES chart/race_trace.cpp chart/trace_json_simdjson.cpp
    LINKS kelvane_chart_layout PkgConfig::CHART_JSON)
endif()
if(CHART_CAIRO_FOUND AND CHART_JSON_FOUND)
  kelvane_library(kelvane_chart SOURCES chart/chart_drawing.cpp chart/output_file.cpp
    LINKS kelvane_chart_trace PkgConfig::CHART_CAIRO)
  add_executable(kelvane-chart chart/chart_main.cpp)
  target_link_libraries(kelvane-chart PRIVATE kelvane_chart)
  target_compile_options(kelvane-chart PRIVATE ${KELVANE_WARNINGS})
  target_compile_definitions(kelvane-chart PRIVATE KELVANE_VERSION="${PROJECT_VERSION}")
  add_dependencies(kelvane kelvane-chart)
else()
  message(STATUS "No race chart: it needs cairo, fontconfig and simdjson (pkg-config)")
endif()
