#include "ui/Settings.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

// The settings file lives in the user's home folder. These tests must never
// touch the real one, so the home and configuration folders point at a fresh
// temporary folder before anything creates the settings object. On Windows the
// file is in %APPDATA%, which no environment variable moves: there the user's
// own file waits in the temporary folder while the tests run.
namespace
{
    juce::File temporaryHome;
   #if JUCE_WINDOWS
    juce::File userSettings, keptSettings;
   #endif

    void removeTemporaryHome()
    {
       #if JUCE_WINDOWS
        userSettings.deleteFile();

        if (keptSettings.existsAsFile())
            keptSettings.moveFileTo (userSettings);
       #endif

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

   #if JUCE_WINDOWS
    userSettings = ui::makeSettingsOptions().getDefaultFile();
    keptSettings = temporaryHome.getChildFile ("kept.settings");

    if (userSettings.existsAsFile() && ! userSettings.moveFileTo (keptSettings))
    {
        std::fprintf (stderr, "could not move the user's settings file aside\n");
        return 1;
    }
   #else
    setenv ("HOME", temporaryHome.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", temporaryHome.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    if (! ui::makeSettingsOptions().getDefaultFile().isAChildOf (temporaryHome))
    {
        std::fprintf (stderr, "the settings file would not be in the temporary home folder\n");
        return 1;
    }
   #endif

    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
