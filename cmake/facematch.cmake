# Helpers shared by the project's CMake files.

# Adds each listed sub-folder that has a CMakeLists.txt, so folders can arrive one at a time.
function(facematch_add_folders)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# facematch_test(NAME name SOURCES a.cpp ... LIBS lib ... [LABELS l ...])
# One GoogleTest executable whose cases CTest lists one by one.
function(facematch_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    FACEMATCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FACEMATCH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(props "")
  if(T_LABELS)
    set(props PROPERTIES LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 ${props})
endfunction()

# facematch_mono_program(TARGET t DIR dir EXE name.exe SOURCES a.cs ... [OPTIMIZE])
# Compiles the C# player classes into dir/Assembly-CSharp.dll (the library name the earlier
# app's save files carry) and a program that uses them into dir/EXE, with Mono's mcs.
# Sets FACEMATCH_MONO_FOUND in the caller; does nothing without mono and mcs.
function(facematch_mono_program)
  cmake_parse_arguments(M "OPTIMIZE" "TARGET;DIR;EXE" "SOURCES" ${ARGN})
  find_program(FACEMATCH_MCS mcs)
  find_program(FACEMATCH_MONO mono)
  if(NOT (FACEMATCH_MCS AND FACEMATCH_MONO))
    set(FACEMATCH_MONO_FOUND FALSE PARENT_SCOPE)
    return()
  endif()
  set(opt "")
  if(M_OPTIMIZE)
    set(opt -optimize+)
  endif()
  set(classes ${PROJECT_SOURCE_DIR}/tests/profiles/interop/player_classes.cs)
  add_custom_command(
    OUTPUT ${M_DIR}/Assembly-CSharp.dll ${M_DIR}/${M_EXE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${M_DIR}
    COMMAND ${FACEMATCH_MCS} -nologo ${opt} -target:library -out:${M_DIR}/Assembly-CSharp.dll ${classes}
    COMMAND ${FACEMATCH_MCS} -nologo ${opt} -r:${M_DIR}/Assembly-CSharp.dll -out:${M_DIR}/${M_EXE} ${M_SOURCES}
    DEPENDS ${classes} ${M_SOURCES}
    COMMENT "Compiling the Mono program ${M_EXE}")
  add_custom_target(${M_TARGET} DEPENDS ${M_DIR}/${M_EXE})
  set(FACEMATCH_MONO_FOUND TRUE PARENT_SCOPE)
endfunction()
