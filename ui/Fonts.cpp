#include "Fonts.h"

#include <BinaryData.h>

#include <algorithm>
#include <vector>

namespace ui
{
    namespace
    {
        juce::Typeface::Ptr getFileTypeface()
        {
            static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
                BinaryData::SpaceGroteskMedium_ttf, static_cast<size_t> (BinaryData::SpaceGroteskMedium_ttfSize));
            return typeface;
        }

        // The embedded file has no midline ellipsis, the menu key's "⋯", and
        // JUCE 7 has no fallback font. It is made from the face's own ellipsis
        // raised to the height of its middle dot, so it matches the rest of the text.
        constexpr juce::juce_wchar midlineEllipsis = 0x22ef;

        // Beyond every glyph number a face can have, whether it numbers glyphs by
        // character (Linux) or by index (Windows).
        constexpr int midlineEllipsisGlyph = 0x110000 + midlineEllipsis;

        struct MadeGlyph
        {
            juce::Path outline;
            float advance = 0.0f;
        };

        MadeGlyph makeMidlineEllipsis (juce::Typeface& face)
        {
            auto glyphOf = [&face] (juce::juce_wchar character, juce::Path& outline)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                face.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

                if (glyphs.size() != 1 || ! face.getOutlineForGlyph (glyphs.getFirst(), outline))
                    return 0.0f;

                return offsets.getLast() - offsets.getFirst();
            };

            MadeGlyph made;
            juce::Path period, middleDot;
            made.advance = glyphOf (0x2026, made.outline);

            if (glyphOf ('.', period) > 0.0f && glyphOf (0xb7, middleDot) > 0.0f)
                made.outline.applyTransform (juce::AffineTransform::translation (
                    0.0f, middleDot.getBounds().getCentreY() - period.getBounds().getCentreY()));

            return made;
        }

        // Every style is drawn through this face, which adds the glyph the file
        // lacks. Only the medium upright face is embedded. Asking JUCE for a bold
        // or italic style of it would look the face up by name and fall back to a
        // wider system font, so both styles are made here from the embedded
        // outlines. Bold fills each glyph together with a copy of itself shifted
        // to the right (the classic double-strike embolden), and every advance
        // grows by the same amount so letters keep their spacing. Italic slants
        // the outlines and keeps the advances, so it measures as the upright face.
        class SyntheticTypeface final : public juce::Typeface
        {
        public:
            SyntheticTypeface (juce::Typeface::Ptr regularFace, bool bold, bool italic)
                : juce::Typeface (regularFace->getName(), styleName (regularFace->getStyle(), bold, italic)),
                  regular (std::move (regularFace)),
                  strokeGain (bold ? boldStrokeGain : 0.0f),
                  slant (italic ? italicSlant : 0.0f),
                  ellipsis (makeMidlineEllipsis (*regular))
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

                if (text.containsChar (midlineEllipsis))
                    addGlyphsAroundMadeOnes (text, glyphs, xOffsets);
                else
                    regular->getGlyphPositions (text, glyphs, xOffsets);

                for (int i = firstOffset; i < xOffsets.size(); ++i)
                    xOffsets.getReference (i) += (float) (i - firstOffset) * strokeGain;
            }

            bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
            {
                juce::Path outline;

                if (glyphNumber == midlineEllipsisGlyph)
                    outline = ellipsis.outline;
                else if (! regular->getOutlineForGlyph (glyphNumber, outline))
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

            // JUCE's renderer keeps a glyph's table of edges in its glyph cache
            // and copies it every time it draws the glyph: kept only as wide as
            // the glyph's fullest row needs, a large glyph costs a small copy, not
            // a block sized for a path with many more edges to a row. Each row
            // keeps room for three edges more, though: where a clip cuts into a
            // row, JUCE's clipping reads one entry past the row's edges (past the
            // last row, into the scratch row it copies them to) and adds two, and
            // with no room for them it widens the whole table to 256 edges a row.
            juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override
            {
                juce::Path path;

                if (! getOutlineForGlyph (glyphNumber, path) || path.isEmpty())
                    return nullptr;

                applyVerticalHintingTransform (fontHeight, path);
                const auto bounds = path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0);
                const juce::EdgeTable glyph (bounds, path, transform);

                // A table of copies of the glyph's box is two edges wider for each
                // copy (they merge into one run a row); clipped to JUCE's own table
                // of the glyph, it takes that table's edges and levels unchanged.
                const auto width = mostEdgesInARow (path, transform, bounds) + 3;
                juce::RectangleList<float> boxes;

                for (int edges = 0; edges < width; edges += 2)
                    boxes.addWithoutMerging (bounds.toFloat());

                auto* table = new juce::EdgeTable (boxes);
                table->clipToEdgeTable (glyph);
                return table;
            }

        private:
            // Runs of the file's own characters go to it whole, so its kerning
            // still applies inside them.
            void addGlyphsAroundMadeOnes (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
            {
                float x = 0.0f;

                auto addRun = [&] (const juce::String& run)
                {
                    juce::Array<int> runGlyphs;
                    juce::Array<float> runOffsets;
                    regular->getGlyphPositions (run, runGlyphs, runOffsets);

                    for (int i = 0; i < runGlyphs.size(); ++i)
                    {
                        glyphs.add (runGlyphs.getUnchecked (i));
                        xOffsets.add (x + runOffsets.getUnchecked (i));
                    }

                    x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
                };

                for (int start = 0;;)
                {
                    const auto made = text.indexOfChar (start, midlineEllipsis);
                    addRun (text.substring (start, made < 0 ? text.length() : made));

                    if (made < 0)
                        break;

                    glyphs.add (midlineEllipsisGlyph);
                    xOffsets.add (x);
                    x += ellipsis.advance;
                    start = made + 1;
                }

                xOffsets.add (x);
            }

            // At most the edges JUCE's table of the path has in a row: it adds
            // one for each step down a flattened line within a row, and a line
            // steps 256 / (1 + |dx/dy|) 256ths of a row at a time (at most to
            // the row's end), so a shallow line adds several to each row.
            static int mostEdgesInARow (const juce::Path& path, const juce::AffineTransform& transform, juce::Rectangle<int> bounds)
            {
                constexpr int steps = 256;
                std::vector<int> edges ((size_t) bounds.getHeight());
                const auto top = bounds.getY() * steps;

                for (juce::PathFlatteningIterator line (path, transform); line.next();)
                {
                    auto y1 = juce::roundToInt (line.y1 * (float) steps) - top;
                    auto y2 = juce::roundToInt (line.y2 * (float) steps) - top;

                    if (y1 == y2)
                        continue;

                    const auto slope = std::abs ((line.x2 - line.x1) / (line.y2 - line.y1));
                    const auto step = slope < (float) (steps - 1) ? steps / (1 + (int) slope) : 1;

                    if (y1 > y2)
                        std::swap (y1, y2);

                    for (auto y = juce::jmax (0, y1); y < juce::jmin (y2, bounds.getHeight() * steps);)
                    {
                        const auto row = y / steps;
                        const auto end = juce::jmin (y2, (row + 1) * steps);
                        edges[(size_t) row] += (end - y + step - 1) / step;
                        y = end;
                    }
                }

                return edges.empty() ? 0 : *std::max_element (edges.begin(), edges.end());
            }

            // In font-height units: about the stem difference between the
            // family's medium and bold weights.
            static constexpr float boldStrokeGain = 0.025f;

            // The tangent of a 12-degree lean, about the family's own oblique.
            static constexpr float italicSlant = 0.2125f;

            static juce::String styleName (const juce::String& regularStyle, bool bold, bool italic)
            {
                if (! (bold || italic))
                    return regularStyle;

                return bold ? (italic ? "Synthetic Bold Italic" : "Synthetic Bold") : "Synthetic Italic";
            }

            juce::Typeface::Ptr regular;
            const float strokeGain, slant;
            const MadeGlyph ellipsis;
        };

        juce::Typeface::Ptr makeSyntheticTypeface (bool bold, bool italic)
        {
            if (auto file = getFileTypeface())
                return new SyntheticTypeface (file, bold, italic);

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
        static const juce::Typeface::Ptr typeface = makeSyntheticTypeface (false, false);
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
