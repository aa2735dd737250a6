#include "Vst3Host.h"

#include <gtest/gtest.h>

// The harness takes the plug-in's path as --plugin=<path>, so the same tests
// run against the Linux bundle and, under Wine, the Windows module.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]).startsWith ("--plugin="))
            HostedPlugin::setPluginPath (juce::String (argv[i]).fromFirstOccurrenceOf ("=", false, false));

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
