# Cross-builds for 64-bit Windows with Debian's mingw-w64. The posix-threads
# compilers, because the win32-threads ones lack std::thread and std::mutex.
# Everything links statically, so the .exe and the .vst3 import system DLLs only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

# The static libraries that tools/windows/setup-libraries.sh builds.
get_filename_component(HARMONAUT_WINDOWS_LIBRARIES "${CMAKE_CURRENT_LIST_DIR}/../.cache/windows/libraries" ABSOLUTE)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} "${HARMONAUT_WINDOWS_LIBRARIES}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# JUCE's CMake package lives on the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config sees the Windows libraries only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${HARMONAUT_WINDOWS_LIBRARIES}/lib/pkgconfig:/usr/${_mingw}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian does not put wine64 on PATH (/usr/bin/wine wraps it).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)

# JUCE's CMake package and its juceaide are the host's, in Debian's multiarch
# folder, which the Windows search paths skip.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "JUCE's CMake package")
