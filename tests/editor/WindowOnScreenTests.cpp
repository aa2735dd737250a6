#include "EditorRig.h"
#include "ViewTestSupport.h"
#include "support/DesktopWindows.h"
#include "support/PngFile.h"
#include "ui/Palette.h"
#include "ui/Rendering.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace testing_editor;
using testing_views::largestDifference;
using testing_views::pixelsOffBy;

namespace
{
    /** An opaque desktop window holding the editor at its origin, as the
        standalone's window and a host's window hold it. An opaque window
        paints into pixels of the window system's own layout: on Windows 4
        bytes a pixel whenever the display has more than 24 bits, rows
        bottom-up, where an image the window paints into in a test has 3-byte
        pixels. */
    class ScreenWindow : public juce::Component
    {
    public:
        explicit ScreenWindow (juce::Component& content)
        {
            setOpaque (true);
            setBounds (content.getLocalBounds());
            addAndMakeVisible (content);
            addToDesktop (0);
            setVisible (true);
        }

        ~ScreenWindow() override { removeFromDesktop(); }

        void paint (juce::Graphics& g) override { g.fillAll (ui::palette::background); }

        void paintOverChildren (juce::Graphics&) override { ++paints; }

        /** Paints so far: the window's own and those into the test's images. */
        int paints = 0;
    };

    /** The window's pixels as the window system holds them (on Windows a GDI
        copy of the window's device context, on Linux the X server's), once
        the window is at rest: the message loop runs what is due (a light's
        next frame, a timer's poll), the window paints every repaint asked for
        meanwhile, and it is read, until a read shows what the one before did
        with no paint between. The test then paints its own image before the
        message loop runs again. */
    juce::Image readBack (ScreenWindow& window)
    {
        auto& peer = *window.getPeer();
        juce::Image last, atRest;
        auto paintsAtLast = -1;

        const auto cameToRest = [&]
        {
            testing_support::settle();
            peer.performAnyPendingRepaintsNow();

            const auto paints = window.paints;
            auto image = juce::createSnapshotOfNativeWindow (peer.getNativeHandle());

            if (paints == paintsAtLast && testing_ui::sameImages (image, last))
            {
                atRest = image;
                return true;
            }

            last = image;
            paintsAtLast = paints;
            return false;
        };

        return testing_support::waitUntil (cameToRest) ? atRest : juce::Image();
    }

    /** The window painted whole into an image of its own, 3-byte pixels, as
        the tests that paint into images see it. */
    juce::Image paintedWhole (ScreenWindow& window)
    {
        juce::Image image (juce::Image::RGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
        return image;
    }

    float rollLight (ChordsEditor& e)
    {
        return (float) e.rollButton.getProperties().getWithDefault ("litAmt", -1.0);
    }

    /** JUCE's window paints a repaint into an image whose origin is the
        repainted area's corner, and its gradients round a few steps
        differently by where they land in that image: up to three for a
        control repainted alone. */
    constexpr int roundingSteps = 3;

    /** Reads the window back and holds it against the window painted whole;
        writes both to PNG files named after the stage in the working folder
        and prints how far they differ. */
    void expectShowsWhatItPaints (ScreenWindow& window, const juce::String& stage)
    {
        SCOPED_TRACE (stage);
        const auto screen = readBack (window);
        ASSERT_TRUE (screen.isValid()) << "the window's pixels did not come to rest";
        const auto painted = paintedWhole (window);

        EXPECT_EQ (testing_support::writePngFile (screen, "window_on_screen-" + stage + "-read-back.png", "read back"), 0);
        EXPECT_EQ (testing_support::writePngFile (painted, "window_on_screen-" + stage + "-painted.png", "painted"), 0);
        ASSERT_EQ (screen.getBounds(), painted.getBounds());

        const auto share = [&] (int pixels) { return 100.0 * pixels / (painted.getWidth() * painted.getHeight()); };
        const auto differing = pixelsOffBy (screen, painted, 0);
        const auto beyondRounding = pixelsOffBy (screen, painted, roundingSteps);
        const auto largest = largestDifference (screen, painted);

        std::cout << stage << ": " << juce::String (share (differing), 2) << " % of the window's pixels differ on screen, "
                  << juce::String (share (beyondRounding), 2) << " % by more than " << roundingSteps
                  << " steps, by up to " << largest << " steps" << std::endl;

        EXPECT_EQ (beyondRounding, 0) << "of " << differing << " pixels differing, by up to " << largest << " steps";
    }
}

// The real editor in a real desktop window shows on screen what it paints
// into an image: the pictures it keeps and the masks it fills, written
// straight into the window's pixels, land where they belong whatever the
// layout of those pixels. First as the window appears, painted whole; then
// after the roll switches in, repainted part by part.
TEST (WindowOnScreen, ShowsWhatTheWindowPaints)
{
    testing_support::allowWindowsWithoutWindowManager();
    EditorRig rig;
    auto& e = *rig.editor;

    // Playing the first chord, the second card pinned, a roll waiting for the
    // next chord: the sounding card glows violet, the waiting ones cyan.
    testing_ui::click (*e.cards[1], e.cards[1]->getPinArea().getCentre());
    rig.play();
    rig.tick();
    clickCentre (e.rollButton);

    for (int tick = 0; tick < 30 && rollLight (e) != 0.0f; ++tick)
        rig.tick();

    ASSERT_TRUE (rig.processor().switchPending);
    ASSERT_EQ (rollLight (e), 0.0f);

    // Out of the rig's recording window into a real one.
    rig.window.reset();
    ScreenWindow window (e);

    ASSERT_TRUE (testing_support::waitUntil ([&] { return window.paints > 0; })) << "the window never painted";
    expectShowsWhatItPaints (window, "waiting");

    // The audio thread takes the roll at the next chord. Each poll of the
    // window's timer repaints what changed, and the window paints that at
    // once, as on Windows at the display's next frame: the switch, then each
    // step of the Roll button's flash until dark, each painted from its own
    // corner. Wine 8 never reports a frame (its WaitForVBlank is a stub), so
    // what JUCE keeps for the next frame goes out only when asked for.
    const auto paintsBefore = window.paints;
    rig.playToNextChord();
    ASSERT_FALSE (rig.processor().switchPending);

    for (int tick = 0; tick < 30 && (tick == 0 || rollLight (e) != 0.0f); ++tick)
    {
        rig.tick();
        window.getPeer()->performAnyPendingRepaintsNow();
    }

    ASSERT_FALSE (e.lastSwitching);
    ASSERT_EQ (rollLight (e), 0.0f);
    ASSERT_GT (window.paints, paintsBefore) << "the window did not paint the switch";
    expectShowsWhatItPaints (window, "switched");
}
