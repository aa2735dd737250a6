// The window writes its kept pictures and masks straight into the pixels of
// the image its window paints into. JUCE's windows lay those pixels out in
// several ways; in each the window must look as it does in a plain image.

#include "EditorRig.h"
#include "ViewTestSupport.h"

#include "support/WindowImages.h"

#include <gtest/gtest.h>

using namespace testing_editor;
using testing_support::PixelLayout;

namespace
{
    /** Paints the window into image as its peer does on a display at scale:
        the clip in the display's pixels, the window scaled into them. */
    void paintWindow (juce::Component& window, juce::Image& image, float scale, const juce::RectangleList<int>& clip)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        g.addTransform (juce::AffineTransform::scale (scale));
        window.paintEntireComponent (g, true);
    }

    /** The pixels in which two images differ, and the first of them. */
    juce::String differences (const juce::Image& a, const juce::Image& b)
    {
        auto count = 0;
        juce::String first;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                if (a.getPixelAt (x, y) == b.getPixelAt (x, y))
                    continue;

                if (count++ == 0)
                    first = " (first at " + juce::String (x) + ", " + juce::String (y) + ": " + a.getPixelAt (x, y).toDisplayString (true)
                            + " against " + b.getPixelAt (x, y).toDisplayString (true) + ")";
            }
        }

        return count == 0 ? juce::String() : juce::String (count) + " pixels differ" + first;
    }
}

TEST (WindowPixels, TheWindowDrawsInEveryLayoutOfAWindowsPixelsAsInAPlainImage)
{
    // Every kept picture and mask in use: the plate and the card bodies, lit
    // and unlit keys with their shadows and glows, the glows the plate keeps
    // around lit buttons and highlighted cards, the cards' name and bar glows.
    EditorRig rig (TransportRig::Wrapper::standalone, eightChords());
    auto& e = *rig.editor;
    auto& p = rig.processor();
    p.setOutput ("synth");
    p.metronome = true;
    p.autoRoll = true;
    rig.tick();
    rig.play();
    rig.playToNextChord();
    rig.rig.render (4096);
    rig.tick();
    testing_ui::click (*e.cards[3], e.cards[3]->getPinArea().getCentre());
    clickCentre (e.rollButton);
    rig.tick();
    e.meterLevel = 0.7f;
    testing_views::setSoundingNotes (p, { 20, 36, 47, 48, 49, 52, 55, 59, 60, 64, 100 });
    rig.tick();

    auto& window = *rig.window;
    const auto layouts = testing_support::windowLayouts();

    for (const auto scale : { 1.0f, 1.5f })
    {
        const auto width = juce::roundToInt ((float) e.getWidth() * scale);
        const auto height = juce::roundToInt ((float) e.getHeight() * scale);
        std::vector<juce::Image> plain, laidOut;

        for (const auto& layout : layouts)
        {
            plain.emplace_back (layout.format, width, height, true, juce::SoftwareImageType());
            laidOut.push_back (testing_support::makeImage (layout, width, height));
        }

        const auto paintAndCompare = [&] (const juce::RectangleList<int>& clip, const char* when)
        {
            for (size_t i = 0; i < layouts.size(); ++i)
            {
                SCOPED_TRACE (juce::String (layouts[i].name) + " at " + juce::String (scale) + ", " + when);
                paintWindow (window, plain[i], scale, clip);
                paintWindow (window, laidOut[i], scale, clip);
                EXPECT_EQ (differences (laidOut[i], plain[i]), "");
            }
        };

        window.repainted.clear();
        paintAndCompare (juce::Rectangle<int> (width, height), "whole");

        // A tick's repaints come as a clip of several rectangles: the glows
        // and masks then fill across their joins.
        for (int tick = 0; tick < 3; ++tick)
        {
            rig.rig.render (2048);
            rig.tick();
            juce::RectangleList<int> repainted;

            for (const auto& area : window.repainted)
                repainted.add ((area.toFloat() * scale).getSmallestIntegerContainer());

            window.repainted.clear();
            paintAndCompare (repainted, "a tick's repaints");
        }
    }
}
