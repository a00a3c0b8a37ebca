# The platform-free build's stand-ins for libraries Debian ships compiled against libstdc++.

# {fmt} header-only, under the target name the libraries link.
if(NOT TARGET fmt::fmt)
  find_path(FACEMATCH_FMT_INCLUDE fmt/format.h REQUIRED)
  add_library(fmt::fmt INTERFACE IMPORTED)
  set_target_properties(fmt::fmt PROPERTIES
    INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1
    INTERFACE_INCLUDE_DIRECTORIES ${FACEMATCH_FMT_INCLUDE})
endif()

# GoogleTest and GoogleMock from the sources Debian's googletest package installs; they
# define GTest::gtest_main and GTest::gmock like the installed package does.
if(FACEMATCH_TESTS)
  set(FACEMATCH_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
  add_subdirectory(cmake/googletest ${CMAKE_BINARY_DIR}/googletest)
endif()
