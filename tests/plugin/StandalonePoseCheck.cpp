#include "engine/ChordModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

// Reads the settings file that the standalone shell saved after running with
// "--pose chords-01" and checks that its stored state holds that pose: the
// series Am7 EbMaj7 F#m7 C7 without pins, sevenths on, the piano at 60 bpm.
// Usage: standalone_pose_check SETTINGS_FILE
namespace
{
    bool expect (bool condition, const juce::String& what)
    {
        if (! condition)
            std::cerr << "FAIL: " << what << std::endl;

        return condition;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 2)
        return 2;

    const auto settings = juce::parseXML (juce::File (juce::CharPointer_UTF8 (argv[1])));

    if (! expect (settings != nullptr, "the settings file does not parse"))
        return 1;

    juce::MemoryBlock block;

    for (const auto* value : settings->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == "filterState")
            block.fromBase64Encoding (value->getStringAttribute ("val"));

    const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));

    if (! expect (state != nullptr && state->hasTagName ("ChordsState"), "no stored state under \"filterState\""))
        return 1;

    juce::StringArray names;
    auto anyPinned = false;

    if (const auto* series = state->getChildByName ("Series"))
    {
        for (const auto* element : series->getChildIterator())
        {
            Chord chord;
            chord.root = element->getStringAttribute ("root");
            chord.quality = element->getIntAttribute ("quality");
            chord.seventh = element->getIntAttribute ("seventh");
            chord.ninth = element->getBoolAttribute ("ninth");
            names.add (chordName (chord));
            anyPinned = anyPinned || element->getBoolAttribute ("pinned");
        }
    }

    auto ok = expect (names.joinIntoString (" ") == "Am7 EbMaj7 F#m7 C7", "series " + names.joinIntoString (" "));
    ok = expect (! anyPinned, "a chord is pinned") && ok;
    ok = expect (state->getIntAttribute ("seriesLength") == 4, "series length") && ok;
    ok = expect (state->getBoolAttribute ("useSevenths"), "sevenths off") && ok;
    ok = expect (state->getStringAttribute ("output") == "piano", "output " + state->getStringAttribute ("output")) && ok;
    ok = expect (state->getDoubleAttribute ("bpm") == 60.0, "tempo " + state->getStringAttribute ("bpm")) && ok;
    return ok ? 0 : 1;
}
