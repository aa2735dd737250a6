// Draws every primitive of the hardware style in its main states onto one PNG,
// and every widget below them, so the whole style can be looked at in one picture.
//   ui_gallery <output.png>

#include "Gallery.h"
#include "support/PngFile.h"

#include <ui/Fonts.h>
#include <ui/Glow.h>
#include <ui/KeyCaps.h>
#include <ui/Keyboard.h>
#include <ui/Logo.h>
#include <ui/Palette.h>
#include <ui/Panels.h>
#include <ui/Switches.h>

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    // The primitives section is drawn above the widget page, so the picture's height is the two
    // heights added together.
    constexpr int galleryWidth = 1000, primitivesHeight = 726;
    constexpr int galleryHeight = primitivesHeight + gallery::widgetPageHeight;

    using gallery::caption;

    void drawKeyCaps (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // lit runs from 0 to 1 and drives both the key cap's light and its glow; highlighted and
        // down give the hover and pressed looks.
        struct Key { juce::String label; float lit; juce::Colour colour; bool highlighted, down; };
        const Key keys[] = {
            { "Off", 0.0f, ui::palette::emerald, false, false },
            { "Hover", 0.0f, ui::palette::emerald, true, false },
            { "Down", 0.0f, ui::palette::emerald, true, true },
            { "Half", 0.5f, ui::palette::emerald, false, false },
            { "On", 1.0f, ui::palette::emerald, false, false },
            { "Roll", 1.0f, ui::palette::accent, false, false },
            { "Play", 1.0f, ui::palette::green, false, true },
            { "Card", 1.0f, ui::palette::violet, false, false },
            { "Pin", 1.0f, ui::palette::amber, false, false },
        };

        auto x = area.getX();

        for (const auto& key : keys)
        {
            // Each key cap is 72 by 34 and x then advances 82, leaving 10-pixel gaps: nine keys
            // span 9 × 82 − 10 = 728 pixels.
            const juce::Rectangle<float> bounds ((float) x, (float) area.getY(), 72.0f, 34.0f);

            // Only lit keys get a glow; drawButtonGlow takes a component, so an unparented
            // Component is given the key's bounds to describe where it is.
            if (key.lit > 0.0f)
            {
                juce::Component button;
                button.setBounds (bounds.toNearestInt());
                ui::drawButtonGlow (g, button, key.colour, key.lit, 4.0f);
            }

            // drawKeyCap returns the label's colour, which depends on how the cap is lit and
            // pressed, so the label is drawn after the cap.
            const auto label = ui::drawKeyCap (g, bounds, key.lit, key.colour, key.highlighted, key.down);
            g.setFont (ui::fontOfHeight (13.0f, true));
            g.setColour (label);
            g.drawText (key.label.toUpperCase(), bounds, juce::Justification::centred, true);
            x += 82;
        }
    }

    void drawKnobs (juce::Graphics& g, juce::Rectangle<int> area)
    {
        struct Knob { juce::String name; float proportion; bool bipolar; juce::Colour colour; };
        const Knob knobs[] = {
            { "0", 0.0f, false, ui::palette::accent },
            { "0.35", 0.35f, false, ui::palette::accent },
            { "1", 1.0f, false, ui::palette::emerald },
            { "bi 0.5", 0.5f, true, ui::palette::violet },
            { "bi 0.2", 0.2f, true, ui::palette::violet },
            { "bi 0.9", 0.9f, true, ui::palette::amber },
        };

        auto x = area.getX();

        for (const auto& knob : knobs)
        {
            // Knobs are 72 pixels square, 84 apart, each captioned 2 pixels below its bottom edge.
            ui::drawKnob (g, { (float) x, (float) area.getY(), 72.0f, 72.0f }, knob.proportion, knob.colour, knob.bipolar);
            caption (g, knob.name, { x, area.getY() + 74, 72, 14 });
            x += 84;
        }

        // After the loop x is the next free slot; a 20-pixel knob goes 6 pixels in and 26 down to
        // sit near the row's middle, with its caption widened to 52 pixels and shifted 10 left to
        // stay centred under it.
        ui::drawKnob (g, { (float) x + 6.0f, (float) area.getY() + 26.0f, 20.0f, 20.0f }, 0.6f, ui::palette::accent, false);
        caption (g, "20 px", { x - 10, area.getY() + 74, 52, 14 });
    }

    void drawLights (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const juce::Colour colours[] = { ui::palette::green, ui::palette::amber, ui::palette::red, ui::palette::accent };
        const float lits[] = { 0.0f, 0.5f, 1.0f };

        // The jewels form a grid of three rows (lit 0, 0.5 and 1) by four colours, 26 pixels apart
        // each way.
        auto y = (float) area.getY() + 10.0f;

        for (const auto lit : lits)
        {
            auto x = (float) area.getX() + 10.0f;

            for (const auto colour : colours)
            {
                ui::drawJewel (g, { x, y }, lit, colour, 12.0f);
                x += 26.0f;
            }

            y += 26.0f;
        }

        const float levels[] = { 0.0f, 0.3f, 0.6f, 0.85f, 1.0f };
        // The meters start 120 pixels right of the jewels; each is 14 by 58 and 30 apart, with a
        // 30-wide caption shifted 8 left to centre under it.
        auto x = area.getX() + 120;

        for (const auto level : levels)
        {
            ui::drawLedMeter (g, { (float) x, (float) area.getY(), 14.0f, 58.0f }, level);
            // juce::String (level, 2) gives two decimal places, such as 0.85.
            caption (g, juce::String (level, 2), { x - 8, area.getY() + 62, 30, 14 });
            x += 30;
        }
    }

    void drawSwitchesAndScreens (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const float ons[] = { 0.0f, 0.5f, 1.0f };
        auto y = area.getY();

        for (const auto on : ons)
        {
            // The well reaches 4 pixels past the switch on the top and left, framing both the
            // switch and its label.
            const juce::Rectangle<float> well ((float) area.getX() - 4.0f, (float) y - 4.0f, 150.0f, 28.0f);
            ui::drawInsetWell (g, well, 8.0f);
            ui::drawToggleSwitch (g, { (float) area.getX(), (float) y, 38.0f, 20.0f }, on, ui::palette::emerald);
            g.setFont (ui::fontOfHeight (13.0f));
            // The label follows the switch's position: 1 gives SMOOTH, anything between 0 and 1
            // gives SLIDING, 0 gives SPREAD.
            ui::drawEmbossedText (g, on >= 1.0f ? "SMOOTH" : (on > 0.0f ? "SLIDING" : "SPREAD"),
                                  { area.getX() + 46, y, 96, 20 }, juce::Justification::centredLeft, ui::palette::text);
            y += 34;
        }

        const juce::Colour tints[] = { ui::palette::green, ui::palette::accent, juce::Colour (0xff808080) };
        auto x = area.getX() + 170;

        for (const auto tint : tints)
        {
            // Screens are 110 by 40, raised 4 pixels above the switches' row, 122 apart.
            const juce::Rectangle<int> screen (x, area.getY() - 4, 110, 40);
            ui::drawLcdScreen (g, screen.toFloat(), tint);
            g.setFont (ui::fontOfHeight (18.0f, true));
            // The number is right-aligned in the screen's left 70 pixels and BPM left-aligned in
            // its right 36, both in the tint brightened by 0.4.
            ui::drawGlowingText (g, "120", screen.withTrimmedRight (40), juce::Justification::centredRight, tint.brighter (0.4f), 6);
            g.setFont (ui::fontOfHeight (10.0f, true));
            ui::drawGlowingText (g, "BPM", screen.withTrimmedLeft (74), juce::Justification::centredLeft, tint.brighter (0.4f), 4);
            // Scanlines are drawn after the text, so they lie over it as well as the screen.
            ui::drawScanlines (g, screen.toFloat());
            x += 122;
        }

        g.setFont (ui::fontOfHeight (24.0f, true));
        ui::drawGlowingText (g, "Cmaj9  Dm7  G7sus4", { area.getX() + 170, area.getY() + 48, 356, 40 },
                             juce::Justification::centred, ui::palette::accent, 10);
    }

    void drawScrews (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const float angles[] = { 0.0f, 42.0f, 90.0f, -20.0f };
        // Four screws, 24 pixels apart, each at a different angle so its slot can be compared.
        auto x = (float) area.getX() + 8.0f;

        for (const auto angle : angles)
        {
            ui::drawScrew (g, { x, (float) area.getY() + 8.0f }, angle, 14.0f);
            x += 24.0f;
        }
    }

    // Fills the background, then a panel inset 8 pixels, then the sections top to bottom: key caps
    // at 112, knobs and lights at 196, switches and screens at 330, monitor at 490 and a raised
    // panel at 628 whose bottom edge, 702, stays inside the panel's 718.
    void drawGallery (juce::Graphics& g)
    {
        g.fillAll (ui::palette::background);
        ui::drawPanel (g, { 8.0f, 8.0f, galleryWidth - 16.0f, primitivesHeight - 16.0f }, 16.0f, false);

        g.setColour (ui::palette::white);
        ui::drawLogo (g, ui::getLogoImage(), { 30, 24, 320, 78 });

        ui::drawSectionPanel (g, { 24, 112, 952, 74 }, "Key caps", ui::palette::accent, 1.0f);
        drawKeyCaps (g, { 40, 140, 940, 34 });

        ui::drawSectionPanel (g, { 24, 196, 600, 124 }, "Knobs", juce::Colours::transparentBlack, 1.0f);
        drawKnobs (g, { 40, 222, 580, 90 });

        ui::drawSectionPanel (g, { 634, 196, 342, 124 }, "Lights", ui::palette::green, 0.6f);
        drawLights (g, { 650, 230, 320, 80 });

        ui::drawSectionPanel (g, { 24, 330, 952, 150 }, "Switches, screens and glowing text", ui::palette::violet, 1.0f);
        drawSwitchesAndScreens (g, { 44, 370, 900, 100 });
        drawScrews (g, { 860, 372, 100, 20 });

        ui::drawSectionPanel (g, { 24, 490, 952, 128 }, "Monitor", juce::Colours::transparentBlack, 1.0f);
        // Gives each note number a lit amount for the keyboard: five notes fully lit, one at half,
        // one faint, all others dark.
        const auto chord = [] (int note)
        {
            switch (note)
            {
                case 48: case 55: case 64: case 70: case 74: return 1.0f;
                case 61: return 0.5f;
                case 79: return 0.2f;
                default: return 0.0f;
            }
        };
        ui::drawKeyboard (g, { 30.0f, 522.0f, 940.0f, 82.0f }, 24, 96, chord, ui::palette::violet);

        ui::drawPanel (g, { 24.0f, 628.0f, 952.0f, 74.0f }, 10.0f, true);
        g.setFont (ui::fontOfHeight (15.5f));
        ui::drawEmbossedText (g, "Raised panel, regular 15.5", { 44, 638, 400, 24 }, juce::Justification::centredLeft, ui::palette::text);
        g.setFont (ui::fontOfHeight (15.5f, true));
        ui::drawEmbossedText (g, "Raised panel, bold 15.5", { 44, 666, 400, 24 }, juce::Justification::centredLeft, ui::palette::text);
        ui::drawInsetWell (g, { 480.0f, 642.0f, 220.0f, 44.0f }, 8.0f);
        g.setFont (ui::fontOfHeight (13.0f));
        g.setColour (ui::palette::dim);
        g.drawText ("inset well", juce::Rectangle<int> (480, 642, 220, 44), juce::Justification::centred, true);
    }
}

int main (int argc, char** argv)
{
    // Without an output path the program prints its usage and exits with 2.
    if (argc < 2)
    {
        std::cerr << "usage: ui_gallery <output.png>\n";
        return 2;
    }

    // Kept alive for the whole of main, since every font, image and component used below is
    // created while it exists.
    juce::ScopedJuceInitialiser_GUI juce;

    // Cleared to transparent pixels (the last argument), so whatever the sections leave undrawn
    // stays transparent.
    juce::Image gallery (juce::Image::ARGB, galleryWidth, galleryHeight, true);

    {
        // The Graphics lives in its own scope, so it is destroyed and all drawing is finished
        // before the image is written.
        juce::Graphics g (gallery);
        drawGallery (g);
        // The widget page is drawn below the primitives, starting at primitivesHeight.
        gallery::drawWidgetPage (g, { 0, primitivesHeight, galleryWidth, gallery::widgetPageHeight });
    }

    // The write's result becomes the program's exit status.
    return testing_support::writePngFile (gallery, argv[1]);
}
