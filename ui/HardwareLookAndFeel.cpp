/*
 * Maps JUCE's look-and-feel drawing callbacks onto the hardware-style primitives. Text buttons
 * become key caps whose lit amount comes from getLitAmount, and toggle buttons become slide
 * switches with embossed labels. Linear sliders are split by component name between an LCD tempo
 * readout and a plain well-and-thumb track, and rotary sliders become knobs. The constructor
 * registers the default typeface and the colour IDs that the draw methods later read back through
 * findColour, so a colour set on a component itself still wins over these defaults.
 * getHardwareLookAndFeel hands out one function-local static instance, built on its first call.
 */
#include "HardwareLookAndFeel.h"

#include "Fonts.h"
#include "Glow.h"
#include "KeyCaps.h"
#include "Palette.h"
#include "Panels.h"
#include "Switches.h"

namespace ui
{
    namespace
    {
        // Only the slider with exactly this component name is drawn as the tempo display.
        const juce::String tempoSliderName ("bpm");

        // Dimmer than any palette text: a switch's label stays quieter than the keys.
        const juce::Colour switchLabelColour (0xffaeb2c0);
        // Stroke colour of the combo box's drop-down chevron.
        const juce::Colour chevronColour (0xff7f8496);

        // A positive "fontSize" property wins; otherwise half the button height capped at 13, e.g.
        // a 20 px button gives 10 and a 30 px button gives min(15, 13) = 13.
        float textButtonLabelHeight (juce::TextButton& button)
        {
            // A missing property reads as 0.0, which falls through to the height rule.
            const auto fontSize = static_cast<double> (button.getProperties().getWithDefault ("fontSize", 0.0));

            if (fontSize > 0.0)
                return (float) fontSize;

            return juce::jmin (0.5f * (float) button.getHeight(), 13.0f);
        }

        // Lays the number (18 px) and a smaller "BPM" (10 px) side by side with a 4 px gap,
        // centred as one group, then adds a thin progress bar near the bottom and scanlines over
        // everything.
        void drawTempoDisplay (juce::Graphics& g, juce::Rectangle<int> area, juce::Slider& slider)
        {
            const auto bounds = area.toFloat();
            const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

            drawLcdScreen (g, bounds, palette::emerald);

            // A disabled slider keeps the same hue and drops to 55 % alpha.
            const auto ink = palette::emerald.brighter (0.35f).withAlpha (slider.isEnabled() ? 1.0f : 0.55f);

            // The slider's text carries a unit suffix (" BPM"); the display sets its own unit.
            const auto number = slider.getTextFromValue (slider.getValue()).upToFirstOccurrenceOf (" ", false, false);
            // When the text has no space, upToFirstOccurrenceOf returns it whole, so a suffix-free
            // value still shows.
            const auto bigFont = fontOfHeight (18.0f, true);
            const auto smallFont = fontOfHeight (10.0f, true);
            const auto numberWidth = bigFont.getStringWidthFloat (number);
            const auto unitWidth = smallFont.getStringWidthFloat ("BPM");
            // Left edge of the centred group: with a 60 px number, a 20 px unit and the centre at
            // x = 100, left = 100 − (60 + 4 + 20) / 2 = 58.
            const auto left = (int) (bounds.getCentreX() - (numberWidth + 4.0f + unitWidth) / 2.0f);

            g.setFont (bigFont);
            // The box is 4 px shorter than the area, so the centred number sits 2 px above the
            // area's middle.
            drawGlowingText (g, number, { left, area.getY(), juce::jmax ((int) numberWidth + 2, 0), juce::jmax (area.getHeight() - 4, 0) },
                             juce::Justification::centredLeft, ink, 4);

            // One pixel shorter than the number's box, so the unit sits a little higher.
            g.setFont (smallFont);
            g.setColour (ink.withMultipliedAlpha (0.8f));
            // The unit starts 4 px past the number's measured width, matching the gap used to
            // centre the group.
            g.drawText ("BPM", juce::Rectangle<int> (left + (int) numberWidth + 4, area.getY(),
                                                     juce::jmax ((int) unitWidth + 2, 0), juce::jmax (area.getHeight() - 5, 0)),
                        juce::Justification::left | juce::Justification::bottom, true);

            const auto range = slider.getMaximum() - slider.getMinimum();
            // Dividing by at least 1 keeps an empty range from dividing by zero; the result gives
            // the bar's filled share.
            const auto proportion = (float) ((slider.getValue() - slider.getMinimum()) / juce::jmax (range, 1.0));

            g.setColour (palette::black.withAlpha (0.45f));
            // A dark 2 px groove inset 5 px on each side and 5 px up from the bottom, under the
            // filled part.
            g.fillRoundedRectangle (x + 5.0f, y + h - 5.0f, w - 10.0f, 2.0f, 1.0f);
            g.setColour (ink);
            // The fill is at least 2 px wide, so the minimum value still shows a dot.
            g.fillRoundedRectangle (x + 5.0f, y + h - 5.0f, juce::jmax ((w - 10.0f) * proportion, 2.0f), 2.0f, 1.0f);

            // Scanlines go last so they run across the text and the bar alike.
            drawScanlines (g, bounds);
        }

        // Draws horizontally from x, width and the vertical centre alone: a 6 px well, a filled
        // part up to the thumb with a softer 8 px halo, then a 15 px round thumb.
        void drawPlainSlider (juce::Graphics& g, juce::Rectangle<int> area, float sliderPos, juce::Slider& slider)
        {
            const auto bounds = area.toFloat();
            const auto x = bounds.getX(), w = bounds.getWidth(), cy = bounds.getCentreY();

            drawInsetWell (g, { x, cy - 3.0f, w, 6.0f }, 3.0f);

            // A track colour too faint to see falls back to the style's slider colour.
            auto fill = slider.findColour (juce::Slider::trackColourId);
            // Alpha below 0x28 (40 of 255) counts as invisible and is replaced by emerald.
            if (fill.getAlpha() < 0x28)
                fill = palette::emerald;

            // sliderPos is a pixel x; clamping keeps the fill width thumb − x between 0 and the
            // track width.
            const auto thumb = juce::jlimit (x, x + w, sliderPos);

            g.setColour (fill.withAlpha (0.35f));
            g.fillRoundedRectangle (x, cy - 4.0f, thumb - x, 8.0f, 3.5f);
            g.setColour (fill);
            g.fillRoundedRectangle (x, cy - 3.0f, thumb - x, 6.0f, 3.0f);

            // The gradient runs over the thumb's own 15 px height, lighter at the top.
            g.setGradientFill ({ juce::Colour (0xff4a4d55), thumb - 7.5f, cy - 7.5f,
                                 juce::Colour (0xff131418), thumb - 7.5f, cy + 7.5f, false });
            g.fillEllipse (thumb - 7.5f, cy - 7.5f, 15.0f, 15.0f);
            g.setColour (palette::white.withAlpha (0.35f));
            g.drawEllipse (thumb - 7.0f, cy - 7.0f, 14.0f, 14.0f, 1.0f);
        }

        // Overrides only the callbacks listed below; everything else falls back to LookAndFeel_V4.
        class HardwareLookAndFeel final : public juce::LookAndFeel_V4
        {
        public:
            // Defaults read back by the draw methods: the on colour of keys and the tick colour
            // both feed the lit faces.
            HardwareLookAndFeel()
            {
                setDefaultSansSerifTypeface (getEmbeddedTypeface());

                setColour (juce::TextButton::buttonOnColourId, palette::emerald);
                setColour (juce::TextButton::textColourOffId, palette::keyText);
                setColour (juce::TextButton::textColourOnId, palette::litText);
                setColour (juce::ToggleButton::textColourId, switchLabelColour);
                setColour (juce::ToggleButton::tickColourId, palette::emerald);
            }

            // The colour JUCE passes is ignored: the key's lit face uses buttonOnColourId, and the
            // label colour drawKeyCap returns is discarded because drawButtonText works out its
            // own.
            void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                       bool highlighted, bool down) override
            {
                drawKeyCap (g, button.getLocalBounds().toFloat(), getLitAmount (button),
                            button.findColour (juce::TextButton::buttonOnColourId), highlighted, down);
            }

            // JUCE's own text-button code measures with this; the label itself is drawn below.
            juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override
            {
                // 0.62 × height capped at 16.5, e.g. 20 px gives 12.4 and 30 px gives 16.5.
                return fontOfHeight (juce::jmin (0.62f * (float) buttonHeight, 16.5f));
            }

            void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool) override
            {
                // The label fades from the off to the on text colour by the same lit amount the
                // cap uses, e.g. 0.5 gives the halfway colour.
                const auto lit = getLitAmount (button);
                auto colour = button.findColour (juce::TextButton::textColourOffId)
                                  .interpolatedWith (button.findColour (juce::TextButton::textColourOnId), lit);

                // Hover brightening only applies while the key is less than half lit, so a lit
                // label keeps its colour.
                if (highlighted && lit < 0.5f)
                    colour = colour.brighter (0.4f);

                // The height comes from textButtonLabelHeight, not getTextButtonFont, and the text
                // is upper-cased.
                g.setFont (fontOfHeight (textButtonLabelHeight (button)));
                g.setColour (colour);
                g.drawText (button.getButtonText().toUpperCase(), button.getLocalBounds(), juce::Justification::centred, true);
            }

            void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool) override
            {
                const auto w = button.getWidth(), h = button.getHeight();

                // An 18 px tall switch, 38 px wide, 5 px from the left and centred vertically; its
                // right edge is at x = 43.
                drawToggleSwitch (g, { 5.0f, (float) h / 2.0f - 9.0f, 38.0f, 18.0f }, getLitAmount (button),
                                  button.findColour (juce::ToggleButton::tickColourId));

                auto colour = button.findColour (juce::ToggleButton::textColourId);
                if (highlighted)
                    colour = colour.brighter (0.3f);

                g.setFont (fontOfHeight (14.0f, true));
                // The label box starts at x = 52, 9 px past the switch, and its width is clamped
                // at 0 for narrow buttons.
                drawEmbossedText (g, button.getButtonText(), { 52, 0, juce::jmax (w - 52, 0), h },
                                  juce::Justification::centredLeft, colour);
            }

            void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                             const juce::String& sectionName) override
            {
                const auto x = (float) area.getX(), y = (float) area.getY(), w = (float) area.getWidth();

                // Both gradient points share y, so the colour changes only from left to right
                // along the rule.
                g.setGradientFill ({ palette::violet.withAlpha (0.55f), x + 10.0f, 0.0f,
                                     palette::accent.withAlpha (0.55f), x + w - 10.0f, 0.0f, false });
                // A 1.5 px rule 4 px below the top, inset 10 px at each end; the heading text
                // below starts at the same 4 px.
                g.fillRect (juce::Rectangle<float> (x + 10.0f, y + 4.0f, w - 20.0f, 1.5f));

                g.setColour (palette::text);
                g.setFont (fontOfHeight (13.5f, true));
                g.drawText (sectionName.toUpperCase(),
                            juce::Rectangle<int> (area.getX() + 12, area.getY() + 4,
                                                  juce::jmax (area.getWidth() - 24, 0), juce::jmax (area.getHeight() - 4, 0)),
                            juce::Justification::centredLeft, true);
            }

            juce::Font getPopupMenuFont() override
            {
                return fontOfHeight (16.0f);
            }

            // Only the well and the chevron are drawn here; the button-area arguments are unused
            // and the selected text is drawn by the combo box's own label using getComboBoxFont.
            void drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&) override
            {
                const auto w = (float) width, cy = (float) height / 2.0f;

                drawInsetWell (g, { 0.0f, 0.0f, w, (float) height }, 4.0f);

                juce::Path chevron;
                // A V 8 px wide whose middle point is 14 px from the right edge, 4.5 px tall
                // around the vertical centre.
                chevron.startNewSubPath (w - 18.0f, cy - 2.0f);
                chevron.lineTo (w - 14.0f, cy + 2.5f);
                chevron.lineTo (w - 10.0f, cy - 2.0f);

                g.setColour (chevronColour);
                g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }

            juce::Font getComboBoxFont (juce::ComboBox&) override
            {
                return fontOfHeight (14.5f);
            }

            juce::Font getLabelFont (juce::Label& label) override
            {
                // 0.72 × label height, capped at 15.5.
                return fontOfHeight (juce::jmin (0.72f * (float) label.getHeight(), 15.5f));
            }

            void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                   float, float, juce::Slider::SliderStyle, juce::Slider& slider) override
            {
                // The name comparison is exact and case-sensitive.
                if (slider.getName() == tempoSliderName)
                    drawTempoDisplay (g, { x, y, width, height }, slider);
                else
                    drawPlainSlider (g, { x, y, width, height }, sliderPos, slider);
            }

            // The knob keeps its own 270-degree travel whatever angles the slider asks for.
            void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                   float, float, juce::Slider& slider) override
            {
                // A range symmetric about zero, such as −12..12, counts as bipolar within 0.001;
                // 0..1 does not.
                const auto bipolar = std::abs (slider.getMinimum() + slider.getMaximum()) < 0.001;
                drawKnob (g, juce::Rectangle<int> (x, y, width, height).toFloat(), sliderPosProportional,
                          slider.findColour (juce::Slider::rotarySliderFillColourId), bipolar);
            }
        };
    }

    juce::LookAndFeel_V4& getHardwareLookAndFeel()
    {
        // Built once on first call, in a thread-safe way under C++11 rules, and kept until static
        // destruction at exit.
        static HardwareLookAndFeel instance;
        return instance;
    }
}
