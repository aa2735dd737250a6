# Debian's JUCE has its bundled codecs removed: the Ogg Vorbis reader needs the
# system libraries, which Debian's JUCE CMake files do not link for us.
find_package(PkgConfig REQUIRED)

if(WIN32)
    # Static libraries only, so the deliverables import nothing but system DLLs.
    set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
endif()

# Listed in static link order: each library before the ones it uses.
pkg_check_modules(HARMONAUT_VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)

# On Linux, Debian's JUCE links PNG, JPEG and zlib itself; on Windows they are
# ours to link (tools/windows/setup-libraries.sh builds them).
add_library(harmonaut_image_codecs INTERFACE)
if(WIN32)
    pkg_check_modules(HARMONAUT_IMAGES REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
    target_link_libraries(harmonaut_image_codecs INTERFACE PkgConfig::HARMONAUT_IMAGES)
endif()

add_library(harmonaut_codecs INTERFACE)
target_link_libraries(harmonaut_codecs INTERFACE PkgConfig::HARMONAUT_VORBIS harmonaut_image_codecs)
