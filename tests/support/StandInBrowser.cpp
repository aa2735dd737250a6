/*
 * Reads back the browser starts recorded in the folder that HARMONAUT_OPENED_PAGES names.
 * recordsFolder resolves that folder, records lists its visible files in name order, and
 * browserStarts splits each file into one argument list per start. standInBrowserInPlace only
 * checks that the folder exists, and forgetBrowserStarts deletes the records so a test can count
 * starts from zero.
 */
#include "StandInBrowser.h"

namespace testing_support
{
    namespace
    {
        juce::File recordsFolder()
        {
            const auto folder = juce::SystemStats::getEnvironmentVariable ("HARMONAUT_OPENED_PAGES", {});

            // An unset or empty variable gives a default File, so standInBrowserInPlace reports
            // false.
            if (folder.isEmpty())
                return {};

           #if JUCE_WINDOWS
            return juce::File ("Z:" + folder); // Wine's name for the build machine's /
           #else
            return juce::File (folder);
           #endif
        }

        juce::Array<juce::File> records()
        {
            // Names start with the time of the start and a file appears whole.
            auto files = recordsFolder().findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
            // Dot files are skipped, so a record still being written under a hidden name is not
            // read.
            files.removeIf ([] (const juce::File& f) { return f.getFileName().startsWithChar ('.'); });
            files.sort();
            return files;
        }
    }

    bool standInBrowserInPlace()
    {
        return recordsFolder().isDirectory();
    }

    std::vector<juce::StringArray> browserStarts()
    {
        std::vector<juce::StringArray> starts;

        for (const auto& file : records())
        {
            juce::MemoryBlock data;
            file.loadFileAsData (data);

            // Each argument ends with a NUL.
            juce::StringArray arguments;
            const auto* text = static_cast<const char*> (data.getData());

            // The bytes "a\0b\0" give { "a", "b" }; bytes after the last NUL are dropped, and an
            // empty file gives an empty list.
            for (size_t start = 0, end = 0; end < data.getSize(); ++end)
                if (text[end] == 0)
                {
                    arguments.add (juce::String::fromUTF8 (text + start, (int) (end - start)));
                    start = end + 1;
                }

            starts.push_back (arguments);
        }

        return starts;
    }

    // Every visible record goes, so the next browserStarts call holds only later starts.
    void forgetBrowserStarts()
    {
        for (const auto& file : records())
            file.deleteFile();
    }
}
