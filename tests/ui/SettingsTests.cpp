#include "ui/Settings.h"

#include <gtest/gtest.h>

// Runs with its own main (SettingsTestMain.cpp), which points the home folder at
// a fresh temporary one. The tests run in order: the first one is the first run.

TEST (Settings, OptionsNameAnXmlFileOfTheInterface)
{
    const auto options = ui::makeSettingsOptions();
    EXPECT_EQ (options.applicationName, "Virel");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_EQ (options.folderName, "Virel");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);
    EXPECT_EQ (options.getDefaultFile(), juce::File ("~/Virel/Virel.settings"));
}

TEST (Settings, MarkingALessonWritesTheFileAtOnce)
{
    const auto file = ui::makeSettingsOptions().getDefaultFile();
    ASSERT_FALSE (file.exists());
    EXPECT_FALSE (ui::hasSeenTour ("chords"));

    ui::markTourSeen ("chords");

    EXPECT_TRUE (ui::hasSeenTour ("chords"));
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (ui::getSettings().needsToBeSaved());

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));

    juce::PropertiesFile reread (ui::makeSettingsOptions());
    EXPECT_TRUE (reread.getBoolValue ("tourSeen_chords"));
    EXPECT_EQ (reread.getAllProperties().size(), 1);
}

TEST (Settings, MarkingAgainWritesNothing)
{
    const auto file = ui::makeSettingsOptions().getDefaultFile();
    ASSERT_TRUE (file.deleteFile());

    ui::markTourSeen ("chords");

    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (ui::getSettings().needsToBeSaved());
}

TEST (Settings, LessonKeysAreCaseSensitive)
{
    ui::markTourSeen ("Walkthrough");
    EXPECT_TRUE (ui::hasSeenTour ("Walkthrough"));
    EXPECT_FALSE (ui::hasSeenTour ("walkthrough"));

    // Left unsaved on purpose: the file saves it when destroyed at exit, which
    // must still end the process cleanly.
    ui::getSettings().setValue ("TourSeen_intro", true);
    EXPECT_FALSE (ui::hasSeenTour ("intro"));
}

TEST (Settings, IsOneObject)
{
    EXPECT_EQ (&ui::getSettings(), &ui::getSettings());
}
