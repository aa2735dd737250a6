#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The guided walkthrough: a dimmed overlay over a window with a hole around the
// area one step is about, and a card that explains it.

namespace ui
{
    /** One step of a walkthrough. */
    struct TourStep
    {
        /** The area to highlight, in the parent's coordinates. Asked afresh at
            every layout, paint and step, so the highlight follows the window.
            Without a function the step has no highlight and a centred card; a
            function that gives nothing inside the window hides the step. */
        std::function<juce::Rectangle<int>()> target;
        juce::String text;
    };

    /** Lays a walkthrough over the whole parent and gives it the keyboard focus.
        Finishing or skipping marks the lesson as seen in the settings file at once
        (nothing is marked for an empty lesson id) and removes the overlay. The
        overlay owns itself: it goes when the lesson ends, or with the parent when
        the parent is destroyed first. */
    void showTour (juce::Component& parent, std::vector<TourStep> steps, const juce::String& lessonId);
}
