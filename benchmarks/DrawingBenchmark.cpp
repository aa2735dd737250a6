// Time per call of the heavier drawing primitives at the sizes the window uses,
// rendered in software into offscreen images.

#include <ui/Fonts.h>
#include <ui/Glow.h>
#include <ui/KeyCaps.h>
#include <ui/Keyboard.h>
#include <ui/Logo.h>
#include <ui/Palette.h>
#include <ui/Panels.h>

#include <juce_events/juce_events.h>

#include <iostream>
#include <set>

namespace
{
    // The best of five batches of at least 200 ms each, in microseconds per call.
    double microsecondsPerCall (const std::function<void()>& call)
    {
        call();
        auto best = std::numeric_limits<double>::max();

        for (int batch = 0; batch < 5; ++batch)
        {
            int calls = 0;
            const auto start = juce::Time::getHighResolutionTicks();
            auto elapsed = 0.0;

            do
            {
                call();
                ++calls;
                elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
            }
            while (elapsed < 0.2);

            best = juce::jmin (best, elapsed * 1.0e6 / calls);
        }

        return best;
    }

    void report (const char* name, const std::function<void()>& call)
    {
        std::cout << name << ": " << juce::String (microsecondsPerCall (call), 1) << " us" << std::endl;
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::Image window (juce::Image::ARGB, 1000, 726, true);
    juce::Graphics g (window);

    // As a component paints: origin at its top left, clipped to its bounds.
    const auto inComponent = [&] (juce::Rectangle<int> bounds, const std::function<void (juce::Rectangle<float>)>& paint)
    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.setOrigin (bounds.getPosition());
        g.reduceClipRegion (bounds.withZeroOrigin());
        paint (bounds.withZeroOrigin().toFloat());
    };

    // A four-note chord in three octaves plus a bass note and its octaves: 16 keys,
    // white and black, as the monitor strip shows them.
    const std::set<int> litNotes { 36, 43, 48, 51, 55, 58, 60, 63, 67, 70, 72, 75, 79, 82, 84, 87 };
    const juce::Rectangle<int> monitorStrip (30, 532, 940, 82);

    report ("keyboard_940x82_16_lit", [&]
    {
        inComponent (monitorStrip, [&] (juce::Rectangle<float> area)
        {
            ui::drawKeyboard (g, area, 24, 96, [&] (int note) { return litNotes.count (note) > 0 ? 1.0f : 0.0f; }, ui::palette::violet);
        });
    });

    report ("keyboard_940x82_none_lit", [&]
    {
        inComponent (monitorStrip, [&] (juce::Rectangle<float> area)
        {
            ui::drawKeyboard (g, area, 24, 96, [] (int) { return 0.0f; }, ui::palette::violet);
        });
    });

    // The plate view paints the plate and its sections over the whole window.
    report ("section_panel_470x300_in_window", [&]
    {
        ui::drawSectionPanel (g, { 20, 100, 470, 300 }, "CHORDS", juce::Colours::transparentBlack, 1.0f);
    });

    report ("plate_1000x726", [&]
    {
        ui::drawPanel (g, { 0.0f, 0.0f, 1000.0f, 726.0f }, 16.0f, false);
    });

    const juce::Rectangle<int> buttonBounds (400, 40, 96, 34);
    juce::Component button;
    button.setBounds (buttonBounds);

    report ("key_cap_glow_96x34_in_window", [&]
    {
        ui::drawButtonGlow (g, button, ui::palette::accent, 1.0f, 4.0f);
    });

    report ("key_cap_lit_96x34", [&]
    {
        inComponent (buttonBounds, [&] (juce::Rectangle<float> area)
        {
            ui::drawKeyCap (g, area, 1.0f, ui::palette::accent, false, false);
        });
    });

    report ("knob_64px_with_glow", [&]
    {
        inComponent ({ 600, 200, 64, 64 }, [&] (juce::Rectangle<float> area)
        {
            ui::drawKnob (g, area, 0.7f, ui::palette::accent, false);
        });
    });

    const auto logo = ui::getLogoImage();

    report ("logo_1000px_cached", [&]
    {
        ui::drawLogo (g, logo, { 0, 0, 1000, 260 });
    });

    // Alternating widths rebuilds the cache on every call, as a window resize does.
    auto width = 1000;
    report ("logo_1000px_rebuild", [&]
    {
        width = width == 1000 ? 1001 : 1000;
        ui::drawLogo (g, logo, { 0, 0, width, 260 });
    });

    return 0;
}
