/*
 * Both click overloads of the link open its page through web::openPage, which refuses any address
 * that is not https.
 */
#include "WebLink.h"

#include "WebAccess.h"

namespace ui
{
    WebLink::WebLink (const juce::String& buttonText, const juce::String& pageToOpen)
        : juce::HyperlinkButton (buttonText, juce::URL (pageToOpen)), page (pageToOpen)
    {
    }

    void WebLink::clicked()
    {
        web::openPage (page);
    }

    void WebLink::clicked (const juce::ModifierKeys&)
    {
        // Modifier keys change nothing; every click opens the same page.
        clicked();
    }
}
