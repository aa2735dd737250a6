#pragma once

#include <juce_graphics/juce_graphics.h>
#include <ui/Logo.h>

#include <algorithm>
#include <vector>

namespace testing_ui
{
    /** The logo's small line as the full-size artwork has it, in fractions of
        the artwork's width and height: the first band of ink from the top, whose
        letters are the short runs of inked columns between two long hairlines. */
    struct SmallLine
    {
        juce::Range<float> rows;
        std::vector<juce::Range<float>> letters;
        std::vector<float> ink;      // each letter's opaque-equivalent area, as a share of the artwork's
        juce::Colour colour;         // the letters' colour where they are opaque
    };

    inline SmallLine findSmallLine (const juce::Image& artwork)
    {
        const juce::Image::BitmapData pixels (artwork, juce::Image::BitmapData::readOnly);
        const auto alpha = [&] (int x, int y) { return pixels.getPixelColour (x, y).getAlpha(); };
        const auto rowInked = [&] (int y)
        {
            for (int x = 0; x < pixels.width; ++x)
                if (alpha (x, y) > 128)
                    return true;

            return false;
        };

        int top = 0;
        while (top < pixels.height && ! rowInked (top))
            ++top;

        int bottom = top;
        while (bottom < pixels.height && rowInked (bottom))
            ++bottom;

        std::vector<juce::Range<int>> runs;

        for (int x = 0; x < pixels.width; ++x)
        {
            bool inked = false;

            for (int y = top; y < bottom && ! inked; ++y)
                inked = alpha (x, y) > 128;

            if (! inked)
                continue;

            if (! runs.empty() && runs.back().getEnd() == x)
                runs.back().setEnd (x + 1);
            else
                runs.push_back ({ x, x + 1 });
        }

        SmallLine line;
        const auto w = (float) pixels.width, h = (float) pixels.height;
        line.rows = { (float) top / h, (float) bottom / h };

        const auto isHairline = [&] (juce::Range<int> run) { return run.getLength() > pixels.width / 10; };

        if (runs.size() < 3 || ! isHairline (runs.front()) || ! isHairline (runs.back()))
            return line;

        for (size_t i = 1; i + 1 < runs.size(); ++i)
        {
            line.letters.push_back ({ (float) runs[i].getStart() / w, (float) runs[i].getEnd() / w });

            auto ink = 0.0f;

            for (int y = top; y < bottom; ++y)
            {
                for (int x = runs[i].getStart(); x < runs[i].getEnd(); ++x)
                {
                    ink += (float) alpha (x, y) / 255.0f;

                    if (alpha (x, y) == 255)
                        line.colour = pixels.getPixelColour (x, y);
                }
            }

            line.ink.push_back (ink / (w * h));
        }

        return line;
    }

    inline float luminance (juce::Colour c)
    {
        return 0.299f * (float) c.getRed() + 0.587f * (float) c.getGreen() + 0.114f * (float) c.getBlue();
    }

    /** What keeps the small line from reading in a picture where the logo was
        drawn into `placed` (in the picture's pixels), or an empty text when it
        reads: the line stands at least minimumHeight pixels tall; its five
        letters show as five separate blobs of ink, each where the artwork puts
        it and at least minimumContrast levels brighter than the ground above
        the logo; and each letter keeps its ink, within a quarter of the
        artwork's, so no stroke was dropped or doubled by resampling. */
    inline juce::String smallLineProblems (const juce::Image& picture, juce::Rectangle<float> placed,
                                           float minimumHeight = 4.5f, float minimumContrast = 110.0f)
    {
        const auto line = findSmallLine (ui::getLogoImage());

        if (line.letters.size() != 5)
            return "the artwork's small line has " + juce::String ((int) line.letters.size()) + " letters";

        juce::String problems;
        const auto height = line.rows.getLength() * placed.getHeight();

        if (height < minimumHeight)
            problems << "the line is " << juce::String (height, 1) << " pixels tall; ";

        const auto toX = [&] (float fraction) { return placed.getX() + fraction * placed.getWidth(); };
        const auto rowStart = (int) std::floor (placed.getY() + line.rows.getStart() * placed.getHeight());
        const auto rowEnd = (int) std::ceil (placed.getY() + line.rows.getEnd() * placed.getHeight());

        // From just before the first letter to just after the last: a
        // hairline's softened end never counts as a letter.
        const auto columnStart = (int) std::floor (toX (line.letters.front().getStart()) - 0.5f);
        const auto columnEnd = (int) std::ceil (toX (line.letters.back().getEnd()) + 0.5f);

        // The ground: the row two pixels above the logo, clear of its shadow.
        auto ground = 0.0f;
        const auto groundRow = (int) std::floor (placed.getY()) - 2;

        for (int x = columnStart; x < columnEnd; ++x)
            ground += luminance (picture.getPixelAt (x, groundRow)) / (float) (columnEnd - columnStart);

        const auto fullContrast = luminance (line.colour) - ground;
        const auto contrastAt = [&] (int x, int y) { return luminance (picture.getPixelAt (x, y)) - ground; };

        // Each column's brightest pixel in the band.
        std::vector<float> profile;

        for (int x = columnStart; x < columnEnd; ++x)
        {
            auto brightest = 0.0f;

            for (int y = rowStart; y < rowEnd; ++y)
                brightest = std::max (brightest, contrastAt (x, y));

            profile.push_back (brightest);
        }

        std::vector<float> peaks;

        for (size_t i = 0; i < 5; ++i)
        {
            const auto left = (int) std::floor (toX (line.letters[i].getStart()));
            const auto right = (int) std::ceil (toX (line.letters[i].getEnd()));
            auto peak = 0.0f, ink = 0.0f;

            for (int x = left; x < right; ++x)
                peak = std::max (peak, profile[(size_t) juce::jlimit (0, (int) profile.size() - 1, x - columnStart)]);

            // A pixel around the letter too: the logo lands on whole pixels.
            for (int x = left - 1; x <= right; ++x)
                for (int y = rowStart - 1; y <= rowEnd; ++y)
                    ink += juce::jlimit (0.0f, 1.0f, contrastAt (x, y) / fullContrast);

            const auto expectedInk = line.ink[i] * placed.getWidth() * placed.getHeight();

            if (peak < minimumContrast)
                problems << "letter " << (int) i << " shows only " << (int) peak << " levels; ";

            if (std::abs (ink - expectedInk) > 0.25f * expectedInk)
                problems << "letter " << (int) i << " has " << juce::String (ink, 1) << " pixels of ink for "
                         << juce::String (expectedInk, 1) << "; ";

            peaks.push_back (peak);
        }

        // Blobs: runs of columns brighter than half the typical letter.
        std::sort (peaks.begin(), peaks.end());
        const auto threshold = 0.5f * peaks[2];
        std::vector<juce::Range<int>> blobs;

        for (int i = 0; i < (int) profile.size(); ++i)
        {
            if (profile[(size_t) i] <= threshold)
                continue;

            if (! blobs.empty() && blobs.back().getEnd() == i)
                blobs.back().setEnd (i + 1);
            else
                blobs.push_back ({ i, i + 1 });
        }

        if (blobs.size() != 5)
            return problems << (int) blobs.size() << " blobs of ink instead of 5";

        for (size_t i = 0; i < 5; ++i)
        {
            const auto centre = (float) columnStart + (float) (blobs[i].getStart() + blobs[i].getEnd()) * 0.5f;

            if (centre < toX (line.letters[i].getStart()) - 1.0f || centre > toX (line.letters[i].getEnd()) + 1.0f)
                problems << "blob " << (int) i << " is centred at " << juce::String (centre, 1) << ", off its letter; ";
        }

        return problems;
    }
}
