/*
 * Shows a non-blocking about dialog. Its content draws a gradient backdrop, a centred logo and a
 * coloured rule, with a read-only, word-wrapped, scrolling text editor holding aboutText below
 * them. showAboutDialog builds that content, gives ownership of it to the dialog, and sets the
 * content size again after launch. The 720 by 700 size appears both in the component and in that
 * call, so the two must change together.
 */
#include "AboutBox.h"

#include "Fonts.h"
#include "Logo.h"
#include "Palette.h"

namespace ui
{
    // The build fills in the maker's web address, its mail host and the piano it
    // embedded, so that the text never credits or points at the wrong thing.
    const juce::String aboutText (
        "Virel Harmonaut, version " JucePlugin_VersionString "\n"
        "\n"
        "THE EXERCISE\n"
        "\n"
        "This app was born from an improvisation exercise idea:\n"
        "generate a short random chord progression, loop it, and improvise over it with your instrument. "
            "A progression you did not choose forces your ear and your hands out of familiar shapes.\n"
        "\n"
        "HOW TO USE\n"
        "\n"
        "ROLL the dice (or press R), hit play (or the spacebar), jam.\n"
        " CHORDS decides what the dice can roll.\n"
        " LOOP decides how it sounds.\n"
        "Rolling mid-loop swaps the new chords in at the next change, and clicking a chord jumps there.\n"
        "\n"
        "MONITOR shows what is sounding. Make the window shorter to tuck it away and find the chord's notes yourself, "
            "a nice theory workout.\n"
        "\n"
        "EAR WORKOUT MODE (press E, or the top-right menu):\n"
        "Hides the chord names, and you name what you hear. Click the eye on a card to reveal that one chord; "
            "it stays open until that chord changes.\n"
        "\n"
        "AUTO rolls for you every few loops (press A to flip it). Pin a chord (the little dot on its card) "
            "and it survives rolls.\n"
        "\n"
        "OUT plays the built-in synth or sends MIDI to any device. Past rolls pile up in HISTORY. Click one to bring it back.\n"
        "\n"
        "GET IN TOUCH\n"
        "\n"
        "I'll be happy to hear your feedback, ideas and music! Find me at " HARMONAUT_WEB_ADDRESS "/apps/harmonaut "
            "or write to hello@" HARMONAUT_MAIL_HOST ".\n"
        "\n"
        "Thanks to the improvising musician who first proposed this exercise.\n"
        "\n"
        "Made by Virel Audio. Built with JUCE. " HARMONAUT_PIANO_SENTENCE " Check for updates from the top-right menu.\n"
        "\n"
        "Happy jamming! Virel Audio");

    namespace
    {
        // Lays itself out in resized, which the setSize call in the constructor triggers once the
        // editor is added.
        class AboutComponent final : public juce::Component
        {
        public:
            // The logo is fetched once here. paint only draws it if the image is valid, so a
            // missing image leaves a gap instead of failing.
            explicit AboutComponent (float textSize)
                : logo (getLogoImage())
            {
                // The second argument turns on word wrap, so the long paragraphs of aboutText
                // break at the window width instead of scrolling sideways.
                editor.setMultiLine (true, true);
                editor.setReadOnly (true);
                editor.setCaretVisible (false);
                editor.setScrollbarsShown (true);
                // A transparent background and outline let the component's own gradient show
                // through the editor.
                editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
                editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
                editor.setColour (juce::TextEditor::textColourId, palette::text);
                editor.setFont (fontOfHeight (textSize));
                // False sends no change message, since nothing listens to this editor.
                editor.setText (aboutText, false);

                addAndMakeVisible (editor);
                setSize (720, 700);
            }

            void paint (juce::Graphics& g) override
            {
                const auto w = (float) getWidth(), h = (float) getHeight();

                // Fades from a slightly brightened panel colour at the top to the background
                // colour at the bottom edge.
                g.setGradientFill (juce::ColourGradient::vertical (palette::panel.brighter (0.08f), 0.0f, palette::background, h));
                g.fillAll();

                if (logo.isValid())
                    drawLogoFitted (g, logo, { w * 0.5f - 62.0f, 16.0f, 124.0f, 48.0f });

                // A one-pixel rule at y 74, inset 40 on each side, shades from violet to accent,
                // both at half alpha (0x80). It sits between the logo, which ends at 64, and the
                // editor, which starts at 96.
                g.setGradientFill (juce::ColourGradient::horizontal (palette::violet.withAlpha ((juce::uint8) 0x80), 40.0f,
                                                                     palette::accent.withAlpha ((juce::uint8) 0x80), w - 40.0f));
                g.fillRect (juce::Rectangle<float> (40.0f, 74.0f, w - 80.0f, 1.0f));
            }

            void resized() override
            {
                // Margins of 18 on the left and right, 96 on top and 10 at the bottom. At 720 by
                // 700 the editor is 684 by 594, and jmax keeps the sizes non-negative in a smaller
                // window.
                editor.setBounds (18, 96, juce::jmax (getWidth() - 36, 0), juce::jmax (getHeight() - 106, 0));
            }

        private:
            juce::Image logo;
            juce::TextEditor editor;
        };
    }

    void showAboutDialog (const juce::String& title, float textSize)
    {
        juce::DialogWindow::LaunchOptions options;
        options.dialogTitle = title;
        options.dialogBackgroundColour = palette::panel;
        // setOwned makes the dialog responsible for deleting the content when it closes.
        options.content.setOwned (new AboutComponent (textSize));
        options.escapeKeyTriggersCloseButton = true;
        options.useNativeTitleBar = true;
        options.resizable = false;
        options.componentToCentreAround = nullptr;

        // The framework sizes the window around its own title bar and border
        // before it switches to the native title bar, which would leave the
        // content larger by their size.
        if (auto* window = options.launchAsync())
            window->setContentComponentSize (720, 700);
    }
}
