# The project's own sources are held to JUCE's recommended warnings. JUCE's
# module sources, compiled into the same targets, are not ours to fix, so the
# flags go on our files only.
get_target_property(HARMONAUT_WARNING_FLAGS juce::juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)
option(HARMONAUT_WERROR "Treat warnings in the project's own code as errors" OFF)
if(HARMONAUT_WERROR)
    list(APPEND HARMONAUT_WARNING_FLAGS -Werror)
endif()

function(harmonaut_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${HARMONAUT_WARNING_FLAGS}")
endfunction()
