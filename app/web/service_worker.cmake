# Writes sw.js from the template: cmake -DPAGE=DIR -DTEMPLATE=FILE -DFILES="a|b" -P service_worker.cmake
# The cache's name is a hash of every file's name and contents, so a build that changes any of
# them installs as a new version and one that changes nothing leaves sw.js as it was.
string(REPLACE "|" ";" FILES "${FILES}")
set(_all "")
set(_list "")
foreach(_file ${FILES})
  if(NOT EXISTS "${PAGE}/${_file}")
    message(FATAL_ERROR "service worker: ${PAGE}/${_file} is missing; the page would not play offline")
  endif()
  file(SHA256 "${PAGE}/${_file}" _hash)
  string(APPEND _all "${_file} ${_hash}\n")
  string(APPEND _list "  \"${_file}\",\n")
endforeach()
string(SHA256 _version "${_all}")
string(SUBSTRING "${_version}" 0 16 VERSION)
string(REGEX REPLACE ",\n$" "" FILE_LIST "${_list}")
configure_file("${TEMPLATE}" "${PAGE}/sw.js" @ONLY)
