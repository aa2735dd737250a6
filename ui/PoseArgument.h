#pragma once

#include <juce_core/juce_core.h>

namespace ui
{
    /** The parameter that follows the first whole, case-sensitive "--pose" on the
        application's command line, or an empty string: in the plug-in (no
        application object), without "--pose", or with "--pose" last. */
    juce::String getPoseArgument();
}
