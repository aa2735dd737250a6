// Renders the kit's dialogs onto one PNG of four tiles, so they can be looked
// at in one picture: the walkthrough over a 1000 × 726 window on its first
// step, on a step whose highlight is near the bottom, and on its last step;
// then the about box.
//   dialogs_gallery <output.png>


#include <support/DesktopWindows.h>
#include <support/PngFile.h>
#include <ui/AboutBox.h>
#include <ui/Fonts.h>
#include <ui/HardwareLookAndFeel.h>
#include <ui/Palette.h>
#include <ui/Panels.h>
#include <ui/Walkthrough.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // Each tile is the size of the mock window; the gallery is 2 × 2 tiles, 2000 × 1452.
    constexpr int tileWidth = 1000, tileHeight = 726;

    /** A stand-in for the main window: a plate with four titled sections. */
    class MockWindow final : public juce::Component
    {
    public:
        MockWindow()   { setSize (tileWidth, tileHeight); }

        juce::Rectangle<int> chordsArea() const    { return { 20, 90, 600, 250 }; }
        juce::Rectangle<int> loopArea() const      { return { 640, 90, 340, 250 }; }
        juce::Rectangle<int> monitorArea() const   { return { 20, 360, 960, 200 }; }
        // The history section ends at y 706, leaving the same 20 px margin as at the sides.
        juce::Rectangle<int> historyArea() const   { return { 20, 580, 960, 126 }; }
        juce::Rectangle<int> menuArea() const      { return { 930, 24, 50, 40 }; }

        void paint (juce::Graphics& g) override
        {
            ui::drawPanel (g, getLocalBounds().toFloat(), 0.0f, false);
            ui::drawSectionPanel (g, chordsArea(), "CHORDS", ui::palette::violet, 1.0f);
            ui::drawSectionPanel (g, loopArea(), "LOOP", ui::palette::accent, 1.0f);
            ui::drawSectionPanel (g, monitorArea(), "MONITOR", ui::palette::green, 1.0f);
            ui::drawSectionPanel (g, historyArea(), "HISTORY", ui::palette::amber, 1.0f);
            ui::drawSectionPanel (g, menuArea(), "", juce::Colours::transparentBlack, 0.0f);

            g.setFont (ui::fontOfHeight (28.0f, true));
            ui::drawEmbossedText (g, "VIREL HARMONAUT", { 24, 24, 400, 44 }, juce::Justification::centredLeft, ui::palette::text);
        }
    };

    /** The window with the walkthrough on the given step (by Return presses). */
    juce::Image tourOnStep (int returnPresses)
    {
        MockWindow window;
        // The first step has no target and so highlights nothing; the others highlight the chords,
        // history and menu areas.
        ui::showTour (window,
                      { { nullptr, "Welcome to Harmonaut! This short lesson shows you around the window. "
                                   "Press Next or Return to go on, Escape to leave." },
                        { [&window] { return window.chordsArea(); }, "Your progression: roll new chords, pin the ones you like, click one to jump there." },
                        { [&window] { return window.historyArea(); }, "Earlier rolls pile up here, newest first. Click one to bring it back." },
                        { [&window] { return window.menuArea(); }, "The menu holds the ear workout, this lesson, updates and the about box." } },
                      {});

        // The overlay is taken to be the last child added, the one showTour put on the window.
        auto* overlay = window.getChildComponent (window.getNumChildComponents() - 1);

        // Each Return press moves one step on: 0 presses show the welcome, 2 the history step near
        // the bottom, 3 the last step on the menu.
        for (int i = 0; i < returnPresses; ++i)
            overlay->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

        auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        // A Component does not delete its children, so the overlay is deleted here before the
        // window on the stack goes out of scope.
        delete overlay;
        return image;
    }

    juce::Image aboutBox()
    {
        testing_support::allowWindowsWithoutWindowManager();
        ui::showAboutDialog ("About Virel Harmonaut", 17.5f);

        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            // The first dialog on the desktop is taken and deleted once its content has been
            // captured; with none, an invalid image makes main fail.
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
            {
                auto* content = dialog->getContentComponent();
                auto image = content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
                delete dialog;
                return image;
            }
        }

        return {};
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: dialogs_gallery <output.png>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    // Drawn as the window draws them: with the hardware look-and-feel as the default.
    juce::LookAndFeel::setDefaultLookAndFeel (&ui::getHardwareLookAndFeel());
    // Every snapshot is taken while the hardware look-and-feel is the default, and the default is
    // reset only after all of them.
    const auto about = aboutBox();
    // The order sets the tiles: first step top left, history step top right, last step bottom
    // left.
    const auto tours = { tourOnStep (0), tourOnStep (2), tourOnStep (3) };
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    if (! about.isValid())
    {
        std::cerr << "the about box did not open\n";
        return 1;
    }

    // Cleared first and then filled, so the margins around the about box show the palette
    // background.
    juce::Image gallery (juce::Image::ARGB, 2 * tileWidth, 2 * tileHeight, true);

    {
        juce::Graphics g (gallery);
        g.fillAll (ui::palette::background);
        auto tile = 0;

        for (const auto& tour : tours)
        {
            // Tile 0 goes to (0, 0), tile 1 to (1000, 0) and tile 2 to (0, 726).
            g.drawImageAt (tour, (tile % 2) * tileWidth, (tile / 2) * tileHeight);
            ++tile;
        }

        // Centres the about box in the fourth tile: a 720 × 700 snapshot lands at (1000 + 140, 726
        // + 13) = (1140, 739).
        g.drawImageAt (about, tileWidth + (tileWidth - about.getWidth()) / 2, tileHeight + (tileHeight - about.getHeight()) / 2);
    }

    // The writer's 0 or 1 becomes the program's exit code.
    return testing_support::writePngFile (gallery, argv[1]);
}
