/*
 * Tests the update dialogs, page opening and full update check through the real ui::web calls.
 * Dialogs are found as AlertWindows on the desktop, read back as icon, title, message and button
 * texts, and answered by clicking a button. Opened pages are read from browserStarts(), which is
 * cleared before each answer so only that answer's start is counted. UpdateCheckServer adds a
 * child process running update_server.py; its log signals when the server is ready and lists each
 * request, so every case compares the requests it caused. The server's modes are used one check
 * after another, so each case's order matters.
 */
#include "ComponentTesting.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <support/DesktopWindows.h>
#include <support/StandInBrowser.h>
#include <ui/UpdateCheck.h>
#include <ui/WebAccess.h>

#include <fstream>

// The update check through the kit's real web access, with the seams below it:
// the dialogs, found on the desktop and answered through their buttons; the
// pages they open, as the stand-in browser receives them; and, on Linux inside
// run-with-private-web.sh, the whole check against a test HTTPS server at the
// build's own web host.

using testing_ui::waitUntil;
using testing_support::browserStarts;

namespace
{
    // Shared by every case: 0.7.0 is the running version that manifest versions are compared
    // against.
    const juce::String slug = "harmonaut", productName = "Virel Harmonaut", runningVersion = "0.7.0";
    const juce::String newerPage = "https://downloads.test/harmonaut-0.8.0"; // from update_server.py
    // The page that the warning's Open button opens, and the fallback used when a manifest's page
    // is not opened as it stands.
    const juce::String productPage = ui::productPageUrl (slug);

    // Only a real hang runs out of it, on the busiest machine.
    constexpr int patience = 120000;

    struct Shown
    {
        juce::MessageBoxIconType icon;
        juce::String title, message;
        juce::StringArray buttons;
    };

    // Scans every desktop component and keeps those that are AlertWindows, in desktop order.
    std::vector<juce::AlertWindow*> openDialogs()
    {
        std::vector<juce::AlertWindow*> dialogs;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                dialogs.push_back (dialog);

        return dialogs;
    }

    // The message is what follows the title and ". " in the description; fromFirstOccurrenceOf
    // gives an empty string when that prefix is absent.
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
        // The SafePointer becomes null once the dialog is deleted, which is what the wait below
        // watches for.
        const juce::Component::SafePointer<juce::AlertWindow> window (&dialog);
        juce::TextButton* button = nullptr;

        for (auto* child : dialog.getChildren())
            if (auto* textButton = dynamic_cast<juce::TextButton*> (child); textButton != nullptr && textButton->getButtonText() == buttonText)
                button = textButton;

        // ASSERT returns only from this function, so callers check HasFatalFailure before going
        // on.
        ASSERT_NE (button, nullptr) << "the dialog has no button " << buttonText;
        button->triggerClick();
        EXPECT_TRUE (waitUntil ([&] { return window == nullptr; }, patience)) << "the dialog stays after " << buttonText;
    }

    /** Waits for the browser's next start, which must have been handed exactly the page as its one argument. */
    void expectBrowserOpened (const juce::String& page)
    {
        // The wait only needs at least one start; the check after it then requires exactly one
        // start, with the page as its only argument.
        ASSERT_TRUE (waitUntil ([] { return ! browserStarts().empty(); }, patience))
            << "waited for the stand-in browser to be started with " << page;
        EXPECT_EQ (browserStarts(), std::vector<juce::StringArray> { juce::StringArray (page) });
        testing_support::forgetBrowserStarts();
    }

    /** Starting the browser takes a moment, so a start that should not have
        happened is caught by one of our own that follows it: that one must
        come alone. */
    void expectNothingOpened()
    {
        // If an unwanted start came earlier, browserStarts holds two entries and the check in
        // expectBrowserOpened fails.
        const juce::String sentinel = "https://sentinel.test/nothing-came-before";
        ui::web::openPage (sentinel);
        expectBrowserOpened (sentinel);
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
                             { "Open", "Close" }, productPage };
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

        // Starts left over from earlier steps are dropped, so only the answer's own start counts.
        testing_support::forgetBrowserStarts();
        answer (dialog, expected.buttons[0]);

        // If the button was missing or the dialog stayed open, there is no page to check.
        if (testing::Test::HasFatalFailure())
            return;

        if (expected.pageOfFirstButton.isEmpty())
            expectNothingOpened();
        else
            expectBrowserOpened (expected.pageOfFirstButton);
    }

    /** Pages that a shell would take apart or run commands in, and whether
        they are well-formed https addresses the browser may be handed as they
        are. The commands would make the page's marker file. */
    struct HostilePage
    {
        const char* what;
        juce::String page, marker;
        bool opensAsItIs;
    };

    // Gives each pattern its own marker path in place of MARKER. opensAsItIs is true only for
    // well-formed https pages, which must reach the browser unchanged; every other page must open
    // nothing.
    std::vector<HostilePage> hostilePages()
    {
        const std::tuple<const char*, juce::String, bool> patterns[] {
            { "shell substitution", "https://downloads.test/$(touch$IFSMARKER)", true },
            { "shell substitution with braces", "https://downloads.test/$(touch${IFS}MARKER)", false },
            { "backticks", "https://downloads.test/`touch$IFSMARKER`", false },
            { "double quotes", "https://downloads.test/x\" ; touch MARKER ; echo \"", false },
            { "semicolons", "https://downloads.test/x;touch$IFSMARKER;", true },
            { "newline", "https://downloads.test/x\ntouch MARKER", false },
            { "spaces", "https://downloads.test/get it", false },
            { "20 KB", "https://downloads.test/" + juce::String::repeatedString ("a", 20000), false },
            { "capitals in the scheme", "HTTPS://downloads.test/get", false },
            { "plain http", "http://downloads.test/get", false },
            { "a local file", "file:///etc/passwd", false },
            { "query and fragment", "https://downloads.test/get?from=app&v=0.8.0#notes", true },
        };

        std::vector<HostilePage> pages;

        for (const auto& [what, pattern, opensAsItIs] : patterns)
        {
            // A file name that is also a well-formed piece of a URL path.
            const auto marker = "/tmp/harmonaut-marker-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
            pages.push_back ({ what, pattern.replace ("MARKER", marker), marker, opensAsItIs });
        }

        return pages;
    }

    // Windows builds look for the same path under the Z: drive.
    bool markerExists (const juce::String& marker)
    {
       #if JUCE_WINDOWS
        return juce::File ("Z:" + marker).exists();
       #else
        return juce::File (marker).exists();
       #endif
    }

    class UpdateDialogs : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Without the recorded browser in place, openPage would start a real one, so the whole
            // fixture is skipped.
            if (! testing_support::standInBrowserInPlace())
                GTEST_SKIP() << "a page opened here would start the real browser: run through CTest";

            testing_support::allowWindowsWithoutWindowManager();
            testing_support::forgetBrowserStarts();
        }

        // Closes dialogs left open by a failed case and waits until they are gone, so the next
        // test's onlyDialog sees only its own.
        void TearDown() override
        {
            for (auto* dialog : openDialogs())
                dialog->exitModalState (0);

            EXPECT_TRUE (waitUntil ([] { return openDialogs().empty(); }, patience));
        }

        static juce::AlertWindow& onlyDialog()
        {
            const auto dialogs = openDialogs();
            EXPECT_EQ (dialogs.size(), 1u);
            return *dialogs.front();
        }

        // Succeeds once at least count dialogs are open, or fails when patience runs out.
        static bool dialogsOpen (size_t count)
        {
            return waitUntil ([count] { return openDialogs().size() >= count; }, patience);
        }
    };
}

TEST_F (UpdateDialogs, OneDialogPerOutcome)
{
    // Versions compare part by part as numbers: 0.10.0 is newer than 0.9 even though it sorts
    // lower as text, while an empty version gives the warning.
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
        ASSERT_TRUE (dialogsOpen (1));
        expectDialog (onlyDialog(), expected);
    }
}

TEST_F (UpdateDialogs, SecondButtonOpensNothing)
{
    // With no version the second button is Close; with 0.8.0 it is Later. Neither opens anything.
    for (const auto& version : { juce::String(), juce::String ("0.8.0") })
    {
        SCOPED_TRACE (version);
        ui::showUpdateResult ({ version, newerPage, slug, productName, runningVersion });
        ASSERT_TRUE (dialogsOpen (1));
        answer (onlyDialog(), describe (onlyDialog()).buttons[1]);
        expectNothingOpened();
    }
}

TEST_F (UpdateDialogs, BrowserIsHandedAWellFormedHttpsPageAsItsOneArgumentOrNothing)
{
    for (const auto& [what, page, marker, opensAsItIs] : hostilePages())
    {
        SCOPED_TRACE (what);
        // The page goes straight to openPage, so this test needs no server.
        ui::web::openPage (page);

        if (opensAsItIs)
            expectBrowserOpened (page);
        else
            expectNothingOpened();

        // A marker file would mean the page reached a shell as a command.
        EXPECT_FALSE (markerExists (marker)) << "a command ran";
    }
}

// Needs the test web: run through run-with-private-web.sh (Linux).
class UpdateCheckServer : public UpdateDialogs
{
protected:
    void SetUp() override
    {
        // The base skip is checked first so a skipped test is not skipped a second time; an empty
        // HARMONAUT_TEST_WEB also skips.
        UpdateDialogs::SetUp();

        if (! IsSkipped() && webFolder.isEmpty())
            GTEST_SKIP() << "no test server here: the network path runs through run-with-private-web.sh";
    }

    void TearDown() override
    {
        // The server is stopped before the base tears down the dialogs.
        stopServer();
        UpdateDialogs::TearDown();
    }

    /** Starts the server with its modes (see update_server.py) and waits until it listens. */
    void startServer (const juce::String& modes, const juce::String& logName = "server.log")
    {
        // The old log is deleted so a stale "ready" cannot count, and requestsSeen restarts at
        // zero for the new log.
        log = files().getChildFile (logName);
        log.deleteFile();
        requestsSeen = 0;
        // The server gets the script, certificate, key, port, log path and comma-separated modes
        // as its arguments.
        ASSERT_TRUE (server.start (juce::StringArray { HARMONAUT_UPDATE_SERVER_SCRIPT, files().getChildFile ("server.pem").getFullPathName(),
                                                       files().getChildFile ("server.key").getFullPathName(),
                                                       juce::String (serverPort()), log.getFullPathName(), modes },
                                   0));

        const auto ready = [this] { return log.loadFileAsString().contains ("ready"); };
        // Stops waiting when the server is ready or has ended, then requires ready, so a crashed
        // server fails at once with its exit code and log.
        ASSERT_TRUE (waitUntil ([&] { return ready() || ! server.isRunning(); }, patience) && ready())
            << "waited for update_server.py to report that it listens on port " << serverPort() << " and 80; it "
            << (server.isRunning() ? "is still starting" : "ended with status " + juce::String (server.getExitCode()))
            << ". Its log: " << log.loadFileAsString();
    }

    void stopServer()
    {
        // Waits after the kill so the port is free before another server starts.
        server.kill();
        server.waitForProcessToFinish (patience);
    }

    /** A mode that serves the content as the manifest. */
    juce::String serving (const juce::String& name, const juce::String& content) const
    {
        // The file goes into the web folder, and the mode names it as "file=<path>".
        const auto file = files().getChildFile (name);
        file.replaceWithText (content, false, false, nullptr);
        return "file=" + file.getFullPathName();
    }

    // Every log line except "ready" and blank lines is one request.
    juce::StringArray requests() const
    {
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeString ("ready");
        lines.removeEmptyStrings();
        return lines;
    }

    /** The requests that came since the last call: one case's, of a server that serves several. */
    juce::StringArray newRequests()
    {
        const auto all = requests();
        juce::StringArray fresh;

        for (int i = requestsSeen; i < all.size(); ++i)
            fresh.add (all[i]);

        requestsSeen = all.size();
        return fresh;
    }

    /** The manifest's host is the build's own, which the test web leads to 127.0.0.1. */
    static int serverPort()
    {
        // A URL with no explicit port gives 0, so the https default, 443, is used.
        const auto port = juce::URL (ui::web::origin()).getPort();
        return port != 0 ? port : 443;
    }

    juce::File files() const { return juce::File (webFolder); }

    // Read from the environment; empty when the test web is not set up, which makes SetUp skip.
    const juce::String webFolder = juce::SystemStats::getEnvironmentVariable ("HARMONAUT_TEST_WEB", {});
    juce::ChildProcess server;
    juce::File log;
    int requestsSeen = 0;
};

namespace
{
    // Offers 0.8.0 at newerPage under the slug, matching updateAvailable.
    const juce::String newerManifest = R"({"harmonaut": {"version": "0.8.0", "page": "https://downloads.test/harmonaut-0.8.0"}})";

    /** This process's resident memory in MiB: now (VmRSS) or at its peak since the last reset (VmHWM). */
    double residentMiB ([[maybe_unused]] const juce::String& field)
    {
       #if JUCE_LINUX
        juce::StringArray lines;
        lines.addLines (juce::File ("/proc/self/status").loadFileAsString());

        for (const auto& line : lines)
            if (line.startsWith (field + ":"))
                return (double) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024.0;
       #endif

        return 0.0;
    }

    void resetPeakResident()
    {
       #if JUCE_LINUX
        // Writing 5 to clear_refs resets the process's peak resident size, VmHWM, on Linux.
        std::ofstream ("/proc/self/clear_refs") << "5";
       #endif
    }
}

TEST_F (UpdateCheckServer, EachAnswerGivesItsDialog)
{
    // Pads with spaces to exactly bytes in total, so the first file sits exactly at
    // maxManifestBytes and is read, while one byte more gives the warning.
    const auto padding = [] (size_t bytes) { return juce::String::repeatedString (" ", (int) (bytes - newerManifest.getNumBytesAsUTF8())); };

    const std::pair<juce::String, Expected> cases[] {
        { "newer", updateAvailable },
        { "equal", upToDate },
        { "broken", warning },
        { "error-page", warning },
        { "missing", warning },
        { serving ("limit.json", newerManifest + padding (ui::maxManifestBytes)), updateAvailable },
        { serving ("past-limit.json", newerManifest + padding (ui::maxManifestBytes + 1)), warning },
    };

    juce::StringArray modes;

    for (const auto& [mode, expected] : cases)
        modes.add (mode);

    // One server serves all the modes, one per check in this order.
    startServer (modes.joinIntoString (","));

    for (const auto& [mode, expected] : cases)
    {
        SCOPED_TRACE (mode);
        ui::checkForUpdates (slug, productName, runningVersion);
        ASSERT_TRUE (dialogsOpen (1));
        expectDialog (onlyDialog(), expected);
        // Each check must make exactly one request, for its own mode.
        EXPECT_EQ (newRequests(), juce::StringArray ("GET /updates/virel.json " + mode));
    }

    SCOPED_TRACE ("nothing listens: the connection is refused");
    // With the server stopped the connection is refused, which must also give the warning.
    stopServer();
    ui::checkForUpdates (slug, productName, runningVersion);
    ASSERT_TRUE (dialogsOpen (1));
    expectDialog (onlyDialog(), warning);
}

TEST_F (UpdateCheckServer, SlowAnswerCountsAndSilenceTimesOut)
{
    startServer ("slow,silent");

    ui::checkForUpdates (slug, productName, runningVersion);
    // The second check starts only after the server has the first request, so the slow answer's
    // dialog comes first.
    ASSERT_TRUE (waitUntil ([this] { return requests().size() == 1; }, patience));
    const auto silentStart = juce::Time::getMillisecondCounter();
    ui::checkForUpdates (slug, productName, runningVersion);

    // The slow answer comes after two seconds, the silent server's warning only
    // after the request's time-out.
    ASSERT_TRUE (dialogsOpen (1));
    expectDialog (onlyDialog(), updateAvailable);
    ASSERT_TRUE (dialogsOpen (1));
    // The silent case's warning must come no earlier than the request time-out less one second of
    // slack.
    EXPECT_GE (juce::Time::getMillisecondCounter() - silentStart, (juce::uint32) ui::web::requestTimeoutMs() - 1000);
    expectDialog (onlyDialog(), warning);
}

TEST_F (UpdateCheckServer, TwoChecksStartedTogetherGiveTwoDialogs)
{
    startServer ("newer");

    ui::checkForUpdates (slug, productName, runningVersion);
    ui::checkForUpdates (slug, productName, runningVersion);

    ASSERT_TRUE (dialogsOpen (2));
    // Each check made its own request, and each dialog is answered in turn.
    EXPECT_EQ (requests().size(), 2);

    for (auto* dialog : openDialogs())
        expectDialog (*dialog, updateAvailable);
}

TEST_F (UpdateCheckServer, HostilePagesReachTheBrowserAsThemselvesOrAsTheProductPage)
{
    const auto pages = hostilePages();
    juce::StringArray modes;

    for (size_t i = 0; i < pages.size(); ++i)
    {
        // Each page gets its own manifest offering 0.8.0, served as its own mode in page order.
        juce::DynamicObject::Ptr entry = new juce::DynamicObject(), manifest = new juce::DynamicObject();
        entry->setProperty ("version", "0.8.0");
        entry->setProperty ("page", pages[i].page);
        manifest->setProperty (slug, entry.get());
        modes.add (serving ("page-" + juce::String (i) + ".json", juce::JSON::toString (manifest.get())));
    }

    startServer (modes.joinIntoString (","));

    for (const auto& [what, page, marker, opensAsItIs] : pages)
    {
        SCOPED_TRACE (what);
        ui::checkForUpdates (slug, productName, runningVersion);
        ASSERT_TRUE (dialogsOpen (1));

        auto expected = updateAvailable;
        // Pages not fit to open as they stand must send the browser to the product page instead.
        expected.pageOfFirstButton = opensAsItIs ? page : productPage;
        expectDialog (onlyDialog(), expected);
        EXPECT_FALSE (markerExists (marker)) << "a command ran";
    }
}

TEST_F (UpdateCheckServer, HostileAnswersGiveTheWarningInBoundedMemory)
{
    // Builds levels opening brackets followed by the same number of closing ones.
    const auto nested = [] (int levels) { return juce::String::repeatedString ("[", levels) + juce::String::repeatedString ("]", levels); };
    const auto inTheEntry = [] (const juce::String& notes) { return R"({"harmonaut": {"version": "0.8.0", "notes": )" + notes + "}}"; };

    // Each would offer 0.8.0, or crash the parser, if it were read whole.
    const std::pair<const char*, juce::String> cases[] {
        { "100,000 nested arrays", serving ("arrays.json", nested (100000)) },
        { "200,000 levels inside the product's entry", serving ("entry.json", inTheEntry (nested (200000))) },
        { "30,000 levels, within the reading limit", serving ("within.json", inTheEntry (nested (30000))) },
        { "a 400 MiB answer", "huge" },
        { "an endless answer", "endless" },
        { "a redirect to plain http", "to-http" },
    };

    juce::StringArray modes;

    for (const auto& [what, mode] : cases)
        modes.add (mode);

    startServer (modes.joinIntoString (","));

    for (const auto& [what, mode] : cases)
    {
        SCOPED_TRACE (what);
        // The peak is reset just before the check, so VmHWM afterwards is the check's own peak.
        const auto before = residentMiB ("VmRSS");
        resetPeakResident();
        ui::checkForUpdates (slug, productName, runningVersion);
        ASSERT_TRUE (dialogsOpen (1));
        const auto peak = residentMiB ("VmHWM");

        // Reading stops at the manifest's limit; what the network library
        // buffers on top is a few MiB. Reading the 400 MiB whole took 840 MB.
        std::cout << "update check peak resident memory, " << what << ": " << peak << " MiB (" << peak - before << " MiB above the start)\n";
        // The peak may rise by less than 64 MiB over the resident size measured before the check.
        EXPECT_LT (peak - before, 64.0);

        expectDialog (onlyDialog(), warning);
        EXPECT_EQ (newRequests(), juce::StringArray ("GET /updates/virel.json " + mode)) << "the plain-http address was asked";
    }
}

TEST_F (UpdateCheckServer, RedirectsAreFollowedToHttpsOnlyAndNotForever)
{
    const auto asked = [] (const char* path, const char* mode) { return "GET /updates/" + juce::String (path) + " " + mode; };
    // The first request, then maxRedirects requests for moved.json, after which the check gives up
    // with the warning.
    juce::StringArray endless { asked ("virel.json", "to-path") };

    for (int i = 0; i < ui::web::maxRedirects; ++i)
        endless.add (asked ("moved.json", "to-path"));

    // The server's modes run on from case to case; its last one repeats.
    startServer ("to-https,newer,to-path,newer,to-path");

    const std::tuple<const char*, Expected, juce::StringArray> cases[] {
        { "to an https address", updateAvailable, { asked ("virel.json", "to-https"), asked ("moved.json", "newer") } },
        { "to a path on the same server", updateAvailable, { asked ("virel.json", "to-path"), asked ("moved.json", "newer") } },
        { "without end", warning, endless },
    };

    for (const auto& [what, expected, requested] : cases)
    {
        SCOPED_TRACE (what);
        ui::checkForUpdates (slug, productName, runningVersion);
        ASSERT_TRUE (dialogsOpen (1));
        expectDialog (onlyDialog(), expected);
        EXPECT_EQ (newRequests(), requested);
    }
}

// Run on its own by the next test: starts a check against the silent server
// and quits the program while the check waits.
TEST_F (UpdateCheckServer, DISABLED_QuitWhileACheckWaits)
{
    // Points the log at quit.log without starting a server; the test below runs the server that
    // writes it.
    log = files().getChildFile ("quit.log");
    ui::checkForUpdates (slug, productName, runningVersion);
    // Returns once the server has the request, so the program ends while the check still waits.
    ASSERT_TRUE (waitUntil ([this] { return requests().size() == 1; }, patience));
}

TEST_F (UpdateCheckServer, QuittingWhileACheckWaitsEndsTheProgramAtOnce)
{
    startServer ("silent", "quit.log");

    juce::ChildProcess program;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // Runs this same executable with only the disabled test selected.
    ASSERT_TRUE (program.start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                    "--gtest_filter=UpdateCheckServer.DISABLED_QuitWhileACheckWaits" }));

    // Once the server has the request the check waits, and the program quits;
    // it must not sit out the request's time-out.
    ASSERT_TRUE (waitUntil ([this] { return requests().size() == 1; }, patience)) << "waited for the check's request";
    // Half the request time-out is the limit, so an exit that waits for the pending request fails
    // here.
    ASSERT_TRUE (program.waitForProcessToFinish (ui::web::requestTimeoutMs() / 2)) << program.readAllProcessOutput();
    EXPECT_EQ (program.getExitCode(), 0u) << program.readAllProcessOutput();
    // The child made just the one request.
    EXPECT_EQ (requests().size(), 1);
}
