# Debian's JUCE has its bundled codecs removed: the Ogg Vorbis reader needs the
# system libraries, which Debian's JUCE CMake files do not link for us.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HARMONAUT_VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)

add_library(harmonaut_codecs INTERFACE)
target_link_libraries(harmonaut_codecs INTERFACE PkgConfig::HARMONAUT_VORBIS)
