#include "HostTestSupport.h"
#include "support/DesktopWindows.h"
#include "support/Waiting.h"
#include "ui/ComponentTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace
{
    /** The host plays the plug-in on an audio thread of its own, as a DAW does,
        until it is destroyed. */
    class AudioThread
    {
    public:
        explicit AudioThread (HostedPlugin& plugin)
            : thread ([this, &plugin]
              {
                  while (! stop)
                  {
                      plugin.process (512);
                      ++blocks;
                      std::this_thread::sleep_for (std::chrono::milliseconds (2));
                  }
              })
        {
        }

        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

        std::atomic<int> blocks { 0 };

    private:
        std::atomic<bool> stop { false };
        std::thread thread;
    };

    /** Opens the plug-in's editor as a DAW does: the host's window for it on the desktop. */
    std::unique_ptr<juce::AudioProcessorEditor> openEditor (HostedPlugin& plugin)
    {
        testing_support::allowWindowsWithoutWindowManager();
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.instance->createEditorIfNeeded());

        if (editor != nullptr)
        {
            editor->setVisible (true);
            editor->addToDesktop (0);
            testing_support::settle();
        }

        return editor;
    }

    juce::Rectangle<int> sizeOf (const juce::Component& c)
    {
        return c.getLocalBounds();
    }
}

TEST (HostedEditor, OpensAtItsSizeResizesWithinItsLimitsAndClosesWhilePlaying)
{
    auto plugin = loadPreparedPlugin (44100.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->transport.playing = true;
    AudioThread audio (*plugin);

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE (opening == 0 ? "first opening" : "opened again");
        auto editor = openEditor (*plugin);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (sizeOf (*editor), juce::Rectangle<int> (1000, 726));

        // The host asks for sizes; the plug-in's limits answer.
        const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> sizes[] = {
            { { 1200, 800 }, { 1200, 800 } },
            { { 600, 300 }, { 1000, 520 } },
            { { 5000, 3000 }, { 4096, 2400 } },
            { { 1000, 726 }, { 1000, 726 } },
        };

        for (const auto& [asked, given] : sizes)
        {
            SCOPED_TRACE (asked.toString());
            editor->setSize (asked.getWidth(), asked.getHeight());
            testing_support::settle();
            EXPECT_EQ (sizeOf (*editor), given);
        }

        // The window's timer polls while the audio thread plays a hundred blocks
        // (each followed by a pause, so several of the timer's ticks); then it closes.
        const auto blocksBefore = audio.blocks.load();
        EXPECT_TRUE (testing_support::waitUntil ([&] { return audio.blocks >= blocksBefore + 100; }))
            << "the host's audio thread stopped playing";
        editor.reset();
        EXPECT_EQ (plugin->instance->getActiveEditor(), nullptr);
    }
}

#if JUCE_LINUX
namespace
{
    // Where the plug-in's window shows its play light, in the editor.
    const juce::Point<int> playLight (259, 28);

    bool isGreen (juce::Colour c)
    {
        return c.getGreen() > c.getRed() + 60 && c.getGreen() > c.getBlue() + 30;
    }

    // Lit green while playing, cyan while a roll waits; dark grey when stopped.
    bool isLit (juce::Colour c)
    {
        return std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) > 120;
    }

    /** The X screen as the player sees it, written to the file. */
    juce::Image screenshot (const juce::File& shot)
    {
        shot.deleteFile();
        juce::ChildProcess import;

        if (! import.start (juce::StringArray { "import", "-window", "root", shot.getFullPathName() })
            || ! import.waitForProcessToFinish (testing_support::waitLimitMs))
            return {};

        return juce::ImageFileFormat::loadFrom (shot);
    }
}

// The hosted editor is a native child window, which only the X server can
// show: an X screenshot of it while the host plays (written where the
// HARMONAUT_EDITOR_SCREENSHOT variable says) must show the plate painted
// live, its play light lit green.
TEST (HostedEditor, ShowsThePlateOnScreenWhilePlaying)
{
    const auto shotPath = juce::SystemStats::getEnvironmentVariable ("HARMONAUT_EDITOR_SCREENSHOT", {});

    if (shotPath.isEmpty())
        GTEST_SKIP() << "no HARMONAUT_EDITOR_SCREENSHOT to write";

    auto plugin = loadPreparedPlugin (44100.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->transport.playing = true;
    AudioThread audio (*plugin);

    auto editor = openEditor (*plugin);
    ASSERT_NE (editor, nullptr);

    // The window shows the screen's black beneath it until it first paints, and
    // its light may first show the state from before the host's first block:
    // the screen is read again until the light shows green.
    const juce::File shot (shotPath);
    std::optional<juce::Colour> light;
    const auto lightIsGreen = [&]
    {
        const auto image = screenshot (shot);
        const auto at = editor->getScreenPosition() + playLight;
        light = image.isValid() ? std::optional<juce::Colour> (image.getPixelAt (at.x, at.y)) : std::nullopt;
        return light.has_value() && isGreen (*light);
    };

    EXPECT_TRUE (testing_support::waitUntil (lightIsGreen))
        << "the play light did not show green on the screen; "
        << (! light.has_value() ? juce::String ("no screenshot could be taken")
                                : *light == juce::Colours::black ? juce::String ("the window never painted there")
                                                                 : "it shows " + light->toString());

    editor.reset();
}

namespace
{
    /** A page opener first on the search path that only notes what it was
        asked to open: whatever the plug-in opens, no browser starts. */
    class PageOpenerLog
    {
    public:
        PageOpenerLog()
        {
            folder.createDirectory();
            const auto opener = folder.getChildFile ("xdg-open");
            opener.replaceWithText ("#!/bin/sh\necho \"$*\" >> '" + log.getFullPathName() + "'\n", false, false, "\n");
            opener.setExecutePermission (true);
            setenv ("PATH", (folder.getFullPathName() + ":" + searchPath).toRawUTF8(), 1);
        }

        ~PageOpenerLog()
        {
            setenv ("PATH", searchPath.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        int pagesOpened() const
        {
            juce::StringArray lines;
            lines.addLines (log.loadFileAsString());
            lines.removeEmptyStrings();
            return lines.size();
        }

        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("page-opener", {}, false) };
        const juce::File log { folder.getChildFile ("opened") };

    private:
        const juce::String searchPath { juce::SystemStats::getEnvironmentVariable ("PATH", {}) };
    };

    /** Real input through the X server (its test extension), while the host's
        message loop runs on as a DAW's does. */
    void xInput (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);
        juce::ChildProcess xdotool;
        ASSERT_TRUE (xdotool.start (command));
        ASSERT_TRUE (testing_support::waitUntil ([&] { return ! xdotool.isRunning(); }));
        EXPECT_EQ (xdotool.getExitCode(), 0u) << command.joinIntoString (" ");
    }

    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    }
}

// A DAW user clicks in the plug-in's window and types: Return and Space are the
// host's (Space is its transport). The click leaves the keyboard focus with
// nothing of the plug-in's, neither the routing help link (Return would open
// its page) nor the window (Space would start the plug-in's own transport),
// also after a click on the link itself, which opens its page once. Each round
// ends with a roll by the Roll button: its picture on the screen comes after
// everything the keys before it set off.
TEST (HostedEditor, KeysTypedAfterAClickStayTheHosts)
{
    PageOpenerLog opener;
    auto plugin = loadPreparedPlugin (44100.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto editor = openEditor (*plugin);
    ASSERT_NE (editor, nullptr);

    // The plug-in's layout at its first size.
    const auto origin = editor->getScreenPosition();
    const juce::Rectangle<int> cardRow (18, 64, 964, 212);
    const juce::Point<int> secondCard (378, 170), rollButton (92, 352), helpLink (60, 715);
    const auto shotFile = opener.folder.getChildFile ("screen.png");

    const auto clickAt = [&] (juce::Point<int> p)
    {
        const auto at = origin + p;
        xInput ({ "mousemove", "--sync", juce::String (at.x), juce::String (at.y), "click", "1" });
    };

    auto before = screenshot (shotFile);
    ASSERT_TRUE (before.isValid());

    const auto rollAndShow = [&]
    {
        clickAt (rollButton);
        juce::Image after;
        const auto shown = testing_support::waitUntil ([&]
        {
            after = screenshot (shotFile);
            return after.isValid() && differingPixels (before, after, cardRow + origin) > 500;
        });

        before = after;
        return shown;
    };

    const std::pair<const char*, juce::Point<int>> clicks[] { { "a card", secondCard }, { "the help link", helpLink } };

    for (const auto& [what, where] : clicks)
    {
        SCOPED_TRACE (what);
        const auto opened = opener.pagesOpened() + (where == helpLink ? 1 : 0);
        clickAt (where);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return opener.pagesOpened() == opened; }));

        xInput ({ "key", "Return", "space" });
        ASSERT_TRUE (rollAndShow()) << "the Roll button did not roll";

        EXPECT_EQ (opener.pagesOpened(), opened) << "a key opened the routing help page";
        const auto light = before.getPixelAt (origin.x + playLight.x, origin.y + playLight.y);
        EXPECT_FALSE (isLit (light)) << "Space started the plug-in's transport: " << light.toString();
    }

    editor.reset();
}
#endif
