#include "Fonts.h"

#include <BinaryData.h>

namespace ui
{
    namespace
    {
        // Only the medium upright face is embedded. Asking JUCE for a bold or
        // italic style of it would look the face up by name and fall back to a
        // wider system font, so both styles are made here from the embedded
        // outlines. Bold fills each glyph together with a copy of itself shifted
        // to the right (the classic double-strike embolden), and every advance
        // grows by the same amount so letters keep their spacing. Italic slants
        // the outlines and keeps the advances, so it measures as the upright face.
        class SyntheticTypeface final : public juce::Typeface
        {
        public:
            SyntheticTypeface (juce::Typeface::Ptr regularFace, bool bold, bool italic)
                : juce::Typeface (regularFace->getName(), styleName (bold, italic)),
                  regular (std::move (regularFace)),
                  strokeGain (bold ? boldStrokeGain : 0.0f),
                  slant (italic ? italicSlant : 0.0f)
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

                path = outline;

                if (strokeGain > 0.0f)
                {
                    // Both copies wind the same way, so non-zero winding fills their union.
                    path.addPath (outline, juce::AffineTransform::translation (strokeGain, 0.0f));
                    path.setUsingNonZeroWinding (true);
                }

                // Outlines run upward in negative y: shearing by -slant leans the tops to the right.
                if (slant > 0.0f)
                    path.applyTransform (juce::AffineTransform::shear (-slant, 0.0f));

                return true;
            }

        private:
            // In font-height units: about the stem difference between the
            // family's medium and bold weights.
            static constexpr float boldStrokeGain = 0.025f;

            // The tangent of a 12-degree lean, about the family's own oblique.
            static constexpr float italicSlant = 0.2125f;

            static juce::String styleName (bool bold, bool italic)
            {
                return bold ? (italic ? "Synthetic Bold Italic" : "Synthetic Bold") : "Synthetic Italic";
            }

            juce::Typeface::Ptr regular;
            const float strokeGain, slant;
        };

        juce::Typeface::Ptr makeSyntheticTypeface (bool bold, bool italic)
        {
            if (auto regular = getEmbeddedTypeface())
                return new SyntheticTypeface (regular, bold, italic);

            return nullptr;
        }

        juce::Typeface::Ptr getStyledTypeface (bool bold, bool italic)
        {
            static const juce::Typeface::Ptr boldFace = makeSyntheticTypeface (true, false);
            static const juce::Typeface::Ptr italicFace = makeSyntheticTypeface (false, true);
            static const juce::Typeface::Ptr boldItalicFace = makeSyntheticTypeface (true, true);

            if (! (bold || italic))
                return getEmbeddedTypeface();

            return bold ? (italic ? boldItalicFace : boldFace) : italicFace;
        }
    }

    juce::Typeface::Ptr getEmbeddedTypeface()
    {
        static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
            BinaryData::SpaceGroteskMedium_ttf, static_cast<size_t> (BinaryData::SpaceGroteskMedium_ttfSize));
        return typeface;
    }

    juce::Font fontOfHeight (float height, bool bold, bool italic)
    {
        if (auto typeface = getStyledTypeface (bold, italic))
            return juce::Font (typeface).withHeight (height);

        const auto style = (bold ? juce::Font::bold : juce::Font::plain) | (italic ? juce::Font::italic : juce::Font::plain);
        return juce::Font (height, style);
    }
}
