/*
 * Shows a guided tour as a self-owned overlay over a parent component: a dark cover with a rounded
 * hole around the current step's target, and a card with the step's text, a counter and Back, Next
 * and Skip buttons. Steps whose target misses the overlay are skipped by navigation and by the
 * counter. The card sits below or above the highlight, or centred without one. Clicks, Next,
 * Return and Space advance; Escape and Skip finish, which records the lesson as seen and deletes
 * the overlay on a later message-loop turn. The overlay also deletes itself when its parent is
 * deleted.
 */
#include "Walkthrough.h"

#include "Fonts.h"
#include "Palette.h"
#include "Panels.h"
#include "Settings.h"

namespace ui
{
    namespace
    {
        // The card keeps this far from the overlay's edges; its text starts this
        // far in from its sides, and the label and buttons this far from its edges.
        constexpr int edgeMargin = 16;
        constexpr int textInset = 16;
        constexpr int cardPadding = 12;
        constexpr float cornerSize = 10.0f;
        // Used both to draw the step text and to measure it in cardHeight, so the card is sized
        // for the text it shows.
        constexpr float textHeight = 18.0f;

        class Overlay final : public juce::Component,
                              private juce::ComponentListener
        {
        public:
            Overlay (std::vector<TourStep> stepsToShow, const juce::String& lesson, juce::Component& parentToFollow)
                : steps (std::move (stepsToShow)), lessonId (lesson), card (*this), parent (&parentToFollow)
            {
                styleButton (nextButton, "Next");
                nextButton.setColour (juce::TextButton::buttonOnColourId, palette::accent);
                nextButton.setColour (juce::TextButton::textColourOffId, palette::background);
                nextButton.setColour (juce::TextButton::textColourOnId, palette::background);
                nextButton.getProperties().set ("litAmt", 1.0);
                nextButton.onClick = [this] { goNext(); };

                styleButton (backButton, "Back");
                backButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff22222f));
                backButton.setColour (juce::TextButton::textColourOffId, palette::text);
                backButton.onClick = [this] { goBack(); };

                styleButton (skipButton, "Skip this lesson");
                skipButton.setColour (juce::TextButton::buttonColourId, palette::panel);
                skipButton.setColour (juce::TextButton::textColourOffId, palette::dim);
                skipButton.onClick = [this] { finish(); };

                card.addAndMakeVisible (backButton);
                card.addAndMakeVisible (nextButton);
                // Skip starts hidden; resized shows it only while visible steps remain after the
                // current one.
                card.addChildComponent (skipButton);
                addAndMakeVisible (card);
                setWantsKeyboardFocus (true);
                // Registers for componentBeingDeleted; the destructor unregisters while the parent
                // still exists.
                parentToFollow.addComponentListener (this);

                // There is no size yet, so only a step without a target counts as visible here.
                currentStep = nextVisibleStep (0);
            }

            ~Overlay() override
            {
                // The SafePointer reads null once the parent has been deleted, so no listener is
                // removed from freed memory.
                if (auto* p = parent.getComponent())
                    p->removeComponentListener (this);
            }

            void mouseUp (const juce::MouseEvent&) override
            {
                goNext();
            }

            void paint (juce::Graphics& g) override
            {
                const auto area = highlightArea (currentStep);
                const auto hole = area.expanded (8).toFloat();

                juce::Path cover;
                cover.addRectangle (getLocalBounds().toFloat());

                if (! area.isEmpty())
                    cover.addRoundedRectangle (hole, cornerSize);

                // Even-odd filling makes the rounded rectangle, a second subpath inside the full
                // rectangle, a hole in the cover, so the target shows undimmed; without a target
                // the whole overlay is dimmed.
                cover.setUsingNonZeroWinding (false);
                g.setColour (palette::black.withAlpha ((juce::uint8) 0xbd));
                g.fillPath (cover);

                if (area.isEmpty())
                    return;

                // Three rings outside the hole, drawn from the outermost in, grow in offset,
                // thickness and opacity with n: n = 3 sits 4.8 px out with a 4.2 px line at alpha
                // about 0.5, and n = 1 sits 1.6 px out with 1.4 px at about 0.17.
                for (int n = 3; n >= 1; --n)
                {
                    g.setColour (palette::accent.withAlpha ((float) n * 0.14f * 1.4f * 0.85f));
                    g.drawRoundedRectangle (hole.expanded (1.6f * (float) n), cornerSize, 1.4f * (float) n);
                }

                g.setColour (palette::accent.withAlpha (0.85f));
                g.drawRoundedRectangle (hole, cornerSize, 1.6f);
            }

            bool keyPressed (const juce::KeyPress& key) override
            {
                const auto mods = key.getModifiers();

                if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
                    return false;

                if (key.getKeyCode() == juce::KeyPress::escapeKey)
                {
                    finish();
                    return true;
                }

                if (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == juce::KeyPress::spaceKey)
                {
                    goNext();
                    return true;
                }

                return false;
            }

            void resized() override
            {
                card.setBounds (cardBounds());
                card.setComponentID (juce::String (currentStep));
                // Back is enabled only when some visible step comes before the current one.
                backButton.setEnabled (previousVisibleStep (currentStep) != -1);

                // The nextVisibleStep call returns numSteps when no visible step follows, which
                // turns Next into "Finish lesson" and hides Skip.
                const auto moreToCome = nextVisibleStep (currentStep + 1) < numSteps();
                nextButton.setButtonText (moreToCome ? "Next" : "Finish lesson");
                skipButton.setVisible (moreToCome);

                // Also when the card keeps its size: the buttons' texts may have changed.
                card.resized();
            }

            void parentSizeChanged() override
            {
                if (auto* p = getParentComponent())
                    setBounds (p->getLocalBounds());
            }

        private:
            class Card final : public juce::Component
            {
            public:
                explicit Card (Overlay& overlay) : owner (overlay)
                {
                    setName ("tourCard");
                    // The face passes clicks on to the overlay; only the buttons take them.
                    setInterceptsMouseClicks (false, true);
                }

                void paint (juce::Graphics& g) override
                {
                    const auto cw = getWidth(), ch = getHeight();
                    const auto face = getLocalBounds().toFloat();

                    drawPanel (g, face, cornerSize, true);
                    g.setColour (juce::Colour (0xff2a2a3a));
                    g.drawRoundedRectangle (face, cornerSize, 1.0f);

                    const auto labelWidth = juce::jmax (cw - 2 * textInset, 0);
                    const auto labelHeight = juce::jmin (14, juce::jmax (ch - 2 * cardPadding, 0));
                    const auto counter = owner.stepCounter();

                    g.setFont (fontOfHeight (11.0f, true));
                    // A dark copy of the counter, one pixel down and right, acts as its shadow.
                    g.setColour (palette::black.withAlpha (0.8f));
                    g.drawText (counter, textInset + 1, cardPadding + 1, labelWidth, labelHeight, juce::Justification::centredLeft, true);
                    g.setColour (palette::muted);
                    g.drawText (counter, textInset, cardPadding, labelWidth, labelHeight, juce::Justification::centredLeft, true);

                    const auto belowLabel = juce::jmax (ch - 2 * cardPadding, 0) - labelHeight;
                    g.setFont (fontOfHeight (textHeight));
                    g.setColour (palette::text);
                    // The text fills the space between the counter and the bottom 30 px kept for
                    // the buttons, wrapping to at most four lines; e.g. a 150 px card has an
                    // inside 126 high, counter 14 and 112 below it, so the text area is 82 px
                    // high.
                    g.drawFittedText (owner.stepText (owner.currentStep),
                                      { textInset, cardPadding + labelHeight, labelWidth, belowLabel - juce::jmin (30, belowLabel) },
                                      juce::Justification::topLeft, 4, 0.0f);
                }

                void resized() override
                {
                    // The bottom of the card's inside, at most 30 pixels high.
                    const auto insideHeight = juce::jmax (getHeight() - 2 * cardPadding, 0);
                    // For example, a 150 px high card has an inside 126 high and a 30 px button
                    // row at y 108.
                    const auto rowHeight = juce::jmin (30, insideHeight);
                    juce::Rectangle<int> row (cardPadding, cardPadding + insideHeight - rowHeight,
                                              juce::jmax (getWidth() - 2 * cardPadding, 0), rowHeight);

                    // Skip, when shown, takes the left half of the row up to 140 px; Next and Back
                    // are placed from the right.
                    if (owner.skipButton.isVisible())
                        owner.skipButton.setBounds (row.removeFromLeft (juce::jmin (row.getWidth() / 2, 140)));

                    // Next widens from 96 to 152 px for texts longer than six characters, such as
                    // "Finish lesson".
                    owner.nextButton.setBounds (row.removeFromRight (owner.nextButton.getButtonText().length() > 6 ? 152 : 96));
                    row.removeFromRight (8);
                    owner.backButton.setBounds (row.removeFromRight (78));
                }

            private:
                Overlay& owner;
            };

            static void styleButton (juce::TextButton& button, const juce::String& text)
            {
                button.setButtonText (text);
                // The overlay keeps the keyboard focus, so Return and Space always go on.
                button.setWantsKeyboardFocus (false);
            }

            int numSteps() const   { return (int) steps.size(); }

            juce::Rectangle<int> highlightArea (int index) const
            {
                // Out-of-range indices and steps without a target have no highlight.
                if (index < 0 || index >= numSteps() || ! steps[(size_t) index].target)
                    return {};

                // The area is clipped to the overlay, so a target partly outside highlights only
                // its visible part, and one wholly outside gives an empty area, which makes the
                // step invisible.
                return steps[(size_t) index].target().getIntersection (getLocalBounds());
            }

            bool isVisibleStep (int index) const
            {
                return ! steps[(size_t) index].target || ! highlightArea (index).isEmpty();
            }

            juce::String stepText (int index) const
            {
                return juce::isPositiveAndBelow (index, numSteps()) ? steps[(size_t) index].text : juce::String();
            }

            int nextVisibleStep (int start) const
            {
                for (auto i = juce::jmax (start, 0); i < numSteps(); ++i)
                    if (isVisibleStep (i))
                        return i;

                // Here numSteps serves as the none-found result, which goNext reads as the end of
                // the tour.
                return numSteps();
            }

            int previousVisibleStep (int start) const
            {
                // Looks strictly before start; clamping to numSteps keeps a start past the end
                // inside the vector. Returns -1 when there is none.
                for (auto i = juce::jmin (start, numSteps()) - 1; i >= 0; --i)
                    if (isVisibleStep (i))
                        return i;

                return -1;
            }

            /** "N OF M" over the steps that are visible now. */
            juce::String stepCounter() const
            {
                int shown = 0, before = 0;

                for (int i = 0; i < numSteps(); ++i)
                {
                    if (isVisibleStep (i))
                    {
                        ++shown;
                        // For example, with steps 0 and 2 visible, step 1 hidden and current step
                        // 2, shown is 2 and before is 1, giving "2 OF 2".
                        before += i < currentStep ? 1 : 0;
                    }
                }

                return (juce::String (before + 1) + " of " + juce::String (shown)).toUpperCase();
            }

            void goNext()
            {
                currentStep = nextVisibleStep (currentStep + 1);

                // Passing the last visible step ends the tour just as Finish would.
                if (currentStep == numSteps())
                {
                    finish();
                    return;
                }

                resized();
                repaint();
            }

            void goBack()
            {
                const auto previous = previousVisibleStep (currentStep);

                if (previous == -1)
                    return;

                currentStep = previous;
                resized();
                repaint();
            }

            void finish()
            {
                // An empty lesson ID finishes without writing to the settings.
                if (lessonId.isNotEmpty())
                    markTourSeen (lessonId);

                // Not at once: this may run inside one of our own buttons' handlers.
                juce::MessageManager::callAsync ([overlay = juce::Component::SafePointer<Overlay> (this)]
                {
                    // If the overlay has gone already, with its parent or through an earlier
                    // queued delete from a second finish, the SafePointer is null and deleting
                    // null does nothing.
                    delete overlay.getComponent();
                });
            }

            int cardHeight (int cardWidth) const
            {
                juce::AttributedString text;
                text.setJustification (juce::Justification::left);
                text.setWordWrap (juce::AttributedString::byWord);
                text.append (stepText (currentStep), fontOfHeight (textHeight));

                juce::TextLayout layout;
                // Laid out at the card's inner text width with an effectively unbounded height, so
                // the layout's height is that of all the wrapped text.
                layout.createLayout (text, (float) (cardWidth - 2 * textInset), 1.0e7f);
                // Adds 66 px to the text height and holds the result between 92 and 300; e.g. 40
                // px of text gives 106 px.
                return juce::jlimit (92, 300, (int) layout.getHeight() + 66);
            }

            juce::Rectangle<int> cardBounds() const
            {
                const auto w = getWidth(), h = getHeight();
                // Width is the overlay's minus both margins, held between 180 and 520; e.g. an 800
                // px overlay gives 520 and a 300 px one gives 268.
                auto cw = juce::jlimit (180, 520, w - 2 * edgeMargin);
                auto ch = cardHeight (cw);
                const auto area = highlightArea (currentStep);

                if (area.isEmpty())
                    return { w / 2 - cw / 2, h / 2 - ch / 2, cw, ch };

                const auto below = area.getBottom() + 14, above = area.getY() - ch - 14;
                const auto roomBelow = h - area.getBottom() - 30, roomAbove = area.getY() - 30;
                // The card goes below the highlight if it fits there with 30 px to spare, else
                // above if it fits there, else on the side with more room; e.g. a target at the
                // very bottom gets the card above.
                auto top = roomBelow >= ch ? below
                         : roomAbove >= ch ? above
                         : roomBelow >= roomAbove ? below : above;
                auto left = area.getX() + area.getWidth() / 2 - cw / 2;

                const auto availableWidth = juce::jmax (w - 2 * edgeMargin, 0);
                const auto availableHeight = juce::jmax (h - 2 * edgeMargin, 0);
                // Left and top are kept inside the margins; a card larger than the space inside
                // them stays at the left or top margin.
                left = left < edgeMargin ? edgeMargin : juce::jmin (left, juce::jmax (availableWidth - cw, 0) + edgeMargin);
                top = top < edgeMargin ? edgeMargin : juce::jmin (top, juce::jmax (availableHeight - ch, 0) + edgeMargin);
                // The size is cut to the space inside the margins too; e.g. a 200 px high overlay
                // caps a 300 px card at 168.
                return { left, top, juce::jmin (cw, availableWidth), juce::jmin (ch, availableHeight) };
            }

            // The overlay belongs to nobody; left behind by a destroyed parent, its
            // steps' targets would point into freed components.
            void componentBeingDeleted (juce::Component&) override
            {
                delete this;
            }

            std::vector<TourStep> steps;
            juce::String lessonId;
            int currentStep = 0;
            Card card;
            juce::TextButton nextButton, backButton, skipButton;
            juce::Component::SafePointer<juce::Component> parent;
        };
    }

    // The overlay is created with new and left with no owner; it deletes itself.
    void showTour (juce::Component& parent, std::vector<TourStep> steps, const juce::String& lessonId)
    {
        auto* overlay = new Overlay (std::move (steps), lessonId, parent);
        parent.addAndMakeVisible (overlay);
        overlay->setBounds (parent.getLocalBounds());
        overlay->setAlwaysOnTop (true);
        overlay->resized();
        overlay->grabKeyboardFocus();
    }
}
