#pragma once

#include "editor/ChordsEditor.h"
#include "ui/ComponentTesting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace testing_views
{
    using testing_ui::mouseAt;
    using testing_ui::paintOf;

    /** A processor as the VST3 wrapper makes one: its output is the host, so no
        piano samples are decoded for a test that only needs the engine's series. */
    inline std::unique_ptr<ChordsProcessor> makeProcessor()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        auto processor = std::make_unique<ChordsProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }

    /** Restores a saved state holding this series. */
    inline void restoreSeries (ChordsProcessor& processor, const std::vector<Chord>& chords)
    {
        juce::ValueTree state ("ChordsState");
        juce::ValueTree series ("Series");

        for (const auto& chord : chords)
        {
            juce::ValueTree child ("Chord");
            child.setProperty ("root", chord.root, nullptr);
            child.setProperty ("quality", chord.quality, nullptr);
            child.setProperty ("seventh", chord.seventh, nullptr);
            child.setProperty ("ninth", chord.ninth, nullptr);
            series.appendChild (child, nullptr);
        }

        state.setProperty ("seriesLength", (int) chords.size(), nullptr);
        state.appendChild (series, nullptr);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Puts a roll of these chords at the front of the history, as the player
        gets one there: the series comes back from a saved state and the next
        roll pushes it. */
    inline void pushRoll (ChordsProcessor& processor, const std::vector<Chord>& chords)
    {
        restoreSeries (processor, chords);
        processor.roll();
    }

    /** Publishes these notes as sounding, as the audio thread does when a chord starts. */
    template <typename Notes>
    void setSoundingNotes (ChordsProcessor& processor, const Notes& notes)
    {
        juce::uint64 low = 0, high = 0;

        for (const auto note : notes)
            (note < 64 ? low : high) |= juce::uint64 { 1 } << (note & 63);

        processor.soundingMaskLow = low;
        processor.soundingMaskHigh = high;
    }

    inline void setSoundingNotes (ChordsProcessor& processor, std::initializer_list<int> notes)
    {
        setSoundingNotes<std::initializer_list<int>> (processor, notes);
    }

    inline Chord chord (const char* root, int quality = 0, int seventh = 0)
    {
        return { root, quality, seventh, false };
    }

    inline juce::MouseWheelDetails wheel (float deltaX, float deltaY)
    {
        juce::MouseWheelDetails details;
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        return details;
    }

    // Hues of the window's colours as they land on screen, blended or not.
    inline bool isViolet (juce::Colour c)   { return c.getBlue() > c.getGreen() + 60 && c.getRed() > c.getGreen(); }
    inline bool isCyan (juce::Colour c)     { return c.getGreen() > c.getRed() + 50 && c.getBlue() > c.getRed() + 50; }
    inline bool isAmber (juce::Colour c)    { return c.getRed() > c.getBlue() + 80 && c.getGreen() > c.getBlue() + 30; }

    /** The largest difference of any channel of any pixel between two images of one size. */
    inline int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        auto largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
                largest = juce::jmax (largest, std::abs (p.getAlpha() - q.getAlpha()));
            }
        }

        return largest;
    }

    /** How many pixels of two images of one size differ by more than steps in any channel. */
    inline int pixelsOffBy (const juce::Image& a, const juce::Image& b, int steps)
    {
        auto count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                count += juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                     std::abs (p.getBlue() - q.getBlue())) > steps ? 1 : 0;
            }
        }

        return count;
    }
}
