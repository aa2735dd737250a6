/*
 * Draws a row of keys in an inset well and keeps one light level per key, easing each toward 1 or
 * 0 as the choice changes. Clicks and the setters change selected or, in multi-select mode, mask.
 * The setters go through syncLights, which sets every light at once the first time; after that,
 * like clicks, they start the frame animator. Its tick is stepLights, which steps every light,
 * repaints and reports whether any is still moving.
 */
#include "SegmentedSelector.h"

#include "Fonts.h"
#include "Glow.h"
#include "KeyCaps.h"
#include "Panels.h"

namespace ui
{
    namespace
    {
        constexpr float lightEase = 0.4f;
        constexpr float keyInset = 3.0f;

        // Dark accents would throw a muddy glow; their keys light without one.
        constexpr float brightnessForGlow = 0.4f;
    }

    SegmentedSelector::SegmentedSelector (const juce::StringArray& keyLabels, juce::Colour accentColour)
        : labels (keyLabels), accent (accentColour), lights ((size_t) keyLabels.size(), 0.0f)
    {
        // Key 0 starts lit, matching the defaults selected = 0 and mask = 1, so a paint before any
        // setter already shows it.
        if (! lights.empty())
            lights.front() = 1.0f;

        animator.tick = [this] { return stepLights(); };
    }

    int SegmentedSelector::keyCount() const
    {
        return labels.size();
    }

    float SegmentedSelector::lightTarget (int key) const
    {
        const auto lit = multiSelect ? (mask & (1 << key)) != 0 : key == selected;
        return lit ? 1.0f : 0.0f;
    }

    // The quotient is truncated, so a click on a boundary belongs to the key on its right.
    int SegmentedSelector::keyAt (float x) const
    {
        const auto n = keyCount();
        const auto quotient = x / ((float) getWidth() / (float) n);

        if (! (quotient >= 1.0f)) // also a zero width's 0 / 0
            return 0;

        // Clamping to n before the int cast keeps a huge or infinite quotient in range; e.g. width
        // 300, three keys: x 150 gives 1.5, key 1, and x 350 gives 3.5, then 3, then key 2.
        return juce::jmin ((int) juce::jmin (quotient, (float) n), n - 1);
    }

    void SegmentedSelector::setSelectedIndex (int index)
    {
        // The jmax keeps the upper bound at 0 when there are no keys; with three keys, 5 becomes 2
        // and -1 becomes 0.
        const auto clamped = juce::jlimit (0, juce::jmax (keyCount() - 1, 0), index);

        if (lightsInitialised && clamped == selected)
            return;

        selected = clamped;
        syncLights();
    }

    void SegmentedSelector::setSelectedMask (int newMask)
    {
        if (lightsInitialised && newMask == mask)
            return;

        mask = newMask;
        syncLights();
    }

    void SegmentedSelector::setMultiSelect()
    {
        multiSelect = true;
        startLightAnimation();
    }

    void SegmentedSelector::syncLights()
    {
        if (lightsInitialised)
        {
            startLightAnimation();
            return;
        }

        lightsInitialised = true;

        // The first sync jumps each light to its target, so the initial choice shows without a
        // fade.
        for (int i = 0; i < keyCount(); ++i)
            lights[(size_t) i] = lightTarget (i);

        repaint();
    }

    void SegmentedSelector::startLightAnimation()
    {
        if (! animator.isTimerRunning())
            animator.startTimer (frameIntervalMs);
    }

    bool SegmentedSelector::stepLights()
    {
        auto moving = false;

        // Every light is stepped even after one is found moving, so all fade together, and the
        // settled frame is still repainted.
        for (int i = 0; i < keyCount(); ++i)
            if (easeToward (lights[(size_t) i], lightTarget (i), lightEase))
                moving = true;

        repaint();
        return moving;
    }

    void SegmentedSelector::mouseDown (const juce::MouseEvent& event)
    {
        if (! isEnabled() || keyCount() == 0)
            return;

        const auto key = keyAt (event.position.x);

        if (multiSelect)
        {
            // Toggles the clicked key's bit; e.g. mask 0b101 with key 1 gives 0b111, with key 2
            // gives 0b001.
            const auto newMask = mask ^ (1 << key);

            // The last lit key stays lit.
            if (newMask == 0)
                return;

            mask = newMask;
            startLightAnimation();

            if (onChange)
                onChange (mask);

            return;
        }

        if (key == selected)
            return;

        selected = key;
        startLightAnimation();

        if (onChange)
            onChange (selected);
    }

    void SegmentedSelector::paint (juce::Graphics& g)
    {
        const auto w = (float) getWidth(), h = (float) getHeight();
        drawInsetWell (g, { 0.0f, 0.0f, w, h }, 6.0f);

        const auto n = keyCount();

        if (n == 0)
            return;

        // Each key gets an equal slot of w / n, shrunk by keyInset on both sides and never below
        // zero; e.g. w 300 with three keys gives keys 94 wide at x 3, 103 and 203.
        const auto keyWidth = juce::jmax (w / (float) n - 2.0f * keyInset, 0.0f);
        const auto keyHeight = juce::jmax (h - 2.0f * keyInset, 0.0f);
        const auto glows = accent.getPerceivedBrightness() > brightnessForGlow;

        for (int i = 0; i < n; ++i)
        {
            const juce::Rectangle<float> key ((float) i * w / (float) n + keyInset, keyInset, keyWidth, keyHeight);
            const auto light = lights[(size_t) i];

            if (glows && light > 0.004f)
            {
                juce::Path outline;
                outline.addRoundedRectangle (key, 4.0f);
                drawGlow (g, outline, accent.withAlpha (0.45f * light), 11);
                drawGlow (g, outline, accent.withAlpha (0.5f * light), 5);
            }

            // The cap is drawn first, and the label then takes the colour drawKeyCap returns for
            // this light.
            const auto labelColour = drawKeyCap (g, key, light, accent, false, false);

            g.setFont (fontOfHeight (12.0f));
            g.setColour (labelColour);
            g.drawText (labels[i].toUpperCase(), key, juce::Justification::centred, true);
        }
    }

    juce::String SegmentedSelector::getTooltip()
    {
        return {};
    }
}
