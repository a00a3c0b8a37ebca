# The asset folder's index: every file under it, one path a line relative to the folder with
# '/' separators, sorted. The game finds what exists through it, because an APK's assets cannot
# be listed. cmake -DASSETS=DIR [-DCHECK=ON] -P asset_index.cmake
# writes DIR/index.txt when it differs, or with CHECK fails when it is not current.
if(NOT ASSETS)
  message(FATAL_ERROR "asset_index.cmake: set ASSETS to the asset folder")
endif()
set(index ${ASSETS}/index.txt)
file(GLOB_RECURSE files LIST_DIRECTORIES FALSE RELATIVE ${ASSETS} ${ASSETS}/*)
list(REMOVE_ITEM files index.txt)
list(SORT files)
string(JOIN "\n" text ${files})
set(text "${text}\n")
set(old "")
if(EXISTS ${index})
  file(READ ${index} old)
endif()
if(old STREQUAL text)
  return()
endif()
if(CHECK)
  message(FATAL_ERROR "${index} does not list the asset folder as it is: rewrite it with "
    "`cmake --build build --target asset_index` and commit it")
endif()
file(WRITE ${index} "${text}")
message(STATUS "Wrote ${index}")
