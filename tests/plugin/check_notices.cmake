# Checks that the licence and the third-party notices sit beside a deliverable,
# with the notice of the piano this build embedded.
# Usage: cmake -DDESTINATION=<folder> -DPIANO_NOTICE=<file> -P check_notices.cmake
foreach(_file LICENSE THIRD-PARTY.md notices/JUCE.txt notices/VST3-SDK.txt notices/SpaceGrotesk-OFL.txt
              notices/libogg.txt notices/libvorbis.txt notices/libpng.txt notices/zlib.txt
              notices/libjpeg-turbo/LICENSE.md notices/libjpeg-turbo/IJG-LICENSE.txt
              notices/winpthreads.txt notices/GCC-runtime-library-exception.txt)
    if(NOT EXISTS "${DESTINATION}/${_file}")
        message(FATAL_ERROR "${_file} is missing from ${DESTINATION}")
    endif()
endforeach()

file(READ "${PIANO_NOTICE}" _expected)
file(READ "${DESTINATION}/notices/piano.txt" _placed)
if(NOT _placed STREQUAL _expected)
    message(FATAL_ERROR "notices/piano.txt in ${DESTINATION} is not ${PIANO_NOTICE}")
endif()
file(GLOB _other_pianos "${DESTINATION}/notices/piano-*")
if(_other_pianos)
    message(FATAL_ERROR "a piano notice for recordings this build did not embed: ${_other_pianos}")
endif()
