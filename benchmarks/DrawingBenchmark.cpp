// Time per call of the heavier drawing primitives, and per paint of each widget,
// at the sizes the window uses, rendered in software into offscreen images.

#include "Timing.h"

#include <ui/AnimatedButtons.h>
#include <ui/Fonts.h>
#include <ui/Glow.h>
#include <ui/HardwareLookAndFeel.h>
#include <ui/KeyCaps.h>
#include <ui/Keyboard.h>
#include <ui/Logo.h>
#include <ui/Palette.h>
#include <ui/Panels.h>
#include <ui/SegmentedSelector.h>
#include <ui/TransportButton.h>

#include <juce_events/juce_events.h>

#include <iostream>
#include <set>

using benchmarking::report;

namespace
{
    // One paint of a widget where the window places it, as its parent's paint
    // reaches it: origin at its top left, clipped to its bounds.
    void reportWidget (const char* name, juce::Graphics& g, juce::Component& widget, juce::Rectangle<int> bounds)
    {
        widget.setBounds (bounds);
        widget.setVisible (true);

        report (name, [&]
        {
            const juce::Graphics::ScopedSaveState savedState (g);
            g.setOrigin (bounds.getPosition());
            g.reduceClipRegion (bounds.withZeroOrigin());
            widget.paintEntireComponent (g, false);
        });
    }

    // The widgets at their places in the 1000 × 726 standalone window, in the
    // states they are in most often.
    void reportWidgets (juce::Graphics& g)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&ui::getHardwareLookAndFeel());

        {
            ui::TransportButton transport ("transport");
            transport.setToggleState (true, juce::dontSendNotification);
            reportWidget ("transport_76x28_playing", g, transport, { 646, 13, 76, 28 });
            transport.setToggleState (false, juce::dontSendNotification);
            reportWidget ("transport_76x28_stopped", g, transport, { 646, 13, 76, 28 });

            ui::AnimatedButton freeze ("Freeze");
            freeze.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff9bdcf0));
            freeze.setToggleState (true, juce::dontSendNotification);
            reportWidget ("animated_key_70x28_lit", g, freeze, { 732, 13, 70, 28 });

            juce::TextButton roll ("Roll");
            roll.setColour (juce::TextButton::buttonOnColourId, ui::palette::accent);
            roll.getProperties().set ("litAmt", 0.5);
            roll.getProperties().set ("fontSize", 19.0);
            reportWidget ("roll_key_124x52_flashing", g, roll, { 30, 346, 124, 52 });

            juce::Slider bpm ("bpm");
            bpm.setSliderStyle (juce::Slider::LinearBar);
            bpm.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            bpm.setRange (30.0, 300.0, 1.0);
            bpm.setTextValueSuffix (" BPM");
            bpm.setValue (120.0, juce::dontSendNotification);
            reportWidget ("tempo_display_102x32", g, bpm, { 874, 11, 102, 32 });

            ui::AnimatedToggle smooth ("Smooth");
            smooth.setToggleState (true, juce::dontSendNotification);
            reportWidget ("switch_158x28_on", g, smooth, { 662, 411, 158, 28 });

            ui::SegmentedSelector length ({ "1", "2", "3", "4", "5", "6", "7", "8" }, ui::palette::text);
            length.setSelectedIndex (3);
            reportWidget ("selector_8_keys_312x26_one_lit", g, length, { 170, 363, 312, 26 });

            // Halfway through a change of choice two keys glow.
            length.setSelectedIndex (6);
            for (int frame = 0; frame < 2; ++frame)
                length.stepLights();
            reportWidget ("selector_8_keys_312x26_fading", g, length, { 170, 363, 312, 26 });

            ui::SegmentedSelector octaves ({ "2", "3", "4" }, ui::palette::text);
            octaves.setMultiSelect();
            octaves.setSelectedMask (3);
            reportWidget ("selector_3_keys_104x26_two_lit", g, octaves, { 636, 363, 104, 26 });

            juce::ComboBox output;
            output.addSectionHeading ("Instrument");
            output.addItem ("Piano", 5);
            output.setSelectedId (5, juce::dontSendNotification);
            reportWidget ("combo_box_216x26", g, output, { 754, 363, 216, 26 });

            juce::Slider level;
            level.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            level.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            level.setRange (-24.0, 6.0, 0.1);
            level.setValue (-6.0, juce::dontSendNotification);
            level.setColour (juce::Slider::rotarySliderFillColourId, ui::palette::emerald.withAlpha ((juce::uint8) 0xd9));
            reportWidget ("knob_58x58_slider", g, level, { 890, 407, 58, 58 });

            auto& lookAndFeel = ui::getHardwareLookAndFeel();
            report ("popup_section_header_216x24", [&]
            {
                lookAndFeel.drawPopupMenuSectionHeader (g, { 754, 400, 216, 24 }, "Instrument");
            });
        }

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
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

    reportWidgets (g);

    return 0;
}
