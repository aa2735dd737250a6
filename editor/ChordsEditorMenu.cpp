#include "ChordsEditor.h"

#include "ui/AboutBox.h"
#include "ui/UpdateCheck.h"

void ChordsEditor::showMainMenu()
{
    // Built afresh on every click, so the tick shows the ear mode of the moment.
    juce::PopupMenu menu;

    // The check's thread and the about box outlive the window: they take nothing of it.
    menu.addItem ("Check for Updates...", [] { ui::checkForUpdates (productSlug, JucePlugin_Name, JucePlugin_VersionString); });
    menu.addSeparator();

    // An item is chosen after this returns; by then the window may be gone.
    const juce::Component::SafePointer<ChordsEditor> editor (this);

    menu.addItem ("Toggle ear workout mode", true, processor.earMode, [editor]
    {
        if (editor != nullptr)
            editor->setEarMode (! editor->processor.earMode);
    });

    menu.addItem ("Show walkthrough", [editor]
    {
        if (editor != nullptr)
            editor->startWalkthrough();
    });

    menu.addSeparator();
    menu.addItem ("About Virel Harmonaut...", [] { ui::showAboutDialog ("About Virel Harmonaut", 17.5f); });

    // The window repaints only what a change touches: where the menu lay,
    // X may leave its pixels until the window paints there again.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton), [editor] (int)
    {
        if (editor != nullptr)
            editor->repaint();
    });
}
