#include "ChordsProcessor.h"

namespace
{
    /** What a pose sets after its own settings: the output (empty: not set), the tempo
        (0: not set), the number of rolls and the series it shows (empty: the rolled one). */
    struct PoseSetup
    {
        juce::String output;
        float tempo = 0.0f;
        int rolls = 1;
        std::vector<Chord> fixedSeries;
    };
}

void ChordsProcessor::applyPose (const juce::String& name)
{
    if (name.isEmpty())
        return;

    // The rolls below are rolls made during playback.
    playing = true;

    PoseSetup setup;

    if (name == "chords-01")
    {
        useSevenths = true;
        setup = { "piano", 0.0f, 3, { { "A", 1, 1, false }, { "Eb", 0, 2, false }, { "F#", 1, 1, false }, { "C", 0, 1, false } } };
    }
    else if (name == "chords-03")
    {
        useSevenths = true;
        simplify = false;
        sus = true;
        ninths = true;
        octaveMask = 7;
        setSeriesLength (6);
        autoRoll = true;
        setup = { "synth:strings", 132.0f, 5, { { "F#", 3, 2, false }, { "B", 1, 2, false }, { "D", 2, 1, false },
                                                { "G#", 1, 3, false }, { "F", 0, 1, true }, { "A", 5, 1, false } } };
    }
    else if (name == "chords-04")
    {
        earMode = true;
        useSevenths = true;
        setup = { "synth:pluck", 72.0f, 2, {} };
    }
    else if (name == "chords-05")
    {
        barsPerChord = 2;
        setup = { "synth:organ", 60.0f, 4, { { "A", 1, 0, false }, { "F", 0, 0, false }, { "E", 0, 0, false }, { "A", 1, 0, false } } };
    }
    else if (name == "chords-06")
    {
        openVoicing = true;
        bassNote = true;
        smoothVoicing = true;
        octaveMask = 6;
        setSeriesLength (3);
        barsPerChord = 4;
        setup = { "synth:epiano", 104.0f, 3, {} };
    }

    if (setup.output.isNotEmpty())
        setOutput (setup.output);

    if (setup.tempo > 0.0f)
        bpm = setup.tempo;

    for (int i = 0; i < setup.rolls; ++i)
        roll();

    // A plain assignment: nothing goes to the history and the length stays.
    if (! setup.fixedSeries.empty())
    {
        series = setup.fixedSeries;
        spareChords.clear();
        rebuildVoicing (true);
        ++changeCounter;
    }

    if (name == "chords-03")
        for (int slot = 0; slot < 8; ++slot)
            pinned[slot] = slot < 3;
}
