/*
 * Helpers shared by the processor tests. makeProcessor builds a ChordsProcessor as a given wrapper
 * would. stateOf captures its saved state as a memory block. ProcessorSnapshot pairs that block
 * with runtime fields, so a test can take one before and one after a call and compare them for
 * equality.
 */
#pragma once

#include "engine/ChordsProcessor.h"

#include <memory>

/** A processor made as the given wrapper would make it. */
inline std::unique_ptr<ChordsProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    /* The type is set just before construction and reset to undefined right after, so only this
       processor sees it. */
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<ChordsProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

inline juce::MemoryBlock stateOf (ChordsProcessor& p)
{
    juce::MemoryBlock block;
    /* getStateInformation fills the block passed in, so a fresh empty block is used for each
       capture. */
    p.getStateInformation (block);
    return block;
}

/** The saved state (settings, output, series, pins) and what a load must never touch. */
struct ProcessorSnapshot
{
    /* Copies the state block and each runtime field at construction time. Later changes to the
       processor do not affect the snapshot. */
    explicit ProcessorSnapshot (ChordsProcessor& p)
        : state (stateOf (p)),
          history (p.history),
          heldSeries (p.heldSeries),
          spareChords (p.spareChords),
          changeCounter (p.changeCounter),
          rollCounter (p.rollCounter),
          playing (p.playing),
          freeze (p.freeze),
          switchPending (p.switchPending),
          hasPendingVoicing (p.hasPendingVoicing),
          restartOnSwap (p.restartOnSwap)
    {
    }

    bool operator== (const ProcessorSnapshot& other) const
    {
        /* Equal only when the state blocks match byte for byte and every listed runtime field
           matches. */
        return state == other.state && history == other.history
               && heldSeries == other.heldSeries && spareChords == other.spareChords
               && changeCounter == other.changeCounter && rollCounter == other.rollCounter
               && playing == other.playing && freeze == other.freeze && switchPending == other.switchPending
               && hasPendingVoicing == other.hasPendingVoicing && restartOnSwap == other.restartOnSwap;
    }

    juce::MemoryBlock state;
    std::deque<std::vector<Chord>> history;
    std::vector<Chord> heldSeries, spareChords;
    int changeCounter, rollCounter;
    bool playing, freeze, switchPending, hasPendingVoicing, restartOnSwap;
};
