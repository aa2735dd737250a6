#include "ChordsProcessor.h"

#include "editor/ChordsEditor.h"
#include "ui/PoseArgument.h"

ChordsProcessor::ChordsProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    setOutput (isStandalone() ? "piano" : "");
    roll();
    startTimer (50);

    // Only the real standalone application has a command line of ours; an
    // undefined wrapper (a test, a tool) never applies a pose.
    if (wrapperType == wrapperType_Standalone)
        applyPose (ui::getPoseArgument());
}

void ChordsProcessor::timerCallback()
{
    // A request that arrives while the transport is stopped is dropped.
    if (autoRollRequested.exchange (false) && playing)
    {
        autoRollInProgress = true;
        roll();
        autoRollInProgress = false;
    }
}

bool ChordsProcessor::isStandalone() const noexcept
{
    return wrapperType == wrapperType_Standalone || wrapperType == wrapperType_Undefined;
}

//==============================================================================
const juce::String ChordsProcessor::getName() const { return "Virel Harmonaut"; }

void ChordsProcessor::releaseResources() {}

double ChordsProcessor::getTailLengthSeconds() const { return 0.0; }
bool ChordsProcessor::acceptsMidi() const { return true; }
bool ChordsProcessor::producesMidi() const { return true; }

juce::AudioProcessorEditor* ChordsProcessor::createEditor() { return new ChordsEditor (*this); }
bool ChordsProcessor::hasEditor() const { return true; }

int ChordsProcessor::getNumPrograms() { return 1; }
int ChordsProcessor::getCurrentProgram() { return 0; }
void ChordsProcessor::setCurrentProgram (int) {}

// VST3 hosts and validators reject a program list whose only entry has no name.
const juce::String ChordsProcessor::getProgramName (int) { return "Default"; }

void ChordsProcessor::changeProgramName (int, const juce::String&) {}

bool ChordsProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.outputBuses.isEmpty())
        return false;

    const auto& main = layouts.getMainOutputChannelSet();
    return main == juce::AudioChannelSet::stereo() || main == juce::AudioChannelSet::mono();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ChordsProcessor();
}
