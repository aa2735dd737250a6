// Time per poll of the main window's 33 ms timer when nothing changed and when
// the sounding chord's progress moved, and per full refresh and layout, on a
// real processor with a series of four chords. Only the window's own work is
// timed: the repaints it asks for are not painted here.

#include "Timing.h"

#include "engine/TransportRig.h"
#include <editor/ChordsEditor.h>

#include <juce_events/juce_events.h>

using benchmarking::report;

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    TransportRig rig (TransportRig::Wrapper::standalone);
    rig.setSeries (fourChords());
    auto& processor = *rig.processor;

    {
        ChordsEditor editor (processor);
        editor.setSize (1000, 726);
        editor.timerCallback();

        report ("editor_poll_nothing_changed", [&] { editor.timerCallback(); });

        processor.playing = true;
        rig.render (512);
        editor.timerCallback();
        auto progress = 0.0f;

        report ("editor_poll_progress_moved", [&]
        {
            progress = progress > 0.9f ? 0.0f : progress + 0.01f;
            processor.chordProgress = progress;
            editor.timerCallback();
        });

        report ("editor_refresh_from_processor", [&] { editor.refreshFromProcessor(); });
        report ("editor_layout_1000x726", [&] { editor.resized(); });

        processor.editorBeingDeleted (&editor);
    }

    return 0;
}
