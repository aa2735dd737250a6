#pragma once

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace testing_support
{
    /** Writes an image to a PNG file named relative to the working folder,
        replacing an earlier one, and prints where it went after what it
        shows. Returns a process exit code: 0 when written. */
    inline int writePngFile (const juce::Image& image, const juce::String& name, const char* what = "gallery")
    {
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (name));
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;

        if (! out.openedOk() || ! png.writeImageToStream (image, out))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << what << ": " << file.getFullPathName() << "\n";
        return 0;
    }
}
