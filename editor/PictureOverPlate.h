#pragma once

#include "PaintCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** A control's last picture together with the plate beneath it, so that a
    repaint of the window draws the control by copying opaque pixels, exactly
    as the plate and the control would draw there.

    The picture is kept in tiles. On every paint the plate is drawn again
    under the tiles the paint shows into a scratch image (which is cheap: the
    plate keeps its own pictures); a tile of the control is drawn afresh only
    when the control asked for a repaint there or when the plate beneath it
    changed. So a control that repaints a strip of itself is drawn again in
    that strip alone, and a glow that reaches over a control's edge costs the
    tiles along that edge. The pictures live in a paint cache, within its
    budget, and follow the window's size and pixel grid; where the grid is not
    known the control is drawn directly over the plate. The control must be
    marked opaque while it has one of these, so the window leaves the plate
    under it to the picture. Message thread only. */
class PictureOverPlate : public juce::CachedComponentImage
{
public:
    /** Draws the plate in its own coordinates. */
    using PaintPlate = std::function<void (juce::Graphics&)>;

    /** How the control is drawn anew where its picture is out of date. */
    enum class Redraw
    {
        atOnce,
        /** A band of rows at a time, no more pixels than a 64 KB image
            holds, for a control that lights up through JUCE's transparency
            layers (a key cap, a switch): JUCE takes a layer as large as the
            clip's bounds from the heap. */
        inBands
    };

    /** roundedCorner: for a control that is opaque but for its corners,
        rounded with this radius, the plate is neither drawn nor compared
        where the control covers it. */
    PictureOverPlate (juce::Component& control, PaintPlate paintPlate, PaintCache& pictures,
                      std::optional<int> roundedCorner = {}, Redraw redraw = Redraw::atOnce);
    ~PictureOverPlate() override;

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** The size of a tile in the picture's pixels. */
    static constexpr int tileWidth = 64, tileHeight = 32;

private:
    void paintDirectly (juce::Graphics& g);
    juce::RectangleList<int> getBody() const;
    void bringUpToDate (juce::Graphics& g, juce::Image& picture, juce::Rectangle<int> shown, const juce::RectangleList<int>& body);

    juce::Component& control;
    PaintPlate paintPlate;
    PaintCache& pictures;
    std::optional<int> roundedCorner;
    const Redraw redrawing;
    const juce::String key;             // the picture's name in the cache

    // The kept picture: where the control's coordinates land in it, and for
    // each tile (row by row) whether it holds the control as drawn now, over
    // which plate.
    std::optional<juce::AffineTransform> placement;
    int tileColumns = 0;
    std::vector<bool> drawn;
    std::vector<juce::uint64> plateUnder;
};
