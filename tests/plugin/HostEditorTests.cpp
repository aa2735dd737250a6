#include "HostTestSupport.h"
#include "support/DesktopWindows.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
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
    /** Takes an X screenshot of the whole screen into the file and reads one pixel of it. */
    std::optional<juce::Colour> screenPixel (const juce::File& shot, juce::Point<int> where)
    {
        shot.deleteFile();
        juce::ChildProcess import;

        if (! import.start (juce::StringArray { "import", "-window", "root", shot.getFullPathName() })
            || ! import.waitForProcessToFinish (testing_support::waitLimitMs))
            return {};

        const auto image = juce::ImageFileFormat::loadFrom (shot);

        if (! image.isValid())
            return {};

        return image.getPixelAt (where.x, where.y);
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
        light = screenPixel (shot, editor->getScreenPosition() + juce::Point<int> (259, 28));
        return light.has_value() && light->getGreen() > light->getRed() + 60 && light->getGreen() > light->getBlue() + 30;
    };

    EXPECT_TRUE (testing_support::waitUntil (lightIsGreen))
        << "the play light did not show green on the screen; "
        << (! light.has_value() ? juce::String ("no screenshot could be taken")
                                : *light == juce::Colours::black ? juce::String ("the window never painted there")
                                                                 : "it shows " + light->toString());

    editor.reset();
}
#endif
