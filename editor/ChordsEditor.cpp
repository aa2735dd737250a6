#include "ChordsEditor.h"

#include "ui/Fonts.h"

ChordsEditor::ChordsEditor (ChordsProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setResizable (true, true);
    setResizeLimits (1000, 520, 4096, 2400);
    setSize (1000, 726);
}

void ChordsEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0a0a0f));
    g.setColour (juce::Colour (0xffe8e8f0));
    g.setFont (ui::fontOfHeight (40.0f));
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
