#include "UpdateCheck.h"

#include "WebAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <limits>

namespace ui
{
    namespace
    {
        juce::String downloadManifest()
        {
            return web::fetchText (web::origin() + "/updates/virel.json", maxManifestBytes);
        }

        /** True when objects and arrays nest deeper than the limit anywhere the
            JSON parser would reach. The text is walked character by character
            as the parser decodes it, with its string rules (either quote, and a
            backslash taking the next character along), so no bracket that the
            parser would recurse into can hide from the count. */
        bool nestsDeeperThan (const juce::String& text, int limit)
        {
            int depth = 0;
            juce::juce_wchar quote = 0; // the quote of the string we are in, or 0

            for (auto p = text.getCharPointer();;)
            {
                const auto c = p.getAndAdvance();

                if (c == 0)
                    return false;

                if (quote != 0)
                {
                    if (c == '\\' && p.getAndAdvance() == 0)
                        return false;

                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '{' || c == '[')
                {
                    if (++depth > limit)
                        return true;
                }
                else if (c == '}' || c == ']')
                {
                    --depth;
                }
            }
        }

        // The framework's newer one- and two-button message box options: the
        // first button replies 1, the second (and closing the box) 0.
        juce::MessageBoxOptions makeOkOptions (juce::MessageBoxIconType icon, const juce::String& title,
                                               const juce::String& message, const juce::String& buttonText)
        {
            return juce::MessageBoxOptions().withIconType (icon).withTitle (title).withMessage (message)
                       .withButton (buttonText.isEmpty() ? TRANS ("OK") : buttonText);
        }

        juce::MessageBoxOptions makeOkCancelOptions (juce::MessageBoxIconType icon, const juce::String& title,
                                                     const juce::String& message, const juce::String& button1Text,
                                                     const juce::String& button2Text)
        {
            return makeOkOptions (icon, title, message, button1Text)
                       .withButton (button2Text.isEmpty() ? TRANS ("Cancel") : button2Text);
        }

        /** A two-button dialog whose first button opens the page. */
        void offerPage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                        const juce::String& openText, const juce::String& closeText, const juce::String& page)
        {
            juce::AlertWindow::showAsync (makeOkCancelOptions (icon, title, message, openText, closeText),
                                          juce::ModalCallbackFunction::create ([page] (int reply)
                                          {
                                              if (reply == 1)
                                                  web::openPage (page);
                                          }));
        }

        /** The leading decimal integer of a text, as the C library's atoi reads
            it, but held within int's range. */
        int leadingInteger (const juce::String& text)
        {
            const auto value = std::strtol (text.toRawUTF8(), nullptr, 10);
            return (int) juce::jlimit<long> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
        }
    }

    void checkForUpdates (const juce::String& slug, const juce::String& productName, const juce::String& runningVersion)
    {
        // The thread gets copies of the texts only and owns itself, so a check
        // still waiting when the program quits holds nothing of the window.
        juce::Thread::launch ([slug, productName, runningVersion]
        {
            runUpdateCheck (slug, productName, runningVersion);
        });
    }

    void runUpdateCheck (juce::String slug, juce::String productName, juce::String runningVersion)
    {
        const auto info = parseUpdateManifest (downloadManifest(), slug);
        const UpdateResult result { info.version, info.page, std::move (slug), std::move (productName), std::move (runningVersion) };

        // When the program has already quit, the message is dropped.
        juce::MessageManager::callAsync ([result] { showUpdateResult (result); });
    }

    UpdateInfo parseUpdateManifest (const juce::String& text, const juce::String& slug)
    {
        // The parser recurses once per level, with no limit of its own: a deep
        // enough manifest would overflow the check thread's stack.
        if (nestsDeeperThan (text, maxManifestDepth))
            return {};

        const auto manifest = juce::JSON::parse (text);
        const auto* products = manifest.getDynamicObject();

        if (products == nullptr)
            return {};

        const auto* entry = products->getProperty (slug).getDynamicObject();

        if (entry == nullptr)
            return {};

        const auto version = entry->getProperty ("version").toString();

        if (version.isEmpty() || ! juce::CharacterFunctions::isDigit (version[0]))
            return {};

        auto page = entry->getProperty ("page").toString();

        if (! web::isHttpsAddress (page))
            page = productPageUrl (slug);

        return { version, page };
    }

    juce::Array<int> parseVersion (const juce::String& text)
    {
        juce::StringArray pieces;
        pieces.addTokens (text, ".", "");

        juce::Array<int> numbers;

        for (const auto& piece : pieces)
            numbers.add (leadingInteger (piece));

        return numbers;
    }

    bool isNewerVersion (const juce::String& candidate, const juce::String& runningVersion)
    {
        const auto a = parseVersion (candidate), b = parseVersion (runningVersion);

        for (int i = 0; i < juce::jmax (a.size(), b.size()); ++i)
        {
            const auto x = a[i], y = b[i]; // a missing part reads as 0

            if (x != y)
                return x > y;
        }

        return false;
    }

    void showUpdateResult (const UpdateResult& result)
    {
        if (result.version.isEmpty())
        {
            offerPage (juce::MessageBoxIconType::WarningIcon, "Check for Updates",
                       "Couldn't reach the update service. Open the download page instead?",
                       "Open", "Close", productPageUrl (result.slug));
        }
        else if (isNewerVersion (result.version, result.runningVersion))
        {
            offerPage (juce::MessageBoxIconType::InfoIcon, "Update Available",
                       result.productName + " " + result.version + " is available (you have " + result.runningVersion + ").",
                       "Get It", "Later", result.page);
        }
        else
        {
            juce::AlertWindow::showAsync (makeOkOptions (juce::MessageBoxIconType::InfoIcon, "Check for Updates",
                                                         "You're up to date. " + result.productName + " " + result.runningVersion + ".", {}),
                                          nullptr);
        }
    }

    juce::String productPageUrl (const juce::String& slug)
    {
        return web::origin() + "/apps/" + slug;
    }

    juce::String troubleshootingUrl (const juce::String& slug)
    {
        return productPageUrl (slug) + "#troubleshooting";
    }
}
