# 32-bit Windows with MinGW-w64; tests run through tools/win32-run (a launcher, 32-bit Wine, or skipped).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NT_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/win32-run)
