#include "Fonts.h"

#include <BinaryData.h>

namespace ui
{
    juce::Typeface::Ptr getEmbeddedTypeface()
    {
        static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
            BinaryData::SpaceGroteskMedium_ttf, static_cast<size_t> (BinaryData::SpaceGroteskMedium_ttfSize));
        return typeface;
    }

    juce::Font fontOfHeight (float height)
    {
        if (auto typeface = getEmbeddedTypeface())
            return juce::Font (typeface).withHeight (height);

        return juce::Font (height);
    }
}
