/*
 * Tests for the hardware look-and-feel: its default typeface and font sizes, key-cap label colours
 * and heights, label case, switch knob position, the "bpm" tempo display, the plain slider's track
 * fallback and bipolar knobs. Each component is wrapped in Styled so it uses the shared
 * look-and-feel and is visible at fixed bounds. It is then painted with paintOf, and the tests
 * count exact colours, find reddish or brightest pixels, or compare whole images.
 */
#include "ComponentTesting.h"
#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/Fonts.h>
#include <ui/HardwareLookAndFeel.h>
#include <ui/Palette.h>

using testing_ui::hover;
using testing_ui::isReddish;
using testing_ui::paintOf;
using testing_ui::sameImages;

namespace
{
    // Every test uses the single instance that ui::getHardwareLookAndFeel returns by reference.
    auto& lookAndFeel()   { return ui::getHardwareLookAndFeel(); }

    // A visible component in the hardware look, detached from any window.
    template <typename ComponentType>
    struct Styled : ComponentType
    {
        // Arguments after the bounds go to the wrapped component's constructor, such as a label's
        // name and text or a button's caption.
        template <typename... Args>
        Styled (juce::Rectangle<int> bounds, Args&&... args) : ComponentType (std::forward<Args> (args)...)
        {
            this->setLookAndFeel (&lookAndFeel());
            this->setBounds (bounds);
            this->setVisible (true);
        }

        // The look-and-feel is reset to null before the component is destroyed.
        ~Styled() override   { this->setLookAndFeel (nullptr); }
    };

    // Counts only pixels exactly equal to the colour. Blended edge pixels are not counted.
    int countPixels (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;
        return count;
    }
}

TEST (HardwareLookAndFeel, MakesTheEmbeddedFaceTheDefaultAndDrawsEveryFontInIt)
{
    // The look-and-feel is the default only while one plain font is built, which shows the
    // typeface a default font now resolves to.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel());
    const auto defaultFace = juce::Font (14.0f).getTypefacePtr();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache(); // the cache keeps what the default look-and-feel chose

    const auto embedded = ui::getEmbeddedTypeface();
    ASSERT_NE (embedded, nullptr);
    EXPECT_EQ (defaultFace, embedded);

    Styled<juce::TextButton> button ({ 0, 0, 80, 20 });
    Styled<juce::ComboBox> box ({ 0, 0, 80, 26 });

    struct Case { const char* name; juce::Font font; float height; };
    // The expected heights are not proportional to the button height: 20 gives 12.4 and 30 gives
    // 16.5.
    const Case cases[] = {
        { "text button 20", lookAndFeel().getTextButtonFont (button, 20), 12.4f },
        { "text button 30", lookAndFeel().getTextButtonFont (button, 30), 16.5f },
        { "popup menu", lookAndFeel().getPopupMenuFont(), 16.0f },
        { "combo box", lookAndFeel().getComboBoxFont (box), 14.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_EQ (c.font.getTypefacePtr(), embedded);
    }
}

TEST (HardwareLookAndFeel, LabelFontIs072OfTheLabelHeightUpTo15AndAHalf)
{
    struct Case { int labelHeight; float fontHeight; };
    // The font height is 0.72 × the label height, capped at 15.5. For example, 21 gives 15.12,
    // while 22 would give 15.84 and is capped.
    const Case cases[] = { { 10, 7.2f }, { 20, 14.4f }, { 21, 15.12f }, { 22, 15.5f }, { 60, 15.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.labelHeight);
        Styled<juce::Label> label ({ 0, 0, 100, c.labelHeight }, "caption", "Caption");
        // The label's own 40-point font is there to show that getLabelFont ignores it.
        label.setFont (juce::Font (40.0f));
        EXPECT_NEAR (lookAndFeel().getLabelFont (label).getHeight(), c.fontHeight, 1.0e-4f);
    }
}

namespace
{
    // Label colours that no part of a key cap has: off red, on blue.
    const juce::Colour offInk (0xffff0000), onInk (0xff0000ff);

    // Pure red and pure blue inks let the label pixels be told apart from the cap's own colours.
    struct InkButton : Styled<juce::TextButton>
    {
        InkButton (const juce::String& label, juce::Rectangle<int> bounds) : Styled<juce::TextButton> (bounds, label)
        {
            setColour (juce::TextButton::textColourOffId, offInk);
            setColour (juce::TextButton::textColourOnId, onInk);
        }
    };
}

TEST (HardwareLookAndFeel, KeyCapLabelMixesTheTextColoursByTheLitAmount)
{
    struct Case { const char* name; juce::var litAmt; bool toggledOn, highlighted; juce::Colour ink; };
    // Without "litAmt" the toggle state picks one ink. With it, the inks are mixed by that amount.
    // Hovering brightens the mix by 0.4 only below half lit.
    const Case cases[] = {
        { "no litAmt, off", {}, false, false, offInk },
        { "no litAmt, on", {}, true, false, onInk },
        { "litAmt wins over the toggle state", 0.25, true, false, offInk.interpolatedWith (onInk, 0.25f) },
        { "highlighted below half lit brightens", 0.4, false, true, offInk.interpolatedWith (onInk, 0.4f).brighter (0.4f) },
        { "highlighted from half lit does not", 0.5, false, true, offInk.interpolatedWith (onInk, 0.5f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // A big "I" has a stem several pixels wide, fully covered in the ink.
        InkButton button ("I", { 0, 0, 80, 60 });
        // A 40-point label makes the glyph large enough to hold many pixels of solid ink.
        button.getProperties().set ("fontSize", 40.0);
        if (! c.litAmt.isVoid())
            button.getProperties().set ("litAmt", c.litAmt);
        button.setToggleState (c.toggledOn, juce::dontSendNotification);
        if (c.highlighted)
            hover (button);

        const auto image = paintOf (button);
        EXPECT_GT (countPixels (image, c.ink), 20);

        // When "litAmt" is void, the cast gives 0, so this is the plain off ink.
        const auto unbrightened = offInk.interpolatedWith (onInk, (float) c.litAmt);
        // Only where brightening changed the colour does the test check that no unbrightened ink
        // is left anywhere in the label.
        if (c.highlighted && c.ink != unbrightened)
        {
            EXPECT_EQ (countPixels (image, unbrightened), 0);
        }
    }
}

namespace
{
    // The height of the rows that hold the red label.
    int labelInkHeight (const juce::Image& image)
    {
        // With no reddish pixel the result is negative: a 30-row image gives −1 − 30 + 1 = −30.
        int top = image.getHeight(), bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (isReddish (image.getPixelAt (x, y)))
                {
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        return bottom - top + 1;
    }

    float capHeightOf (float fontHeight)
    {
        // Measures the cap height as the outline bounds of an "H" at that font height.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (ui::fontOfHeight (fontHeight), "H", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        return outline.getBounds().getHeight();
    }
}

TEST (HardwareLookAndFeel, FontSizeSetsTheLabelHeightElseHalfTheButtonUpTo13)
{
    struct Case { juce::var fontSize; int buttonHeight; float labelHeight; };
    // A positive "fontSize" is used as given. Zero, negative or missing falls back to half the
    // button height capped at 13, so 30 pixels gives 15 and then 13, and 20 pixels gives 10.
    const Case cases[] = {
        { 19.0, 30, 19.0f }, { 19.0, 20, 19.0f },
        { 0.0, 30, 13.0f },  { 0.0, 20, 10.0f },
        { {}, 30, 13.0f },   { {}, 20, 10.0f },
        { -5.0, 30, 13.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("fontSize " + c.fontSize.toString().toStdString() + " on " + std::to_string (c.buttonHeight) + " px");
        InkButton button ("H", { 0, 0, 120, c.buttonHeight });
        if (! c.fontSize.isVoid())
            button.getProperties().set ("fontSize", c.fontSize);

        // A tolerance of one pixel allows for rounding when glyph edges are rasterised.
        EXPECT_NEAR ((float) labelInkHeight (paintOf (button)), capHeightOf (c.labelHeight), 1.0f);
    }
}

TEST (HardwareLookAndFeel, ButtonLabelsAreUpperCaseAndSwitchLabelsKeepTheirCase)
{
    InkButton lower ("roll", { 0, 0, 90, 30 }), upper ("ROLL", { 0, 0, 90, 30 });
    // Identical images show that a push button draws its caption in upper case. The toggles show
    // that a switch keeps the case it was given.
    EXPECT_TRUE (sameImages (paintOf (lower), paintOf (upper)));

    Styled<juce::ToggleButton> lowerSwitch ({ 0, 0, 150, 30 }, "smooth"), upperSwitch ({ 0, 0, 150, 30 }, "SMOOTH");
    EXPECT_FALSE (sameImages (paintOf (lowerSwitch), paintOf (upperSwitch)));
}

TEST (HardwareLookAndFeel, SwitchKnobSitsAtItsLitAmount)
{
    // The 14-pixel knob's body is brightest at 0.4 of its width, 0.32 of its
    // height; the dark red track and well have no grey that bright. The label
    // starts at x = 52.
    constexpr int height = 30;
    // 15 − 7 + 4.48 = 12.48, which truncates to row 12.
    const int brightestRow = (int) ((float) height / 2.0f - 7.0f + 0.32f * 14.0f);

    struct Case { double litAmt; float knobLeft; };
    // The knob's left edge moves 20 pixels from litAmt 0 to 1, and 1.7 is clamped to the same
    // place as 1. The expected brightest x for litAmt 0 is 7 + 5.6 = 12.6, which truncates to 12.
    const Case cases[] = { { 0.0, 7.0f }, { 0.5, 17.0f }, { 1.0, 27.0f }, { 1.7, 27.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.litAmt);
        Styled<juce::ToggleButton> toggle ({ 0, 0, 150, height }, "Smooth");
        toggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xff600000));
        toggle.getProperties().set ("litAmt", c.litAmt);
        const auto image = paintOf (toggle);

        int brightest = 0;
        // The scan stops before the label at x = 52 and keeps the first pixel of the strictly
        // brightest grey.
        for (int x = 1; x < 50; ++x)
            if (testing_ui::greyLevel (image.getPixelAt (x, brightestRow)) > testing_ui::greyLevel (image.getPixelAt (brightest, brightestRow)))
                brightest = x;

        EXPECT_EQ (brightest, (int) (c.knobLeft + 0.4f * 14.0f)) << "the pixel that holds the brightest point";
    }
}

namespace
{
    // The window's tempo slider, 102 × 32; JUCE draws a bar slider one pixel
    // inside its bounds, so the display is (1, 1, 100, 30).
    struct TempoSlider : Styled<juce::Slider>
    {
        TempoSlider (const juce::String& name, double minimum, double maximum, double value, double step = 1.0)
            : Styled<juce::Slider> ({ 0, 0, 102, 32 }, name)
        {
            setSliderStyle (juce::Slider::LinearBar);
            setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            setRange (minimum, maximum, step);
            setTextValueSuffix (" BPM");
            setValue (value, juce::dontSendNotification);
        }
    };

    // The bar's second row; the scanlines darken the first.
    constexpr int barRow = 1 + 30 - 4;

    // The ink of the lit tempo bar, which the tests compare against.
    const juce::Colour tempoInk = ui::palette::emerald.brighter (0.35f);

    // A green channel above 120 marks a pixel of the lit bar.
    bool isBar (juce::Colour c)   { return c.getGreen() > 120; }
}

TEST (HardwareLookAndFeel, OnlyTheSliderNamedExactlyBpmIsATempoDisplay)
{
    // The display's face covers the slider; the plain slider leaves its top rows bare.
    struct Case { const char* name; bool display; };
    // The match is case-sensitive and exact, so a trailing space also fails.
    const Case cases[] = { { "bpm", true }, { "BPM", false }, { "Bpm", false }, { "bpm ", false }, { "tempo", false }, { "", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempoSlider slider (c.name, 30.0, 300.0, 120.0);
        // On a transparent background, any alpha at (51, 4) means the display face was drawn
        // there.
        const auto image = paintOf (slider, juce::Colours::transparentBlack);
        EXPECT_EQ (image.getPixelAt (51, 4).getAlpha() > 0, c.display);
    }
}

TEST (HardwareLookAndFeel, TempoBarShowsTheValuesShareOfTheRange)
{
    // The bar runs from x = 1 + 5 over w − 10 = 90 pixels, at least 2; a range
    // narrower than 1 counts as 1.
    struct Case { double minimum, maximum, value, step; int barEnd; };
    // At the minimum, the bar has its two-pixel floor and ends at 6 + 2 = 8. At 165 it is half of
    // 90, so 6 + 45 = 51. In the last case the range of 0.5 counts as 1, so 0.5 also gives 45
    // pixels.
    const Case cases[] = {
        { 30.0, 300.0, 30.0, 1.0, 8 },
        { 30.0, 300.0, 300.0, 1.0, 96 },
        { 30.0, 300.0, 165.0, 1.0, 51 },
        { 0.0, 0.5, 0.5, 0.1, 51 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        TempoSlider slider ("bpm", c.minimum, c.maximum, c.value, c.step);
        const auto image = paintOf (slider);

        // Inside the grey frame JUCE draws around a bar slider.
        int lastLit = 0;
        // Starting at 1 and stopping one short of the width skips the frame columns.
        for (int x = 1; x < image.getWidth() - 1; ++x)
            if (isBar (image.getPixelAt (x, barRow)))
                lastLit = x;

        // The bar starts exactly at x = 6.
        EXPECT_TRUE (isBar (image.getPixelAt (6, barRow)));
        EXPECT_FALSE (isBar (image.getPixelAt (5, barRow)));
        EXPECT_EQ (lastLit + 1, c.barEnd);
    }
}

TEST (HardwareLookAndFeel, DisabledTempoDisplayDrawsItsInkAtReducedAlpha)
{
    TempoSlider full ("bpm", 30.0, 300.0, 300.0), empty ("bpm", 30.0, 300.0, 30.0);

    const auto enabledBar = paintOf (full).getPixelAt (20, barRow);
    EXPECT_EQ (enabledBar, tempoInk);

    full.setEnabled (false);
    empty.setEnabled (false);
    // The empty bar lights only up to x = 7, so x = 20 shows the disabled track alone.
    const auto track = paintOf (empty).getPixelAt (20, barRow);
    const auto disabledBar = paintOf (full).getPixelAt (20, barRow);
    // A disabled display is expected to mix 55 % of the ink over the track, to within 2 per
    // channel.
    const auto expected = track.interpolatedWith (tempoInk, 0.55f);

    EXPECT_NEAR (disabledBar.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (disabledBar.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (disabledBar.getBlue(), expected.getBlue(), 2);
}

TEST (HardwareLookAndFeel, PlainSliderFallsBackToEmeraldForAFaintTrackColour)
{
    struct Case { juce::Colour track; juce::Colour bar; };
    // A fully transparent track and a faint white one at alpha 0x27 both fall back to emerald. An
    // opaque red track is kept.
    const Case cases[] = {
        { juce::Colours::transparentBlack, ui::palette::emerald },
        { juce::Colour (0x27ffffff), ui::palette::emerald },
        { juce::Colour (0xffff0000), juce::Colour (0xffff0000) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.track.toString());
        Styled<juce::Slider> slider ({ 0, 0, 200, 30 }, "level");
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setValue (1.0, juce::dontSendNotification);
        slider.setColour (juce::Slider::trackColourId, c.track);

        // At value 1.0 the filled track covers (60, 15).
        EXPECT_EQ (paintOf (slider).getPixelAt (60, 15), c.bar);
    }
}

TEST (HardwareLookAndFeel, KnobIsBipolarOnlyForARangeSymmetricAboutZero)
{
    // At its minimum a bipolar knob's arc runs from 12 o'clock back to 7:30,
    // through 9 o'clock; a plain knob's arc is empty.
    struct Case { double minimum, maximum; bool bipolar; };
    // Only −12..12 is symmetric. −24..6 and −10..20 straddle zero but are not.
    const Case cases[] = { { -12.0, 12.0, true }, { 0.0, 1.0, false }, { -10.0, 20.0, false }, { -24.0, 6.0, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.minimum) + ".." + juce::String (c.maximum));
        Styled<juce::Slider> knob ({ 0, 0, 200, 200 }, "");
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob.setRange (c.minimum, c.maximum, 0.0);
        knob.setValue (c.minimum, juce::dontSendNotification);
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffff0000));

        // With the 200-pixel knob centred at (100, 100), (25, 100) lies 75 pixels left of centre,
        // on the arc at 9 o'clock.
        const auto nineOClock = paintOf (knob).getPixelAt (100 - 75, 100);
        EXPECT_EQ (isReddish (nineOClock), c.bipolar);
    }
}
