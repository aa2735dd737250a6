// The window in steady use takes no large block from the heap to paint. The
// Windows heap hands a block of about a megabyte back to the system when it
// is freed, so a paint that takes one touches fresh pages on every frame.
// This program counts the blocks of more than 64 KB that the window's thread
// takes while the window plays, rolls and switches and is painted as its
// peer paints it. Where malloc itself cannot be replaced (Windows), only
// operator new is counted: there the window benchmark's page faults tell (on
// Windows itself: Wine does not count them).

#include "EditorRig.h"

#include "support/AllocationCounting.h"

#include <gtest/gtest.h>

using namespace testing_editor;

namespace
{
    constexpr std::size_t largeBlock = 64 * 1024;

    /** Plays as the audio device would between the window's 33 ms ticks,
        painting what each tick repaints. */
    void playTicks (EditorRig& rig, ShownWindow& shown, int ticks)
    {
        constexpr int blockSize = 512, samplesPerTick = 1470;

        for (int tick = 0; tick < ticks; ++tick)
        {
            for (int samples = 0; samples < samplesPerTick; samples += blockSize)
                rig.rig.render (blockSize);

            rig.tick();
            shown.paintRepaints();
        }
    }

    void clickAndShow (EditorRig& rig, ShownWindow& shown, ChordsEditor::ChordCard& card, juce::Point<float> at)
    {
        testing_ui::click (card, at);
        rig.tick();
        shown.paintRepaints();
    }

    void pressAndShow (EditorRig& rig, ShownWindow& shown, juce::juce_wchar character)
    {
        rig.editor->keyPressed (key ((int) juce::CharacterFunctions::toUpperCase (character), 0, character));
        rig.tick();
        shown.paintRepaints();
    }

    /** What a player and the engine do between paints. */
    struct Step
    {
        const char* name;
        std::function<void (EditorRig&, ShownWindow&)> take;
    };

    const std::vector<Step>& steps()
    {
        // At 300 BPM a chord lasts 24 ticks.
        static const std::vector<Step> all {
            { "play through a chord change", [] (EditorRig& rig, ShownWindow& shown) { playTicks (rig, shown, 30); } },
            { "roll, then the switch", [] (EditorRig& rig, ShownWindow& shown)
              {
                  // The same roll at the same chord of the same series every
                  // round, so the cards show the same names at the same size:
                  // JUCE makes a glyph's outline at a size when it first draws
                  // it, and keeps it while it is drawn now and then.
                  rig.rig.setSeries (eightChords());
                  rig.processor().jumpRequest = 0;
                  rig.rig.render (512);
                  rig.tick();
                  shown.paintRepaints();
                  rig.processor().random.setSeed (7);
                  clickCentre (rig.editor->rollButton);
                  rig.tick();
                  shown.paintRepaints();
                  playTicks (rig, shown, 30);
              } },
            { "pin and unpin", [] (EditorRig& rig, ShownWindow& shown)
              {
                  auto& card = *rig.editor->cards[2];
                  clickAndShow (rig, shown, card, card.getPinArea().getCentre());
                  clickAndShow (rig, shown, card, card.getPinArea().getCentre());
              } },
            { "ear mode, a reveal and back", [] (EditorRig& rig, ShownWindow& shown)
              {
                  auto& card = *rig.editor->cards[1];
                  pressAndShow (rig, shown, 'e');
                  clickAndShow (rig, shown, card, card.getRevealArea().getCentre());
                  pressAndShow (rig, shown, 'e');
              } },
        };

        return all;
    }
}

TEST (PaintMemory, SteadyUseTakesNoLargeBlockFromTheHeap)
{
    for (const auto size : { juce::Point<int> (1000, 726), juce::Point<int> (4096, 2400) })
    {
        SCOPED_TRACE (size.toString());
        EditorRig rig (TransportRig::Wrapper::standalone, eightChords());
        auto& p = rig.processor();
        p.setOutput ("synth");
        p.metronome = true;
        rig.editor->setSize (size.x, size.y);
        rig.window->setSize (size.x, size.y);
        rig.play();
        rig.tick();

        ShownWindow shown (rig, 1.0f);

        // The first round may build what the window keeps; later ones take nothing large.
        for (int round = 0; round < 3; ++round)
        {
            for (const auto& step : steps())
            {
                testing_support::AllocationCounts counts;

                {
                    const testing_support::AllocationWatch watch (counts, largeBlock);
                    step.take (rig, shown);
                }

                if (round > 0)
                {
                    EXPECT_EQ (counts.large, 0) << step.name << ", round " << round;
                }
            }
        }
    }
}
