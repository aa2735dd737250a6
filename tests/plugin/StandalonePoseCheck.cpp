#include "StoredState.h"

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

    const auto state = stored_state::read (juce::File (juce::CharPointer_UTF8 (argv[1])));

    if (! expect (state != nullptr, "no stored state in the settings file"))
        return 1;

    const auto series = stored_state::seriesOf (*state);
    const auto& names = series.names;
    const auto anyPinned = series.pinned.contains (true);

    auto ok = expect (names.joinIntoString (" ") == "Am7 EbMaj7 F#m7 C7", "series " + names.joinIntoString (" "));
    ok = expect (! anyPinned, "a chord is pinned") && ok;
    ok = expect (state->getIntAttribute ("seriesLength") == 4, "series length") && ok;
    ok = expect (state->getBoolAttribute ("useSevenths"), "sevenths off") && ok;
    ok = expect (state->getStringAttribute ("output") == "piano", "output " + state->getStringAttribute ("output")) && ok;
    ok = expect (state->getDoubleAttribute ("bpm") == 60.0, "tempo " + state->getStringAttribute ("bpm")) && ok;
    return ok ? 0 : 1;
}
