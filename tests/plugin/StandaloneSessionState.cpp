#include "StoredState.h"

#include <iostream>

// The stored state around a player's session with the standalone application.
// "write" makes the settings file the session starts from: C F G Am at
// 300 BPM, one bar per chord, no automatic rolls, nothing pinned, ear workout
// mode off. "check" reads the file the shell saved when the session closed the
// window: the player rolled, pinned the second card and turned ear workout
// mode on.
// Usage: standalone_session_state write|check SETTINGS_FILE
namespace
{
    const juce::StringArray startingSeries { "C", "F", "G", "Am" };

    bool expect (bool condition, const juce::String& what)
    {
        if (! condition)
            std::cerr << "FAIL: " << what << std::endl;

        return condition;
    }

    int write (const juce::File& file)
    {
        juce::XmlElement state ("ChordsState");
        state.setAttribute ("seriesLength", 4);
        state.setAttribute ("bpm", 300.0);
        state.setAttribute ("barsPerChord", 1);
        state.setAttribute ("autoRoll", false);
        state.setAttribute ("earMode", false);
        state.setAttribute ("output", "synth");

        auto* series = state.createNewChildElement ("Series");

        for (const auto& name : startingSeries)
        {
            auto* chord = series->createNewChildElement ("Chord");
            chord->setAttribute ("root", name.substring (0, 1));
            chord->setAttribute ("quality", name.endsWith ("m") ? 1 : 0);
        }

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (state, block);

        juce::XmlElement settings ("PROPERTIES");
        auto* value = settings.createNewChildElement ("VALUE");
        value->setAttribute ("name", stored_state::key);
        value->setAttribute ("val", block.toBase64Encoding());

        return settings.writeTo (file) ? 0 : 1;
    }

    int check (const juce::File& file)
    {
        const auto state = stored_state::read (file);

        if (! expect (state != nullptr, "no stored state in the settings file"))
            return 1;

        const auto series = stored_state::seriesOf (*state);
        const auto& names = series.names;
        juce::StringArray pins;

        for (const auto pinned : series.pinned)
            pins.add (pinned ? "pinned" : "-");

        std::cout << "saved series: " << names.joinIntoString (" ") << " (" << pins.joinIntoString (" ") << ")" << std::endl;

        auto ok = expect (names.size() == 4, "series length " + juce::String (names.size()));
        ok = expect (names != startingSeries, "the series is the one the session started with") && ok;
        ok = expect (pins.joinIntoString (" ") == "- pinned - -", "pins " + pins.joinIntoString (" ")) && ok;
        ok = expect (state->getBoolAttribute ("earMode"), "ear workout mode is off") && ok;
        ok = expect (! state->getBoolAttribute ("autoRoll"), "automatic rolls came on") && ok;
        return ok ? 0 : 1;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 3)
        return 2;

    const juce::String mode (argv[1]);
    const juce::File file { juce::String (juce::CharPointer_UTF8 (argv[2])) };

    if (mode == "write")
        return write (file);

    return mode == "check" ? check (file) : 2;
}
