#include "ChordsEditor.h"
#include "TextMeasure.h"

#include "ui/Fonts.h"

namespace
{
    constexpr int sectionX = 18;        // every section's left edge, and the right margin
    constexpr int sectionPadding = 12;  // from a section's edge to its contents
    constexpr int sectionTitle = 36;    // the top of a section kept free for its title
    constexpr int cardGap = 12;

    /** A length that parts are taken from in turn; no part is longer than what is left. */
    struct Rest
    {
        int left;

        int take (int wanted)
        {
            const auto part = juce::jlimit (0, juce::jmax (0, left), wanted);
            left -= part;
            return part;
        }
    };

    // A card name is never drawn smaller than this, however long it is.
    constexpr float smallestCardFont = 14.0f;
}

void ChordsEditor::layoutControls()
{
    const auto W = plate.getWidth();
    auto H = plate.getHeight();

    // The help link's strip along the bottom (plug-in only).
    if (! isStandalone)
    {
        const auto strip = juce::jmin (20, H);
        H -= strip;
        routingHelpLink.setBounds (16, H, 200, juce::jmax (0, strip - 2));
    }

    // The top bar, right to left.
    const auto top = juce::jmin (54, H);
    auto rem = H - top;

    menuButton.setBounds (W - 54, 13, 36, 28);
    panicButton.setBounds (menuButton.getX() - 72, 13, 62, 28);
    bpmSlider.setBounds (panicButton.getX() - 112, 11, 102, 32);
    auto leftOfFreeze = bpmSlider.getX();

    if (isStandalone)
    {
        clickVolKnob.setBounds (bpmSlider.getX() - 36, 12, 30, 30);
        clickButton.setBounds (clickVolKnob.getX() - 64, 13, 58, 28);
        leftOfFreeze = clickButton.getX();
    }

    freezeButton.setBounds (leftOfFreeze - 80, 13, 70, 28);
    transportButton.setBounds (freezeButton.getX() - 86, 13, 76, 28);

    // Every section spans the content width.
    const auto cW = juce::jmax (0, W - 2 * sectionX);

    // HISTORY along the bottom.
    const auto hs = juce::jmin (92, rem);
    rem -= hs;
    historyArea = { sectionX, top + rem, cW, juce::jmax (0, hs - 10) };
    historyTicker.setBounds (30, historyArea.getY() + 28, juce::jmax (0, cW - 24), juce::jmax (0, historyArea.getHeight() - 36));

    // MONITOR above it, only when there is room.
    const auto showMonitor = rem >= 444;
    monitorStrip.setVisible (showMonitor);
    monitorArea = {};

    if (showMonitor)
    {
        monitorArea = { sectionX, top + rem - 128, cW, 118 };
        monitorStrip.setBounds (30, top + rem - 102, juce::jmax (0, cW - 24), 82);
        rem -= 128;
    }

    // The CHORDS and LOOP row; the cards take what is left above it.
    const auto row = juce::jmin (200, rem);
    const auto rowTop = top + rem - row;
    const auto cardsH = rem - row;
    const auto y = rowTop + 4;
    const auto h = juce::jmax (0, row - 8);
    const auto cw = juce::jlimit (0, cW, (cW - cardGap) / 2);
    chordsArea = { sectionX, y, cw, h };
    loopArea = { sectionX + cw + juce::jmin (cardGap, cW - cw), y, juce::jmax (0, cW - cw - cardGap), h };

    // CHORDS: Roll, Auto and EVERY on the left; length, chord type and two toggles on the right.
    {
        const auto innerX = sectionX + sectionPadding, innerY = y + sectionTitle;
        const auto ciw = juce::jmax (0, cw - 2 * sectionPadding);
        const auto cih = juce::jmax (0, h - 48);

        const auto lw = juce::jmin (ciw, 124);
        Rest left { cih };
        rollButton.setBounds (innerX, innerY, lw, left.take (52));
        const auto gapBelowRoll = left.take (8);
        autoButton.setBounds (innerX, rollButton.getBottom() + gapBelowRoll, lw, left.take (32));
        const auto captionSpace = left.take (21); // for the caption "EVERY · LOOPS"
        everySelector.setBounds (innerX, autoButton.getBottom() + captionSpace, lw, left.take (26));

        const auto x = innerX + lw + 16;
        const auto rw = juce::jmax (0, ciw - lw - 16);
        lengthSelector.setBounds (x, y + 53, rw, 26);
        chordTypeSelector.setBounds (x, y + 100, rw, 26);

        const auto toggleHeight = juce::jlimit (0, 28, cih - (134 - sectionTitle));
        Rest width { rw };
        const auto sw = width.take (juce::jmin (132, rw / 2));
        simplifyToggle.setBounds (x, y + 134, sw, toggleHeight);
        width.take (8);
        susToggle.setBounds (x + sw + 8, y + 134, width.left, toggleHeight);
    }

    // LOOP: BARS, OCTAVES and OUT in the first row; voicing, two toggles,
    //    the knobs and the meter in the second.
    {
        const auto lx = loopArea.getX(), lw2 = loopArea.getWidth();
        const auto innerX = lx + sectionPadding;
        const auto liw = juce::jmax (0, lw2 - 2 * sectionPadding);
        const auto lih = juce::jmax (0, h - 48);

        Rest first { liw };
        const auto barsW = first.take (104);
        barsSelector.setBounds (innerX, y + 53, barsW, 26);
        const auto gap1 = first.take (14);
        const auto octaveX = innerX + barsW + gap1;
        const auto octaveW = first.take (104);
        octaveSelector.setBounds (octaveX, y + 53, octaveW, 26);
        const auto gap2 = first.take (14);
        outputBox.setBounds (octaveX + octaveW + gap2, y + 53, first.left, 26);

        Rest second { liw };
        const auto voicingW = second.take (128);
        voicingSelector.setBounds (innerX, y + 108, voicingW, 26);
        second.take (16);

        const auto toggleX = innerX + voicingW + 16;
        const auto tw = juce::jlimit (0, second.left, juce::jmin (158, second.left - 148));
        Rest column { juce::jmax (0, juce::jmin (86, lih - 43 - 12) - 10) };
        smoothToggle.setBounds (toggleX, y + 101, tw, column.take (28));
        const auto gapBelowSmooth = column.take (4);
        bassToggle.setBounds (toggleX, smoothToggle.getBottom() + gapBelowSmooth, tw, column.take (28));

        const auto R = lw2 > 24 ? lx + lw2 - 24 : lx;
        levelKnob.setBounds (R - 68, y + 97, 58, 58);
        meterArea = { R - 2, y + 97, 14, 58 };
        velocityKnob.setBounds (levelKnob.getX() - 68, y + 97, 58, 58);
        levelKnob.setVisible (processor.builtInSound);
    }

    // The cards that are shown share the content width above the row. While a
    // shortened series waits, they are more than its chords: the held one
    // still sounds beyond them, and its card must lie inside the window too.
    int shown = 0;

    for (auto* card : cards)
        shown += card->isVisible() ? 1 : 0;

    const auto n = juce::jmax (1, shown);
    const auto cardW = (cW - cardGap * n + cardGap) / n;

    for (int i = 0; i < cards.size(); ++i)
        if (auto* card = cards[i]; card->isVisible())
            card->setBounds (sectionX + i * (cardW + cardGap), top + 10, cardW, juce::jmax (0, cardsH - 20));

    fitCardFonts();
}

std::vector<juce::Rectangle<int>> ChordsEditor::getLayout() const
{
    std::vector<juce::Rectangle<int>> layout { chordsArea, loopArea, monitorArea, historyArea, meterArea };

    for (auto* view : plate.getChildren())
        layout.push_back (view->isVisible() ? view->getBounds() : juce::Rectangle<int>());

    return layout;
}

void ChordsEditor::fitCardFonts()
{
    auto size = 1000.0f;
    auto anyVisible = false;

    for (auto* card : cards)
    {
        if (! card->isVisible())
            continue;

        anyVisible = true;
        auto s = juce::jmax (18.0f, (float) card->getHeight() * 0.42f);
        const auto allowed = (float) card->getWidth() * 0.86f;

        // Measured in the regular face although the card draws its name in bold.
        const auto tw = measureTextWidth (ui::fontOfHeight (s), card->name);

        if (tw > allowed)
            s = juce::jmax (smallestCardFont, s * allowed / tw);

        size = juce::jmin (size, s);
    }

    if (! anyVisible)
        return;

    // Only the name changes, at the old size and the new.
    for (auto* card : cards)
    {
        if (card->isVisible())
        {
            const auto before = card->getLook();
            card->fontSize = size;
            card->repaintChangesSince (before);
        }
    }
}
