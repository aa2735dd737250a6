#include "ComponentTesting.h"
#include "LoopbackWeb.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <support/DesktopWindows.h>
#include <ui/UpdateCheck.h>

// The update check's dialogs, found on the desktop and answered through their
// buttons, and (on Linux, inside run-with-loopback-server.sh) the whole check
// against a real HTTPS server on 127.0.0.1. Pages are recorded, not opened.

using testing_ui::waitUntil;

namespace
{
    const juce::String slug = "harmonaut", productName = "Virel Harmonaut", runningVersion = "0.7.0";
    const juce::String newerPage = "https://downloads.test/harmonaut-0.8.0"; // from update_server.py

    struct Shown
    {
        juce::MessageBoxIconType icon;
        juce::String title, message;
        juce::StringArray buttons;
    };

    std::vector<juce::AlertWindow*> openDialogs()
    {
        std::vector<juce::AlertWindow*> dialogs;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                dialogs.push_back (dialog);

        return dialogs;
    }

    Shown describe (juce::AlertWindow& dialog)
    {
        // The window's description is its title, ". " and its message.
        Shown shown { dialog.getAlertType(), dialog.getName(),
                      dialog.getDescription().fromFirstOccurrenceOf (dialog.getName() + ". ", false, false), {} };

        for (auto* child : dialog.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                shown.buttons.add (button->getButtonText());

        return shown;
    }

    /** Clicks a dialog's button and waits for the dialog to go with its reply. */
    void answer (juce::AlertWindow& dialog, const juce::String& buttonText)
    {
        const juce::Component::SafePointer<juce::AlertWindow> window (&dialog);

        for (auto* child : dialog.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
                button->triggerClick();

        EXPECT_TRUE (waitUntil ([&] { return window == nullptr; }, 5000)) << "the dialog stays after " << buttonText;
    }

    struct Expected
    {
        juce::MessageBoxIconType icon;
        juce::String title, message;
        juce::StringArray buttons;
        juce::String pageOfFirstButton; // empty: the first button opens nothing
    };

    const Expected warning { juce::MessageBoxIconType::WarningIcon, "Check for Updates",
                             "Couldn't reach the update service. Open the download page instead?",
                             { "Open", "Close" }, ui::productPageUrl (slug) };
    const Expected updateAvailable { juce::MessageBoxIconType::InfoIcon, "Update Available",
                                     "Virel Harmonaut 0.8.0 is available (you have 0.7.0).",
                                     { "Get It", "Later" }, newerPage };
    const Expected upToDate { juce::MessageBoxIconType::InfoIcon, "Check for Updates",
                              "You're up to date. Virel Harmonaut 0.7.0.", { "OK" }, {} };

    /** Checks the dialog's face, answers its first button and checks the page it opened. */
    void expectDialog (juce::AlertWindow& dialog, const Expected& expected)
    {
        const auto shown = describe (dialog);
        EXPECT_EQ (shown.icon, expected.icon);
        EXPECT_EQ (shown.title, expected.title);
        EXPECT_EQ (shown.message, expected.message);
        EXPECT_EQ (shown.buttons, expected.buttons);

        testing_ui::openedPages().clear();
        answer (dialog, expected.buttons[0]);
        EXPECT_EQ (testing_ui::openedPages(),
                   expected.pageOfFirstButton.isEmpty() ? juce::StringArray() : juce::StringArray (expected.pageOfFirstButton));
    }

    class UpdateDialogs : public testing::Test
    {
    protected:
        void SetUp() override
        {
            testing_support::allowWindowsWithoutWindowManager();
            testing_ui::openedPages().clear();
        }

        void TearDown() override
        {
            for (auto* dialog : openDialogs())
                dialog->exitModalState (0);

            EXPECT_TRUE (waitUntil ([] { return openDialogs().empty(); }, 5000));
        }

        static juce::AlertWindow& onlyDialog()
        {
            const auto dialogs = openDialogs();
            EXPECT_EQ (dialogs.size(), 1u);
            return *dialogs.front();
        }
    };
}

TEST_F (UpdateDialogs, OneDialogPerOutcome)
{
    const std::tuple<const char*, ui::UpdateResult, Expected> cases[] {
        { "no version", { {}, {}, slug, productName, runningVersion }, warning },
        { "newer", { "0.8.0", newerPage, slug, productName, runningVersion }, updateAvailable },
        { "equal", { "0.7.0", newerPage, slug, productName, runningVersion }, upToDate },
        { "older", { "0.6.9", newerPage, slug, productName, runningVersion }, upToDate },
        { "newer as text", { "0.10.0", "https://x.test/p", slug, "Other", "0.9" },
          { juce::MessageBoxIconType::InfoIcon, "Update Available", "Other 0.10.0 is available (you have 0.9).",
            { "Get It", "Later" }, "https://x.test/p" } },
    };

    for (const auto& [what, result, expected] : cases)
    {
        SCOPED_TRACE (what);
        ui::showUpdateResult (result);
        ASSERT_TRUE (waitUntil ([] { return ! openDialogs().empty(); }, 5000));
        expectDialog (onlyDialog(), expected);
    }
}

TEST_F (UpdateDialogs, SecondButtonOpensNothing)
{
    for (const auto& version : { juce::String(), juce::String ("0.8.0") })
    {
        SCOPED_TRACE (version);
        ui::showUpdateResult ({ version, newerPage, slug, productName, runningVersion });
        ASSERT_TRUE (waitUntil ([] { return ! openDialogs().empty(); }, 5000));
        answer (onlyDialog(), describe (onlyDialog()).buttons[1]);
        EXPECT_TRUE (testing_ui::openedPages().isEmpty());
    }
}

// Needs the test server: run through run-with-loopback-server.sh (Linux).
class UpdateCheckServer : public UpdateDialogs
{
protected:
    void SetUp() override
    {
        UpdateDialogs::SetUp();

        if (serverScript.isEmpty())
            GTEST_SKIP() << "no test server here: the network path runs through run-with-loopback-server.sh";
    }

    void TearDown() override
    {
        server.kill();
        server.waitForProcessToFinish (5000);
        UpdateDialogs::TearDown();
    }

    /** Starts the server with its modes (see update_server.py) and waits until it listens. */
    void startServer (const juce::String& modes, const juce::String& logName = "server.log")
    {
        log = files.getChildFile (logName);
        log.deleteFile();
        ASSERT_TRUE (server.start (juce::StringArray { serverScript, files.getChildFile ("server.pem").getFullPathName(),
                                                       files.getChildFile ("server.key").getFullPathName(),
                                                       juce::String (HARMONAUT_LOOPBACK_PORT), log.getFullPathName(), modes },
                                   0));
        ASSERT_TRUE (waitUntil ([this] { return log.loadFileAsString().contains ("ready"); }, 10000))
            << "the server did not start: " << log.loadFileAsString();
    }

    juce::StringArray requests() const
    {
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeString ("ready");
        lines.removeEmptyStrings();
        return lines;
    }

    static bool dialogsOpen (size_t count)
    {
        return waitUntil ([count] { return openDialogs().size() >= count; }, 15000);
    }

    const juce::String serverScript = juce::SystemStats::getEnvironmentVariable ("HARMONAUT_UPDATE_SERVER", {});
    const juce::File files { juce::SystemStats::getEnvironmentVariable ("HARMONAUT_UPDATE_SERVER_FILES", {}) };
    juce::ChildProcess server;
    juce::File log;
};

TEST_F (UpdateCheckServer, EachAnswerGivesItsDialog)
{
    const std::pair<const char*, Expected> cases[] {
        { "newer", updateAvailable },
        { "equal", upToDate },
        { "broken", warning },
        { "error-page", warning },
        { "missing", warning },
        { "", warning }, // nothing listens: the connection is refused
    };

    for (const auto& [mode, expected] : cases)
    {
        SCOPED_TRACE (mode);

        if (juce::String (mode).isNotEmpty())
            startServer (mode);

        ui::checkForUpdates (slug, productName, runningVersion);
        ASSERT_TRUE (dialogsOpen (1));
        expectDialog (onlyDialog(), expected);

        if (juce::String (mode).isNotEmpty())
        {
            EXPECT_EQ (requests(), juce::StringArray ("GET /updates/virel.json " + juce::String (mode)));
        }

        server.kill();
        server.waitForProcessToFinish (5000);
    }
}

TEST_F (UpdateCheckServer, SlowAnswerCountsAndSilenceTimesOut)
{
    startServer ("slow,silent");

    ui::checkForUpdates (slug, productName, runningVersion);
    ASSERT_TRUE (waitUntil ([this] { return requests().size() == 1; }, 5000));
    const auto silentStart = juce::Time::getMillisecondCounter();
    ui::checkForUpdates (slug, productName, runningVersion);

    // The slow answer comes after two seconds, the silent server's warning only
    // after the request's time-out.
    ASSERT_TRUE (dialogsOpen (1));
    expectDialog (onlyDialog(), updateAvailable);
    ASSERT_TRUE (dialogsOpen (1));
    EXPECT_GE (juce::Time::getMillisecondCounter() - silentStart, 3000u);
    expectDialog (onlyDialog(), warning);
}

TEST_F (UpdateCheckServer, TwoChecksStartedTogetherGiveTwoDialogs)
{
    startServer ("newer");

    ui::checkForUpdates (slug, productName, runningVersion);
    ui::checkForUpdates (slug, productName, runningVersion);

    ASSERT_TRUE (dialogsOpen (2));
    EXPECT_EQ (requests().size(), 2);

    for (auto* dialog : openDialogs())
        expectDialog (*dialog, updateAvailable);
}

// Run on its own by the next test: starts a check against the silent server
// and quits the program while the check waits.
TEST_F (UpdateCheckServer, DISABLED_QuitWhileACheckWaits)
{
    log = files.getChildFile ("quit.log");
    ui::checkForUpdates (slug, productName, runningVersion);
    ASSERT_TRUE (waitUntil ([this] { return requests().size() == 1; }, 5000));
}

TEST_F (UpdateCheckServer, QuittingWhileACheckWaitsEndsTheProgramAtOnce)
{
    startServer ("silent", "quit.log");

    juce::ChildProcess program;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    ASSERT_TRUE (program.start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                    "--gtest_filter=UpdateCheckServer.DISABLED_QuitWhileACheckWaits" }));

    // Well before the request's time-out: the waiting check does not hold the program.
    ASSERT_TRUE (program.waitForProcessToFinish (3000)) << program.readAllProcessOutput();
    EXPECT_EQ (program.getExitCode(), 0u) << program.readAllProcessOutput();
    EXPECT_EQ (requests().size(), 1);
}
