#include "Settings.h"

namespace ui
{
    namespace
    {
        juce::String tourKey (const juce::String& lessonId)
        {
            return "tourSeen_" + lessonId;
        }
    }

    juce::PropertiesFile::Options makeSettingsOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Virel";
        options.filenameSuffix = "settings";
        options.folderName = "Virel";
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = false;
        options.millisecondsBeforeSaving = 3000;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.processLock = nullptr;
        return options;
    }

    juce::PropertiesFile& getSettings()
    {
        // The file saves pending changes when it is destroyed at exit, and saving
        // needs the string pool: made first, the pool is destroyed after the file.
        juce::StringPool::getGlobalPool();
        static juce::PropertiesFile settings (makeSettingsOptions());
        return settings;
    }

    bool hasSeenTour (const juce::String& lessonId)
    {
        return getSettings().getBoolValue (tourKey (lessonId), false);
    }

    void markTourSeen (const juce::String& lessonId)
    {
        auto& settings = getSettings();
        settings.setValue (tourKey (lessonId), juce::var (true));

        // Not after the usual save delay: the user may quit right after a walkthrough.
        settings.saveIfNeeded();
    }
}
