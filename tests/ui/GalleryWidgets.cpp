// The gallery's widgets page: the look-and-feel's buttons, switches, sliders,
// knobs, combo box and menu, the animated keys, the selectors and the
// transport key, each in its main states, laid out as real child components
// of one page and painted the way a window paints them.

#include "ComponentTesting.h"
#include "Gallery.h"

#include <ui/AnimatedButtons.h>
#include <ui/Glow.h>
#include <ui/HardwareLookAndFeel.h>
#include <ui/OutputMenu.h>
#include <ui/SegmentedSelector.h>
#include <ui/TransportButton.h>

namespace gallery
{
    namespace
    {
        using testing_ui::hover;

        // The on colours of the freeze and click keys.
        const juce::Colour freezeColour (0xff9bdcf0), clickColour (0xffc8ccd8);

        // Each widget in its shown state is a real child component; paint draws the plate, section
        // panels, glows and captions behind the children.
        class WidgetPage : public juce::Component
        {
        public:
            // The size is set before the children are added; each add step places its children
            // with place and records their captions, which paint later draws.
            WidgetPage()
            {
                setSize (1000, widgetPageHeight);
                addKeys();
                addSwitches();
                addSelectors();
                addTransportAndTempo();
                addOutputAndKnobs();
            }

            // The combo box's list, opened inside the page as the box opens it on the desktop.
            void openOutputMenu()
            {
                // auto makes a copy of the box's menu, so the ticks set below leave the box's own
                // menu as it was.
                auto menu = *outputBox.getRootMenu();

                // The iterator also walks submenus (true); items with ID 0 are skipped, and every
                // other item is ticked only when its ID equals the box's selected ID.
                for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
                    if (items.getItem().itemID != 0)
                        items.getItem().isTicked = items.getItem().itemID == outputBox.getSelectedId();

                // The page as parent keeps the menu inside it instead of on the desktop; it is
                // aligned to the box, at least as wide, one column, with items 2 pixels shorter
                // than the box and item 3 highlighted.
                menu.showMenuAsync (juce::PopupMenu::Options()
                                        .withParentComponent (this)
                                        .withTargetComponent (&outputBox)
                                        .withInitiallySelectedItem (3)
                                        .withMinimumWidth (outputBox.getWidth())
                                        .withMaximumNumColumns (1)
                                        .withStandardItemHeight (outputBox.getHeight() - 2));
            }

            void paint (juce::Graphics& g) override
            {
                // The plate starts at the page's top and stops 8 pixels short of its bottom.
                ui::drawPanel (g, { 8.0f, 0.0f, 984.0f, (float) getHeight() - 8.0f }, 16.0f, false);

                ui::drawSectionPanel (g, { 24, 16, 952, 128 }, "Keys", ui::palette::accent, 1.0f);
                ui::drawSectionPanel (g, { 24, 154, 470, 152 }, "Switches", ui::palette::emerald, 1.0f);
                ui::drawSectionPanel (g, { 24, 316, 470, 268 }, "Selectors", juce::Colours::transparentBlack, 1.0f);
                ui::drawSectionPanel (g, { 504, 154, 472, 430 }, "Knobs, labels and the output list", ui::palette::violet, 1.0f);
                ui::drawSectionPanel (g, { 24, 594, 952, 158 }, "Transport, tempo and sliders", ui::palette::green, 0.6f);

                // The window's plate throws a glow around its lit keys.
                for (auto* key : std::initializer_list<juce::TextButton*> { &freezeLit, &rollFlash, &autoHalf })
                    ui::drawButtonGlow (g, *key, key->findColour (juce::TextButton::buttonOnColourId),
                                        ui::getLitAmount (*key), 4.0f);

                // Captions are painted last, over the plate and section panels.
                for (const auto& c : captions)
                    caption (g, c.text, c.area);
            }

        private:
            struct Caption { juce::String text; juce::Rectangle<int> area; };

            // Places a child and captions it underneath.
            void place (juce::Component& component, juce::Rectangle<int> bounds, const juce::String& text, int captionGap = 4)
            {
                addAndMakeVisible (component);
                component.setBounds (bounds);

                if (text.isNotEmpty())
                    captions.push_back ({ text, { bounds.getCentreX() - 60, bounds.getBottom() + captionGap, 120, 14 } });
            }

            void captionAbove (const juce::String& text, juce::Rectangle<int> bounds)
            {
                // The caption sits 17 pixels above the child's top, as wide as the child.
                captions.push_back ({ text, { bounds.getX(), bounds.getY() - 17, bounds.getWidth(), 14 } });
            }

            void addKeys()
            {
                // Clicking toggles these keys, and their on colour is set per key.
                const auto setUp = [] (juce::TextButton& key, juce::Colour on)
                {
                    key.setClickingTogglesState (true);
                    key.setColour (juce::TextButton::buttonOnColourId, on);
                };

                setUp (freezeOff, freezeColour);
                setUp (freezeLit, freezeColour);
                setUp (clickHover, clickColour);
                setUp (autoHalf, ui::palette::accent);
                setUp (autoDown, ui::palette::accent);
                setUp (freezeDisabled, freezeColour);

                // The roll keys are plain TextButtons: accent-coloured text while off and lit text
                // while on.
                rollKey.setColour (juce::TextButton::buttonOnColourId, ui::palette::accent);
                rollKey.setColour (juce::TextButton::textColourOffId, ui::palette::accent.brighter (0.3f));
                rollKey.setColour (juce::TextButton::textColourOnId, ui::palette::litText);
                rollFlash.setColour (juce::TextButton::buttonOnColourId, ui::palette::accent);
                rollFlash.setColour (juce::TextButton::textColourOffId, ui::palette::accent.brighter (0.3f));
                rollFlash.setColour (juce::TextButton::textColourOnId, ui::palette::litText);
                panicKey.setColour (juce::TextButton::textColourOffId, ui::palette::red);

                // The small keys share one row, 28 pixels high; a caption gap of 16 lines their
                // captions up with the taller roll keys' captions.
                constexpr int keyY = 64;
                place (freezeOff, { 44, keyY, 70, 28 }, "off", 16);
                place (freezeLit, { 132, keyY, 70, 28 }, "lit", 16);
                place (clickHover, { 220, keyY, 58, 28 }, "highlighted", 16);
                place (autoHalf, { 296, keyY, 70, 28 }, "lit 0.5", 16);
                place (autoDown, { 384, keyY, 70, 28 }, "pressed", 16);
                place (freezeDisabled, { 472, keyY, 70, 28 }, "disabled", 16);
                place (panicKey, { 560, keyY, 62, 28 }, "red text", 16);
                place (menuKey, { 640, keyY, 36, 28 }, "menu", 16);
                // The roll keys are 52 pixels high and start 12 pixels above the small keys' row.
                place (rollKey, { 694, 52, 124, 52 }, "size 19");
                place (rollFlash, { 836, 52, 124, 52 }, "flash 0.8");

                // Each animated key's first state change shows its state at once.
                freezeOff.setToggleState (false, juce::dontSendNotification);
                freezeLit.setToggleState (true, juce::dontSendNotification);
                hover (clickHover);
                // The litAmt property sets a lit level directly, here halfway, without toggling
                // the key.
                autoHalf.getProperties().set ("litAmt", 0.5);
                // setState shows the pressed look with no click.
                autoDown.setState (juce::Button::buttonDown);
                freezeDisabled.setEnabled (false);
                // The menu key's label is built from UTF-8 bytes.
                menuKey.setButtonText (juce::String (juce::CharPointer_UTF8 ("\xe2\x8b\xaf")));
                // The roll keys' lit level and font size are set through properties: one unlit,
                // one lit 0.8, both at size 19.
                rollKey.getProperties().set ("litAmt", 0.0);
                rollKey.getProperties().set ("fontSize", 19.0);
                rollFlash.getProperties().set ("litAmt", 0.8);
                rollFlash.getProperties().set ("fontSize", 19.0);
            }

            void addSwitches()
            {
                // Every toggle's tick is drawn in the palette's text colour.
                for (auto* toggle : { &simplifyOff, &susOn, &smoothHalf, &bassHover, &simplifyDisabled, &susHoverOn })
                    toggle->setColour (juce::ToggleButton::tickColourId, ui::palette::text);

                // Two columns of three toggles, 36 pixels apart; the toggles' own text names each
                // state, so they get no captions.
                place (simplifyOff, { 40, 190, 200, 28 }, {});
                place (susOn, { 40, 226, 200, 28 }, {});
                place (smoothHalf, { 40, 262, 200, 28 }, {});
                place (bassHover, { 270, 190, 200, 28 }, {});
                place (simplifyDisabled, { 270, 226, 200, 28 }, {});
                place (susHoverOn, { 270, 262, 200, 28 }, {});

                // The on, half-lit, hovered, disabled and hovered-while-on states are each set on
                // a separate toggle.
                susOn.setToggleState (true, juce::dontSendNotification);
                smoothHalf.getProperties().set ("litAmt", 0.5);
                hover (bassHover);
                simplifyDisabled.setEnabled (false);
                susHoverOn.setToggleState (true, juce::dontSendNotification);
                hover (susHoverOn);
            }

            void addSelectors()
            {
                // Selectors are captioned above, where place would put a caption below.
                const auto row = [this] (ui::SegmentedSelector& selector, juce::Rectangle<int> bounds, const juce::String& text)
                {
                    place (selector, bounds, {});
                    captionAbove (text, bounds);
                };

                row (lengthSelector, { 40, 369, 440, 26 }, "length, single");
                row (chordTypeSelector, { 40, 422, 440, 26 }, "chord type");
                row (everySelector, { 40, 475, 124, 26 }, "every, auto on");
                row (everyDimmed, { 180, 475, 124, 26 }, "every, auto off");
                row (violetSelector, { 320, 475, 160, 26 }, "violet: no glow");
                row (octaveSelector, { 40, 528, 104, 26 }, "octaves, multi");
                row (barsSelector, { 160, 528, 104, 26 }, "bars");
                row (voicingSelector, { 280, 528, 128, 26 }, "voicing");

                // Each selector gets a different selected segment so the lit segment's position
                // varies across the rows.
                lengthSelector.setSelectedIndex (3);
                chordTypeSelector.setSelectedIndex (1);
                everySelector.setSelectedIndex (1);
                everyDimmed.setSelectedIndex (1);
                // everyDimmed is both disabled and faded to 35 % alpha.
                everyDimmed.setEnabled (false);
                everyDimmed.setAlpha (0.35f);
                violetSelector.setSelectedIndex (2);
                // Multi-select mode must come before the mask; mask 5 (binary 101) sets bits 0 and
                // 2.
                octaveSelector.setMultiSelect();
                octaveSelector.setSelectedMask (5);
                barsSelector.setSelectedIndex (0);
                voicingSelector.setSelectedIndex (1);
            }

            void addTransportAndTempo()
            {
                // Clicking toggles the transport keys; only the playing one is switched on,
                // without a notification.
                for (auto* transport : { &stopped, &stoppedHover, &playing })
                    transport->setClickingTogglesState (true);

                place (stopped, { 44, 636, 76, 28 }, "stopped", 6);
                place (stoppedHover, { 134, 636, 76, 28 }, "highlighted", 6);
                place (playing, { 224, 636, 76, 28 }, "playing", 6);
                hover (stoppedHover);
                playing.setToggleState (true, juce::dontSendNotification);

                // Each tempo bar is a LinearBar with no text box, ranging 30 to 300 in steps of 1
                // with a BPM suffix, and takes its value without a notification.
                const auto tempo = [this] (juce::Slider& slider, juce::Rectangle<int> bounds, double value, const juce::String& text)
                {
                    slider.setSliderStyle (juce::Slider::LinearBar);
                    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
                    slider.setRange (30.0, 300.0, 1.0);
                    slider.setTextValueSuffix (" BPM");
                    slider.setValue (value, juce::dontSendNotification);
                    place (slider, bounds, text);
                };

                tempo (tempoDisplay, { 340, 634, 102, 32 }, 120.0, "bpm 120");
                tempo (tempoMaximum, { 456, 634, 102, 32 }, 300.0, "bpm 300");
                tempo (tempoDisabled, { 572, 634, 102, 32 }, 96.0, "disabled");
                // Differs from the first bar only in being named "BPM" in upper case.
                tempo (tempoUpperCase, { 688, 634, 102, 32 }, 120.0, "named BPM");
                tempoDisabled.setEnabled (false);

                // Plain horizontal sliders from 0 to 1, both at 0.62, differing only in track
                // colour.
                const auto plain = [this] (juce::Slider& slider, juce::Rectangle<int> bounds, juce::Colour track, const juce::String& text)
                {
                    slider.setSliderStyle (juce::Slider::LinearHorizontal);
                    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
                    slider.setRange (0.0, 1.0);
                    slider.setValue (0.62, juce::dontSendNotification);
                    slider.setColour (juce::Slider::trackColourId, track);
                    place (slider, bounds, text);
                };

                plain (plainSlider, { 810, 634, 150, 30 }, ui::palette::accent, "plain, cyan track");
                // A transparent track colour, so the look-and-feel's handling of a missing colour
                // is shown.
                plain (plainFallback, { 810, 690, 150, 30 }, juce::Colours::transparentBlack, "transparent track");
            }

            void addOutputAndKnobs()
            {
                // Rotary knobs with no text box; the range, value and fill colour are set per knob
                // before placing.
                const auto knob = [this] (juce::Slider& slider, juce::Rectangle<int> bounds, double minimum, double maximum, double value,
                                          juce::Colour colour, const juce::String& text)
                {
                    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
                    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
                    slider.setRange (minimum, maximum);
                    slider.setValue (value, juce::dontSendNotification);
                    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
                    place (slider, bounds, text);
                };

                // The emerald and text colours at alphas 0xd9 and 0xcc give the knobs' fills.
                const auto emerald = ui::palette::emerald.withAlpha ((juce::uint8) 0xd9);
                const auto light = ui::palette::text.withAlpha ((juce::uint8) 0xcc);
                knob (velocityKnob, { 530, 196, 58, 58 }, 1.0, 127.0, 91.0, emerald, "velocity");
                knob (levelKnob, { 630, 196, 58, 58 }, -24.0, 6.0, -6.0, emerald, "level");
                // Two knobs on the same range of −12 to 12 show values on either side of the
                // middle.
                knob (clickLowKnob, { 530, 290, 58, 58 }, -12.0, 12.0, -7.0, light, "bipolar -7");
                knob (clickHighKnob, { 630, 290, 58, 58 }, -12.0, 12.0, 9.0, light, "bipolar +9");
                knob (smallKnob, { 544, 390, 30, 30 }, 0.0, 1.0, 0.6, ui::palette::accent, "30 px");

                // Labels 18 and 30 pixels high, captioned with the sizes of text expected in each.
                place (shortLabel, { 530, 464, 200, 18 }, "label 18 px: 13");
                place (tallLabel, { 530, 510, 200, 30 }, "label 30 px: 15.5");

                // The output box is filled from an empty list of MIDI devices.
                juce::Array<juce::MidiDeviceInfo> devices;
                ui::fillOutputMenu (outputBox, false, true, "piano", devices);
                outputBox.setColour (juce::ComboBox::textColourId, ui::palette::text);
                place (outputBox, { 744, 196, 216, 26 }, {});
                // Captioned above, since the open list hangs below the box.
                captionAbove ("output, plug-in: its list open", outputBox.getBounds());
            }

            // Filled by place and captionAbove while the constructor runs, and read by paint.
            std::vector<Caption> captions;

            // Keys with the same name differ only in the state addKeys gives them.
            ui::AnimatedButton freezeOff { "Freeze" }, freezeLit { "Freeze" }, clickHover { "Click" },
                               autoHalf { "Auto" }, autoDown { "Auto" }, freezeDisabled { "Freeze" };
            juce::TextButton panicKey { "Panic" }, menuKey, rollKey { "Roll" }, rollFlash { "Roll" };

            ui::AnimatedToggle simplifyOff { "Simplify" }, susOn { "Add sus" }, smoothHalf { "Smooth (lit 0.5)" },
                               bassHover { "Add bass note" }, simplifyDisabled { "Simplify (disabled)" },
                               susHoverOn { "Add sus (highlighted)" };

            ui::SegmentedSelector lengthSelector { { "1", "2", "3", "4", "5", "6", "7", "8" }, ui::palette::text },
                                  chordTypeSelector { { "triads", "7ths", "9ths" }, ui::palette::text },
                                  everySelector { { "1", "2", "4" }, ui::palette::accent },
                                  everyDimmed { { "1", "2", "4" }, ui::palette::accent },
                                  violetSelector { { "a", "b", "c", "d" }, ui::palette::violet },
                                  octaveSelector { { "2", "3", "4" }, ui::palette::text },
                                  barsSelector { { "1", "2", "4" }, ui::palette::text },
                                  voicingSelector { { "close", "open" }, ui::palette::text };

            ui::TransportButton stopped { "transport" }, stoppedHover { "transport" }, playing { "transport" };

            // tempoUpperCase alone is named in upper case.
            juce::Slider tempoDisplay { "bpm" }, tempoMaximum { "bpm" }, tempoDisabled { "bpm" }, tempoUpperCase { "BPM" },
                         plainSlider { "level" }, plainFallback { "level" };

            juce::Slider velocityKnob, levelKnob, clickLowKnob, clickHighKnob, smallKnob;
            juce::Label shortLabel { {}, "Label at 18 px" }, tallLabel { {}, "Label at 30 px" };
            juce::ComboBox outputBox;
        };
    }

    void drawWidgetPage (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // The hardware look-and-feel becomes the default before the page exists, so every child is
        // built and painted with it.
        juce::LookAndFeel::setDefaultLookAndFeel (&ui::getHardwareLookAndFeel());

        {
            // The page lives in its own scope, so it and its menu are destroyed before the default
            // look-and-feel is cleared.
            WidgetPage page;
            // The list is opened before painting, so it is painted with the page.
            page.openOutputMenu();

            // Restores the caller's origin and clip when this scope ends.
            const juce::Graphics::ScopedSaveState savedState (g);
            // Moves the origin to the area's top-left, so the page paints at its own coordinates
            // inside the gallery.
            g.setOrigin (area.getPosition());
            // Paints the page with its children on top; false means the page's own alpha level is
            // not ignored.
            page.paintEntireComponent (g, false);

            // Closes the open list while the page it is parented to still exists.
            juce::PopupMenu::dismissAllActiveMenus();
        }

        // Clears the default look-and-feel once nothing painted with it remains.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
}
