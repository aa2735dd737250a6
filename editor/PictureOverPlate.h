#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

/** A control's last picture together with the plate beneath it, so that a
    repaint of the window draws the control by copying opaque pixels, exactly
    as the plate and the control would draw there.

    On every paint the plate is drawn again under the control into a scratch
    image (which is cheap: the plate keeps its own pictures); the control is
    drawn afresh only when it asked for a repaint or when the plate beneath it
    changed. The control must be marked opaque while it has one of these, so
    the window leaves the plate under it to the picture. Message thread only. */
class PictureOverPlate : public juce::CachedComponentImage
{
public:
    /** Draws the plate in its own coordinates. */
    using PaintPlate = std::function<void (juce::Graphics&)>;

    /** bodyInset: for a control whose body is opaque inside its edges less
        this inset, the plate is neither drawn nor compared there. */
    PictureOverPlate (juce::Component& control, PaintPlate paintPlate, std::shared_ptr<juce::Image> scratch,
                      std::optional<int> bodyInset = {});

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    juce::Component& control;
    PaintPlate paintPlate;
    std::shared_ptr<juce::Image> scratch;   // shared by the controls of one plate
    std::optional<int> bodyInset;
    juce::Image picture;
    juce::uint64 plateUnder = 0;
    bool valid = false;
};
