# The page: index.html from the shell, the game's code, every asset packed in index.data, and
# what lets a phone keep it as an app: the manifest, icons drawn from the game's own art, and
# the service worker that keeps every file of this build for play without a network.
set(_web ${CMAKE_CURRENT_LIST_DIR})
set(_page ${CMAKE_CURRENT_BINARY_DIR})  # where index.html lands
set_target_properties(platterly PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(platterly PRIVATE
  "--shell-file=${_web}/shell.html"
  "--pre-js=${_web}/pre.js"
  "--preload-file=${PLATTERLY_ASSETS_DIR}@/assets"
  -lidbfs.js
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=128MB
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  "-sEXPORTED_FUNCTIONS=['_main','_platterly_find','_platterly_check','_platterly_takes','_platterly_hidden']")
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS "${PLATTERLY_ASSETS_DIR}/*")
set_property(TARGET platterly APPEND PROPERTY LINK_DEPENDS "${_web}/shell.html" "${_web}/pre.js" ${_assets})

# Beside the page, as they are.
set(_beside page.js turn_phone.svg manifest.webmanifest)
set(_copied)
foreach(_file ${_beside})
  add_custom_command(OUTPUT ${_page}/${_file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_web}/${_file} ${_page}/${_file}
    DEPENDS ${_web}/${_file})
  list(APPEND _copied ${_page}/${_file})
endforeach()

set(_icon_names icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM _icon_names PREPEND ${_page}/icons/ OUTPUT_VARIABLE _icons)
set(_icon_art ${PLATTERLY_ASSETS_DIR}/sprites/ui/logo.svg)
add_custom_command(OUTPUT ${_icons}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/web_icons.sh ${_icon_art} ${_page}/icons
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web_icons.sh ${_icon_art}
  COMMENT "Drawing the page's icons")

# Every file the page needs, by its path from the page; the worker's cache is named by them all.
list(TRANSFORM _icon_names PREPEND icons/ OUTPUT_VARIABLE _icon_files)
set(_kept index.html index.js index.wasm index.data ${_beside} ${_icon_files})
string(REPLACE ";" "|" _kept "${_kept}")
add_custom_command(OUTPUT ${_page}/sw.js
  COMMAND ${CMAKE_COMMAND} "-DPAGE=${_page}" "-DTEMPLATE=${_web}/service_worker.js" "-DFILES=${_kept}"
          -P ${_web}/service_worker.cmake
  VERBATIM
  DEPENDS platterly ${_copied} ${_icons} ${_web}/service_worker.js ${_web}/service_worker.cmake
  COMMENT "Naming the service worker's cache by the page's files")
add_custom_target(platterly_page ALL DEPENDS ${_page}/sw.js)
