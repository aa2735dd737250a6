#pragma once

#include "EditorRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

// The window's menu and walkthrough as the player meets them: the menu is the
// framework's real pop-up window, read through what it tells assistive
// technology and driven with key presses through its own window; the
// walkthrough is the kit's overlay inside the editor.

namespace testing_editor
{
    using testing_ui::settle;
    using testing_ui::waitUntil;

    inline juce::AccessibilityRole roleOf (juce::Component& component)
    {
        auto* handler = component.getAccessibilityHandler();
        return handler != nullptr ? handler->getRole() : juce::AccessibilityRole::ignored;
    }

    /** The pop-up menu open on the desktop, if any. */
    inline juce::Component* openMenu()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c->isVisible() && roleOf (*c) == juce::AccessibilityRole::popupMenu)
                return c;

        return nullptr;
    }

    /** The open menu's entries in order: "-" for a separator, "[x] " before a ticked item. */
    inline juce::StringArray menuEntries (juce::Component& menu)
    {
        juce::StringArray entries;

        for (auto* item : menu.getChildren())
        {
            if (roleOf (*item) != juce::AccessibilityRole::menuItem)
            {
                entries.add ("-");
                continue;
            }

            auto* handler = item->getAccessibilityHandler();
            entries.add ((handler->getCurrentState().isChecked() ? "[x] " : "") + handler->getTitle());
        }

        return entries;
    }

    inline bool pressInMenu (juce::Component& menu, int keyCode)
    {
        return menu.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
    }

    /** Clicks the "⋯" button; the menu opens at once. */
    inline juce::Component& openMainMenu (ChordsEditor& editor)
    {
        clickCentre (editor.menuButton);
        auto* menu = openMenu();

        if (menu == nullptr)
            throw std::runtime_error ("the menu did not open");

        return *menu;
    }

    /** Opens the menu and picks the item with the arrow keys and Return. Its
        action is posted, as the framework does: it runs at the next settle(). */
    inline void pickFromMainMenu (ChordsEditor& editor, const juce::String& item)
    {
        auto& menu = openMainMenu (editor);
        const auto items = [&]
        {
            auto entries = menuEntries (menu);
            entries.removeString ("-");
            return entries;
        }();

        auto index = items.indexOf (item);

        if (index < 0)
            index = items.indexOf ("[x] " + item);

        if (index < 0)
            throw std::runtime_error ("no menu item " + item.toStdString());

        for (int i = 0; i <= index; ++i)
            pressInMenu (menu, juce::KeyPress::downKey);

        pressInMenu (menu, juce::KeyPress::returnKey);
    }

    inline void chooseFromMainMenu (ChordsEditor& editor, const juce::String& item)
    {
        pickFromMainMenu (editor, item);

        if (! waitUntil ([] { return openMenu() == nullptr; }))
            throw std::runtime_error ("the menu did not close");

        settle();
    }

    /** The walkthrough's card inside an overlay, found by the name the kit gives it. */
    inline juce::Component* tourCardOf (const juce::Component& overlay)
    {
        for (auto* child : overlay.getChildren())
            if (child->getName() == "tourCard")
                return child;

        return nullptr;
    }

    /** The walkthrough overlay over the editor, if one is open. */
    inline juce::Component* tourOverlay (const ChordsEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (tourCardOf (*child) != nullptr)
                return child;

        return nullptr;
    }

    /** The index of the step the open walkthrough shows, or -1 without one. */
    inline int tourStep (const ChordsEditor& editor)
    {
        auto* overlay = tourOverlay (editor);
        return overlay != nullptr ? tourCardOf (*overlay)->getComponentID().getIntValue() : -1;
    }

    /** A key pressed in the editor's window, where the open walkthrough holds the focus. */
    inline bool pressInWindow (ChordsEditor& editor, const juce::KeyPress& keyPress)
    {
        return editor.getPeer()->handleKeyPress (keyPress);
    }

    inline bool pressInWindow (ChordsEditor& editor, int keyCode)
    {
        return pressInWindow (editor, juce::KeyPress (keyCode));
    }
}
