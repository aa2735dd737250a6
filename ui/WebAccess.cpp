#include "WebAccess.h"

namespace ui::web
{
    juce::String origin()
    {
        return HARMONAUT_WEB_ORIGIN;
    }

    int requestTimeoutMs()
    {
        // Without a time-out the framework would wait for a silent server forever.
        return 30000;
    }

    void openPage (const juce::String& url)
    {
        if (url.startsWith ("https://"))
            juce::URL (url).launchInDefaultBrowser();
    }
}
