#include "CachedKeyboard.h"
#include "DevicePixels.h"

#include "ui/Keyboard.h"

#include <algorithm>
#include <vector>

namespace
{
    using ui::keyboard::isBlackKey;
    using Layout = ui::keyboard::Layout;

    juce::Range<int> pixelColumns (juce::Rectangle<float> key)
    {
        return { (int) std::floor (key.getX()), (int) std::ceil (key.getRight()) };
    }

    // The keys for which include holds, in groups whose blurred shapes cannot
    // reach each other: JUCE's blur of radius r moves ink at most 2r pixels
    // sideways, so groups more than 4r columns apart blur independently. Each
    // group comes with the columns its blur can touch.
    struct KeyGroup
    {
        std::vector<int> notes;
        juce::Range<int> columns;
    };

    std::vector<KeyGroup> groupKeys (const Layout& layout, int radius, const std::function<bool (int)>& include)
    {
        const auto spread = 2 * radius;
        std::vector<KeyGroup> groups;

        for (int note = layout.getLowestNote(); note <= layout.getHighestNote(); ++note)
        {
            if (! include (note))
                continue;

            const auto columns = pixelColumns (layout.getKeyBounds (note));

            if (groups.empty() || columns.getStart() - groups.back().columns.getEnd() >= 2 * spread)
                groups.push_back ({ {}, columns });

            groups.back().notes.push_back (note);
            groups.back().columns = groups.back().columns.getUnionWith (columns);
        }

        const auto layer = layout.getLayerBounds();

        for (auto& group : groups)
            group.columns = juce::Range<int> (group.columns.getStart() - spread, group.columns.getEnd() + spread)
                                .getIntersectionWith ({ layer.getX(), layer.getRight() });

        return groups;
    }

    // Each group's blur, kept by the keys that make it.
    void drawKeyShadow (juce::Graphics& g, PaintCache& cache, const juce::String& layoutKey, const Layout& layout,
                        const juce::DropShadow& shadow, const std::function<bool (int)>& include)
    {
        const auto layer = layout.getLayerBounds();

        for (const auto& group : groupKeys (layout, shadow.radius, include))
        {
            juce::String key (layoutKey + " keys");

            for (const auto note : group.notes)
                key << " " << note;

            const juce::Rectangle<int> area (group.columns.getStart(), layer.getY(), group.columns.getLength(), layer.getHeight());

            cache.drawShadow (g, key, area, shadow, [&] (juce::Graphics& shapes)
            {
                ui::keyboard::fillKeyOutlines (shapes, layout, [&] (int note)
                {
                    return std::find (group.notes.begin(), group.notes.end(), note) != group.notes.end();
                });
            });
        }
    }
}

void drawKeyboardCached (juce::Graphics& g, PaintCache& cache, const KeyboardBackground& background,
                         juce::Rectangle<float> area, int lowestNote, int highestNote,
                         const std::function<float (int)>& noteLevel, juce::Colour litColour)
{
    const auto device = devicePixels::getTransform (g);

    if (! device.has_value())
    {
        background.draw (g);
        ui::drawKeyboard (g, area, lowestNote, highestNote, noteLevel, litColour);
        return;
    }

    const Layout layout (area, lowestNote, highestNote);
    const auto layoutKey = "keyboard " + area.toString() + " " + juce::String (lowestNote) + "-" + juce::String (highestNote);
    const auto caseKey = background.key + " " + layoutKey + " case";

    const auto drawCase = [&] (juce::Graphics& picture)
    {
        background.draw (picture);
        ui::keyboard::drawCase (picture, area);
    };

    if (! layout.hasKeys())
    {
        cache.drawPicture (g, caseKey, background.area, drawCase);
        return;
    }

    const auto isLit = [&noteLevel] (int note) { return noteLevel (note) > 0.0f; };
    const auto litKeys = [&] (bool black) { return [&isLit, black] (int note) { return isBlackKey (note) == black && isLit (note); }; };

    // The case with every white key unlit; a lit white key goes over the bare
    // case, as drawKeyboard draws it, so the case comes back under it first.
    cache.drawPicture (g, background.key + " " + layoutKey + " unlit", background.area, [&] (juce::Graphics& picture)
    {
        drawCase (picture);

        for (int note = lowestNote; note <= highestNote; ++note)
            if (! isBlackKey (note))
                ui::keyboard::drawKey (picture, layout, note, 0.0f, litColour);
    });

    const auto bedRows = layout.getLayerBounds().reduced (0, 16).toFloat().transformedBy (*device);
    bool anyWhiteLit = false, hasBlackKey = false, anyBlackLit = false;

    for (int note = lowestNote; note <= highestNote; ++note)
    {
        if (isBlackKey (note))
        {
            hasBlackKey = true;
            anyBlackLit = anyBlackLit || isLit (note);
        }
        else if (isLit (note))
        {
            anyWhiteLit = true;

            // The key's columns of the window's pixels: at any scale from 100 %
            // on, the gap between two keys is at least a pixel wide, so none of
            // these holds a neighbour, at 125 % no more than at 100 %.
            {
                const juce::Graphics::ScopedSaveState savedState (g);
                const auto key = layout.getKeyBounds (note).transformedBy (*device);
                devicePixels::clipToPixels (g, devicePixels::cover (key.withY (bedRows.getY()).withBottom (bedRows.getBottom())));
                cache.drawPicture (g, caseKey, background.area, drawCase);
            }

            ui::keyboard::drawKey (g, layout, note, noteLevel (note), litColour);
        }
    }

    const auto redrawLitKeys = [&] (bool black)
    {
        for (int note = lowestNote; note <= highestNote; ++note)
            if (isBlackKey (note) == black && isLit (note))
                ui::keyboard::drawKey (g, layout, note, noteLevel (note), litColour);
    };

    if (anyWhiteLit)
    {
        drawKeyShadow (g, cache, layoutKey, layout, ui::keyboard::litGlow (litColour), litKeys (false));
        redrawLitKeys (false);
    }

    if (hasBlackKey)
        drawKeyShadow (g, cache, layoutKey, layout, ui::keyboard::blackKeyShadow(), [] (int note) { return isBlackKey (note); });

    for (int note = lowestNote; note <= highestNote; ++note)
        if (isBlackKey (note))
            ui::keyboard::drawKey (g, layout, note, noteLevel (note), litColour);

    if (anyBlackLit)
    {
        drawKeyShadow (g, cache, layoutKey, layout, ui::keyboard::litGlow (litColour), litKeys (true));
        redrawLitKeys (true);
    }
}
