# The 66 piano recordings are build data, never part of the source tree.
# The shared folder next to the checkout holds the FreePats recordings; a fresh
# clone without it gets the set-up's own rendering in .assets/piano.
set(_shared_piano "${CMAKE_SOURCE_DIR}/../shared/assets/piano")
if(EXISTS "${_shared_piano}/p060_soft.ogg")
    set(_default_piano "${_shared_piano}")
else()
    set(_default_piano "${CMAKE_SOURCE_DIR}/.assets/piano")
endif()
set(HARMONAUT_PIANO_DIR "${_default_piano}" CACHE PATH "Folder holding the 66 piano recordings")

set(HARMONAUT_PIANO_NOTES
    021_hard 021_soft 023_hard 024_hard 024_soft 027_hard 027_soft 030_hard 030_soft
    033_hard 033_soft 035_hard 036_hard 036_soft 039_hard 039_soft 042_hard 042_soft
    045_soft 047_hard 048_hard 048_soft 051_hard 051_soft 054_hard 054_soft 057_hard
    057_soft 059_hard 060_soft 063_hard 063_soft 066_hard 066_soft 069_hard 069_soft
    071_hard 072_hard 072_soft 075_hard 075_soft 078_hard 078_soft 081_hard 081_soft
    083_hard 084_hard 084_soft 087_hard 087_soft 090_hard 090_soft 093_hard 093_soft
    095_hard 096_hard 096_soft 099_hard 099_soft 102_hard 102_soft 105_hard 105_soft
    107_hard 108_hard 108_soft)

set(HARMONAUT_PIANO_FILES)
foreach(_name IN LISTS HARMONAUT_PIANO_NOTES)
    set(_file "${HARMONAUT_PIANO_DIR}/p${_name}.ogg")
    if(NOT EXISTS "${_file}")
        message(FATAL_ERROR "Piano recording ${_file} is missing: run tools/setup.sh first, "
                            "or point HARMONAUT_PIANO_DIR at a folder holding the 66 recordings.")
    endif()
    list(APPEND HARMONAUT_PIANO_FILES "${_file}")
endforeach()

# Which piano went in, so that the about text can credit it.
if(EXISTS "${HARMONAUT_PIANO_DIR}/SOURCE.txt")
    file(STRINGS "${HARMONAUT_PIANO_DIR}/SOURCE.txt" HARMONAUT_PIANO_CREDIT LIMIT_COUNT 1)
    set(HARMONAUT_PIANO_NOTICE "${CMAKE_SOURCE_DIR}/notices/piano-musescore.txt")
else()
    set(HARMONAUT_PIANO_CREDIT "FreePats Upright Piano KW, CC0")
    set(HARMONAUT_PIANO_NOTICE "${CMAKE_SOURCE_DIR}/notices/piano-freepats.txt")
endif()
message(STATUS "Piano recordings: ${HARMONAUT_PIANO_DIR} (${HARMONAUT_PIANO_CREDIT})")
