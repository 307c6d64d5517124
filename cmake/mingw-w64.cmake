# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# for std::thread and std::mutex). Tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PIRELA_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PIRELA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PIRELA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PIRELA_MINGW}-windres)
set(CMAKE_AR ${PIRELA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PIRELA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# The cross-built libraries' prefixes are added to the root path by the caller.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PIRELA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No MinGW runtime DLLs to carry around: the test programs start from any folder.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(PIRELA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(PIRELA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PIRELA_WINE})
endif()
