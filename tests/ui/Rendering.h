#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <iostream>

namespace testing_ui
{
    /** An offscreen ARGB image of w × h, cleared to the background colour, with
        draw called on a graphics context over it. */
    inline juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& draw,
                               juce::Colour background = juce::Colour (0xff000000))
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        draw (g);
        return image;
    }

    inline bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** The smallest of a pixel's red, green and blue: high only for light greys. */
    inline int greyLevel (juce::Colour c)
    {
        return juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
    }

    /** Writes a gallery picture as a PNG (a path relative to the working folder)
        and says where; false, with a message, when it cannot. */
    inline bool writeGallery (const juce::Image& image, const juce::String& path, const juce::String& name)
    {
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;

        if (! out.openedOk() || ! png.writeImageToStream (image, out))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return false;
        }

        std::cout << name << ": " << file.getFullPathName() << "\n";
        return true;
    }

    inline bool isReddish (juce::Colour c)   { return c.getRed() - juce::jmax (c.getGreen(), c.getBlue()) > 100; }
}
