/*
 * Builds and runs the plugin's window. The constructor makes the chord cards and every control as
 * children of the plate, sets their colours, ranges and starting values from the processor, and
 * keeps keyboard focus with the editor. Each paint of the window first sizes the three caches to
 * the window's physical pixel count. A resize lays the plate and its controls out again and drops
 * scratch images when the size has changed. The destructor stops the timer and releases the
 * controls' pictures before the caches that hold them are destroyed.
 */
#include "ChordsEditor.h"
#include "DevicePixels.h"

#include "ui/Fonts.h"
#include "ui/HardwareLookAndFeel.h"
#include "ui/Logo.h"
#include "ui/UpdateCheck.h"

namespace
{
    // The constructor makes this many cards, each placed on the plate.
    constexpr int numCards = 8;

    // Knobs show their value in a pop-up while dragged or hovered, and go back
    // to their centre value on a double-click.
    void setUpKnob (juce::Slider& knob, juce::Component& popupParent, juce::Colour fill,
                    double minimum, double maximum, double step, double doubleClickValue)
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // The value pop-up opens over the component passed in (the editor itself) and is shown on
        // drag and on hover; 2000 is JUCE's hover timeout in milliseconds.
        knob.setPopupDisplayEnabled (true, true, &popupParent, 2000);
        knob.setColour (juce::Slider::rotarySliderFillColourId, fill);
        knob.setRange (minimum, maximum, step);
        // Each knob passes its own return value: 0 dB for the level and click knobs, 91 for
        // velocity.
        knob.setDoubleClickReturnValue (true, doubleClickValue);
    }
}

ChordsEditor::PlateView::PlateView (ChordsEditor& ownerToUse)
    : owner (ownerToUse)
{
}

ChordsEditor::ChordsEditor (ChordsProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      isStandalone (p.isStandalone()),
      routingHelpLink ("No sound? Routing Help", ui::troubleshootingUrl (productSlug)),
      historyTicker (p),
      monitorStrip (p),
      plate (*this)
{
    // A default look and feel set on the Desktop reaches every component that has none of its own,
    // the plate and its controls included.
    juce::Desktop::getInstance().setDefaultLookAndFeel (&ui::getHardwareLookAndFeel());
    postFirstRunWalkthrough();

    logo = ui::getLogoImage();

    for (int i = 0; i < numCards; ++i)
    {
        // Cards are children of the plate, not of the editor, so their bounds and repaints are in
        // the plate's coordinates.
        auto* card = cards.add (new ChordCard());
        connectCard (*card, i);
        plate.addAndMakeVisible (card);
    }

    connectHandlers();

    rollButton.setColour (juce::TextButton::buttonOnColourId, ui::palette::accent);
    rollButton.setColour (juce::TextButton::textColourOnId, ui::palette::litText);
    rollButton.setColour (juce::TextButton::textColourOffId, ui::palette::accent.brighter (0.3f));
    rollButton.getProperties().set ("litAmt", 0.0);
    rollButton.getProperties().set ("fontSize", 19.0);
    plate.addAndMakeVisible (rollButton);

    autoButton.setClickingTogglesState (true);
    autoButton.setColour (juce::TextButton::buttonOnColourId, ui::palette::accent);
    plate.addAndMakeVisible (autoButton);

    plate.addAndMakeVisible (everySelector);

    transportButton.setClickingTogglesState (true);
    plate.addAndMakeVisible (transportButton);
    // Visibility is set after adding, so the transport button exists in both modes but shows only
    // in the standalone app.
    transportButton.setVisible (isStandalone);

    bpmSlider.setSliderStyle (juce::Slider::LinearBar);
    bpmSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    bpmSlider.setRange (30.0, 300.0, 1.0);
    bpmSlider.setTextValueSuffix (" BPM");
    bpmSlider.setValue (processor.bpm, juce::dontSendNotification);
    // JUCE frames a bar slider that has no text box; the tempo display has no frame.
    bpmSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    plate.addAndMakeVisible (bpmSlider);
    // In a host the tempo is still shown, but the slider does not take input.
    bpmSlider.setEnabled (isStandalone);

    freezeButton.setClickingTogglesState (true);
    freezeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff9bdcf0));
    plate.addAndMakeVisible (freezeButton);

    panicButton.setColour (juce::TextButton::textColourOffId, ui::palette::red);
    plate.addAndMakeVisible (panicButton);

    plate.addAndMakeVisible (lengthSelector);
    plate.addAndMakeVisible (barsSelector);
    octaveSelector.setMultiSelect();
    plate.addAndMakeVisible (octaveSelector);
    plate.addAndMakeVisible (voicingSelector);

    for (auto* toggle : { &simplifyToggle, &susToggle, &smoothToggle, &bassToggle })
        toggle->setColour (juce::ToggleButton::tickColourId, ui::palette::text);

    plate.addAndMakeVisible (smoothToggle);
    plate.addAndMakeVisible (bassToggle);

    clickButton.setClickingTogglesState (true);
    clickButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffc8ccd8));
    plate.addAndMakeVisible (clickButton);
    clickButton.setVisible (isStandalone);

    // Click level runs from -12 to +12 dB in steps of 0.1 dB.
    setUpKnob (clickVolKnob, *this, ui::palette::text.withAlpha ((juce::uint8) 0xcc), -12.0, 12.0, 0.1, 0.0);
    clickVolKnob.setTextValueSuffix (" dB click");
    clickVolKnob.setValue (processor.clickVol, juce::dontSendNotification);
    plate.addAndMakeVisible (clickVolKnob);
    clickVolKnob.setVisible (isStandalone);

    monitorStrip.setName ("monitor");
    plate.addAndMakeVisible (monitorStrip);

    outputBox.setColour (juce::ComboBox::textColourId, ui::palette::text);
    outputBox.setColour (juce::ComboBox::arrowColourId, ui::palette::dim);
    populateOutputMenu();
    plate.addAndMakeVisible (outputBox);

    const auto knobFill = ui::palette::emerald.withAlpha ((juce::uint8) 0xd9);
    setUpKnob (levelKnob, *this, knobFill, -24.0, 6.0, 0.1, 0.0);
    levelKnob.setTextValueSuffix (" dB");
    levelKnob.setValue (processor.synthVol, juce::dontSendNotification);
    plate.addAndMakeVisible (levelKnob);

    setUpKnob (velocityKnob, *this, knobFill, 1.0, 127.0, 1.0, 91.0);
    velocityKnob.setValue (processor.noteVelocity, juce::dontSendNotification);
    plate.addAndMakeVisible (velocityKnob);

    plate.addAndMakeVisible (simplifyToggle);
    plate.addAndMakeVisible (susToggle);
    plate.addAndMakeVisible (chordTypeSelector);

    menuButton.setButtonText (juce::CharPointer_UTF8 ("\xe2\x8b\xaf"));
    plate.addAndMakeVisible (menuButton);

    routingHelpLink.setFont (ui::fontOfHeight (13.0f), false, juce::Justification::centredLeft);
    routingHelpLink.setColour (juce::HyperlinkButton::textColourId, ui::palette::dim);
    plate.addAndMakeVisible (routingHelpLink);
    routingHelpLink.setVisible (! isStandalone);

    plate.addAndMakeVisible (historyTicker);

    // The shortcuts are the editor's: a control that took the focus on a click
    // would swallow them.
    const std::initializer_list<juce::Component*> controlsWithoutFocus {
        &rollButton, &menuButton, &simplifyToggle, &lengthSelector, &barsSelector, &octaveSelector,
        &monitorStrip, &freezeButton, &panicButton, &transportButton, &outputBox, &levelKnob,
        &velocityKnob, &bpmSlider, &clickButton, &susToggle, &autoButton, &everySelector,
        &clickVolKnob, &chordTypeSelector, &voicingSelector, &smoothToggle, &bassToggle
    };

    // None of these take the focus on a click, so the editor keeps it and its shortcuts keep
    // working.
    for (auto* control : controlsWithoutFocus)
        control->setWantsKeyboardFocus (false);

    // In a host, the host keeps its own shortcuts (Space is its transport).
    // The help link refuses the focus too: a click on any control that refuses
    // it would hand it to the link, and Return would open the link's page.
    setWantsKeyboardFocus (isStandalone);
    routingHelpLink.setWantsKeyboardFocus (false);

   #if JUCE_LINUX
    if (! isStandalone)
        keysToHost = std::make_unique<KeysToHost> (*this);
   #endif

    addAndMakeVisible (plate);
    // Called once the plate is a child; the destructor undoes it with keepPictures (false).
    keepPictures (true);

    setResizable (true, true);
    // The window can grow to 4096 by 2400 but not shrink below 1000 by 520; it opens at 1000 by
    // 726.
    setResizeLimits (1000, 520, 4096, 2400);
    setSize (1000, 726);

    for (auto* button : { &autoButton, &freezeButton, &clickButton })
        button->onLitChange = [this, button] { repaintPlateAround (*button, buttonGlowReach); };

    // The counters start from their current values, so anything counted before the editor opened
    // is not seen as new.
    lastRollCounter = processor.rollCounter;
    lastSwitchCounter = processor.switchCounter;

    refreshFromProcessor();
    updateAutoDimming();

    // A tick every 33 ms, about thirty times a second.
    startTimer (33);
}

ChordsEditor::~ChordsEditor()
{
    // Stopped first, so no tick runs while the editor is being destroyed.
    stopTimer();

    // The controls' pictures live in a cache that goes before the controls.
    keepPictures (false);

    // The key listener was added to a window the editor does not own, so it is taken off before
    // the editor goes.
    if (shellWindow != nullptr)
        shellWindow->removeKeyListener (&windowKeys);
}

// Runs before the plate and the other children paint, so the budgets are set before any view draws
// into a cache.
void ChordsEditor::paint (juce::Graphics& g)
{
    // Every paint of the window starts here, before its views paint.
    fitCacheBudgets (g);

    // The plate's kept face covers the whole window, its rounded corners too.
    if (plate.paintCache == nullptr)
        g.fillAll (ui::palette::background);
}

void ChordsEditor::fitCacheBudgets (juce::Graphics& g)
{
    const auto device = devicePixels::getTransform (g).value_or (juce::AffineTransform());
    // Physical pixels: width times height times the device scale on each axis. Without a transform
    // the identity gives a scale of 1. At 1000 by 726 with a 2x scale, this is 1000 * 726 * 2 * 2
    // = 2,904,000.
    const auto pixels = (size_t) ((double) getWidth() * (double) getHeight() * (double) device.mat00 * (double) device.mat11);

    // Each cache's budget grows with the window's pixel count, at its own number of bytes per
    // pixel.
    plateCache.setByteBudget (plateBytesPerPixel * pixels);
    paintCache.setByteBudget (viewBytesPerPixel * pixels);
    controlPictures.setByteBudget (controlBytesPerPixel * pixels);
}

void ChordsEditor::resized()
{
    // The plate covers the whole editor, so plate coordinates and editor coordinates are the same.
    plate.setBounds (0, 0, getWidth(), getHeight());
    layoutControls();

    // Scratch images follow the window's size: made anew for a new one.
    if (getLocalBounds() != scratchBounds)
    {
        // The new bounds are stored first, so a later resize to the same size keeps the scratch
        // images.
        scratchBounds = getLocalBounds();
        paintCache.forgetScratch();
        controlPictures.forgetScratch();
    }
}

void ChordsEditor::repaintPlateAround (const juce::Component& component, int reach)
{
    // component.getBounds() is relative to its parent, the plate, so the grown rectangle is
    // already in the plate's coordinates; reach adds that many units on every side.
    plate.repaint (component.getBounds().expanded (reach));
}
