#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The per-user settings file of the interface: which walkthroughs the user has
// finished. Musical settings live in the processor's saved state instead.

namespace ui
{
    juce::PropertiesFile::Options makeSettingsOptions();

    /** The process-wide settings file, loaded on the first call. */
    juce::PropertiesFile& getSettings();

    bool hasSeenTour (const juce::String& lessonId);

    /** Marks the lesson as finished and writes the file at once. */
    void markTourSeen (const juce::String& lessonId);
}
