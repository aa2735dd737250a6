#include "ui/Settings.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

// The settings file lives in the user's home folder. These tests must never
// touch the real one, so the home and configuration folders point at a fresh
// temporary folder before anything creates the settings object.
namespace
{
    juce::File temporaryHome;

    void removeTemporaryHome()
    {
        temporaryHome.deleteRecursively();
    }
}

int main (int argc, char** argv)
{
    temporaryHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getNonexistentChildFile ("harmonaut-settings-home", {}, false);

    if (! temporaryHome.createDirectory())
        return 1;

    // Registered before the settings object exists, so it runs after that object
    // is destroyed at exit, and whatever it saves then goes away too.
    std::atexit (removeTemporaryHome);

    setenv ("HOME", temporaryHome.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", temporaryHome.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    if (! ui::makeSettingsOptions().getDefaultFile().isAChildOf (temporaryHome))
    {
        std::fprintf (stderr, "the settings file would not be in the temporary home folder\n");
        return 1;
    }

    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
