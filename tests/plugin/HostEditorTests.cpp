#include "HostTestSupport.h"
#include "support/DesktopWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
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
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            EXPECT_EQ (sizeOf (*editor), given);
        }

        // The window's timer polls while the audio thread plays; then it closes.
        const auto blocksBefore = audio.blocks.load();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        EXPECT_GT (audio.blocks.load(), blocksBefore);
        editor.reset();
        EXPECT_EQ (plugin->instance->getActiveEditor(), nullptr);
    }
}

#if JUCE_LINUX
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
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    const juce::File shot (shotPath);
    shot.deleteFile();
    juce::ChildProcess import;
    ASSERT_TRUE (import.start (juce::StringArray { "import", "-window", "root", shot.getFullPathName() }));
    ASSERT_TRUE (import.waitForProcessToFinish (20000));

    const auto image = juce::ImageFileFormat::loadFrom (shot);
    ASSERT_TRUE (image.isValid());
    const auto light = editor->getScreenPosition() + juce::Point<int> (259, 28);
    const auto c = image.getPixelAt (light.x, light.y);
    EXPECT_GT (c.getGreen(), c.getRed() + 60) << c.toString();
    EXPECT_GT (c.getGreen(), c.getBlue() + 30) << c.toString();

    editor.reset();
}
#endif
