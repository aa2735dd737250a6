#include "Fonts.h"

#include <BinaryData.h>

namespace ui
{
    namespace
    {
        // Only the medium weight is embedded. Asking JUCE for a bold style of it
        // would look the face up by name and fall back to a system font, so bold
        // is made here: each glyph is filled together with a copy of itself
        // shifted to the right (the classic double-strike embolden), and every
        // advance grows by the same amount so letters keep their spacing.
        class BoldenedTypeface final : public juce::Typeface
        {
        public:
            explicit BoldenedTypeface (juce::Typeface::Ptr regularFace)
                : juce::Typeface (regularFace->getName(), "Synthetic Bold"),
                  regular (std::move (regularFace))
            {
            }

            float getAscent() const override                 { return regular->getAscent(); }
            float getDescent() const override                { return regular->getDescent(); }
            float getHeightToPointsFactor() const override   { return regular->getHeightToPointsFactor(); }

            float getStringWidth (const juce::String& text) override
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                getGlyphPositions (text, glyphs, offsets);
                return offsets.isEmpty() ? 0.0f : offsets.getLast();
            }

            void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
            {
                const auto firstOffset = xOffsets.size();
                regular->getGlyphPositions (text, glyphs, xOffsets);

                for (int i = firstOffset; i < xOffsets.size(); ++i)
                    xOffsets.getReference (i) += (float) (i - firstOffset) * strokeGain;
            }

            bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
            {
                juce::Path outline;

                if (! regular->getOutlineForGlyph (glyphNumber, outline))
                    return false;

                // Both copies wind the same way, so non-zero winding fills their union.
                path = outline;
                path.addPath (outline, juce::AffineTransform::translation (strokeGain, 0.0f));
                path.setUsingNonZeroWinding (true);
                return true;
            }

        private:
            // In font-height units: about the stem difference between the
            // family's medium and bold weights.
            static constexpr float strokeGain = 0.025f;

            juce::Typeface::Ptr regular;
        };

        juce::Typeface::Ptr getBoldenedTypeface()
        {
            static const juce::Typeface::Ptr typeface = [] () -> juce::Typeface::Ptr
            {
                if (auto regular = getEmbeddedTypeface())
                    return new BoldenedTypeface (regular);

                return nullptr;
            }();

            return typeface;
        }
    }

    juce::Typeface::Ptr getEmbeddedTypeface()
    {
        static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
            BinaryData::SpaceGroteskMedium_ttf, static_cast<size_t> (BinaryData::SpaceGroteskMedium_ttfSize));
        return typeface;
    }

    juce::Font fontOfHeight (float height, bool bold)
    {
        if (auto typeface = bold ? getBoldenedTypeface() : getEmbeddedTypeface())
            return juce::Font (typeface).withHeight (height);

        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
    }
}
