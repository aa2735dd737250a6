// Time per full repaint of the main window's views at the sizes the window
// gives them, rendered in software into an offscreen window image.

#include "Timing.h"

#include <editor/PaintCache.h>
#include <editor/ViewTestSupport.h>

using benchmarking::report;
using testing_views::setSoundingNotes;

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    auto processorOwner = testing_views::makeProcessor();
    auto& processor = *processorOwner;

    juce::Image window (juce::Image::ARGB, 1000, 726, true);
    juce::Graphics g (window);

    // As the window repaints a view: origin at its top left, clipped to its bounds.
    const auto repaint = [&] (juce::Component& view)
    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.setOrigin (view.getPosition());
        g.reduceClipRegion (view.getLocalBounds());
        view.paintEntireComponent (g, true);
    };

    ChordsEditor::MonitorStrip strip (processor);
    strip.setBounds (30, 532, 940, 82);
    PaintCache cache;

    // Each case without the cache (everything drawn afresh) and with it.
    const auto reportStrip = [&] (const char* name, const std::function<void()>& prepare)
    {
        for (auto* stripCache : { static_cast<PaintCache*> (nullptr), &cache })
        {
            strip.paintCache = stripCache;
            const auto fullName = juce::String (name) + (stripCache == nullptr ? "_uncached" : "");
            report (fullName, [&] { prepare(); repaint (strip); });
        }
    };

    // A four-note chord in three octaves plus a bass note and its octaves: 16 keys.
    reportStrip ("monitor_strip_940x82_16_lit", [&]
    {
        setSoundingNotes (processor, { 36, 43, 48, 51, 55, 58, 60, 63, 67, 70, 72, 75, 79, 82, 84, 87 });
    });

    // A new ninth chord on every paint, as the loop moves on, twelve in turn.
    auto chord = 0;
    reportStrip ("monitor_strip_940x82_changing_chords", [&]
    {
        const auto root = 36 + (chord++ % 12);
        setSoundingNotes (processor, { root, root + 4, root + 7, root + 11, root + 12, root + 16, root + 19, root + 23, root + 26 });
    });

    // Five notes at random on every paint: mostly groups of lit keys whose glow
    // was never blurred before, the cache's worst case while playing.
    juce::Random random (1);
    reportStrip ("monitor_strip_940x82_random_notes", [&]
    {
        setSoundingNotes (processor, { 36 + random.nextInt (48), 36 + random.nextInt (48), 36 + random.nextInt (48),
                               36 + random.nextInt (48), 36 + random.nextInt (48) });
    });

    // Nothing kept yet, as on the first paint after the window opens or resizes.
    setSoundingNotes (processor, { 36, 43, 48, 51, 55, 58, 60, 63, 67, 70, 72, 75, 79, 82, 84, 87 });
    report ("monitor_strip_940x82_16_lit_first_paint", [&]
    {
        PaintCache empty;
        strip.paintCache = &empty;
        repaint (strip);
        strip.paintCache = nullptr;
    });

    reportStrip ("monitor_strip_940x82_silent", [&] { setSoundingNotes (processor, {}); });

    strip.covered = true;
    reportStrip ("monitor_strip_940x82_covered", [] {});

    // A card with eight chords in the window, its progress stepping as the chord plays.
    ChordsEditor::ChordCard card;
    card.setBounds (18, 64, 110, 232);
    card.name = "F#m7b5";
    card.fontSize = 30.0f;
    report ("chord_card_110x232_plain", [&] { repaint (card); });

    card.current = true;
    auto step = 0;
    report ("chord_card_110x232_playing", [&]
    {
        card.progress = (float) (1 + step++ % 30) / 30.0f;
        repaint (card);
    });

    card.pinned = true;
    card.earHidden = true;
    report ("chord_card_110x232_hidden_pinned_playing", [&]
    {
        card.progress = (float) (1 + step++ % 30) / 30.0f;
        repaint (card);
    });

    // The history at its cap of 1000 chords: 250 rolls of four sevenths.
    processor.useSevenths = true;
    while (processor.history.size() < 250)
        processor.roll();

    ChordsEditor::HistoryTicker ticker (processor);
    ticker.setBounds (30, 662, 940, 46);
    report ("history_ticker_940x46_full", [&] { repaint (ticker); });

    ticker.scroll = 2000.0f;
    report ("history_ticker_940x46_full_scrolled", [&] { repaint (ticker); });

    return 0;
}
