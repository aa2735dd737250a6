#include "ChordsEditor.h"

#include "ui/PoseArgument.h"
#include "ui/Settings.h"

// Paragraphs are separated by an empty line; a line break inside one would
// read as a space.
const juce::String walkthroughText (juce::CharPointer_UTF8 (
    "Welcome to the Harmonaut! It loops random chord progressions for you to improvise over.\n"
    "\n"
    "CHORDS sets what the dice can roll: number, type, key.\n"
    "\n"
    "Each card is one chord. The corner dot pins one against the next roll.\n"
    "\n"
    "Press here for a new set of chords.\n"
    "\n"
    "AUTO rolls for you every few loops.\n"
    "\n"
    "LOOP is how it plays: tempo, bars, octaves, voicing, sound.\n"
    "\n"
    "MONITOR shows the notes you are hearing. Shorten the window to hide them.\n"
    "\n"
    "HISTORY keeps past rolls. Bring any of them back by pressing it.\n"
    "\n"
    "The ear workout is in here: the names hide, and you name what you hear."));

namespace
{
    const juce::String lessonId = "chords";

    /** The most steps a lesson of this window has: one per target. */
    constexpr size_t maxSteps = 9;

    /** Grows the running union by a component's area in the editor, skipping empty areas. */
    juce::Rectangle<int> unite (juce::Rectangle<int> result, const ChordsEditor& editor, const juce::Component& component)
    {
        const auto area = editor.getLocalArea (&component, component.getLocalBounds());

        if (area.isEmpty())
            return result;

        return result.isEmpty() ? area : result.getUnion (area);
    }
}

juce::StringArray walkthroughParagraphs (const juce::String& text)
{
    juce::StringArray paragraphs;
    juce::String current;

    const auto endParagraph = [&]
    {
        if (current.isNotEmpty())
            paragraphs.add (current.trim());

        current.clear();
    };

    for (const auto& line : juce::StringArray::fromLines (text))
    {
        if (line.trim().isNotEmpty())
            current << line << ' ';
        else
            endParagraph();
    }

    endParagraph();
    return paragraphs;
}

std::vector<ui::TourStep> ChordsEditor::walkthroughSteps (const juce::String& text)
{
    // Every target is asked afresh whenever the overlay lays out or paints, so
    // the highlight follows resizes and changes of the chord count.
    const auto section = [this] (const juce::Rectangle<int>* area)
    {
        return [this, area]
        {
            return area->getWidth() <= 0 || area->getHeight() <= 0 ? juce::Rectangle<int>()
                                                                   : getLocalArea (&plate, *area);
        };
    };

    const auto control = [this] (const juce::Component* c)
    {
        return [this, c] { return c->isVisible() ? getLocalArea (c, c->getLocalBounds()) : juce::Rectangle<int>(); };
    };

    const auto pair = [this] (const juce::Component* a, const juce::Component* b)
    {
        return [this, a, b]
        {
            juce::Rectangle<int> result;

            for (const auto* c : { a, b })
                if (c->isVisible())
                    result = unite (result, *this, *c);

            return result;
        };
    };

    const auto visibleCards = [this]
    {
        juce::Rectangle<int> result;

        for (const auto* card : cards)
            if (card->isVisible())
                result = unite (result, *this, *card);

        return result;
    };

    const std::function<juce::Rectangle<int>()> targets[] {
        nullptr,
        section (&chordsArea),
        visibleCards,
        control (&rollButton),
        pair (&autoButton, &everySelector),
        section (&loopArea),
        section (&monitorArea),
        section (&historyArea),
        control (&menuButton),
    };

    static_assert (std::size (targets) == maxSteps);

    const auto paragraphs = walkthroughParagraphs (text);
    std::vector<ui::TourStep> steps;

    for (size_t i = 0; i < std::min (maxSteps, (size_t) paragraphs.size()); ++i)
        steps.push_back ({ targets[i], paragraphs[(int) i] });

    return steps;
}

void ChordsEditor::startWalkthrough()
{
    ui::showTour (*this, walkthroughSteps (walkthroughText), lessonId);
}

bool ChordsEditor::passKeyToWalkthrough (const juce::KeyPress& key)
{
    // The kit's overlay is the editor's one child that stays on top and wants
    // the keyboard; the newest one, when lessons were started over each other.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* child = getChildComponent (i); child->isAlwaysOnTop() && child->getWantsKeyboardFocus())
            return child->keyPressed (key);

    return false;
}

void ChordsEditor::postFirstRunWalkthrough()
{
    // Only a player's first start of the application itself: a host's window,
    // a demonstration pose and a lesson already seen offer nothing.
    if (juce::JUCEApplicationBase::getInstance() == nullptr
        || processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone
        || ui::getPoseArgument().isNotEmpty()
        || ui::hasSeenTour (lessonId))
        return;

    // Later, once the shell has shown the window at its size; by then it may be gone.
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<ChordsEditor> (this)]
    {
        if (editor != nullptr && editor->getWidth() > 0)
            editor->startWalkthrough();
    });
}
