# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers (the POSIX thread
# model, which the C++ library's threads and Qt need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VERTUNYA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VERTUNYA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VERTUNYA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VERTUNYA_MINGW_PREFIX}-windres)

# Further roots (Qt for Windows, headers-only libraries) come from the command line.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VERTUNYA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine, so that ctest and GoogleTest's discovery work from Linux.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
