#pragma once

#include "engine/ChordModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The processor's state as the standalone shell keeps it in its settings file.
namespace stored_state
{
    inline constexpr const char* key = "filterState";

    /** The state stored in a settings file, or null when there is none. */
    inline std::unique_ptr<juce::XmlElement> read (const juce::File& settingsFile)
    {
        const auto settings = juce::parseXML (settingsFile);

        if (settings == nullptr)
            return nullptr;

        juce::MemoryBlock block;

        for (const auto* value : settings->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                block.fromBase64Encoding (value->getStringAttribute ("val"));

        auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
        return state != nullptr && state->hasTagName ("ChordsState") ? std::move (state) : nullptr;
    }

    /** The stored series: each chord's name, and whether its slot is pinned. */
    struct Series
    {
        juce::StringArray names;
        juce::Array<bool> pinned;
    };

    inline Series seriesOf (const juce::XmlElement& state)
    {
        Series series;

        if (const auto* element = state.getChildByName ("Series"))
        {
            for (const auto* child : element->getChildIterator())
            {
                Chord chord;
                chord.root = child->getStringAttribute ("root");
                chord.quality = child->getIntAttribute ("quality");
                chord.seventh = child->getIntAttribute ("seventh");
                chord.ninth = child->getBoolAttribute ("ninth");
                series.names.add (chordName (chord));
                series.pinned.add (child->getBoolAttribute ("pinned"));
            }
        }

        return series;
    }
}
