/*
 * Reads the standalone application's command line for the value given after "--pose".
 */
#include "PoseArgument.h"

#include <juce_events/juce_events.h>

namespace ui
{
    juce::String getPoseArgument()
    {
        if (juce::JUCEApplicationBase::getInstance() == nullptr)
            return {};

        const auto parameters = juce::JUCEApplicationBase::getCommandLineParameterArray();

        // The bound i + 1 < size keeps parameters[i + 1] in range.
        for (int i = 0; i + 1 < parameters.size(); ++i)
            if (parameters[i] == "--pose")
                return parameters[i + 1];

        return {};
    }
}
