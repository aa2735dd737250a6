#pragma once

#include <juce_core/juce_core.h>

// The update check's test build: the kit's web access points at a test server
// on 127.0.0.1 (HARMONAUT_LOOPBACK_PORT), waits briefly, and records the pages
// it is asked to open instead of starting a browser.

namespace testing_ui
{
    /** Pages opened so far, oldest first (message thread). */
    juce::StringArray& openedPages();
}
