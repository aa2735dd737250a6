/*
 * Drives the walkthrough overlay that showTour puts over a parent component, sending input through
 * the parent's real desktop window. A tour is a list of steps: each step is either centred, with
 * no target, or points at a rectangle returned by a function. The fixture finds the overlay as the
 * parent's child that holds a component named "tourCard", and finds the card's buttons by their
 * text. The card's component ID gives the current step index. Clicks and key presses go through
 * the window's peer, so they reach the overlay the same way user input does. The tests check the
 * card's size and placement, the dimming and highlight hole by reading pixels, step skipping, the
 * button layout, every way of finishing, and that finishing records the lesson in the settings.
 */
#include "Rendering.h"

#include <gtest/gtest.h>
#include <support/DesktopWindows.h>
#include <support/Waiting.h>
#include <ui/Palette.h>
#include <ui/Settings.h>
#include <ui/Walkthrough.h>

// Runs with the temporary-home main (SettingsTestMain.cpp): finishing a lesson
// writes the settings file. The parent sits on the desktop, so clicks and key
// presses travel through its window like the user's do.

namespace juce
{
    // Rectangles in failure messages as "x y w h" rather than bytes.
    inline void PrintTo (const Rectangle<int>& r, std::ostream* os)   { *os << r.toString(); }
}

namespace
{
    // A mid-grey with equal red and blue, so dimmed pixels, clear pixels and the cyan accent are
    // easy to tell apart in snapshots.
    const juce::Colour backdropColour { 0xff808080 };

    class Backdrop final : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override   { g.fillAll (backdropColour); }
    };

    // A null target function means the step has no highlight and the card is centred.
    ui::TourStep centred (const juce::String& text = "Short")
    {
        return { nullptr, text };
    }

    // The area is captured by value, so the target stays fixed however the parent is resized.
    ui::TourStep at (juce::Rectangle<int> area, const juce::String& text = "Short")
    {
        return { [area] { return area; }, text };
    }

    // A 4-line text: 18-pixel lines give a card of 66 + 4 × 18.
    const juce::String fourLines = "one\ntwo\nthree\nfour";

    class Walkthrough : public testing::Test
    {
    protected:
        void SetUp() override
        {
            testing_support::allowWindowsWithoutWindowManager();
            // 1000 × 726 is the size that most of the expected card rectangles below are worked
            // out for.
            parent.setSize (1000, 726);
            // Windows hands a click to a window only when it is the topmost one at
            // that point, and test programs running side by side share one desktop.
            parent.setAlwaysOnTop (true);
            // Gives the parent a peer; click and press both go through that peer.
            parent.addToDesktop (0);
            parent.setVisible (true);
        }

        void TearDown() override
        {
            // Removes an overlay that a test left open, so the next test starts without one.
            if (auto* o = overlay())
                delete o;
        }

        // The lesson id defaults to empty, which, as the last settings test shows, records
        // nothing.
        void show (std::vector<ui::TourStep> steps, const juce::String& lessonId = {})
        {
            ui::showTour (parent, std::move (steps), lessonId);
        }

        // The parent has no other children with a "tourCard" child, so this finds the overlay. It
        // returns nullptr once the overlay is gone, which is what overlayGoes waits for.
        juce::Component* overlay() const
        {
            for (auto* child : parent.getChildren())
                if (card (*child) != nullptr)
                    return child;

            return nullptr;
        }

        static juce::Component* card (const juce::Component& o)
        {
            for (auto* child : o.getChildren())
                if (child->getName() == "tourCard")
                    return child;

            return nullptr;
        }

        // card() dereferences overlay() without a check, so it may be called only while a tour is
        // shown.
        juce::Component& card() const   { return *card (*overlay()); }
        juce::String cardStep() const   { return card().getComponentID(); }

        // "next" matches the primary button by its litAmt property, whatever its text says ("Next"
        // or "Finish lesson"). An unknown name records a failure and returns a static dummy
        // button, so the test carries on instead of crashing.
        juce::TextButton& button (const juce::String& which) const
        {
            for (auto* child : card().getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child))
                    if (b->getButtonText() == which || (which == "next" && b->getProperties().contains ("litAmt")))
                        return *b;

            ADD_FAILURE() << "no button " << which;
            static juce::TextButton none;
            return none;
        }

        /** A left click at a point of the parent, through its window. */
        void click (juce::Point<int> position)
        {
            auto* peer = parent.getPeer();
            const auto at = position.toFloat();
            const auto time = juce::Time::currentTimeMillis();
            using Source = juce::MouseInputSource;
            // A press with the left button and a release 20 ms later at the same point, which
            // together make a click on whatever component lies under that point.
            peer->handleMouseEvent (Source::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                                    Source::defaultPressure, Source::defaultOrientation, time);
            peer->handleMouseEvent (Source::InputSourceType::mouse, at, juce::ModifierKeys(),
                                    Source::defaultPressure, Source::defaultOrientation, time + 20);
        }

        void click (const juce::Component& c)
        {
            // Maps the component's bounds into the parent's coordinates and clicks their centre.
            click (parent.getLocalArea (&c, c.getLocalBounds()).getCentre());
        }

        /** A key press through the parent's window; true when something took it. */
        bool press (const juce::KeyPress& key)
        {
            // The result is false when nobody consumed the key, which is how the modifier test
            // sees keys being passed on.
            return parent.getPeer()->handleKeyPress (key);
        }

        /** Lets the overlay's posted deletion run; true when it is gone. */
        bool overlayGoes()
        {
            // The overlay deletes itself later, not at once, so this keeps waiting until it has
            // gone or the wait gives up.
            return testing_support::waitUntil ([this] { return overlay() == nullptr; });
        }

        juce::Image snapshot()
        {
            // Includes child components and uses scale 1, so pixel positions match the parent's
            // coordinates.
            return parent.createComponentSnapshot (parent.getLocalBounds(), true, 1.0f);
        }

        Backdrop parent;
    };

    // The accent is cyan: over the grey backdrop it shows as much more blue than red.
    bool isAccent (juce::Colour c)
    {
        // The backdrop's blue minus red is 0, and dimming it with black keeps that near 0, so only
        // the accent passes the threshold of 30.
        return c.getBlue() - c.getRed() > 30;
    }
}

TEST_F (Walkthrough, CardSizeFollowsTheOverlayWidthAndTheLaidOutText)
{
    // The card is 520 wide, or the overlay width less two 16-pixel margins when that is smaller:
    // 400 - 32 = 368. Its height is 66 plus 18 per line, capped at 300, so 14 lines would need 318
    // and get 300.
    const std::tuple<int, juce::String, int, int> cases[] {
        // overlay width, text, card width, card height
        { 1000, "Short", 520, 92 },
        { 400, "Short", 368, 92 },
        { 1000, fourLines, 520, 66 + 4 * 18 },
        { 1000, fourLines + "\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14", 520, 300 },
    };

    for (const auto& [width, text, cardWidth, cardHeight] : cases)
    {
        SCOPED_TRACE (width);
        SCOPED_TRACE (text);
        parent.setSize (width, 726);
        show ({ centred (text) });
        EXPECT_EQ (card().getWidth(), cardWidth);
        EXPECT_EQ (card().getHeight(), cardHeight);
        // Deleted directly, so that the next show starts clean and overlay() finds the new
        // overlay.
        delete overlay();
    }

    // One paragraph wraps at the card's text width: the narrower card is taller.
    const auto paragraph = juce::String ("word ").repeatedString ("word ", 60);
    parent.setSize (1000, 726);
    show ({ centred (paragraph) });
    const auto wideHeight = card().getHeight();
    // Resizing while the tour is open lays the card out again: at 320 wide the card is 288 wide,
    // so the paragraph wraps into more lines.
    parent.setSize (320, 726);
    EXPECT_GT (card().getHeight(), wideHeight);
}

TEST_F (Walkthrough, CardGoesBelowAboveOrWhereThereIsMoreRoomWithinTheMargins)
{
    // The gap between the highlight and the card is 14, and the card is clamped 16 inside the
    // edges. For "room above only", the card would end at 690 + 14 + 92 = 796, which is past 726 -
    // 16, so it goes above at 650 - 14 - 92 = 544. When neither side fits, the side with more room
    // wins and the card is clamped: for "more room above" that is 90 - 14 - 92 = -16, which
    // becomes 16.
    const std::tuple<const char*, int, int, juce::Rectangle<int>, juce::Rectangle<int>> cases[] {
        // what, overlay width, height, highlight, card
        { "room below", 1000, 726, { 100, 100, 200, 50 }, { 16, 164, 520, 92 } },
        { "room above only", 1000, 726, { 400, 650, 200, 40 }, { 240, 544, 520, 92 } },
        { "right edge", 1000, 726, { 950, 300, 40, 40 }, { 464, 354, 520, 92 } },
        { "more room below", 1000, 200, { 500, 70, 100, 40 }, { 290, 92, 520, 92 } },
        { "more room above", 1000, 200, { 500, 90, 100, 40 }, { 290, 16, 520, 92 } },
        { "tie goes below", 1000, 200, { 500, 80, 100, 40 }, { 290, 92, 520, 92 } },
        { "narrow overlay", 150, 400, { 20, 50, 100, 30 }, { 16, 94, 118, 92 } },
        { "tiny overlay", 20, 20, { 0, 0, 20, 20 }, { 16, 16, 0, 0 } },
    };

    for (const auto& [what, width, height, highlight, expected] : cases)
    {
        SCOPED_TRACE (what);
        parent.setSize (width, height);
        // The first step is centred, so placement is checked on step 1 after return moves the tour
        // on.
        show ({ centred(), at (highlight) });
        EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::returnKey)));
        ASSERT_EQ (cardStep(), "1");
        EXPECT_EQ (card().getBounds(), expected);
        delete overlay();
    }
}

TEST_F (Walkthrough, CentredCardWithoutHighlightMayOverhangANarrowOverlay)
{
    // A centred card is not clamped to the margins. Here it stays 180 wide inside a 150-wide
    // overlay, which puts it at x = (150 - 180) / 2 = -15 and y = (400 - 92) / 2 = 154.
    parent.setSize (150, 400);
    show ({ centred() });
    EXPECT_EQ (card().getBounds(), juce::Rectangle<int> (-15, 154, 180, 92));
}

TEST_F (Walkthrough, FirstStepWithoutTargetIsCentredWithoutHoleAndCannotGoBack)
{
    show ({ centred(), at ({ 100, 100, 200, 50 }) });

    EXPECT_EQ (cardStep(), "0");
    // Centred in 1000 × 726: (1000 - 520) / 2 = 240 and (726 - 92) / 2 = 317.
    EXPECT_EQ (card().getBounds(), juce::Rectangle<int> (240, 317, 520, 92));
    EXPECT_FALSE (button ("Back").isEnabled());
    EXPECT_TRUE (button ("Back").isVisible());
    EXPECT_TRUE (button ("Skip this lesson").isVisible());
    EXPECT_EQ (button ("next").getButtonText(), "Next");

    // Everything but the card is dimmed evenly: no hole and no outline.
    const auto image = snapshot();
    // Step 0 has no hole, so even the point that step 1 will highlight, (200, 125), gets the same
    // dimming as the corner.
    const auto dimmed = backdropColour.overlaidWith (ui::palette::black.withAlpha ((juce::uint8) 0xbd));
    for (const auto point : { juce::Point<int> (200, 125), juce::Point<int> (92, 125), juce::Point<int> (5, 5) })
        EXPECT_EQ (image.getPixelAt (point.x, point.y), dimmed) << point.toString();
}

TEST_F (Walkthrough, HighlightIsAClearHoleWithAnAccentOutline)
{
    show ({ centred(), at ({ 100, 100, 200, 50 }) });
    click (button ("next"));
    ASSERT_EQ (cardStep(), "1");

    const auto image = snapshot();
    // The target's left edge is at 100, so with the 8-pixel margin the outline falls at x = 92.
    EXPECT_EQ (image.getPixelAt (200, 125), backdropColour);        // inside the target
    EXPECT_EQ (image.getPixelAt (96, 125), backdropColour);         // inside the 8-pixel margin
    EXPECT_TRUE (isAccent (image.getPixelAt (92, 125)));            // the outline
    EXPECT_TRUE (isAccent (image.getPixelAt (89, 125)));            // the rings outside it
    EXPECT_EQ (image.getPixelAt (40, 125),
               backdropColour.overlaidWith (ui::palette::black.withAlpha ((juce::uint8) 0xbd)));
}

TEST_F (Walkthrough, StepsOutsideTheWindowOrEmptyAreSkippedBothWaysAndNotCounted)
{
    // Step 1 lies beyond the 1000-wide parent, step 2 is empty, and step 4 ends exactly at x = 0,
    // so only steps 0 and 3 are shown. Next jumps from 0 to 3, which is the last visible step;
    // Back jumps straight from 3 to 0.
    show ({ centred(), at ({ 2000, 100, 50, 50 }), at ({}), at ({ 300, 300, 100, 40 }), at ({ -80, 10, 80, 10 }) });

    EXPECT_EQ (cardStep(), "0");
    click (button ("next"));
    EXPECT_EQ (cardStep(), "3");
    EXPECT_EQ (button ("next").getButtonText(), "Finish lesson");
    EXPECT_FALSE (button ("Skip this lesson").isVisible());
    click (button ("Back"));
    EXPECT_EQ (cardStep(), "0");
}

TEST_F (Walkthrough, CounterCountsVisibleStepsOnly)
{
    // Same text and no highlight give the same card, so the counters can be
    // compared as pixels: "2 OF 2" twice, then "2 OF 3".
    const auto counterOnSecondStep = [this] (std::vector<ui::TourStep> steps)
    {
        show (std::move (steps));
        click (button ("next"));
        // The counter sits in the card's top 30 pixels, so only that strip is compared.
        const auto label = snapshot().getClippedImage (card().getBounds().withHeight (30));
        delete overlay();
        return label;
    };

    const auto skippingAStep = counterOnSecondStep ({ centred(), at ({ 5000, 0, 10, 10 }), centred() });
    const auto twoSteps = counterOnSecondStep ({ centred(), centred() });
    const auto threeSteps = counterOnSecondStep ({ centred(), centred(), centred() });

    EXPECT_TRUE (testing_ui::sameImages (skippingAStep, twoSteps));
    EXPECT_FALSE (testing_ui::sameImages (twoSteps, threeSteps));
}

TEST_F (Walkthrough, LessonWhoseStepsAllHaveTargetsStartsPastTheEnd)
{
    // Both steps lie inside the parent, yet the card shows index 2, one past the last step, and
    // offers only Finish. Clicking it marks the lesson as seen and the overlay removes itself.
    show ({ at ({ 10, 10, 50, 50 }), at ({ 100, 100, 50, 50 }) }, "allTargets");

    EXPECT_EQ (cardStep(), "2");
    EXPECT_EQ (button ("next").getButtonText(), "Finish lesson");
    EXPECT_FALSE (button ("Skip this lesson").isVisible());

    click (button ("next"));
    EXPECT_TRUE (ui::hasSeenTour ("allTargets"));
    EXPECT_TRUE (overlayGoes());
}

TEST_F (Walkthrough, LastVisibleStepOffersAWideFinishButtonOnly)
{
    // Step 2 lies off the window, so step 1 is the last visible step. Finish is 152 wide and ends
    // 12 from the card's right edge, and Back, 78 wide, sits 8 to its left.
    show ({ centred(), at ({ 100, 100, 200, 50 }), at ({ 5000, 0, 1, 1 }) });
    click (button ("next"));
    ASSERT_EQ (cardStep(), "1");

    auto& next = button ("next");
    EXPECT_EQ (next.getButtonText(), "Finish lesson");
    EXPECT_EQ (next.getWidth(), 152);
    EXPECT_EQ (next.getRight(), card().getWidth() - 12);
    EXPECT_FALSE (button ("Skip this lesson").isVisible());
    EXPECT_EQ (button ("Back").getRight(), next.getX() - 8);
    EXPECT_EQ (button ("Back").getWidth(), 78);
}

TEST_F (Walkthrough, ButtonRowLaysOutSkipBackAndNext)
{
    show ({ centred(), centred() });

    const auto& skip = button ("Skip this lesson");
    const auto& back = button ("Back");
    const auto& next = button ("next");
    // On step 0 of two, the buttons are 30 high and end 12 above the 92-pixel card's bottom: y =
    // 92 - 12 - 30 = 50. Next starts at 520 - 12 - 96 = 412, and Back at 412 - 8 - 78 = 326.
    EXPECT_EQ (skip.getBounds(), juce::Rectangle<int> (12, 92 - 12 - 30, 140, 30));
    EXPECT_EQ (next.getBounds(), juce::Rectangle<int> (520 - 12 - 96, 50, 96, 30));
    EXPECT_EQ (back.getBounds(), juce::Rectangle<int> (next.getX() - 8 - 78, 50, 78, 30));
    EXPECT_EQ (next.findColour (juce::TextButton::buttonOnColourId), ui::palette::accent);
    EXPECT_EQ (next.findColour (juce::TextButton::textColourOffId), ui::palette::background);
    EXPECT_EQ (back.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff22222f));
    EXPECT_EQ (skip.findColour (juce::TextButton::textColourOffId), ui::palette::dim);
    EXPECT_EQ ((double) next.getProperties()["litAmt"], 1.0);
}

TEST_F (Walkthrough, EveryWayPastTheLastStepFinishesTheLessonAtOnce)
{
    // Skip and escape are tried after Back, because on step 0 Skip is visible. Each way must
    // finish the lesson, not merely move the tour on.
    const std::pair<const char*, std::function<void()>> ways[] {
        { "finish button", [this] { click (button ("next")); } },
        { "return", [this] { EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::returnKey))); } },
        { "space", [this] { EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::spaceKey))); } },
        { "click outside the card", [this] { click (juce::Point<int> (20, 20)); } },
        { "click on the card's face", [this] { click (card().getBounds().getTopLeft() + juce::Point<int> (30, 20)); } },
        { "skip on an earlier step", [this] { click (button ("Back")); click (button ("Skip this lesson")); } },
        { "escape on an earlier step", [this] { click (button ("Back")); EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey))); } },
    };

    int lesson = 0;

    for (const auto& [what, finish] : ways)
    {
        SCOPED_TRACE (what);
        // A fresh id for each way ("way1", "way2" and so on), so a flag written by an earlier way
        // cannot satisfy this check.
        const auto lessonId = "way" + juce::String (++lesson);
        show ({ centred(), centred() }, lessonId);
        click (button ("next"));
        ASSERT_EQ (cardStep(), "1");

        finish();

        // Written to the file before the overlay goes, not after the usual delay.
        juce::PropertiesFile file (ui::makeSettingsOptions());
        EXPECT_TRUE (file.getBoolValue ("tourSeen_" + lessonId));
        EXPECT_TRUE (overlayGoes());
    }
}

TEST_F (Walkthrough, KeysWithModifiersAndOtherKeysArePassedOn)
{
    show ({ centred(), centred() }, "modifiers");
    // The overlay must hold the focus; otherwise press returning false would prove nothing about
    // the overlay passing keys on.
    ASSERT_TRUE (overlay()->hasKeyboardFocus (false));

    // Escape, return and space with shift, ctrl or alt, and a plain letter, must all leave the
    // step, and the lesson's seen flag, unchanged.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0),
                             juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0),
                             juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0),
                             juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0),
                             juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::altModifier, 0),
                             juce::KeyPress ('n', 0, 'n') })
    {
        SCOPED_TRACE (key.getTextDescription());
        EXPECT_FALSE (press (key));
        EXPECT_EQ (cardStep(), "0");
    }

    EXPECT_FALSE (ui::hasSeenTour ("modifiers"));
}

TEST_F (Walkthrough, ResizingMovesHoleAndCard)
{
    // The target hugs the parent's bottom edge, as a footer would.
    show ({ centred(), { [this] { return juce::Rectangle<int> (100, parent.getHeight() - 60, 200, 40); }, "Footer" } });
    click (button ("next"));
    ASSERT_EQ (cardStep(), "1");
    EXPECT_EQ (card().getBounds(), juce::Rectangle<int> (16, 666 - 14 - 92, 520, 92));

    parent.setSize (800, 500);
    // After the resize the overlay still covers the whole parent, and the card moves to 440 - 14 -
    // 92 = 334.
    EXPECT_EQ (overlay()->getBounds(), parent.getLocalBounds());
    EXPECT_EQ (card().getBounds(), juce::Rectangle<int> (16, 440 - 14 - 92, 520, 92));
    // (200, 460) lies inside the moved target, so the clear hole has followed it.
    EXPECT_EQ (snapshot().getPixelAt (200, 460), backdropColour);
}

TEST_F (Walkthrough, EmptyLessonIdLeavesTheSettingsFileAlone)
{
    const auto file = ui::makeSettingsOptions().getDefaultFile();
    const auto before = file.loadFileAsString();
    // Keeps the file's text, the in-memory keys and, below, the unsaved flag, so that closing a
    // lesson with an empty id can be shown to change none of them.
    const auto keys = ui::getSettings().getAllProperties().getAllKeys();

    show ({ centred() });
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (overlayGoes());

    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (ui::getSettings().getAllProperties().getAllKeys(), keys);
    EXPECT_FALSE (ui::getSettings().needsToBeSaved());
}

TEST_F (Walkthrough, DestroyingTheParentMidLessonDestroysTheOverlay)
{
    // The overlay must go with the component it covers, both mid-lesson and after it has already
    // asked to delete itself.
    for (const bool finishing : { false, true })
    {
        SCOPED_TRACE (finishing ? "with the deletion already posted" : "mid-lesson");

        // A window's content, as an editor in its plug-in window is.
        auto content = std::make_unique<Backdrop>();
        parent.addAndMakeVisible (*content);
        content->setBounds (0, 0, 400, 300);
        // The tour is shown over the content rather than the parent, so the overlay becomes the
        // content's only child, index 0.
        ui::showTour (*content, { at ({ 10, 10, 50, 50 }), centred() }, {});

        // A SafePointer becomes null when its component is deleted, which is how the test sees the
        // overlay destroyed together with the content.
        const juce::Component::SafePointer<juce::Component> left (content->getChildComponent (0));
        ASSERT_NE (left.getComponent(), nullptr);
        EXPECT_TRUE (left->hasKeyboardFocus (false));

        if (finishing)
        {
            // Escape finishes the lesson and schedules the overlay's deletion; the content is then
            // destroyed before that deletion runs.
            EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
        }

        content.reset();
        EXPECT_EQ (left.getComponent(), nullptr);
        testing_support::settle();
    }
}
