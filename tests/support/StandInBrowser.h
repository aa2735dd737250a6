#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The browser the web tests put first on PATH (support/browser/xdg-open, on
// Windows reached through Wine's own opener) records the arguments of each
// start in the folder that HARMONAUT_OPENED_PAGES names. These read them.

namespace juce
{
    // GoogleTest would print a StringArray's bytes.
    inline void PrintTo (const StringArray& strings, std::ostream* os)
    {
        *os << "{ " << (strings.isEmpty() ? String() : strings.joinIntoString ("\", \"").quoted()) << " }";
    }
}

namespace testing_support
{
    /** False when the program runs without the stand-in, where opening a page
        would start the real browser. */
    bool standInBrowserInPlace();

    /** The arguments of each start so far, oldest first. */
    std::vector<juce::StringArray> browserStarts();

    void forgetBrowserStarts();
}
