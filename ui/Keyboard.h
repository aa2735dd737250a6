#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
    /** A piano keyboard strip over lowestNote..highestNote (inclusive) in a dark
        case. noteLevel gives each note's light: 0 or less unlit, above 0 a rise
        from the bottom of the key, 0.999 or more fully lit; it is called several
        times per note and must answer the same each time. Lit keys glow in
        litColour. Leaves the last colour or gradient it set on the graphics. */
    void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area, int lowestNote, int highestNote,
                       const std::function<float (int)>& noteLevel, juce::Colour litColour);

    /** The parts drawKeyboard is made of, for a caller that keeps the parts that
        do not change between paints and draws only the rest. drawKeyboard draws,
        in this order: the case; every white key; the glow of the lit white keys
        and those keys again over it; the shadow of the black keys; every black
        key; the glow of the lit black keys and those keys again over it. Each
        glow and the shadow is a juce::DropShadow of the keys' outlines filled in
        opaque white over an image covering the layer bounds. */
    namespace keyboard
    {
        bool isBlackKey (int note);

        /** Where the keys of a range lie in an area. */
        class Layout
        {
        public:
            Layout (juce::Rectangle<float> area, int lowestNote, int highestNote);

            /** False when the range has no white key or the key bed no width: only the case shows. */
            bool hasKeys() const;

            int getLowestNote() const    { return lowestNote; }
            int getHighestNote() const   { return highestNote; }

            /** A key's rectangle; note must lie in the range. */
            juce::Rectangle<float> getKeyBounds (int note) const;

            /** The area of the glow and shadow images: the key bed and 16 pixels around it. */
            juce::Rectangle<int> getLayerBounds() const   { return layerBounds; }

        private:
            int lowestNote, highestNote;
            juce::Rectangle<float> bed;
            juce::Rectangle<int> layerBounds;
            int whiteCount = 0;
            float whiteWidth = 0.0f;
        };

        void drawCase (juce::Graphics& g, juce::Rectangle<float> area);

        /** One key at its light level, lit in litColour. */
        void drawKey (juce::Graphics& g, const Layout& layout, int note, float level, juce::Colour litColour);

        /** Fills the outlines of the range's keys for which include answers true,
            in the graphics' current colour. */
        void fillKeyOutlines (juce::Graphics& g, const Layout& layout, const std::function<bool (int)>& include);

        /** The glow around lit keys, in their lit colour. */
        juce::DropShadow litGlow (juce::Colour litColour);

        /** The shadow the black keys cast on the white ones. */
        juce::DropShadow blackKeyShadow();
    }
}
