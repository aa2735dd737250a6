#include "ChordsProcessor.h"

void ChordsProcessor::getStateInformation (juce::MemoryBlock&) {}

void ChordsProcessor::setStateInformation (const void*, int) {}
