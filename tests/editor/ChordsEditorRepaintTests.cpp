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
    /** The window as its peer shows it: each repaint the window asked for is
        painted over what the earlier ones left, and nothing else. */
    struct ShownWindow
    {
        explicit ShownWindow (EditorRig& r)
            : rig (r), image (juce::Image::ARGB, r.editor->getWidth(), r.editor->getHeight(), true, juce::SoftwareImageType())
        {
            rig.window->repainted.clear();
            juce::Graphics g (image);
            rig.window->paintEntireComponent (g, true);
        }

        void paintRepaints()
        {
            juce::RectangleList<int> asked;

            for (const auto& area : rig.window->repainted)
                asked.add (area);

            rig.window->repainted.clear();

            if (asked.isEmpty())
                return;

            for (const auto& area : asked)
                image.clear (area);

            juce::Graphics g (image);
            g.reduceClipRegion (asked);
            rig.window->paintEntireComponent (g, true);
        }

        /** The window drawn afresh from the engine and the views' members, kept pictures aside. */
        juce::Image afresh()
        {
            auto& editor = *rig.editor;
            editor.keepPictures (false);
            juce::Image fresh (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());

            {
                juce::Graphics g (fresh);
                rig.window->paintEntireComponent (g, true);
            }

            // Putting the pictures back asks for repaints that a stale spot would hide behind.
            editor.keepPictures (true);
            rig.window->repainted.clear();
            return fresh;
        }

        EditorRig& rig;
        juce::Image image;
    };

    /** What a player and the engine do to the window, one step at a time. */
    struct Step
    {
        const char* name;
        std::function<void (EditorRig&, juce::Random&)> take;
    };

    const std::vector<Step>& steps()
    {
        static const std::vector<Step> all {
            { "roll", [] (EditorRig& rig, juce::Random&) { clickCentre (rig.editor->rollButton); } },
            { "R key", [] (EditorRig& rig, juce::Random&) { rig.editor->keyPressed (key ('R', 0, 'r')); } },
            { "tick", [] (EditorRig& rig, juce::Random& random) { rig.tick (1 + random.nextInt (3)); } },
            { "play a while", [] (EditorRig& rig, juce::Random& random)
              {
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

                  if (p.isStandalone())
                      clickCentre (rig.editor->transportButton);
                  else
                      rig.rig.hostPlaying = ! rig.rig.hostPlaying;

                  rig.rig.render (512);
                  rig.tick();
              } },
            { "pin", [] (EditorRig& rig, juce::Random& random)
              {
                  auto& card = *rig.editor->cards[random.nextInt ((int) rig.processor().series.size())];
                  testing_ui::click (card, card.getPinArea().getCentre());
              } },
            { "length", [] (EditorRig& rig, juce::Random& random)
              {
                  auto& selector = rig.editor->lengthSelector;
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

                  if (entries > 0)
                      rig.editor->historyTicker.onPick (random.nextInt (juce::jmin (entries, 4)));
              } },
            { "auto", [] (EditorRig& rig, juce::Random&) { rig.editor->keyPressed (key ('A', 0, 'a')); } },
            { "output", [] (EditorRig& rig, juce::Random&)
              {
                  auto& p = rig.processor();
                  p.setOutput (p.builtInSound ? "" : "synth");
                  rig.tick();
              } },
        };

        return all;
    }
}

TEST (ChordsEditorRepaint, WhatTheWindowShowsAfterEachStepLooksLikeTheWindowDrawnAfresh)
{
    struct Case { const char* name; Wrapper wrapper; int width, height; juce::int64 seed; };
    const Case cases[] = {
        { "standalone", Wrapper::standalone, 1000, 726, 1 },
        { "plug-in, larger", Wrapper::plugin, 1400, 900, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig (c.wrapper);
        auto& p = rig.processor();
        p.random.setSeed (c.seed);  // the same chords on every run
        p.setOutput ("synth");
        p.metronome = true;
        rig.editor->setSize (c.width, c.height);
        rig.window->setSize (c.width, c.height);
        rig.play();
        rig.tick();

        ShownWindow shown (rig);
        juce::Random random (c.seed);
        juce::StringArray taken;

        for (int i = 0; i < 40; ++i)
        {
            const auto& step = steps()[(size_t) random.nextInt ((int) steps().size())];
            taken.add (step.name);
            step.take (rig, random);
            shown.paintRepaints();

            // Kept pictures differ from drawing afresh by a few steps in a few
            // pixels, where JUCE rounds by where a picture was made; a stale
            // spot differs in many.
            const auto fresh = shown.afresh();
            ASSERT_LE (pixelsOffBy (shown.image, fresh, 8), 16) << "after " << taken.joinIntoString (", ").toStdString();
            ASSERT_LE (largestDifference (shown.image, fresh), 32) << "after " << taken.joinIntoString (", ").toStdString();
        }
    }
}
