/*
 * Tests the chords editor's guided walkthrough. The shipped lesson text is split into paragraphs,
 * and each paragraph is paired with a highlight area read from the live layout. An overlay steps
 * through them on Return until Escape or the last step. Helpers work out the area each step should
 * cover and drive an open lesson with key presses, recording the steps shown. Finishing or
 * dismissing a lesson stores "tourSeen_chords" in the shared settings, so each test that does so
 * removes it afterwards. The FirstRun tests build windows the way a shell does, to check when the
 * lesson is offered without being asked for.
 */
#include "MenuTesting.h"

#include <gtest/gtest.h>
#include <support/DesktopWindows.h>
#include <ui/Settings.h>

// Runs with the temporary-home main: finishing a lesson writes the settings file.

namespace juce
{
    // Found by argument-dependent lookup, so GoogleTest prints rectangles in failure messages as
    // readable text.
    inline void PrintTo (const Rectangle<int>& r, std::ostream* os)   { *os << r.toString(); }
}

using namespace testing_editor;
using Wrapper = TransportRig::Wrapper;

namespace
{
    // The nine paragraphs the shipped walkthrough text must split into, in lesson order: entry i
    // is the text of step i.
    const juce::StringArray lessonTexts {
        "Welcome to the Harmonaut! It loops random chord progressions for you to improvise over.",
        "CHORDS sets what the dice can roll: number, type, key.",
        "Each card is one chord. The corner dot pins one against the next roll.",
        "Press here for a new set of chords.",
        "AUTO rolls for you every few loops.",
        "LOOP is how it plays: tempo, bars, octaves, voicing, sound.",
        "MONITOR shows the notes you are hearing. Shorten the window to hide them.",
        "HISTORY keeps past rolls. Bring any of them back by pressing it.",
        "The ear workout is in here: the names hide, and you name what you hear.",
    };

    // The union of the bounds of the cards visible now, or an empty rectangle if none is.
    juce::Rectangle<int> visibleCards (const ChordsEditor& e)
    {
        juce::Rectangle<int> area;

        // The first visible card becomes the area as it is, so the result is never joined with the
        // empty starting rectangle at the origin.
        for (auto* card : e.cards)
            if (card->isVisible())
                area = area.isEmpty() ? card->getBounds() : area.getUnion (card->getBounds());

        return area;
    }

    /** What each step should highlight, read off the laid-out window (the plate
        sits at the editor's origin, so its coordinates are the editor's). */
    std::vector<juce::Rectangle<int>> expectedTargets (const ChordsEditor& e)
    {
        // One entry per lesson step, in line with lessonTexts. Step 0 has no area, and step 4
        // covers AUTO and its interval selector together. Every value is read when the function is
        // called, so calling it after a resize gives the new layout.
        return { {}, e.chordsArea, visibleCards (e), e.rollButton.getBounds(),
                 e.autoButton.getBounds().getUnion (e.everySelector.getBounds()),
                 e.loopArea, e.monitorArea, e.historyArea, e.menuButton.getBounds() };
    }

    /** The steps the open walkthrough shows, in order, going on with Return until it ends. */
    std::vector<int> stepsShown (ChordsEditor& e)
    {
        std::vector<int> shown;

        // The overlay going away is the normal end. The cap of 20 presses also ends the loop if
        // Return never closes the lesson.
        for (int i = 0; i < 20 && tourOverlay (e) != nullptr; ++i)
        {
            const auto step = tourStep (e);

            // A press that leaves the step unchanged adds nothing, so each step is listed once:
            // reads of 0, 1, 1, 2 record as 0, 1, 2.
            if (shown.empty() || shown.back() != step)
                shown.push_back (step);

            pressInWindow (e, juce::KeyPress::returnKey);
            settle();
        }

        return shown;
    }

    class Walkthrough : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The tests open real desktop windows, which need this allowance where no window
            // manager runs.
            testing_support::allowWindowsWithoutWindowManager();
        }
    };
}

// The targets are called only after each resize, so they pass only if they compute areas from the
// layout at call time rather than keeping the areas from when the steps were built.
TEST_F (Walkthrough, ShippedTextGivesTheNineStepsAndTheirAreasFollowTheWindow)
{
    EditorRig rig;
    auto& e = *rig.editor;
    const auto steps = e.walkthroughSteps (walkthroughText);

    ASSERT_EQ (steps.size(), 9u);
    EXPECT_EQ (walkthroughParagraphs (walkthroughText), lessonTexts);
    EXPECT_FALSE (walkthroughText.endsWithChar ('\n'));
    EXPECT_FALSE (steps[0].target) << "the welcome has no highlight";

    for (const auto size : { juce::Point<int> (1000, 726), juce::Point<int> (1600, 1100), juce::Point<int> (1234, 800) })
    {
        SCOPED_TRACE (size.toString());
        e.setSize (size.x, size.y);
        const auto expected = expectedTargets (e);

        for (size_t i = 0; i < steps.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (steps[i].text, lessonTexts[(int) i]);

            if (i > 0)
            {
                // Each step's highlight must equal the area expectedTargets reads at this size,
                // and that area must not be empty.
                EXPECT_EQ (steps[i].target(), expected[i]);
                EXPECT_FALSE (expected[i].isEmpty());
            }
        }
    }
}

TEST_F (Walkthrough, ParagraphsAndSteps)
{
    juce::StringArray eleven;

    for (int i = 1; i <= 11; ++i)
        eleven.add ("Paragraph " + juce::String (i));

    // A single line break joins lines with one space, while blank or whitespace-only lines
    // separate paragraphs. Paragraphs are trimmed at their ends but lines are not, so "  one\n
    // two  " gives "one" + " " + "  two" = "one   two". A lone CR counts as a line break, so
    // "\r\r" is a blank line.
    const std::tuple<const char*, juce::String, juce::StringArray> cases[] {
        { "line break inside a paragraph", "one\ntwo\n\nthree", { "one two", "three" } },
        { "several blank lines", "one\n\n\n\ntwo", { "one", "two" } },
        { "blank lines at both ends", "\n\n  one  \n\ntwo\n\n\n", { "one", "two" } },
        { "lines of white space only", "one\n \t \ntwo", { "one", "two" } },
        { "CR LF and lone CR", "one\r\ntwo\r\rthree\rfour", { "one two", "three four" } },
        { "indented lines", "  one\n  two  ", { "one   two" } },
        { "no text", "", {} },
        { "three paragraphs", "a\n\nb\n\nc", { "a", "b", "c" } },
        { "more than nine paragraphs", eleven.joinIntoString ("\n\n"), eleven },
    };

    EditorRig rig;
    // The shipped text's steps serve as reference targets, because a step's highlight depends on
    // its place in the lesson and not on its text.
    const auto targets = rig.editor->walkthroughSteps (walkthroughText);

    for (const auto& [what, text, paragraphs] : cases)
    {
        SCOPED_TRACE (what);
        EXPECT_EQ (walkthroughParagraphs (text), paragraphs);

        // At most nine steps, each with the target of its place in the lesson.
        const auto steps = rig.editor->walkthroughSteps (text);
        // Paragraphs past the ninth get no step: eleven paragraphs give nine steps, and three give
        // three.
        ASSERT_EQ ((int) steps.size(), juce::jmin (9, paragraphs.size()));

        for (size_t i = 0; i < steps.size(); ++i)
        {
            EXPECT_EQ (steps[i].text, paragraphs[(int) i]);
            // Only the welcome at step 0 lacks a target.
            EXPECT_EQ ((bool) steps[i].target, i > 0);

            if (i > 0)
            {
                EXPECT_EQ (steps[i].target(), targets[i].target());
            }
        }
    }
}

TEST_F (Walkthrough, WindowTooShortForTheMonitorSkipsItsStep)
{
    // At a height of 520 the monitor strip is hidden, so step 6 (MONITOR) drops out and the lesson
    // goes from step 5 straight to step 7.
    const std::tuple<int, std::vector<int>> cases[] {
        { 726, { 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
        { 520, { 0, 1, 2, 3, 4, 5, 7, 8 } },
    };

    for (const auto& [height, expected] : cases)
    {
        SCOPED_TRACE (height);
        EditorRig rig;
        rig.editor->setSize (1000, height);
        ASSERT_EQ (rig.editor->monitorStrip.isVisible(), height == 726);

        rig.editor->startWalkthrough();
        EXPECT_EQ (stepsShown (*rig.editor), expected);
        EXPECT_EQ (tourOverlay (*rig.editor), nullptr);
        // Running to the end marks the lesson seen. Removing the value lets the next height start
        // with the lesson unseen.
        EXPECT_TRUE (ui::hasSeenTour ("chords"));
        ui::getSettings().removeValue ("tourSeen_chords");
    }
}

TEST_F (Walkthrough, CardsStepCoversTheCardsShownNowDuringTheLesson)
{
    // Eight chords give eight cards, more than fit once the window is narrowed to 1000.
    EditorRig rig (Wrapper::standalone, { makeChord ("C"), makeChord ("F"), makeChord ("G"), makeChord ("A", 1),
                                          makeChord ("D", 1), makeChord ("E", 1), makeChord ("Bb"), makeChord ("Eb") });
    auto& e = *rig.editor;
    e.setSize (1600, 900);
    e.startWalkthrough();
    // Two Returns move from the welcome to step 2, the cards step.
    pressInWindow (e, juce::KeyPress::returnKey);
    pressInWindow (e, juce::KeyPress::returnKey);
    ASSERT_EQ (tourStep (e), 2);

    // The target is kept as a function and called again after the changes below, so it must follow
    // whichever cards are shown at the time of the call.
    const auto cardsStep = e.walkthroughSteps (walkthroughText)[2].target;
    auto* card = tourCardOf (*tourOverlay (e));
    EXPECT_EQ (cardsStep(), visibleCards (e));
    EXPECT_EQ (card->getBounds().getCentreX(), cardsStep().getCentreX());

    // Two chords, then a smaller window: the six hidden cards keep the places
    // they had, far to the right of the two shown.
    e.lengthSelector.mouseDown (testing_ui::mouseAt (e.lengthSelector, { e.lengthSelector.getWidth() * 1.5f / 8.0f, 10.0f }));
    // The click at 1.5/8 of the selector's width is checked to have left two chords shown.
    ASSERT_EQ (rig.cardNames().size(), 2);
    e.setSize (1000, 726);
    // A hidden card now lies outside the 1000-wide window, so a union over all eight cards would
    // be far wider than the two that are shown.
    ASSERT_GT (e.cards[7]->getRight(), 1000);

    EXPECT_EQ (cardsStep(), e.cards[0]->getBounds().getUnion (e.cards[1]->getBounds()));
    EXPECT_EQ (tourStep (e), 2);
    EXPECT_EQ (card->getBounds().getCentreX(), cardsStep().getCentreX());
    // The lesson card stays centred on the highlighted cards and sits 14 pixels below their bottom
    // edge after the resize.
    EXPECT_EQ (card->getY(), cardsStep().getBottom() + 14);
}

TEST_F (Walkthrough, KeysTheShellWindowKeepsGoToTheLessonFirst)
{
    // The standalone's window keeps the keyboard focus for itself and hands its
    // keys to the editor: an open lesson gets them before the shortcuts do.
    EditorRig rig;
    auto& e = *rig.editor;
    e.startWalkthrough();
    // Focus goes to the shell window instead of the editor, so keys reach the editor only by being
    // passed on.
    rig.window->setWantsKeyboardFocus (true);
    rig.window->grabKeyboardFocus();
    ASSERT_TRUE (rig.window->hasKeyboardFocus (false));

    // Space advances the lesson from step 0 to step 1 instead of reaching the transport.
    EXPECT_TRUE (pressInWindow (e, juce::KeyPress::spaceKey));
    settle();
    EXPECT_EQ (tourStep (e), 1);
    EXPECT_FALSE (rig.processor().playing) << "Space started the loop under the lesson";

    // A key the lesson leaves alone is still a shortcut.
    const auto rolls = rig.processor().rollCounter.load();
    EXPECT_TRUE (pressInWindow (e, key ('r', 0, 'r')));
    EXPECT_EQ (rig.processor().rollCounter, rolls + 1);

    // Escape closes the lesson and counts it as seen, just as finishing it does.
    EXPECT_TRUE (pressInWindow (e, juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (tourOverlay (e), nullptr);
    EXPECT_TRUE (ui::hasSeenTour ("chords"));
    ui::getSettings().removeValue ("tourSeen_chords");
}

TEST_F (Walkthrough, ALessonFromTheMenuKeepsItsKeysWhenTheWindowGetsTheFocusBack)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    auto& peer = *rig.window->getPeer();

    // The click on "⋯" leaves the focus with the window, and the menu's own
    // window takes the keyboard while it is open. When it closes, the window
    // system gives the keyboard back to the window, as it was before the menu.
    e.grabKeyboardFocus();
    // The focus is lost before the menu opens and regained after it closes.
    peer.handleFocusLoss();
    chooseFromMainMenu (e, "Show walkthrough");
    peer.handleFocusGain();
    ASSERT_EQ (tourStep (e), 0);

    const auto rolls = p.rollCounter.load();
    // Return moves the lesson from step 0 to 1 and Space from 1 to 2; neither reaches the roll or
    // play shortcuts.
    EXPECT_TRUE (pressInWindow (e, juce::KeyPress::returnKey));
    settle();
    EXPECT_TRUE (pressInWindow (e, key (juce::KeyPress::spaceKey, 0, ' ')));
    settle();

    EXPECT_EQ (tourStep (e), 2);
    EXPECT_EQ (p.rollCounter, rolls) << "Return rolled under the lesson";
    EXPECT_FALSE (p.playing) << "Space started the loop under the lesson";

    EXPECT_TRUE (pressInWindow (e, juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (tourOverlay (e), nullptr);
    ui::getSettings().removeValue ("tourSeen_chords");
}

namespace
{
    // The standalone application's own object, present as in the application.
    class Application final : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override    { return "walkthrough_tests"; }
        const juce::String getApplicationVersion() override { return "1"; }
        void initialise (const juce::String&) override       {}
        void shutdown() override                              {}
    };

    class FirstRun : public Walkthrough
    {
    protected:
        void SetUp() override
        {
            Walkthrough::SetUp();
            // Each FirstRun test starts with the lesson unseen, and TearDown removes the value
            // again so no later test inherits it.
            ui::getSettings().removeValue ("tourSeen_chords");
            juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
        }

        void TearDown() override
        {
            // The application object is destroyed before createInstance is cleared.
            application.reset();
            juce::JUCEApplicationBase::createInstance = nullptr;
            ui::getSettings().removeValue ("tourSeen_chords");
        }

        /** A window on a processor made by the given wrapper, as its shell makes one. */
        struct Window
        {
            explicit Window (juce::AudioProcessor::WrapperType wrapper)
            {
                // The wrapper type applies to the next processor made, so it is set just before
                // construction and put back to Undefined so later processors are not tagged with
                // it.
                juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
                processor = std::make_unique<ChordsProcessor>();
                juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
                editor = std::make_unique<ChordsEditor> (*processor);
                window = std::make_unique<RecordingWindow> (*editor);
            }

            ~Window()
            {
                // The window leaves the desktop first, then the processor is told its editor is
                // going. After that the members are destroyed in reverse order, so the editor goes
                // before the processor it refers to.
                window.reset();
                processor->editorBeingDeleted (editor.get());
            }

            std::unique_ptr<ChordsProcessor> processor;
            std::unique_ptr<ChordsEditor> editor;
            std::unique_ptr<RecordingWindow> window;
        };

        // Made when the fixture is built, before SetUp runs. Tests reset it to show that without
        // an application object no lesson is offered.
        std::unique_ptr<Application> application = std::make_unique<Application>();
    };
}

TEST_F (FirstRun, OnlyTheApplicationOffersTheLessonAndOnlyOnce)
{
    {
        Window standalone (juce::AudioProcessor::wrapperType_Standalone);
        // The offer is posted rather than shown at once, so the overlay appears only after settle,
        // at the welcome step.
        EXPECT_EQ (tourOverlay (*standalone.editor), nullptr) << "the offer waits for the window to be shown";
        settle();
        EXPECT_EQ (tourStep (*standalone.editor), 0);
        EXPECT_FALSE (ui::hasSeenTour ("chords"));
        pressInWindow (*standalone.editor, juce::KeyPress::escapeKey);
        EXPECT_TRUE (ui::hasSeenTour ("chords"));
    }

    const std::tuple<const char*, juce::AudioProcessor::WrapperType, bool> cases[] {
        { "lesson seen", juce::AudioProcessor::wrapperType_Standalone, true },
        { "plug-in", juce::AudioProcessor::wrapperType_VST3, true },
        { "plug-in, lesson not seen", juce::AudioProcessor::wrapperType_VST3, false },
        { "no wrapper named", juce::AudioProcessor::wrapperType_Undefined, false },
    };

    for (const auto& [what, wrapper, seen] : cases)
    {
        SCOPED_TRACE (what);
        // The seen value is set before each window is made, because each new window decides for
        // itself whether to offer the lesson.
        ui::getSettings().setValue ("tourSeen_chords", seen);
        Window window (wrapper);
        settle();
        EXPECT_EQ (tourOverlay (*window.editor), nullptr);
    }

    // Without the application object, in whatever shell, nothing is offered.
    application.reset();
    ui::getSettings().removeValue ("tourSeen_chords");
    Window withoutApplication (juce::AudioProcessor::wrapperType_Standalone);
    settle();
    EXPECT_EQ (tourOverlay (*withoutApplication.editor), nullptr);
}

TEST_F (FirstRun, PluginOffersNothingButTheMenuShowsTheLesson)
{
    Window plugin (juce::AudioProcessor::wrapperType_VST3);
    settle();
    ASSERT_EQ (tourOverlay (*plugin.editor), nullptr);

    chooseFromMainMenu (*plugin.editor, "Show walkthrough");
    // Opened from the menu, the plug-in's lesson runs through all nine steps, and finishing it
    // marks it seen although it was never offered.
    EXPECT_EQ (stepsShown (*plugin.editor).size(), 9u);
    EXPECT_TRUE (ui::hasSeenTour ("chords"));
}

TEST_F (FirstRun, OfferArrivingAfterTheWindowClosedOrWithoutWidthDoesNothing)
{
    {
        // This window is destroyed before settle, so an offer it posted arrives with no window
        // left and must do nothing.
        Window closed (juce::AudioProcessor::wrapperType_Standalone);
    }

    settle();

    Window narrow (juce::AudioProcessor::wrapperType_Standalone);
    // With zero width, a pending offer must not open the overlay.
    narrow.editor->setBounds (0, 0, 0, 0);
    ASSERT_EQ (narrow.editor->getWidth(), 0);
    settle();
    EXPECT_EQ (tourOverlay (*narrow.editor), nullptr);
}
