#pragma once

#include "support/Waiting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace testing_ui
{
    /** A left-button mouse event at a point of a component, as the desktop
        delivers it on the message thread: pressed at downAt (the same point
        unless given), and dragged since the press or not. */
    inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, bool dragged = false,
                                     std::optional<juce::Point<float>> downAt = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position,
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, downAt.value_or (position), now, 1, dragged };
    }

    /** The mouse comes over the component, presses and lets go at the point. */
    inline void click (juce::Component& component, juce::Point<float> position)
    {
        const auto event = mouseAt (component, position);
        component.mouseEnter (event);
        component.mouseDown (event);
        component.mouseUp (event);
    }

    inline void hover (juce::Component& component)
    {
        component.mouseEnter (mouseAt (component, component.getLocalBounds().getCentre().toFloat()));
    }

    using testing_support::settle;
    using testing_support::waitUntil;

    /** The component as it paints itself, on a background. */
    inline juce::Image paintOf (juce::Component& component, juce::Colour background = juce::Colour (0xff000000))
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        component.paintEntireComponent (g, false);
        return image;
    }
}
