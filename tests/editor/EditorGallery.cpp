// Paints the whole main window onto one PNG: the standalone at its first size
// and at its smallest, playing while a roll waits for the next chord, and the
// plug-in at its first size, each with a fixed series so that the picture only
// changes when the window does.
//   editor_gallery <output.png>

#include "engine/TransportRig.h"
#include "editor/ChordsEditor.h"
#include "support/PngFile.h"

#include <ui/Fonts.h>
#include <ui/Palette.h>

#include <juce_events/juce_events.h>

namespace
{
    constexpr int gap = 24, captionHeight = 22;

    struct Shot
    {
        const char* name;
        TransportRig::Wrapper wrapper;
        int height;
        bool switching = false;
    };

    // Playing the first chord while a roll of other chords waits for the next
    // chord change, as the engine holds it, with the Roll button's first flash.
    void holdRoll (TransportRig& rig, ChordsEditor& editor)
    {
        auto& p = *rig.processor;
        p.playing = true;
        rig.render (512);
        p.heldSeries = p.series;
        p.series = { makeChord ("D", 1), makeChord ("F#", 1), makeChord ("G"), makeChord ("A", 5) };
        p.switchPending = true;
        p.metronome = true;
        ++p.changeCounter;
        editor.timerCallback();
        editor.rollButton.getProperties().set ("litAmt", 0.68);
    }

    void paintWindow (juce::Graphics& g, const Shot& shot, int y)
    {
        TransportRig rig (shot.wrapper);
        rig.setSeries ({ makeChord ("C"), makeChord ("F#", 1), { "Bb", 0, 2, false }, makeChord ("E", 2) });
        rig.processor->pinned[1] = true;
        rig.processor->setOutput (shot.wrapper == TransportRig::Wrapper::standalone ? "synth" : "");

        {
            ChordsEditor editor (*rig.processor);
            editor.setSize (1000, shot.height);
            editor.timerCallback();

            if (shot.switching)
                holdRoll (rig, editor);

            g.setColour (ui::palette::muted);
            g.setFont (ui::fontOfHeight (14.0f));
            g.drawText (shot.name, 0, y, 1000, captionHeight, juce::Justification::centredLeft);

            const juce::Graphics::ScopedSaveState savedState (g);
            g.setOrigin ({ 0, y + captionHeight });
            g.reduceClipRegion (editor.getLocalBounds());
            editor.paintEntireComponent (g, true);
            rig.processor->editorBeingDeleted (&editor);
        }
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    const Shot shots[] = {
        { "Standalone, 1000 x 726", TransportRig::Wrapper::standalone, 726 },
        { "Standalone, smallest: 1000 x 520", TransportRig::Wrapper::standalone, 520 },
        { "Standalone, playing while a roll waits", TransportRig::Wrapper::standalone, 726, true },
        { "Plug-in, 1000 x 726", TransportRig::Wrapper::plugin, 726 },
    };

    auto height = 0;

    for (const auto& shot : shots)
        height += captionHeight + shot.height + gap;

    juce::Image image (juce::Image::ARGB, 1000, height, true, juce::SoftwareImageType());

    {
        juce::Graphics g (image);
        g.fillAll (ui::palette::black);
        auto y = 0;

        for (const auto& shot : shots)
        {
            paintWindow (g, shot, y);
            y += captionHeight + shot.height + gap;
        }
    }

    return testing_support::writePngFile (image, argc > 1 ? argv[1] : "editor_gallery.png");
}
