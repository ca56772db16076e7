# The browser build: Emscripten's compiler, and the SDL family that tools/build_web_libs.sh
# builds from Debian's sources into a cache outside the checkout.
if(DEFINED ENV{PLATTERLY_WEB_LIBS} AND NOT "$ENV{PLATTERLY_WEB_LIBS}" STREQUAL "")
  set(_web_libs "$ENV{PLATTERLY_WEB_LIBS}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_web_libs "$ENV{XDG_CACHE_HOME}/platterly/web-libs")
else()
  set(_web_libs "$ENV{HOME}/.cache/platterly/web-libs")
endif()
set(PLATTERLY_WEB_LIBS "${_web_libs}" CACHE PATH "The web build's libraries (tools/build_web_libs.sh)")
foreach(_lib SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype z)
  if(NOT EXISTS "${PLATTERLY_WEB_LIBS}/lib/lib${_lib}.a")
    message(FATAL_ERROR "The web build needs lib${_lib}.a in ${PLATTERLY_WEB_LIBS}/lib, which is not there: "
                        "run tools/setup.sh --web (or set PLATTERLY_WEB_LIBS to where they were built).")
  endif()
endforeach()

list(APPEND CMAKE_FIND_ROOT_PATH "${PLATTERLY_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${PLATTERLY_WEB_LIBS}")
# Only the web libraries' own pkg-config files: the desktop's would bring Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${PLATTERLY_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The page's packed files are mounted at /assets.
set(PLATTERLY_RUNTIME_ASSETS_DIR "/assets")
# nlohmann::json reports bad files by throwing; the game catches them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its library keeps coroutines under experimental (see engine/core/routine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Whole archives, as on the desktop: component types register themselves from static initialisers.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "-Wl,--whole-archive" "<LINK_ITEM>" "-Wl,--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
# emcc runs JavaScript tools that need Debian's node-acorn; a Node.js from elsewhere does not
# look in Debian's module folder by itself.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=/usr/share/nodejs")
