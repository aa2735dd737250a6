/*
 * Shows the processor's history of rolls as one horizontal row, with the newest roll at the right
 * edge and older ones further left, scrolled by an offset kept within zero and maxScroll. paint
 * measures every roll, sets maxScroll and clamps the offset, and rebuilds the hit areas of the
 * groups it draws and of the two arrow keys. The mouse handlers only read those areas, so what a
 * click or hover finds is what the last paint left. A plain click on a group passes its index to
 * onPick, a click on an arrow scrolls by most of a width, and dragging or the wheel moves the
 * offset directly.
 */
#include "ChordsEditor.h"
#include "TextMeasure.h"

#include "ui/Fonts.h"
#include "ui/KeyCaps.h"
#include "ui/Palette.h"

namespace
{
    constexpr float chordGap = 10.0f;     // between the names of one roll
    constexpr float groupGap = 24.0f;     // between rolls; the separator sits in its middle
    constexpr float hitMargin = 8.0f;     // a group answers clicks this far beyond its text
    constexpr float wheelStep = 220.0f;   // pixels per unit of wheel movement
    constexpr float arrowWidth = 18.0f, arrowHeight = 28.0f;

    juce::Font nameFont()    { return ui::fontOfHeight (16.0f, true); }
    juce::Font emptyFont()   { return ui::fontOfHeight (13.0f, false, true); }

    float groupWidth (const juce::Font& font, const std::vector<Chord>& roll)
    {
        // Starting one gap below zero leaves gaps only between names: names 30 and 40 wide give
        // -10 + 40 + 50 = 80.
        auto width = -chordGap;

        for (const auto& chord : roll)
            width += measureTextWidth (font, chordName (chord)) + chordGap;

        return width;
    }

    // Older rolls fade; the newest is a touch brighter than the rest, the hovered one fully lit.
    juce::uint8 groupAlpha (int index, int hovered)
    {
        auto alpha = 1.0f;

        if (index != hovered)
        {
            // Index 2 gives 0.7, then 0.595 after the 0.85 below, so 152 of 255; from index 5 on,
            // the floor of 0.3 holds, so 65.
            alpha = juce::jmax (1.0f - 0.15f * (float) index, 0.3f);

            if (index > 0)
                alpha *= 0.85f;
        }

        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f));
    }
}

ChordsEditor::HistoryTicker::HistoryTicker (ChordsProcessor& p)
    : processor (&p)
{
}

ChordsEditor::HistoryTicker::~HistoryTicker() = default;

void ChordsEditor::HistoryTicker::scrollBy (float dx)
{
    // Offset 0 puts the newest roll at the right edge, and a larger offset brings older rolls in
    // from the left.
    scroll = juce::jlimit (0.0f, maxScroll, scroll + dx);
    repaint();
}

int ChordsEditor::HistoryTicker::hitTest (juce::Point<float> point) const
{
    // Groups are spaced groupGap (24) apart and each area reaches hitMargin (8) beyond its text,
    // so neighbouring areas never overlap and the first match is the only one.
    for (const auto& hit : hitAreas)
        if (hit.area.contains (point))
            return hit.index;

    return -1;
}

void ChordsEditor::HistoryTicker::mouseMove (const juce::MouseEvent& event)
{
    // The arrows are tested first, so pointing at an arrow that covers a group clears the group's
    // hover.
    auto candidate = -1;
    auto pointing = leftArrowArea.contains (event.position) || rightArrowArea.contains (event.position);

    if (! pointing)
    {
        candidate = hitTest (event.position);
        pointing = candidate >= 0;
    }

    setMouseCursor (pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    if (candidate != hovered)
    {
        hovered = candidate;
        repaint();
    }
}

void ChordsEditor::HistoryTicker::mouseExit (const juce::MouseEvent&)
{
    if (hovered != -1)
    {
        hovered = -1;
        repaint();
    }
}

void ChordsEditor::HistoryTicker::mouseDown (const juce::MouseEvent& event)
{
    // The drag measures from this offset and x, so each drag starts from where the row was.
    scrollAtDown = scroll;
    downX = event.x;
}

void ChordsEditor::HistoryTicker::mouseDrag (const juce::MouseEvent& event)
{
    // Dragging right pushes the row right, bringing older rolls in from the left.
    scroll = juce::jlimit (0.0f, maxScroll, (float) (event.x - downX) + scrollAtDown);
    repaint();
}

void ChordsEditor::HistoryTicker::mouseUp (const juce::MouseEvent& event)
{
    // A press that was dragged only scrolls; it does not pick the group it ends on.
    if (event.mouseWasDraggedSinceMouseDown())
        return;

    if (leftArrowArea.contains (event.position))
    {
        // The left arrow shows older rolls, which means a larger offset.
        scrollBy (0.8f * (float) getWidth());
        return;
    }

    if (rightArrowArea.contains (event.position))
    {
        scrollBy (-0.8f * (float) getWidth());
        return;
    }

    const auto index = hitTest (event.position);

    if (index >= 0 && onPick)
        onPick (index);
}

void ChordsEditor::HistoryTicker::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Turning the wheel away from the player moves toward the newest roll.
    scroll = juce::jlimit (0.0f, maxScroll, scroll - (wheel.deltaX + wheel.deltaY) * wheelStep);
    repaint();
}

void ChordsEditor::HistoryTicker::paint (juce::Graphics& g)
{
    const auto& history = processor->history;
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (history.empty())
    {
        g.setFont (emptyFont());
        g.setColour (ui::palette::muted.withAlpha ((juce::uint8) 0xcc));
        g.drawText ("your past rolls will appear here", juce::Rectangle<float> (0.0f, 0.0f, w, h),
                    juce::Justification::centredLeft, true);
        return;
    }

    // Measure: every roll's width, and how far the row can scroll.
    const auto font = nameFont();
    std::vector<float> widths;
    widths.reserve (history.size());
    auto total = 0.0f;

    for (const auto& roll : history)
    {
        widths.push_back (groupWidth (font, roll));
        total += widths.back() + groupGap;
    }

    // The sum ends with one gap too many: widths 100 and 150 give 298, less 24 is 274, and in a
    // 200 pixel strip the row can scroll by 74.
    maxScroll = juce::jmax (total - groupGap - w, 0.0f);
    // The strip's width or the history may have changed since the offset was last set.
    scroll = juce::jlimit (0.0f, maxScroll, scroll);
    hitAreas.clear();

    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (getLocalBounds());
        g.setFont (font);

        // Groups from the newest at the right edge leftward, drawing only what shows.
        auto nextRight = w + scroll;

        for (int i = 0; i < (int) history.size(); ++i)
        {
            const auto width = widths[(size_t) i];
            const auto right = nextRight;
            const auto left = right - width;
            nextRight = left - groupGap;

            // This group is still pushed past the right edge, but older ones may show.
            if (left > w)
                continue;

            // This group and every older one lie left of the strip.
            if (right < 0.0f)
                break;

            const juce::Rectangle<float> area (left - hitMargin, 0.0f, width + 2.0f * hitMargin, h);
            hitAreas.push_back ({ area, i });

            if (i == hovered)
            {
                g.setColour (ui::palette::white.withAlpha ((juce::uint8) 0x0f));
                g.fillRoundedRectangle (area, 6.0f);
            }

            if (i > 0)
            {
                // The separator lies in the gap to the right of this group, on the newer roll's
                // side, so the newest roll has none.
                const auto grooveX = right + groupGap / 2.0f;
                g.setColour (ui::palette::black.withAlpha ((juce::uint8) 0x80));
                g.fillRect (juce::Rectangle<float> (grooveX, 3.0f, 1.0f, h - 6.0f));
                g.setColour (ui::palette::white.withAlpha ((juce::uint8) 0x0f));
                g.fillRect (juce::Rectangle<float> (grooveX + 1.0f, 3.0f, 1.0f, h - 6.0f));
            }

            const auto nameColour = juce::Colour (0xffc8ccd8).withAlpha (groupAlpha (i, hovered));
            const auto textHeight = juce::roundToInt (h);
            auto tx = left;

            for (const auto& chord : history[(size_t) i])
            {
                const auto name = chordName (chord);
                const auto textWidth = measureTextWidth (font, name);
                const auto x = juce::roundToInt (tx);
                // The box is two pixels wider than the measured text, so drawText fits the name
                // without ellipsis.
                const auto boxWidth = juce::roundToInt (textWidth + 2.0f);

                // The shadow goes one pixel right and down, drawn first so the name lies over it.
                g.setColour (ui::palette::black.withAlpha ((juce::uint8) 0xcc));
                g.drawText (name, juce::Rectangle<int> (x + 1, 1, boxWidth, textHeight), juce::Justification::centredLeft, true);
                g.setColour (nameColour);
                g.drawText (name, juce::Rectangle<int> (x, 0, boxWidth, textHeight), juce::Justification::centredLeft, true);

                tx += textWidth + chordGap;
            }
        }
    }

    // An arrow key at each end that has more to show.
    leftArrowArea = {};
    rightArrowArea = {};

    const auto drawArrow = [&] (float x, bool pointsLeft)
    {
        const juce::Rectangle<float> key (x, h / 2.0f - arrowHeight / 2.0f, arrowWidth, arrowHeight);
        (pointsLeft ? leftArrowArea : rightArrowArea) = key;

        ui::drawKeyCap (g, key, 0.0f, ui::palette::emerald, false, false);

        const auto cx = key.getCentreX(), cy = key.getCentreY();
        const auto direction = pointsLeft ? -1.0f : 1.0f;
        juce::Path chevron;
        chevron.addTriangle (cx + 3.5f * direction, cy, cx - 3.0f * direction, cy - 5.0f, cx - 3.0f * direction, cy + 5.0f);
        g.setColour (ui::palette::keyText);
        g.fillPath (chevron);
    };

    // The left key shows while older rolls are still hidden to the left.
    if (maxScroll > scroll)
        drawArrow (0.0f, true);

    if (scroll > 0.0f)
        drawArrow (w - arrowWidth, false);
}
