// Paints the main window's monitor strip, chord cards and history ticker in
// their main states onto one PNG, at the sizes the window gives them.
//   views_gallery <output.png>

#include "ViewTestSupport.h"
#include "editor/PaintCache.h"
#include "support/PngFile.h"

#include <ui/Fonts.h>
#include <ui/Palette.h>
#include <ui/Panels.h>

#include <iostream>

using namespace testing_views;

namespace
{
    // With these sizes the sections stack as follows: strips start at 20 and take 4 × 108, ending
    // at 452; cards start at 456 and end at 740; tickers start at 744 and take 4 × 72, ending at
    // 1032, inside the 1040-pixel height.
    constexpr int galleryWidth = 1000, galleryHeight = 1040;

    void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
    {
        g.setFont (ui::fontOfHeight (11.0f, true));
        ui::drawEmbossedText (g, text.toUpperCase(), area, juce::Justification::centredLeft, ui::palette::muted);
    }

    // The saved state restores the origin and clip when it goes out of scope, so each view paints
    // in its own box. The clip keeps a view from spilling onto its neighbours or captions.
    void paintAt (juce::Graphics& g, juce::Component& view, juce::Point<int> at)
    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.setOrigin (at);
        g.reduceClipRegion (view.getLocalBounds());
        view.paintEntireComponent (g, true);
    }

    // One processor, cache and strip serve all four states, painted one after another. Each state
    // only changes the sounding masks and the cover flag, so anything else the strip keeps carries
    // over between states.
    int drawStrips (juce::Graphics& g, int y)
    {
        auto processor = makeProcessor();
        PaintCache cache;
        ChordsEditor::MonitorStrip strip (*processor);
        // 940 wide at x 30 ends at 970, inside the panel's inner edge at 992; the 82-pixel strip
        // plus its 18-pixel caption offset fits the 108-pixel step.
        strip.setSize (940, 82);
        strip.paintCache = &cache;

        struct State { const char* name; std::initializer_list<int> notes; bool covered; };
        const State states[] = {
            { "Monitor: nothing sounding", {}, false },
            { "Monitor: Cmaj9 with bass, three octaves", { 36, 48, 52, 55, 59, 62, 64, 67, 71, 74, 76, 79, 83, 86 }, false },
            { "Monitor: notes below 24 and above 96, with 24 and 96", { 12, 21, 24, 60, 96, 99, 108 }, false },
            { "Monitor: covered in ear workout mode, notes sounding", { 48, 52, 55, 60, 99 }, true },
        };

        for (const auto& state : states)
        {
            caption (g, state.name, { 30, y, 900, 16 });
            // Both masks are overwritten each time, so an empty list clears the previous state's
            // notes rather than leaving them lit.
            setSoundingNotes (*processor, state.notes);
            strip.covered = state.covered;
            paintAt (g, strip, { 30, y + 18 });
            y += 108;
        }

        return y;
    }

    // Each card is built fresh for its state, so no flag from the previous card survives. Eight
    // cards at a 122-pixel step start at x 18 and end at 18 + 7 × 122 + 110 = 982.
    int drawCards (juce::Graphics& g, int y)
    {
        struct State
        {
            const char* name;
            Chord chord;
            bool current, pendingSwap, pinned, earHidden;
            float progress;
        };

        const State states[] = {
            { "plain", chord ("A", 1, 1), false, false, false, false, 0.0f },
            { "current", chord ("C", 0, 2), true, false, false, false, 0.6f },
            { "pending", chord ("F#", 2), false, true, false, false, 0.0f },
            { "current, pending", chord ("Eb", 4), true, true, false, false, 0.25f },
            { "pinned", chord ("G", 0, 1), false, false, true, false, 0.0f },
            { "hidden", chord ("Bb", 1), false, false, false, true, 0.0f },
            { "hidden, current", chord ("D", 1, 1), true, false, true, true, 0.9f },
            { "revealed", chord ("Ab", 3), true, false, false, false, 1.0f },
        };

        caption (g, "Cards", { 18, y, 900, 16 });
        auto x = 18;

        for (const auto& state : states)
        {
            ChordsEditor::ChordCard card;
            card.setSize (110, 232);
            card.name = chordName (state.chord);
            card.fontSize = 30.0f;
            card.current = state.current;
            card.pendingSwap = state.pendingSwap;
            card.pinned = state.pinned;
            card.earHidden = state.earHidden;
            card.progress = state.progress;
            paintAt (g, card, { x, y + 18 });
            // The caption sits below the card: the card spans y + 18 to y + 250, and its caption
            // starts at y + 254.
            caption (g, state.name, { x, y + 254, 110, 14 });
            x += 122;
        }

        return y + 284;
    }

    int drawTickers (juce::Graphics& g, int y)
    {
        // Separate processors keep each history independent; the empty one is never rolled.
        auto empty = makeProcessor();
        auto few = makeProcessor();
        auto many = makeProcessor();

        pushRoll (*few, { chord ("C"), chord ("A", 1), chord ("F"), chord ("G", 0, 1) });
        pushRoll (*few, { chord ("D", 1, 1), chord ("G", 0, 1), chord ("C", 0, 2) });

        const char* roots[] = { "C", "F", "Bb", "Eb", "Ab", "Db", "F#", "B", "E", "A", "D", "G" };
        // Each roll draws three roots at offsets 0, 5 and 3 and alternates the quality of the
        // first, so consecutive rolls differ. For example, i = 0 gives C quality 0, Db with
        // seventh 1, and Eb quality 1.
        for (int i = 0; i < 40; ++i)
            pushRoll (*many, { chord (roots[i % 12], i % 2), chord (roots[(i + 5) % 12], 0, 1), chord (roots[(i + 3) % 12], 1) });

        // The processor is held by reference so the last two states can share one forty-roll
        // history without copying it.
        struct State { const char* name; ChordsProcessor& processor; float scroll; int hovered; };
        const State states[] = {
            { "History: empty", *empty, 0.0f, -1 },
            { "History: two rolls", *few, 0.0f, -1 },
            { "History: forty rolls, the second hovered", *many, 0.0f, 1 },
            { "History: forty rolls, scrolled back 1000 px", *many, 1000.0f, -1 },
        };

        for (const auto& state : states)
        {
            caption (g, state.name, { 30, y, 900, 16 });
            // A fresh ticker per state reads its history from that state's processor.
            ChordsEditor::HistoryTicker ticker (state.processor);
            ticker.setSize (940, 46);
            ticker.scroll = state.scroll;
            ticker.hovered = state.hovered;
            paintAt (g, ticker, { 30, y + 18 });
            y += 72;
        }

        return y;
    }

    void drawGallery (juce::Graphics& g)
    {
        g.fillAll (ui::palette::background);
        ui::drawPanel (g, { 8.0f, 8.0f, galleryWidth - 16.0f, galleryHeight - 16.0f }, 16.0f, false);

        auto y = drawStrips (g, 20);
        y = drawCards (g, y + 4);
        drawTickers (g, y + 4);
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: views_gallery <output.png>\n";
        return 2;
    }

    // JUCE's GUI subsystem must be initialised before images, fonts or graphics contexts are used.
    juce::ScopedJuceInitialiser_GUI juce;

    // The image starts cleared, and drawGallery then fills it with the background colour.
    juce::Image gallery (juce::Image::ARGB, galleryWidth, galleryHeight, true);

    {
        // The context is scoped so it is destroyed, and its drawing finished, before the image is
        // written.
        juce::Graphics g (gallery);
        drawGallery (g);
    }

    // The writer's result becomes the exit status.
    return testing_support::writePngFile (gallery, argv[1]);
}
