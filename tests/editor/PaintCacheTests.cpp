#include "ViewTestSupport.h"
#include "editor/DevicePixels.h"
#include "editor/PaintCache.h"
#include "ui/Fonts.h"
#include "ui/Glow.h"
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

namespace
{
    /** The shadow of shapes in area drawn by JUCE's DropShadow itself. */
    void drawJucesShadow (juce::Graphics& g, const juce::Path& shapes, juce::Rectangle<int> area, const juce::DropShadow& shadow)
    {
        juce::Image layer (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics lg (layer);
            lg.setColour (juce::Colours::white);
            lg.fillPath (shapes, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        }
        g.setOrigin (area.getPosition());
        shadow.drawForImage (g, layer);
    }
}

TEST (PaintCache, AKeptShadowIsTheShadowDrawnDirectly)
{
    juce::Path shapes;
    shapes.addEllipse (20.3f, 14.6f, 31.0f, 17.5f);
    shapes.addRoundedRectangle (60.5f, 10.0f, 20.0f, 40.0f, 4.0f);
    const juce::Rectangle<int> area (4, 2, 100, 60);
    const juce::DropShadow shadow (juce::Colour (0xd97c3aed), 12, { 0, 2 });

    const auto direct = testing_ui::render (110, 70, [&] (juce::Graphics& g) { drawJucesShadow (g, shapes, area, shadow); },
                                            juce::Colour (0xff303438));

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
    constexpr size_t picture = 100 * 100 * 4;
    PaintCache cache (2 * picture);
    auto renders = 0;
    const auto draw = [&] (const juce::String& key, int size = 100)
    {
        testing_ui::render (size, size, [&] (juce::Graphics& g)
        {
            cache.drawPicture (g, key, { 0, 0, size, size }, [&] (juce::Graphics& p)
            {
                ++renders;
                p.fillAll (juce::Colours::red);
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

    // A picture alone over the budget is drawn each time and pushes out none.
    draw ("large", 200);
    draw ("large", 200);
    EXPECT_EQ (renders, 6);
    draw ("a");
    draw ("b");
    EXPECT_EQ (renders, 6);

    // A smaller budget drops the least recently used at once.
    cache.setByteBudget (picture);
    EXPECT_EQ (cache.size(), 1);
    draw ("b");
    EXPECT_EQ (renders, 6);

    EXPECT_LE (cache.getPeakBytes(), 2 * picture);
    EXPECT_EQ (cache.getPicturesMade(), 6);
}

namespace
{
    // Drawn on a target of this format whose clip is this list of rectangles.
    juce::Image renderClipped (juce::Image::PixelFormat format, const juce::RectangleList<int>& clip,
                               const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (format, 120, 90, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // Translucent where the format keeps alpha, so blending over it shows too.
        g.fillAll (juce::Colour (0xb0303848));
        g.reduceClipRegion (clip);
        draw (g);
        return image;
    }

    std::vector<std::pair<const char*, juce::RectangleList<int>>> clips()
    {
        juce::RectangleList<int> touching ({ 0, 0, 47, 90 });
        touching.addWithoutMerging ({ 47, 20, 73, 50 });
        juce::RectangleList<int> apart ({ 0, 10, 40, 70 });
        apart.addWithoutMerging ({ 52, 0, 68, 90 });

        return { { "whole", juce::RectangleList<int> ({ 0, 0, 120, 90 }) },
                 { "one rectangle through the middle", juce::RectangleList<int> ({ 30, 25, 61, 37 }) },
                 { "two touching rectangles", touching },
                 { "two rectangles apart", apart } };
    }
}

// What the window draws straight into the pixels, a glow, a kept picture or a
// colour through a kept mask, is pixel for pixel what JUCE draws.
TEST (PaintCache, WhatItDrawsStraightIntoThePixelsIsWhatJuceDraws)
{
    juce::Path roundedBox, ellipse, text;
    roundedBox.addRoundedRectangle (20.3f, 14.6f, 71.0f, 47.5f, 10.0f);
    ellipse.addEllipse (50.0f, 30.0f, 12.0f, 12.0f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (ui::fontOfHeight (40.0f, true), "F#m9", 14.4f, 60.7f);
    glyphs.createPath (text);

    juce::Image picture (juce::Image::ARGB, 70, 50, true, juce::SoftwareImageType());
    {
        juce::Graphics pg (picture);
        pg.setGradientFill (juce::ColourGradient (juce::Colour (0xf022c55e), 0.0f, 0.0f, juce::Colour (0x20ef4444), 70.0f, 50.0f, false));
        pg.fillEllipse (2.0f, 3.0f, 66.0f, 44.0f);
    }

    const auto opaquePicture = picture.convertedToFormat (juce::Image::RGB);
    const auto mask = picture.convertedToFormat (juce::Image::SingleChannel);

    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        for (const auto& [clipName, clipRectangles] : clips())
        {
            // A reference of its own, not the binding: clang 14 cannot capture a binding in a lambda.
            const auto& clip = clipRectangles;
            SCOPED_TRACE (juce::String (format == juce::Image::ARGB ? "ARGB target, " : "RGB target, ") + clipName);
            const auto same = [&] (const char* what, const std::function<void (juce::Graphics&)>& ours,
                                   const std::function<void (juce::Graphics&)>& juces)
            {
                EXPECT_TRUE (testing_ui::sameImages (renderClipped (format, clip, ours), renderClipped (format, clip, juces))) << what;
            };

            PaintCache cache;

            for (const auto& [pathName, outline] : { std::pair<const char*, juce::Path> { "rounded box", roundedBox },
                                                     { "small ellipse", ellipse }, { "line of text", text } })
            {
                const auto& path = outline;

                for (const auto radius : { 5, 15 })
                {
                    for (const auto colour : { juce::Colour (0x997c3aed), juce::Colour (0xff06b6d4) })
                    {
                        same (pathName, [&] (juce::Graphics& g) { cache.drawGlow (g, path, colour, radius); },
                              [&] (juce::Graphics& g) { ui::drawGlow (g, path, colour, radius); });
                    }
                }
            }

            for (const auto& image : { picture, opaquePicture })
            {
                same ("a picture", [&] (juce::Graphics& g) { devicePixels::drawAt (g, {}, image, { 31, 17 }); },
                      [&] (juce::Graphics& g) { g.drawImageAt (image, 31, 17); });
            }

            same ("a colour through a mask",
                  [&] (juce::Graphics& g) { devicePixels::fillAlphaAt (g, {}, mask, { 23, 29 }, juce::Colour (0xd97c3aed)); },
                  [&] (juce::Graphics& g)
                  {
                      g.setColour (juce::Colour (0xd97c3aed));
                      g.drawImageAt (mask, 23, 29, true);
                  });
        }
    }
}

TEST (PaintCache, AScratchImageLiesInKeptMemoryUntilTheScratchIsForgotten)
{
    PaintCache cache;
    const auto pixelsOf = [] (const juce::Image& image) { return juce::Image::BitmapData (image, juce::Image::BitmapData::readOnly).data; };

    auto first = cache.getScratch ("scratch", 100, 50, juce::Image::ARGB);
    const auto* memory = pixelsOf (first);
    const auto bytes = cache.getBytes();
    EXPECT_GE (bytes, (size_t) 100 * 50 * 4);

    // A smaller image, of any format, lies in the same memory, and draws like any other.
    auto smaller = cache.getScratch ("scratch", 30, 40, juce::Image::RGB);
    EXPECT_EQ (pixelsOf (smaller), memory);
    EXPECT_EQ (cache.getBytes(), bytes);
    EXPECT_EQ (smaller.getBounds(), juce::Rectangle<int> (30, 40));
    EXPECT_EQ (smaller.getFormat(), juce::Image::RGB);
    juce::Graphics (smaller).fillAll (juce::Colours::red);
    EXPECT_EQ (smaller.getPixelAt (29, 39), juce::Colours::red);

    // A larger one grows the memory; scratch images are no pictures.
    cache.getScratch ("scratch", 200, 100, juce::Image::ARGB);
    EXPECT_GT (cache.getBytes(), bytes);
    EXPECT_EQ (cache.size(), 0);

    cache.forgetScratch();
    EXPECT_EQ (cache.getBytes(), (size_t) 0);
}

// At another scale than one, JUCE draws a glow's blurred silhouette through
// the scale, rounding each row's positions as it steps along it; a kept glow
// lays the same silhouette on the display's pixels in one go. The two differ
// by a step or two in a few pixels: no channel by more than two steps, and
// no more than 4 % of the pixels at all (measured: under 3 %).
TEST (PaintCache, AtEveryDisplayScaleAKeptGlowOrShadowIsJucesWithinTwoSteps)
{
    juce::Path roundedBox, text;
    roundedBox.addRoundedRectangle (20.3f, 14.6f, 71.0f, 47.5f, 10.0f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (ui::fontOfHeight (40.0f, true), "F#m9", 14.4f, 60.7f);
    glyphs.createPath (text);
    const juce::DropShadow shadow (juce::Colour (0xd97c3aed), 12, { 0, 2 });
    const juce::Rectangle<int> shadowArea (4, 2, 100, 60);


    for (const auto scale : { 1.25f, 1.5f, 1.75f, 2.0f })
    {
        for (const auto& named : clips())
        {
            const auto& clip = named.second;
            SCOPED_TRACE (juce::String (scale) + ", " + named.first);
            PaintCache cache;

            // A component at a whole position in a window on the display,
            // the clip in the display's pixels.
            const auto atScale = [&] (const std::function<void (juce::Graphics&)>& draw)
            {
                return renderClipped (juce::Image::RGB, clip, [&] (juce::Graphics& g)
                {
                    g.addTransform (juce::AffineTransform::scale (scale));
                    g.setOrigin ({ 3, 5 });
                    draw (g);
                });
            };

            const auto close = [&] (const char* what, const std::function<void (juce::Graphics&)>& kept,
                                    const std::function<void (juce::Graphics&)>& juces)
            {
                const auto ours = atScale (kept), reference = atScale (juces);
                EXPECT_LE (largestDifference (ours, reference), 2) << what;
                EXPECT_LE (testing_views::pixelsOffBy (ours, reference, 0), ours.getWidth() * ours.getHeight() / 25) << what;
            };

            for (const auto* path : { &roundedBox, &text })
                for (const auto radius : { 5, 15 })
                    close (path == &text ? "line of text" : "rounded box",
                           [&] (juce::Graphics& g) { cache.drawGlow (g, *path, juce::Colour (0x997c3aed), radius); },
                           [&] (juce::Graphics& g) { ui::drawGlow (g, *path, juce::Colour (0x997c3aed), radius); });

            close ("a shadow", [&] (juce::Graphics& g)
                   {
                       cache.drawShadow (g, "shapes", shadowArea, shadow, [&] (juce::Graphics& sg) { sg.fillPath (roundedBox); });
                   }, [&] (juce::Graphics& g) { drawJucesShadow (g, roundedBox, shadowArea, shadow); });
        }
    }
}
