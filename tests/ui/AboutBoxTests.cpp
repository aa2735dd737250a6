/*
 * Checks the about box's text line by line and the dialog that shows it. aboutLines splits
 * ui::aboutText at newlines for the text tests. findDialog looks among the desktop's top-level
 * components for a dialog by title, which the dialog tests use after ui::showAboutDialog has
 * opened one. One dialog test closes its dialog with Escape and waits for it to delete itself; the
 * other owns the dialog and deletes it after taking snapshots of its content at several display
 * scales.
 */
#include <gtest/gtest.h>
#include <support/DesktopWindows.h>
#include <support/Waiting.h>
#include <ui/AboutBox.h>
#include <ui/Logo.h>
#include <ui/LogoLegibility.h>
#include <ui/UpdateCheck.h>

namespace
{
    juce::StringArray aboutLines()
    {
        juce::StringArray lines;
        // The empty quote set keeps a quote mark in the text from holding a newline inside one
        // token.
        lines.addTokens (ui::aboutText, "\n", "");
        return lines;
    }

    juce::DialogWindow* findDialog (const juce::String& title)
    {
        auto& desktop = juce::Desktop::getInstance();

        // Top-level components that are not dialogs cast to null and are skipped; the first dialog
        // with the title wins.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)); dialog != nullptr && dialog->getName() == title)
                return dialog;

        return nullptr;
    }
}

TEST (AboutText, HasItsThirtyTwoLines)
{
    const auto lines = aboutLines();
    ASSERT_EQ (lines.size(), 32);
    EXPECT_FALSE (ui::aboutText.endsWithChar ('\n'));

    // Line numbers count from 1, hence the number - 1 below.
    const std::pair<int, const char*> fixedLines[] {
        { 1, "Virel Harmonaut, version 0.7.0" },
        { 3, "THE EXERCISE" },
        { 5, "This app was born from an improvisation exercise idea:" },
        { 6, "generate a short random chord progression, loop it, and improvise over it with your instrument. "
             "A progression you did not choose forces your ear and your hands out of familiar shapes." },
        { 8, "HOW TO USE" },
        { 10, "ROLL the dice (or press R), hit play (or the spacebar), jam." },
        { 11, " CHORDS decides what the dice can roll." },
        { 12, " LOOP decides how it sounds." },
        { 13, "Rolling mid-loop swaps the new chords in at the next change, and clicking a chord jumps there." },
        { 15, "MONITOR shows what is sounding. Make the window shorter to tuck it away and find the chord's notes "
              "yourself, a nice theory workout." },
        { 17, "EAR WORKOUT MODE (press E, or the top-right menu):" },
        { 18, "Hides the chord names, and you name what you hear. Click the eye on a card to reveal that one chord; "
              "it stays open until that chord changes." },
        { 20, "AUTO rolls for you every few loops (press A to flip it). Pin a chord (the little dot on its card) and it survives rolls." },
        { 22, "OUT plays the built-in synth or sends MIDI to any device. Past rolls pile up in HISTORY. Click one to bring it back." },
        { 24, "GET IN TOUCH" },
    };

    for (const auto& [number, text] : fixedLines)
        EXPECT_EQ (lines[number - 1], text) << "line " << number;

    for (const auto number : { 2, 4, 7, 9, 14, 16, 19, 21, 23, 25, 27, 29, 31 })
        EXPECT_TRUE (lines[number - 1].isEmpty()) << "line " << number;

    for (const auto c : ui::aboutText)
        EXPECT_LT ((int) c, 128);
}

TEST (AboutText, ContactAndCreditsAreTrueToTheBuild)
{
    const auto lines = aboutLines();

    // The product page without its scheme, and a mail address at the same host.
    const auto page = ui::productPageUrl ("harmonaut").fromFirstOccurrenceOf ("https://", false, false);
    // The path is cut off first and then any port, so a page of host:port/path gives host.
    const auto host = page.upToFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf (":", false, false);
    EXPECT_TRUE (lines[25].startsWith ("I'll be happy to hear your feedback, ideas and music! "));
    EXPECT_TRUE (lines[25].contains (" " + page + " ")) << lines[25];
    EXPECT_TRUE (lines[25].contains ("@" + host + ".")) << lines[25];
    // The page is written without its scheme.
    EXPECT_FALSE (lines[25].contains ("://"));

    EXPECT_TRUE (lines[27].startsWith ("Thanks to "));

    // The piano credit names the recordings this build embedded.
    const juce::String embedded (HARMONAUT_PIANO_CREDIT);
    // Which of two sentences is expected depends on the prefix of the credit the build embedded.
    const auto pianoSentence = embedded.startsWith ("FreePats Upright Piano KW")
        ? juce::String ("The piano is the Upright Piano KW from the FreePats project (public domain).")
        : "The piano was rendered for this build from the " + embedded + ".";
    EXPECT_EQ (lines[29], "Made by Virel Audio. Built with JUCE. " + pianoSentence + " Check for updates from the top-right menu.");

    EXPECT_TRUE (lines[31].contains ("Virel Audio"));
}

TEST (AboutBox, FixedSizeDialogWithAReadOnlyText)
{
    testing_support::allowWindowsWithoutWindowManager();
    ui::showAboutDialog ("About Virel Harmonaut", 17.5f);

    // The SafePointer turns null once the dialog is deleted, which the wait at the end relies on.
    const juce::Component::SafePointer<juce::DialogWindow> dialog (findDialog ("About Virel Harmonaut"));
    ASSERT_NE (dialog.getComponent(), nullptr);
    EXPECT_FALSE (dialog->isResizable());
    EXPECT_TRUE (dialog->isUsingNativeTitleBar());
    EXPECT_EQ (dialog->getBackgroundColour(), juce::Colour (0xff12121a));

    auto* content = dialog->getContentComponent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getBounds().getWidth(), 720);
    EXPECT_EQ (content->getBounds().getHeight(), 700);

    auto* editor = dynamic_cast<juce::TextEditor*> (content->getChildComponent (0));
    ASSERT_NE (editor, nullptr);
    // The editor sits 18 px in from each side (720 - 2 × 18 = 684) and spans from 96 down to 10 px
    // above the bottom (700 - 96 - 10 = 594).
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (18, 96, 684, 594));
    EXPECT_EQ (editor->getText(), ui::aboutText);
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 17.5f);
    EXPECT_TRUE (editor->isReadOnly());
    EXPECT_FALSE (editor->isCaretVisible());
    EXPECT_GT (editor->getTextHeight(), editor->getHeight()) << "the text scrolls";

    // A typed character must not change the text, since the editor is read-only.
    editor->keyPressed (juce::KeyPress ('x', 0, 'x'));
    EXPECT_EQ (editor->getText(), ui::aboutText);

    // Escape closes it, and it deletes itself.
    static_cast<juce::Component&> (*dialog).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // Runs the message loop rather than checking at once, so a deletion that happens on a later
    // turn of the loop still passes.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return dialog == nullptr; })) << "the about box stayed after Escape";
}

TEST (AboutBox, TheLogosSmallLineReadsAtEveryDisplayScale)
{
    testing_support::allowWindowsWithoutWindowManager();
    ui::showAboutDialog ("About Virel Harmonaut", 17.5f);

    // The unique_ptr takes ownership, so the dialog is deleted when the test ends.
    const std::unique_ptr<juce::DialogWindow> dialog (findDialog ("About Virel Harmonaut"));
    ASSERT_NE (dialog, nullptr);
    auto& content = *dialog->getContentComponent();

    // The header fits the logo into 124 × 48, centred: 124 × 30 from y 25.
    const auto placed = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (ui::getLogoImage().getBounds().toFloat(), { 298.0f, 16.0f, 124.0f, 48.0f });

    for (const auto scale : { 1.0f, 1.25f, 1.5f, 1.75f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // At scale 1.5 the placed logo, 124 × 30 at (298, 25), becomes 186 × 45 at (447, 37.5) in
        // the snapshot's pixels.
        const auto picture = content.createComponentSnapshot (content.getLocalBounds(), true, scale);
        // An empty string means no problem; anything else shows up as the failure's message.
        EXPECT_EQ (testing_ui::smallLineProblems (picture, placed * scale), "");
    }
}
