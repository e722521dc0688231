# The emscripten options of every target of the web build, set before any is defined.
# The optimisation is our own (below); a release still leaves the asserts out, whose texts
# would carry the build folder's paths of the headers they stand in.
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
set(KELVANE_WEB_OPT -O2 CACHE STRING "Optimisation of the web build, at compile time")
add_compile_options(${KELVANE_WEB_OPT})
# The wasm is made as small as it goes when linked (3% smaller than at -O2, and the JavaScript
# 9%). Compiled at -Oz instead, the page could no longer keep a race's pace.
set(KELVANE_WEB_LINK_OPT -Oz CACHE STRING "Optimisation of the web build, at link time")
add_link_options(${KELVANE_WEB_LINK_OPT})
# Exceptions end the game from any depth, as natively.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
