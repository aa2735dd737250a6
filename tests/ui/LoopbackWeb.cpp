#include "LoopbackWeb.h"

#include <ui/WebAccess.h>

// Linked into the test program ahead of the shared code, these take the place
// of ui/WebAccess.cpp there.

namespace testing_ui
{
    juce::StringArray& openedPages()
    {
        static juce::StringArray pages;
        return pages;
    }
}

namespace ui::web
{
    juce::String origin()
    {
        return "https://127.0.0.1:" + juce::String (HARMONAUT_LOOPBACK_PORT);
    }

    int requestTimeoutMs()
    {
        // Past the slow server's two seconds, short of the test's patience.
        return 4000;
    }

    void openPage (const juce::String& url)
    {
        testing_ui::openedPages().add (url);
    }
}
