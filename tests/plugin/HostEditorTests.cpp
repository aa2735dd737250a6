#include "HostTestSupport.h"
#include "support/DesktopWindows.h"
#include "support/Waiting.h"
#include "ui/ComponentTesting.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

#include <atomic>
#include <cstdlib>
#include <functional>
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
}
#endif

namespace
{
   #if JUCE_LINUX
    /** A player's mouse and keyboard at the plug-in's window: real X input. The
        host's window first gets the keyboard focus, as a window manager gives
        it, and JUCE's host hands it on to the plug-in's window. */
    class PlayerInput
    {
    public:
        explicit PlayerInput (juce::Component& hostWindowToUse)
            : hostWindow (hostWindowToUse)
        {
            const auto handle = (juce::pointer_sized_uint) hostWindow.getPeer()->getNativeHandle();
            xInput ({ "windowfocus", juce::String ((juce::uint64) handle) });
        }

        /** A point in the editor. */
        void moveTo (juce::Point<int> p)
        {
            const auto at = hostWindow.getScreenPosition() + p;
            xInput ({ "mousemove", "--sync", juce::String (at.x), juce::String (at.y) });
        }

        void click (juce::Point<int> p)
        {
            moveTo (p);
            xInput ({ "click", "1" });
        }

        void typeShortcuts()
        {
            xInput ({ "key", "Return", "space", "r", "e", "a" });
        }

    private:
        juce::Component& hostWindow;
    };
   #elif JUCE_WINDOWS
    /** A player's mouse and keyboard at the plug-in's window. Wine's windows on
        a bare X server take no X input, so these are the messages Windows gives
        the window under a click and the window with the keyboard focus, posted
        to the plug-in's window (the host's window holds JUCE's holder for a
        plug-in's window, which holds it). */
    class PlayerInput
    {
    public:
        explicit PlayerInput (juce::Component& hostWindow)
        {
            const auto host = (HWND) hostWindow.getPeer()->getNativeHandle();

            if (auto* holder = GetWindow (host, GW_CHILD))
                pluginWindow = GetWindow (holder, GW_CHILD);

            EXPECT_NE (pluginWindow, nullptr) << "no plug-in window in the host's";

            // Over the windows of tests running beside this one, so that the
            // pointer lies over it where it clicks.
            SetWindowPos (host, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }

        void click (juce::Point<int> p)
        {
            // The pointer goes there too: Wine makes moves of its own from
            // where the pointer is, which must not take the click elsewhere.
            POINT onScreen { p.x, p.y };
            ClientToScreen (pluginWindow, &onScreen);
            SetCursorPos (onScreen.x, onScreen.y);

            const auto at = MAKELPARAM (p.x, p.y);
            PostMessage (pluginWindow, WM_MOUSEMOVE, 0, at);
            PostMessage (pluginWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessage (pluginWindow, WM_LBUTTONUP, 0, at);
        }

        void typeShortcuts()
        {
            for (const int key : { VK_RETURN, VK_SPACE, int ('R'), int ('E'), int ('A') })
            {
                const auto scanCode = (LPARAM) MapVirtualKey ((UINT) key, MAPVK_VK_TO_VSC) << 16;
                PostMessage (pluginWindow, WM_KEYDOWN, (WPARAM) key, 1 | scanCode);
                PostMessage (pluginWindow, WM_KEYUP, (WPARAM) key, 1 | scanCode | ((LPARAM) 3 << 30));
            }
        }

    private:
        HWND pluginWindow = nullptr;
    };
   #endif

    /** What the host's window for the plug-in receives of the keyboard, in order. */
    struct HostKeys : juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            received.add (key.getTextDescription());
            return false;
        }

        juce::StringArray received;
    };

    /** The plug-in's saved state but for the Simplify switch, which the test uses. */
    juce::String stateBesideSimplify (HostedPlugin& plugin)
    {
        auto state = pluginStateOf (plugin.getState());
        state->removeAttribute ("simplify");
        return state->toString (juce::XmlElement::TextFormat().singleLine());
    }

    bool stateSays (HostedPlugin& plugin, const char* attribute)
    {
        return pluginStateOf (plugin.getState())->getBoolAttribute (attribute);
    }
}

// A DAW user clicks in the plug-in's window and types the standalone's
// shortcuts: each key goes on to the host's window (Space is its transport),
// and none of them changes the plug-in. Rounds follow a click on a card, on
// the Roll button (which rolls), on the plate and, on Linux, on the routing
// help link (which opens its page once) and on an item of the "..." menu, just
// closed; the last round is in the window closed and opened again. Each ends
// with a click on the Simplify switch: once the state shows it, the plug-in
// has handled everything typed before it.
TEST (HostedEditor, KeysTypedAfterAClickReachTheHost)
{
   #if JUCE_LINUX
    PageOpenerLog opener;
   #endif
    auto plugin = loadPreparedPlugin (44100.0, 512);
    ASSERT_NE (plugin, nullptr);

    // The plug-in's layout at its first size.
    const juce::Point<int> secondCard (378, 170), rollButton (92, 352), plate (330, 40), simplifySwitch (236, 438);
    const juce::StringArray shortcuts { "return", "spacebar", "R", "E", "A" };

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<PlayerInput> player;
    HostKeys hostKeys;

    const auto open = [&]
    {
        editor = openEditor (*plugin);
        ASSERT_NE (editor, nullptr);
        editor->addKeyListener (&hostKeys);
        player = std::make_unique<PlayerInput> (*editor);
    };

    // What a click does comes before the keys: a roll, a page, a menu's item.
    struct Round
    {
        const char* what;
        std::function<void()> click;
        std::function<bool (const juce::String& stateBeforeClick)> done;
    };

    const auto clickOn = [&] (juce::Point<int> p) { return [&player, p] { player->click (p); }; };
    const auto nothingToWaitFor = [] (const juce::String&) { return true; };
    const auto rolled = [&] (const juce::String& before) { return stateBesideSimplify (*plugin) != before; };

    std::vector<Round> rounds {
        { "a card", clickOn (secondCard), nothingToWaitFor },
        { "the Roll button", clickOn (rollButton), rolled },
        { "the plate", clickOn (plate), nothingToWaitFor },
    };

   #if JUCE_LINUX
    const juce::Point<int> helpLink (60, 715), menuButton (964, 27), earModeItem (1000, 88);

    rounds.push_back ({ "the routing help link", clickOn (helpLink),
                        [&] (const juce::String&) { return opener.pagesOpened() == 1; } });

    const auto pickFromMenu = [&]
    {
        // The menu opens beside the window, on the bare screen's black.
        player->click (menuButton);
        const auto item = editor->getScreenPosition() + earModeItem;
        const auto shot = opener.folder.getChildFile ("screen.png");
        const auto menuShown = [&]
        {
            const auto image = screenshot (shot);
            return image.isValid() && image.getPixelAt (item.x, item.y) != juce::Colours::black;
        };
        ASSERT_TRUE (testing_support::waitUntil (menuShown)) << "the menu did not open";

        // JUCE's menu takes no click in its first quarter of a second, which
        // may still be running when it shows: the player clicks the item
        // again while the menu is still there and has not taken one.
        ASSERT_TRUE (testing_support::waitUntil ([&]
        {
            if (stateSays (*plugin, "earMode"))
                return true;

            if (menuShown())
                player->click (earModeItem);

            return false;
        })) << "the menu took no click";

        // With no window manager the focus goes back to the screen, and keys
        // to the window under the pointer, which the player takes back.
        player->moveTo (plate);
    };

    rounds.push_back ({ "the \"...\" menu just closed", pickFromMenu,
                        [&] (const juce::String&) { return stateSays (*plugin, "earMode"); } });
   #endif

    const auto reopen = [&]
    {
        editor.reset();
        open();
        player->click (plate);
    };

    rounds.push_back ({ "the window closed and opened again", reopen, nothingToWaitFor });

    const auto typeAfter = [&] (const Round& round)
    {
        const auto beforeClick = stateBesideSimplify (*plugin);
        round.click();
        ASSERT_FALSE (testing::Test::HasFatalFailure());
        ASSERT_TRUE (testing_support::waitUntil ([&] { return round.done (beforeClick); }))
            << "the click did not do what it does";
        const auto before = stateBesideSimplify (*plugin);
       #if JUCE_LINUX
        const auto pages = opener.pagesOpened();
       #endif
        hostKeys.received.clear();

        player->typeShortcuts();

       #if JUCE_WINDOWS
        // JUCE's hand-over passes on both a key's message and its character,
        // and each window's message loop makes the character again from the
        // key: the host receives each key several times in a row.
        const auto received = [&] { auto keys = hostKeys.received; keys.removeDuplicates (false); return keys; };
       #else
        const auto received = [&] { return hostKeys.received; };
       #endif

        ASSERT_TRUE (testing_support::waitUntil ([&] { return received().size() >= shortcuts.size(); }))
            << "the host's window received " << received().joinIntoString (", ");
        EXPECT_EQ (received().joinIntoString (", "), shortcuts.joinIntoString (", "));

        const auto simplify = stateSays (*plugin, "simplify");
        player->click (simplifySwitch);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return stateSays (*plugin, "simplify") != simplify; }));
        EXPECT_EQ (stateBesideSimplify (*plugin), before) << "a key changed the plug-in";
       #if JUCE_LINUX
        EXPECT_EQ (opener.pagesOpened(), pages) << "a key opened the routing help page";
       #endif
    };

    open();

    for (const auto& round : rounds)
    {
        SCOPED_TRACE (round.what);
        ASSERT_NO_FATAL_FAILURE (typeAfter (round));
    }

    editor.reset();
}
