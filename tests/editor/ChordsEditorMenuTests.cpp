#include "MenuTesting.h"

#include <gtest/gtest.h>
#include <support/DesktopWindows.h>
#include <ui/HardwareLookAndFeel.h>
#include <ui/LoopbackWeb.h>
#include <ui/Settings.h>
#include <ui/UpdateCheck.h>

// Runs with the temporary-home main: the walkthrough marks its lesson in the
// settings file. The kit's web access is the loopback one, where no server
// answers, so an update check ends at once with its warning.

using namespace testing_editor;

namespace
{
    template <typename WindowType>
    std::vector<WindowType*> desktopWindows (const juce::String& title)
    {
        std::vector<WindowType*> windows;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = dynamic_cast<WindowType*> (desktop.getComponent (i)); w != nullptr && w->getName() == title)
                windows.push_back (w);

        return windows;
    }

    class MainMenu : public testing::Test
    {
    protected:
        void SetUp() override
        {
            testing_support::allowWindowsWithoutWindowManager();
        }

        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            waitUntil ([] { return openMenu() == nullptr; });
        }
    };

    juce::StringArray expectedEntries (bool earMode)
    {
        return { "Check for Updates...", "-", juce::String (earMode ? "[x] " : "") + "Toggle ear workout mode",
                 "Show walkthrough", "-", "About Virel Harmonaut..." };
    }

    bool nameHidden (ChordsEditor& e, int card)
    {
        return e.cards[card]->earHidden;
    }
}

TEST_F (MainMenu, OpensBesideItsButtonWithTheEarModeTickedAsItIsNow)
{
    EditorRig rig;
    auto& e = *rig.editor;

    for (const auto earMode : { false, true, false })
    {
        SCOPED_TRACE (earMode);
        e.setEarMode (earMode);

        auto& menu = openMainMenu (e);
        EXPECT_EQ (menuEntries (menu), expectedEntries (earMode));
        EXPECT_EQ (&menu.getLookAndFeel(), &ui::getHardwareLookAndFeel());

        // Below the button or above it, sharing some of its width.
        const auto button = e.menuButton.getScreenBounds(), shown = menu.getScreenBounds();
        EXPECT_TRUE (shown.getY() >= button.getBottom() - 2 || shown.getBottom() <= button.getY() + 2)
            << shown.toString() << " for the button at " << button.toString();
        EXPECT_TRUE (shown.getX() < button.getRight() && shown.getRight() > button.getX())
            << shown.toString() << " for the button at " << button.toString();

        pressInMenu (menu, juce::KeyPress::escapeKey);
        ASSERT_TRUE (waitUntil ([] { return openMenu() == nullptr; }));
    }
}

TEST_F (MainMenu, EarWorkoutItemFlipsTheModeAndForgetsTheRevealsBothWays)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();

    // A player in ear mode who revealed the first card.
    EXPECT_TRUE (e.keyPressed (key ('e', 0, 'e')));
    testing_ui::click (*e.cards[0], e.cards[0]->getRevealArea().getCentre());
    ASSERT_TRUE (e.revealed[0]);
    ASSERT_FALSE (nameHidden (e, 0));
    ASSERT_TRUE (nameHidden (e, 1));

    chooseFromMainMenu (e, "Toggle ear workout mode");
    rig.tick();
    EXPECT_FALSE (p.earMode);
    EXPECT_FALSE (e.monitorStrip.covered);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE (e.revealed[i]) << i;
        EXPECT_FALSE (nameHidden (e, i)) << i;
    }

    // Back on: the card revealed before is hidden again with the others.
    chooseFromMainMenu (e, "Toggle ear workout mode");
    rig.tick();
    EXPECT_TRUE (p.earMode);
    EXPECT_TRUE (e.monitorStrip.covered);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE (e.revealed[i]) << i;
        EXPECT_TRUE (nameHidden (e, i)) << i;
    }
}

TEST_F (MainMenu, ShowWalkthroughStartsTheLessonWhateverTheSettingsSay)
{
    for (const auto seen : { true, false })
    {
        SCOPED_TRACE (seen);
        ui::getSettings().setValue ("tourSeen_chords", seen);
        EditorRig rig;
        ASSERT_EQ (tourOverlay (*rig.editor), nullptr);

        chooseFromMainMenu (*rig.editor, "Show walkthrough");
        EXPECT_EQ (tourStep (*rig.editor), 0);

        // Chosen again, it starts another lesson over the first.
        chooseFromMainMenu (*rig.editor, "Show walkthrough");
        int overlays = 0;

        for (auto* child : rig.editor->getChildren())
            overlays += tourCardOf (*child) != nullptr ? 1 : 0;

        EXPECT_EQ (overlays, 2);
    }
}

TEST_F (MainMenu, ItemsChosenJustBeforeTheWindowCloses)
{
    // The window's own items do nothing once it is gone.
    for (const juce::String item : { "Toggle ear workout mode", "Show walkthrough" })
    {
        SCOPED_TRACE (item);
        EditorRig rig;
        pickFromMainMenu (*rig.editor, item);
        rig.closeEditor();
        settle();

        EXPECT_FALSE (rig.processor().earMode);
    }

    // The about box is a window of its own: it stays, at its text size, until Escape.
    {
        EditorRig rig;
        pickFromMainMenu (*rig.editor, "About Virel Harmonaut...");
    }

    ASSERT_TRUE (waitUntil ([] { return desktopWindows<juce::DialogWindow> ("About Virel Harmonaut").size() == 1; }));
    auto* about = desktopWindows<juce::DialogWindow> ("About Virel Harmonaut").front();
    auto* text = dynamic_cast<juce::TextEditor*> (about->getContentComponent()->getChildComponent (0));
    ASSERT_NE (text, nullptr);
    EXPECT_FLOAT_EQ (text->getFont().getHeight(), 17.5f);

    about->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (waitUntil ([] { return desktopWindows<juce::DialogWindow> ("About Virel Harmonaut").empty(); }));
}

TEST_F (MainMenu, EveryUpdateCheckChosenGivesItsDialog)
{
    EditorRig rig;
    const auto warnings = [] { return desktopWindows<juce::AlertWindow> ("Check for Updates"); };
    testing_ui::openedPages().clear();

    // The warning is modal, so the player answers it before choosing again.
    for (int check = 0; check < 2; ++check)
    {
        SCOPED_TRACE (check);
        chooseFromMainMenu (*rig.editor, "Check for Updates...");
        ASSERT_TRUE (waitUntil ([&] { return warnings().size() == 1; }));

        for (auto* child : warnings().front()->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Open")
                button->triggerClick();

        ASSERT_TRUE (waitUntil ([&] { return warnings().empty(); }));
    }

    // Each offered this product's page.
    const auto page = ui::productPageUrl ("harmonaut");
    EXPECT_EQ (testing_ui::openedPages(), juce::StringArray (page, page));
}
