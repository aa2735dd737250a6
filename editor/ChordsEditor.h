#pragma once

#include "engine/ChordsProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

class PaintCache;

/** The main window. Its views are passive: the editor writes their public
    members and asks for a repaint, and they report the player's actions only
    through their callbacks. */
class ChordsEditor : public juce::AudioProcessorEditor
{
public:
    explicit ChordsEditor (ChordsProcessor& processor);

    void paint (juce::Graphics& g) override;

    //==============================================================================
    /** The keyboard of the notes the engine is sounding, in the MONITOR section. */
    class MonitorStrip : public juce::Component
    {
    public:
        explicit MonitorStrip (ChordsProcessor& processor);

        void paint (juce::Graphics& g) override;

        ChordsProcessor* processor;

        /** Ear workout mode: no lit keys, and a dark cover over the keyboard. */
        bool covered = false;

        /** Where the strip keeps what does not change between paints (the
            window's cache); without one it draws everything afresh. */
        PaintCache* paintCache = nullptr;
    };

    //==============================================================================
    /** One tile of the card row: a chord's name, its progress while it sounds,
        its pin, and in ear workout mode an eye in place of the name. */
    class ChordCard : public juce::Component
    {
    public:
        ChordCard() = default;
        ~ChordCard() override;

        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        /** Where the pin indicator sits and answers clicks. */
        juce::Rectangle<float> getPinArea() const;

        /** Where a click reveals a hidden name: centred, scaled by fontSize. */
        juce::Rectangle<float> getRevealArea() const;

        juce::String name;
        float fontSize = 40.0f;
        bool current = false;
        bool clickable = false;
        bool pendingSwap = false;
        bool pinned = false;
        bool earHidden = false;
        float progress = 0.0f;
        std::function<void()> onClick;
        std::function<void()> onPin;
        std::function<void()> onReveal;
    };

    //==============================================================================
    /** Earlier rolls as a row of chord-name groups, the newest at the right edge,
        scrolled by dragging, the wheel or two arrow keys, picked by a click. */
    class HistoryTicker : public juce::Component
    {
    public:
        explicit HistoryTicker (ChordsProcessor& processor);
        ~HistoryTicker() override;

        void mouseMove (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
        void paint (juce::Graphics& g) override;

        /** Moves the row by dx (positive toward older rolls), within 0..maxScroll. */
        void scrollBy (float dx);

        /** The history index of the group the last paint placed under point, or -1. */
        int hitTest (juce::Point<float> point) const;
        using juce::Component::hitTest;

        /** A group as the last paint placed it. */
        struct HitArea
        {
            juce::Rectangle<float> area;
            int index = -1;
        };

        ChordsProcessor* processor;
        std::function<void (int)> onPick;
        float scroll = 0.0f;
        float maxScroll = 0.0f;
        float scrollAtDown = 0.0f;
        int downX = 0;
        int hovered = -1;
        std::vector<HitArea> hitAreas;
        juce::Rectangle<float> leftArrowArea;
        juce::Rectangle<float> rightArrowArea;
    };

private:
    ChordsProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordsEditor)
};
