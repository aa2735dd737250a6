#pragma once

#include <juce_core/juce_core.h>

// Where the program meets the maker's web server. The three live in a file of
// their own so that a test build can point them at a server of its own.

namespace ui::web
{
    /** "https://" and the maker's web server, without a trailing slash: a
        build setting, never a user setting. */
    juce::String origin();

    /** How long a request may wait for the server before it counts as failed. */
    int requestTimeoutMs();

    /** Opens a page in the default browser; anything but an https:// address
        is refused. */
    void openPage (const juce::String& url);
}
