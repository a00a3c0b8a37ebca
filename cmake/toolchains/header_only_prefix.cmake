# facematch_header_only_prefix(DIR): makes DIR an install prefix that holds only the header-only
# libraries the platform-free layers use, {fmt} and nlohmann-json, as links to the host's copies
# (FACEMATCH_HOST_INCLUDE, /usr/include unless set). A cross or NDK build searches this prefix
# instead of the host's, so it cannot pick up the host's other headers or libraries.
function(facematch_header_only_prefix dir)
  if(NOT DEFINED FACEMATCH_HOST_INCLUDE)
    set(FACEMATCH_HOST_INCLUDE /usr/include)
  endif()
  set(json_package "")
  foreach(candidate /usr/share/cmake/nlohmann_json /usr/lib/cmake/nlohmann_json)
    if(EXISTS ${candidate}/nlohmann_jsonConfig.cmake)
      set(json_package ${candidate})
      break()
    endif()
  endforeach()
  if(NOT EXISTS ${FACEMATCH_HOST_INCLUDE}/fmt/format.h
     OR NOT EXISTS ${FACEMATCH_HOST_INCLUDE}/nlohmann/json.hpp OR json_package STREQUAL "")
    message(FATAL_ERROR "The cross build needs the header-only {fmt} and nlohmann-json "
      "(Debian: libfmt-dev, nlohmann-json3-dev)")
  endif()
  file(MAKE_DIRECTORY ${dir}/include ${dir}/share/cmake)
  # nlohmann-json's package finds its headers two folders above its own file, which is this prefix.
  foreach(link IN ITEMS
      "include/fmt=${FACEMATCH_HOST_INCLUDE}/fmt"
      "include/nlohmann=${FACEMATCH_HOST_INCLUDE}/nlohmann"
      "share/cmake/nlohmann_json=${json_package}")
    string(REPLACE "=" ";" pair "${link}")
    list(GET pair 0 name)
    list(GET pair 1 target)
    if(NOT EXISTS ${dir}/${name})
      file(CREATE_LINK ${target} ${dir}/${name} SYMBOLIC)
    endif()
  endforeach()
endfunction()
