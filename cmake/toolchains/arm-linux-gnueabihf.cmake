# Cross-builds for 32-bit ARM Linux (hard float) with Debian's g++-arm-linux-gnueabihf, and
# runs what it builds under qemu-arm: CTest and gtest_discover_tests go through the emulator.
# Meant for the platform-free layers (FACEMATCH_CORE_ONLY): a 32-bit size_t and an unsigned
# char, as on 32-bit phones.
#
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake \
#         -DCMAKE_BUILD_TYPE=Release -DFACEMATCH_CORE_ONLY=ON -DFACEMATCH_TESTS=ON
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(FACEMATCH_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${FACEMATCH_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${FACEMATCH_CROSS_TRIPLE}-g++)
set(FACEMATCH_CROSS_SYSROOT /usr/${FACEMATCH_CROSS_TRIPLE})
# GCC notes on every std::span or iterator passed by value that GCC 7.1 changed the ARM calling
# convention for them: nothing links against code that old here.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)

# {fmt} and nlohmann-json are used header-only. The host's copies are the same headers for any
# target, but letting the cross build search /usr/include would let it find the host's
# compiled libraries and platform headers too: it sees a prefix of its own instead, holding
# links to just those two header trees and nlohmann-json's CMake package.
include(${CMAKE_CURRENT_LIST_DIR}/header_only_prefix.cmake)
if(NOT CMAKE_IN_TRY_COMPILE)
  facematch_header_only_prefix(${CMAKE_BINARY_DIR}/header-only)
endif()

set(CMAKE_FIND_ROOT_PATH ${FACEMATCH_CROSS_SYSROOT} ${CMAKE_BINARY_DIR}/header-only)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm;-L;${FACEMATCH_CROSS_SYSROOT})
