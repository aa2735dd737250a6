// The window in steady use takes no large block from the heap to paint, and
// makes none of its kept pictures anew. The Windows heap hands a block of
// about a megabyte back to the system when it is freed, so a paint that takes
// one touches fresh pages on every frame. This program counts the blocks of
// more than 64 KB that the window's thread takes while the window plays,
// rolls and switches and is painted as its peer paints it, on displays at
// 100 % to 200 %, and the pictures its caches make meanwhile. Where malloc itself cannot be replaced (Windows), only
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
    void playTicks (EditorRig& rig, ShownWindow& window, int ticks)
    {
        constexpr int blockSize = 512, samplesPerTick = 1470;

        for (int tick = 0; tick < ticks; ++tick)
        {
            for (int samples = 0; samples < samplesPerTick; samples += blockSize)
                rig.rig.render (blockSize);

            rig.tick();
            window.paintRepaints();
        }
    }

    void clickAndShow (EditorRig& rig, ShownWindow& window, ChordsEditor::ChordCard& card, juce::Point<float> at)
    {
        testing_ui::click (card, at);
        rig.tick();
        window.paintRepaints();
    }

    void pressAndShow (EditorRig& rig, ShownWindow& window, juce::juce_wchar character)
    {
        rig.editor->keyPressed (key ((int) juce::CharacterFunctions::toUpperCase (character), 0, character));
        rig.tick();
        window.paintRepaints();
    }

    /** The eight chords again from the first: every round plays the same
        chords, so the keys light as they lit in the round before. */
    void backToTheFirstChord (EditorRig& rig, ShownWindow& window)
    {
        rig.rig.setSeries (eightChords());
        rig.processor().jumpRequest = 0;
        rig.rig.render (512);
        rig.tick();
        window.paintRepaints();
    }

    int picturesMade (ChordsEditor& editor)
    {
        return editor.paintCache.getPicturesMade() + editor.plateCache.getPicturesMade()
               + editor.controlPictures.getPicturesMade();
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
            { "play through a chord change", [] (EditorRig& rig, ShownWindow& window)
              {
                  backToTheFirstChord (rig, window);
                  playTicks (rig, window, 30);
              } },
            { "roll, then the switch", [] (EditorRig& rig, ShownWindow& window)
              {
                  // The same roll at the same chord of the same series every
                  // round, so the cards show the same names at the same size:
                  // JUCE makes a glyph's outline at a size when it first draws
                  // it, and keeps it while it is drawn now and then.
                  backToTheFirstChord (rig, window);
                  rig.processor().random.setSeed (7);
                  clickCentre (rig.editor->rollButton);
                  rig.tick();
                  window.paintRepaints();
                  playTicks (rig, window, 30);
              } },
            { "pin and unpin", [] (EditorRig& rig, ShownWindow& window)
              {
                  auto& card = *rig.editor->cards[2];
                  clickAndShow (rig, window, card, card.getPinArea().getCentre());
                  clickAndShow (rig, window, card, card.getPinArea().getCentre());
              } },
            { "ear mode, a reveal and back", [] (EditorRig& rig, ShownWindow& window)
              {
                  auto& card = *rig.editor->cards[1];
                  pressAndShow (rig, window, 'e');
                  clickAndShow (rig, window, card, card.getRevealArea().getCentre());
                  pressAndShow (rig, window, 'e');
              } },
        };

        return all;
    }
}

TEST (PaintMemory, SteadyUseTakesNoLargeBlockFromTheHeapAndMakesNoPictureAnew)
{
    struct Shown { int width, height; float scale; };

    for (const auto& shown : { Shown { 1000, 726, 1.0f }, Shown { 4096, 2400, 1.0f }, Shown { 1000, 726, 1.25f },
                               Shown { 1000, 726, 1.5f }, Shown { 1000, 726, 2.0f } })
    {
        SCOPED_TRACE (juce::String (shown.width) + "x" + juce::String (shown.height) + " at " + juce::String (shown.scale));
        EditorRig rig (TransportRig::Wrapper::standalone, eightChords());
        auto& p = rig.processor();
        p.setOutput ("synth");
        p.metronome = true;
        rig.editor->setSize (shown.width, shown.height);
        rig.window->setSize (shown.width, shown.height);
        rig.play();
        rig.tick();

        ShownWindow window (rig, shown.scale);

        // The first round may build what the window keeps; later ones take
        // nothing large and find every picture kept.
        for (int round = 0; round < 3; ++round)
        {
            for (const auto& step : steps())
            {
                testing_support::AllocationCounts counts;
                const auto madeBefore = picturesMade (*rig.editor);

                {
                    const testing_support::AllocationWatch watch (counts, largeBlock);
                    step.take (rig, window);
                }

                if (round > 0)
                {
                    EXPECT_EQ (counts.large, 0) << step.name << ", round " << round;
                    EXPECT_EQ (picturesMade (*rig.editor), madeBefore) << step.name << ", round " << round;
                }
            }
        }
    }
}
