/*
 * Checks a freshly built ChordsProcessor against its fixed identity: its name and MIDI flags, one
 * default program, an output-only bus with no inputs, no host parameters, a running 50 ms timer,
 * the starting values of its public fields, what the factory function returns and the editor's
 * opening size. Each test builds its own processor, so no state carries from one to the next.
 */
#include "engine/ChordsProcessor.h"

#include <gtest/gtest.h>

TEST (ChordsProcessor, IdentityAndPrograms)
{
    ChordsProcessor p;
    EXPECT_EQ (p.getName(), "Virel Harmonaut");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getParameters().size(), 0);
    EXPECT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.getTimerInterval(), 50);
}

TEST (ChordsProcessor, BusLayouts)
{
    ChordsProcessor p;
    // Mono and stereo outputs are accepted; wider sets and a disabled bus are refused, and so is a
    // layout with no output bus at all, checked after the loop.
    const std::pair<juce::AudioChannelSet, bool> cases[] {
        { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::quadraphonic(), false },
        { juce::AudioChannelSet::disabled(), false },
    };

    for (const auto& [set, supported] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        // The set's description goes into the failure message, so a failing case names its layout.
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), supported) << set.getDescription();
    }

    EXPECT_FALSE (p.checkBusesLayoutSupported ({}));
}

TEST (ChordsProcessor, Defaults)
{
    ChordsProcessor p;
    EXPECT_EQ (p.seriesLength, 4);
    EXPECT_FALSE (p.useSevenths);
    EXPECT_TRUE (p.simplify);
    EXPECT_FALSE (p.sus);
    EXPECT_FALSE (p.ninths);
    for (auto pin : p.pinned)
        EXPECT_FALSE (pin);
    EXPECT_TRUE (p.history.empty());
    EXPECT_FALSE (p.playing);
    EXPECT_EQ (p.bpm, 60.0f);
    EXPECT_EQ (p.barsPerChord, 1);
    EXPECT_EQ (p.octaveMask, 2);
    // One check covers six flags: it fails if any of them starts on, without saying which.
    EXPECT_FALSE (p.smoothVoicing || p.openVoicing || p.bassNote || p.earMode || p.metronome || p.freeze);
    EXPECT_EQ (p.currentChordIndex, -1);
    EXPECT_EQ (p.chordProgress, 0.0f);
    EXPECT_EQ (p.clickVol, 0.0f);
    EXPECT_TRUE (p.autoRoll);
    EXPECT_EQ (p.autoRollLoops, 2);
    EXPECT_EQ (p.jumpRequest, -1);
    EXPECT_EQ (p.soundingMaskLow, 0u);
    EXPECT_EQ (p.soundingMaskHigh, 0u);
    EXPECT_EQ (p.synthVol, 0.0f);
    EXPECT_EQ (p.noteVelocity, 91);
    EXPECT_EQ (p.outputPeak, 0.0f);
}

TEST (ChordsProcessor, FactoryAndWrapperType)
{
    std::unique_ptr<juce::AudioProcessor> made (createPluginFilter());
    auto* processor = dynamic_cast<ChordsProcessor*> (made.get());
    ASSERT_NE (processor, nullptr);
    EXPECT_TRUE (processor->isStandalone());  // an undefined wrapper counts as standalone

    // The wrapper type is taken up when a processor is constructed, so it is set just before
    // building this one and reset straight after, leaving later processors standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    ChordsProcessor plugin;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_FALSE (plugin.isStandalone());
}

TEST (ChordsProcessor, EditorOpensAtItsDefaultSize)
{
    ChordsProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 726);
    // The processor is told before the unique_ptr destroys the editor, in the order a host uses.
    p.editorBeingDeleted (editor.get());
}
