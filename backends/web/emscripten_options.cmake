# The emscripten options of every target of the web build, set before any is defined.
set(CMAKE_CXX_FLAGS_RELEASE "")
set(KELVANE_WEB_OPT -O2 CACHE STRING "Optimisation of the web build, at compile and link time")
add_compile_options(${KELVANE_WEB_OPT})
add_link_options(${KELVANE_WEB_OPT})
# Exceptions end the game from any depth, as natively.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
