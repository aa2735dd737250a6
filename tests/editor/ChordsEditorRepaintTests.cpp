/*
 * Drives the editor through random sequences of player and engine actions, and after each one
 * compares the window as it has been repainted with the same window drawn from scratch. A spot
 * that changed but was not repainted shows up as a large difference. steps() lists the actions,
 * and checkEachStep seeds both the processor and the step picker from the session's seed, so each
 * session repeats exactly. The sessions vary the wrapper, the window size and the display scale.
 */
#include "EditorRig.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_editor;
using testing_views::largestDifference;
using testing_views::pixelsOffBy;
using Wrapper = TransportRig::Wrapper;

namespace
{
    /** What a player and the engine do to the window, one step at a time. */
    struct Step
    {
        // Recorded in the list of steps taken, which each failure message prints.
        const char* name;
        // Performs the action; it shares the session's Random with the step picker.
        std::function<void (EditorRig&, juce::Random&)> take;
    };

    // Built once, on the first call. The order matters because the seeded picker draws an index
    // into this vector.
    const std::vector<Step>& steps()
    {
        static const std::vector<Step> all {
            { "roll", [] (EditorRig& rig, juce::Random&) { clickCentre (rig.editor->rollButton); } },
            { "R key", [] (EditorRig& rig, juce::Random&) { rig.editor->keyPressed (key ('R', 0, 'r')); } },
            { "tick", [] (EditorRig& rig, juce::Random& random) { rig.tick (1 + random.nextInt (3)); } },
            { "play a while", [] (EditorRig& rig, juce::Random& random)
              {
                  // Renders one to eight blocks of 512 samples, then ticks so the editor polls
                  // what changed.
                  rig.rig.render (512 * (1 + random.nextInt (8)));
                  rig.tick();
              } },
            { "play to the next chord", [] (EditorRig& rig, juce::Random&)
              {
                  rig.playToNextChord();
                  rig.tick();
              } },
            { "transport", [] (EditorRig& rig, juce::Random&)
              {
                  auto& p = rig.processor();

                  // The plug-in hides its transport button, so the host's playing flag is flipped
                  // instead.
                  if (p.isStandalone())
                      clickCentre (rig.editor->transportButton);
                  else
                      rig.rig.hostPlaying = ! rig.rig.hostPlaying;

                  // One block lets the processor see the new state before the editor polls.
                  rig.rig.render (512);
                  rig.tick();
              } },
            { "pin", [] (EditorRig& rig, juce::Random& random)
              {
                  // Only cards within the series are chosen; the ones beyond it are hidden.
                  auto& card = *rig.editor->cards[random.nextInt ((int) rig.processor().series.size())];
                  testing_ui::click (card, card.getPinArea().getCentre());
              } },
            { "length", [] (EditorRig& rig, juce::Random& random)
              {
                  auto& selector = rig.editor->lengthSelector;
                  // Aims at the middle of one of eight equal segments; for example, 3 gives 3.5 /
                  // 8 of the width.
                  const auto segment = (float) random.nextInt (8) + 0.5f;
                  selector.mouseDown (testing_ui::mouseAt (selector, { (float) selector.getWidth() * segment / 8.0f, 10.0f }));
              } },
            { "ear mode", [] (EditorRig& rig, juce::Random&) { rig.editor->keyPressed (key ('E', 0, 'e')); } },
            { "reveal", [] (EditorRig& rig, juce::Random& random)
              {
                  auto& card = *rig.editor->cards[random.nextInt ((int) rig.processor().series.size())];
                  testing_ui::click (card, card.getRevealArea().getCentre());
              } },
            { "history pick", [] (EditorRig& rig, juce::Random& random)
              {
                  const auto entries = (int) rig.processor().history.size();

                  // Picks among the first entries, at most four; with two entries the index is 0
                  // or 1.
                  if (entries > 0)
                      rig.editor->historyTicker.onPick (random.nextInt (juce::jmin (entries, 4)));
              } },
            { "auto", [] (EditorRig& rig, juce::Random&) { rig.editor->keyPressed (key ('A', 0, 'a')); } },
            { "output", [] (EditorRig& rig, juce::Random&)
              {
                  auto& p = rig.processor();
                  // Switches away from the built-in sound when it is on, and back to "synth" when
                  // it is off.
                  p.setOutput (p.builtInSound ? "" : "synth");
                  rig.tick();
              } },
        };

        return all;
    }

    // seed fixes the processor's random chords and the order of steps; steps is how many actions
    // are taken.
    struct Session
    {
        const char* name;
        Wrapper wrapper;
        int width, height;
        float scale;
        juce::int64 seed;
        int steps;
    };

    /** Takes random steps in a playing window, comparing after each what the
        window shows with the window drawn afresh. */
    void checkEachStep (const Session& session)
    {
        SCOPED_TRACE (session.name);
        EditorRig rig (session.wrapper);
        auto& p = rig.processor();
        p.random.setSeed (session.seed);  // the same chords on every run
        p.setOutput ("synth");
        p.metronome = true;
        // The editor and its window are both sized, so the image matches the session's size.
        rig.editor->setSize (session.width, session.height);
        rig.window->setSize (session.width, session.height);
        // The window starts playing and polled before the first comparison.
        rig.play();
        rig.tick();

        ShownWindow shown (rig, session.scale);
        // A separate Random from the processor's, seeded alike, picks the steps.
        juce::Random random (session.seed);
        juce::StringArray taken;

        for (int i = 0; i < session.steps; ++i)
        {
            const auto& step = steps()[(size_t) random.nextInt ((int) steps().size())];
            taken.add (step.name);
            step.take (rig, random);
            // Paints only the regions repainted since the last check, as a real window would.
            shown.paintRepaints();

            // Kept pictures differ from drawing afresh by a few steps in a few
            // pixels, where JUCE rounds by where a picture was made; a stale
            // spot differs in many.
            const auto fresh = shown.afresh();
            // ASSERT stops the session at the first stale step. The message lists every step taken
            // so far, so the run can be traced.
            ASSERT_LE (pixelsOffBy (shown.image, fresh, 8), 16) << "after " << taken.joinIntoString (", ").toStdString();
            ASSERT_LE (largestDifference (shown.image, fresh), 32) << "after " << taken.joinIntoString (", ").toStdString();
        }
    }
}

// Each session has its own seed, and so its own chords and steps. The largest uses fewer steps.
TEST (ChordsEditorRepaint, WhatTheWindowShowsAfterEachStepLooksLikeTheWindowDrawnAfresh)
{
    // The last window's cards are about four times as tall as at the first size.
    const Session sessions[] = {
        { "standalone", Wrapper::standalone, 1000, 726, 1.0f, 1, 40 },
        { "plug-in, larger", Wrapper::plugin, 1400, 900, 1.0f, 2, 40 },
        { "plug-in, large", Wrapper::plugin, 2048, 1400, 1.0f, 6, 20 },
    };

    for (const auto& session : sessions)
        checkEachStep (session);
}

// All three use the first size, so only the display scale changes how pictures are rounded.
TEST (ChordsEditorRepaint, AtEveryDisplayScaleWhatTheWindowShowsAfterEachStepLooksLikeTheWindowDrawnAfresh)
{
    // The scales JUCE gives a window on displays set to 125 % to 200 %.
    const Session sessions[] = {
        { "standalone at 125 %", Wrapper::standalone, 1000, 726, 1.25f, 3, 20 },
        { "plug-in at 150 %", Wrapper::plugin, 1000, 726, 1.5f, 4, 20 },
        { "standalone at 200 %", Wrapper::standalone, 1000, 726, 2.0f, 5, 20 },
    };

    for (const auto& session : sessions)
        checkEachStep (session);
}
