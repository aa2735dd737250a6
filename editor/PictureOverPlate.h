#pragma once

#include "PaintCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** A control's last picture together with the plate beneath it, so that a
    repaint of the window draws the control by copying opaque pixels, exactly
    as the plate and the control would draw there.

    The picture is kept in bands of rows. On every paint the plate is drawn
    again under each band the paint shows into a small scratch image (which is
    cheap: the plate keeps its own pictures); a band of the control is drawn
    afresh only when the control asked for a repaint there or when the plate
    beneath it changed. So a control that repaints a strip of itself is drawn
    again in that strip alone. The pictures live in a paint cache, within its
    budget, and follow the window's size and pixel grid; where the grid is not
    known the control is drawn directly over the plate. The control must be
    marked opaque while it has one of these, so the window leaves the plate
    under it to the picture. Message thread only. */
class PictureOverPlate : public juce::CachedComponentImage
{
public:
    /** Draws the plate in its own coordinates. */
    using PaintPlate = std::function<void (juce::Graphics&)>;

    /** bodyInset: for a control whose body is opaque inside its edges less
        this inset, the plate is neither drawn nor compared there. */
    PictureOverPlate (juce::Component& control, PaintPlate paintPlate, PaintCache& pictures,
                      std::optional<int> bodyInset = {});
    ~PictureOverPlate() override;

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** Rows of the picture in one band. */
    static constexpr int bandRows = 32;

private:
    void paintDirectly (juce::Graphics& g);
    void drawBand (juce::Image& picture, juce::Image& under, int band, juce::Rectangle<int> body);

    juce::Component& control;
    PaintPlate paintPlate;
    PaintCache& pictures;
    std::optional<int> bodyInset;
    const juce::String key;             // the picture's name in the cache

    // The kept picture: where the control's coordinates land in it, and for
    // each band whether it holds the control as drawn now, over which plate.
    std::optional<juce::AffineTransform> placement;
    std::vector<bool> drawn;
    std::vector<juce::uint64> plateUnder;
};
