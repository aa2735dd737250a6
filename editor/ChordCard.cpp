#include "ChordsEditor.h"
#include "DevicePixels.h"
#include "TextMeasure.h"

#include "ui/Fonts.h"
#include "ui/Glow.h"
#include "ui/Palette.h"

namespace
{
    constexpr float cardCorner = ChordsEditor::ChordCard::cornerRadius;

    juce::Colour mutedViolet()
    {
        return ui::palette::violet.interpolatedWith (juce::Colour (0xff6b6f80), 0.45f);
    }

    void drawCardBody (juce::Graphics& g, juce::Rectangle<float> bounds)
    {
        const auto w = bounds.getWidth(), h = bounds.getHeight();

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff17131f), w / 2.0f, 0.0f,
                                                 juce::Colour (0xff0c0910), w / 2.0f, h, false));
        g.fillRoundedRectangle (bounds, cardCorner);

        g.setGradientFill (juce::ColourGradient (ui::palette::black.withAlpha (0.45f), 0.0f, 0.0f,
                                                 juce::Colours::transparentBlack, 0.0f, 10.0f, false));
        g.fillRoundedRectangle (bounds, cardCorner);

        {
            juce::Path outline;
            outline.addRoundedRectangle (bounds, cardCorner);

            const juce::Graphics::ScopedSaveState savedState (g);
            g.reduceClipRegion (outline);
            g.setGradientFill (juce::ColourGradient (ui::palette::white.withAlpha (0.08f), 0.0f, 0.0f,
                                                     juce::Colours::transparentWhite, 0.45f * w, 0.75f * h, false));
            g.fillRect (bounds);
        }

        g.setColour (ui::palette::black.withAlpha (0.7f));
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), cardCorner, 1.0f);
    }

    constexpr int nameGlowRadius = 7, barGlowRadius = 5;

    // The ring and the eye are drawn a band of rows at a time: see devicePixels::drawInBands.
    constexpr int rowsPerBand = 32;
    constexpr float pinDiameter = 12.0f;

    juce::Path progressBar (float width, float height, float progress)
    {
        juce::Path bar;
        bar.addRoundedRectangle (8.0f, height - 7.0f, juce::jmax (width - 16.0f, 0.0f) * juce::jmin (1.0f, progress), 3.0f, 1.5f);
        return bar;
    }

    // The hidden-name symbol: an eye with its pupil, struck through.
    void drawEye (juce::Graphics& g, juce::Point<float> centre, float fontSize, juce::Colour colour, bool glowing,
                  const ui::GlowPainter& paintGlow)
    {
        const auto cx = centre.x, cy = centre.y;
        const auto p = 0.46f * fontSize;
        const auto stroke = juce::jmax (0.13f * p, 1.4f);
        const auto q = 0.56f * 2.0f * p;

        juce::Path outline;
        outline.startNewSubPath (cx - p, cy);
        outline.quadraticTo (cx, cy - 0.95f * p, cx + p, cy);
        outline.quadraticTo (cx, cy + 0.95f * p, cx - p, cy);
        outline.closeSubPath();

        juce::Path pupil;
        pupil.addEllipse (cx - 0.34f * p, cy - 0.34f * p, 0.68f * p, 0.68f * p);

        juce::Path slash;
        slash.startNewSubPath (cx - 0.78f * q, cy + 0.46f * q);
        slash.lineTo (cx + 0.78f * q, cy - 0.46f * q);

        if (glowing)
        {
            auto silhouette = outline;
            silhouette.addPath (pupil);
            paintGlow (g, silhouette, colour.withAlpha (0.45f), 7);
        }

        const auto roundStroke = [] (float width)
        {
            return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        };

        // The widest stroke reaches 1.3 strokes past the lines it follows.
        const auto eyeArea = outline.getBounds().getUnion (slash.getBounds()).expanded (1.5f * stroke + 1.0f)
                                 .getSmallestIntegerContainer();

        devicePixels::drawInBands (g, eyeArea, rowsPerBand, [&]
        {
            g.setColour (colour);
            g.strokePath (outline, roundStroke (stroke));
            g.fillPath (pupil);

            g.setColour (ui::palette::black.withAlpha (0.75f));
            g.strokePath (slash, roundStroke (2.6f * stroke));
            g.setColour (colour);
            g.strokePath (slash, roundStroke (stroke));
        });
    }
}

ChordsEditor::ChordCard::~ChordCard() = default;

juce::Rectangle<float> ChordsEditor::ChordCard::getPinArea() const
{
    return { (float) getWidth() - 30.0f, 4.0f, 26.0f, 26.0f };
}

juce::Rectangle<float> ChordsEditor::ChordCard::getRevealArea() const
{
    const auto width = juce::jmax (64.0f, juce::jmin (fontSize * 3.2f, (float) getWidth() - 24.0f));
    const auto height = juce::jmax (44.0f, juce::jmin (fontSize * 1.6f, (float) getHeight() - 24.0f));
    return juce::Rectangle<float> (width, height).withCentre (getLocalBounds().toFloat().getCentre());
}

juce::Rectangle<int> ChordsEditor::ChordCard::getProgressBarArea() const
{
    // The card's whole width: an edge of the repaint through the ring would
    // round its pixels there differently.
    const auto full = progressBar ((float) getWidth(), (float) getHeight(), 1.0f);
    const auto reach = ui::getGlowArea (full, barGlowRadius).getUnion (full.getBounds().getSmallestIntegerContainer());
    return getLocalBounds().withTop (juce::jmax (0, reach.getY()));
}

juce::Rectangle<int> ChordsEditor::ChordCard::getNameArea (const Look& look) const
{
    // The eye, or the name's line with room for glyphs that reach past their
    // advance; and around either, the glow.
    const auto size = look.fontSize;
    const auto inkWidth = look.earHidden ? 1.1f * size
                                         : measureTextWidth (ui::fontOfHeight (size, true), look.name) + 0.2f * size;
    const auto glow = (float) nameGlowRadius + 2.0f;
    const auto centre = getLocalBounds().toFloat().getCentre();

    return juce::Rectangle<float> (inkWidth + 2.0f * glow, 1.5f * size + 2.0f * glow).withCentre (centre)
               .getSmallestIntegerContainer().getIntersection (getLocalBounds());
}

juce::RectangleList<int> ChordsEditor::ChordCard::getOpaqueBody (float pixelsPerUnit) const
{
    // Clear of the rounded corners, and of the edge pixels the body only
    // partly covers where the card does not start on a whole pixel.
    const auto edge = juce::jmax (1, (int) std::ceil (1.0f / pixelsPerUnit));
    const auto corner = (int) std::ceil (cornerRadius) + edge;
    const auto bounds = getLocalBounds();

    juce::RectangleList<int> opaque (bounds.reduced (edge, corner));
    opaque.add (bounds.reduced (corner, edge));
    return opaque;
}

ChordsEditor::ChordCard::Look ChordsEditor::ChordCard::getLook() const
{
    return { name, fontSize, current, pendingSwap, pinned, earHidden, progress };
}

void ChordsEditor::ChordCard::repaintChangesSince (const Look& before)
{
    const auto now = getLook();
    const auto highlighted = [] (const Look& look) { return look.current || look.pendingSwap; };
    const auto accentChanged = highlighted (before) != highlighted (now)
                               || (highlighted (now) && before.pendingSwap != now.pendingSwap);

    // The ring runs along the edges and bends within the rounded corners.
    if (accentChanged)
    {
        const auto reach = (int) cornerRadius + 2;
        const auto bounds = getLocalBounds();

        for (const auto edge : { bounds.withHeight (reach), bounds.withTop (bounds.getBottom() - reach),
                                 bounds.withWidth (reach), bounds.withLeft (bounds.getRight() - reach) })
            repaint (edge);
    }

    // The name takes the accent when highlighted.
    if (accentChanged || before.name != now.name || before.earHidden != now.earHidden || before.fontSize != now.fontSize)
    {
        repaint (getNameArea (before));
        repaint (getNameArea (now));
    }

    const auto barShown = [] (const Look& look) { return look.current && look.progress > 0.0f; };

    if (barShown (before) != barShown (now) || (barShown (now) && before.progress != now.progress))
        repaint (getProgressBarArea());

    if (before.pinned != now.pinned)
        repaint (ui::getJewelArea (getPinArea().getCentre(), pinDiameter));
}

void ChordsEditor::ChordCard::mouseUp (const juce::MouseEvent& event)
{
    if (event.mouseWasDraggedSinceMouseDown())
        return;

    const auto at = event.getPosition();

    if (at.x < 0 || at.y < 0 || at.x >= getWidth() || at.y >= getHeight())
        return;

    // The pin answers whatever else the card is doing.
    if (getPinArea().contains (event.position))
    {
        if (onPin)
            onPin();
    }
    else if (earHidden && getRevealArea().contains (event.position))
    {
        if (onReveal)
            onReveal();
    }
    else if (clickable)
    {
        if (onClick)
            onClick();
    }
}

void ChordsEditor::ChordCard::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    const auto highlighted = current || pendingSwap;
    const auto accent = pendingSwap ? ui::palette::accent : ui::palette::violet;

    // The body fills the whole card three times over: on a large window it
    // costs more than all the rest. It is kept as a picture, and inside its
    // rounded corners, where it is opaque, copied as an opaque one: far
    // cheaper than blending it over what lies beneath.
    if (paintCache != nullptr)
    {
        const auto key = "card body " + juce::String (getWidth()) + "x" + juce::String (getHeight());
        const auto render = [bounds] (juce::Graphics& picture) { drawCardBody (picture, bounds); };
        const auto opaque = getOpaqueBody (g.getInternalContext().getPhysicalPixelScaleFactor());

        {
            const juce::Graphics::ScopedSaveState savedState (g);
            g.reduceClipRegion (opaque);
            paintCache->drawOpaquePicture (g, key, getLocalBounds(), [&render] (juce::Graphics& picture)
            {
                picture.fillAll (ui::palette::background);
                render (picture);
            });
        }

        const juce::Graphics::ScopedSaveState savedState (g);

        for (const auto& band : opaque)
            g.excludeClipRegion (band);

        paintCache->drawPicture (g, key, getLocalBounds(), render);
    }
    else
    {
        drawCardBody (g, bounds);
    }

    const auto paintGlow = glowsThrough (paintCache);

    if (highlighted)
    {
        g.setColour (accent.interpolatedWith (ui::palette::black, 0.35f).withAlpha (0.95f));
        devicePixels::drawInBands (g, getLocalBounds(), rowsPerBand, [&]
        {
            g.drawRoundedRectangle (1.2f, 1.2f, juce::jmax (w - 2.4f, 0.0f), juce::jmax (h - 2.4f, 0.0f), 9.0f, 1.6f);
        });
    }

    // The name's line (or the eye) and its glow: a repaint of the progress bar
    // alone leaves them as they are.
    const auto nameArea = getNameArea (getLook());

    if (g.clipRegionIntersects (nameArea))
    {
        // JUCE blends a glow through a table as tall as the clip: keep the
        // clip to the rows the glow can reach.
        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (nameArea);

        if (earHidden)
        {
            drawEye (g, bounds.getCentre(), fontSize,
                     highlighted ? accent.brighter (0.15f).withAlpha (0.92f) : mutedViolet().withAlpha (0.78f),
                     highlighted, paintGlow);
        }
        else
        {
            g.setFont (ui::fontOfHeight (fontSize, true));

            if (highlighted)
            {
                ui::drawGlowingText (g, name, getLocalBounds(), juce::Justification::centred, accent.brighter (0.35f),
                                     nameGlowRadius, paintGlow);
            }
            else
            {
                g.setColour (mutedViolet());
                g.drawText (name, bounds, juce::Justification::centred, true);
            }
        }
    }

    // The bar stays violet on a pending-swap card: it tracks the chord that sounds.
    const auto barArea = getProgressBarArea();

    if (current && progress > 0.0f && g.clipRegionIntersects (barArea))
    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (barArea);
        const auto bar = progressBar (w, h, progress);
        paintGlow (g, bar, ui::palette::violet.withAlpha (0.8f), barGlowRadius);
        g.setColour (ui::palette::violet.brighter (0.15f));
        g.fillPath (bar);
    }

    const auto pinCentre = getPinArea().getCentre();
    const auto pinArea = ui::getJewelArea (pinCentre, pinDiameter);

    if (! g.clipRegionIntersects (pinArea))
        return;

    // Kept to the pin: JUCE fills a shape through a table as tall as the clip.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.reduceClipRegion (pinArea);

    if (pinned)
    {
        ui::drawJewel (g, pinCentre, 1.0f, ui::palette::amber, pinDiameter, paintGlow);
    }
    else
    {
        g.setColour (juce::Colour (0xff4a4d58));
        g.drawEllipse (pinCentre.x - 5.5f, pinCentre.y - 5.5f, 11.0f, 11.0f, 1.2f);
    }
}
