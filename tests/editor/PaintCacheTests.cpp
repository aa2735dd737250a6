#include "ViewTestSupport.h"
#include "editor/PaintCache.h"
#include "ui/Rendering.h"

#include <gtest/gtest.h>

using namespace testing_views;

namespace
{
    // The strip painted at a scale, over the window's background, as the window shows it.
    juce::Image paintStrip (ChordsEditor::MonitorStrip& strip, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) strip.getWidth() * scale),
                           juce::roundToInt ((float) strip.getHeight() * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff0a0a0f));
        g.addTransform (juce::AffineTransform::scale (scale));
        strip.paintEntireComponent (g, true);
        return image;
    }
}

TEST (PaintCache, TheCachedStripLooksLikeTheStripDrawnAfresh)
{
    struct Case { const char* name; std::vector<int> notes; bool covered; int width, height; float scale; };
    std::vector<int> everyNote;
    for (int note = 0; note < 128; ++note)
        everyNote.push_back (note);

    const Case cases[] = {
        { "silent", {}, false, 940, 82, 1.0f },
        { "three octaves of a seventh chord with a bass", { 36, 43, 48, 51, 55, 58, 60, 63, 67, 70, 72, 75, 79, 82, 84, 87 }, false, 940, 82, 1.0f },
        { "clusters whose glows meet", { 40, 41, 42, 43, 44, 45, 46, 47, 60, 62, 64, 65 }, false, 940, 82, 1.0f },
        { "every note", everyNote, false, 940, 82, 1.0f },
        { "both ends and beyond", { 23, 24, 25, 95, 96, 97 }, false, 940, 82, 1.0f },
        { "covered", { 48, 52, 55 }, true, 940, 82, 1.0f },
        { "the window's smallest width", { 48, 49, 52, 55, 58 }, false, 940, 82, 1.0f },
        { "a wide strip", { 30, 31, 50, 90 }, false, 4048, 82, 1.0f },
        { "narrower than its margins", { 10, 60, 100 }, false, 12, 82, 1.0f },
        { "on a display at twice the density", { 36, 48, 52, 55, 61 }, false, 940, 82, 2.0f },
        { "at one and a half", { 36, 48, 52, 55, 61 }, false, 940, 82, 1.5f },
    };

    auto processor = makeProcessor();
    ChordsEditor::MonitorStrip strip (*processor);
    PaintCache cache;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        strip.setSize (c.width, c.height);
        strip.covered = c.covered;
        setSoundingNotes (*processor, c.notes);

        strip.paintCache = nullptr;
        const auto afresh = paintStrip (strip, c.scale);

        strip.paintCache = &cache;
        const auto first = paintStrip (strip, c.scale);
        const auto fromCache = paintStrip (strip, c.scale);

        // Pictures drawn into an image and then onto the window round a step
        // differently here and there; the glows themselves come out exactly.
        EXPECT_LE (largestDifference (afresh, first), 1);
        EXPECT_TRUE (testing_ui::sameImages (first, fromCache));
    }
}

TEST (PaintCache, AKeptShadowIsTheShadowDrawnDirectly)
{
    juce::Path shapes;
    shapes.addEllipse (20.3f, 14.6f, 31.0f, 17.5f);
    shapes.addRoundedRectangle (60.5f, 10.0f, 20.0f, 40.0f, 4.0f);
    const juce::Rectangle<int> area (4, 2, 100, 60);
    const juce::DropShadow shadow (juce::Colour (0xd97c3aed), 12, { 0, 2 });

    const auto direct = testing_ui::render (110, 70, [&] (juce::Graphics& g)
    {
        juce::Image layer (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics lg (layer);
            lg.setColour (juce::Colours::white);
            lg.fillPath (shapes, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        }
        g.setOrigin (area.getPosition());
        shadow.drawForImage (g, layer);
    }, juce::Colour (0xff303438));

    PaintCache cache;
    const auto drawCached = [&] (juce::Graphics& g)
    {
        cache.drawShadow (g, "shapes", area, shadow, [&] (juce::Graphics& sg) { sg.fillPath (shapes); });
    };

    EXPECT_TRUE (testing_ui::sameImages (testing_ui::render (110, 70, drawCached, juce::Colour (0xff303438)), direct));
    EXPECT_TRUE (testing_ui::sameImages (testing_ui::render (110, 70, drawCached, juce::Colour (0xff303438)), direct));
    EXPECT_EQ (cache.size(), 1);
}

TEST (PaintCache, KeepsPicturesWithinItsBudgetDroppingTheLeastRecentlyUsed)
{
    // Room for two 100 × 100 pictures.
    PaintCache cache (2 * 100 * 100 * 4);
    auto renders = 0;
    const auto draw = [&] (const juce::String& key)
    {
        testing_ui::render (100, 100, [&] (juce::Graphics& g)
        {
            cache.drawPicture (g, key, { 0, 0, 100, 100 }, [&] (juce::Graphics& picture)
            {
                ++renders;
                picture.fillAll (juce::Colours::red);
            });
        });
    };

    draw ("a");
    draw ("b");
    draw ("a");
    EXPECT_EQ (renders, 2);

    draw ("c");   // over the budget: "b" is the least recently used
    EXPECT_EQ (cache.size(), 2);
    draw ("a");
    EXPECT_EQ (renders, 3);
    draw ("b");
    EXPECT_EQ (renders, 4);
}
