#pragma once

#include "Vst3Host.h"

#include <gtest/gtest.h>

/** Loads the built plug-in for a scenario; a failure to load fails the test. */
inline std::unique_ptr<HostedPlugin> loadPlugin (double sampleRate = 44100.0, int blockSize = 512)
{
    juce::String error;
    auto plugin = HostedPlugin::load (error, sampleRate, blockSize);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

/** Loads the built plug-in and prepares it to play, as a host does before its first block. */
inline std::unique_ptr<HostedPlugin> loadPreparedPlugin (double sampleRate, int blockSize)
{
    auto plugin = loadPlugin (sampleRate, blockSize);

    if (plugin != nullptr)
        plugin->prepare (sampleRate, blockSize);

    return plugin;
}
