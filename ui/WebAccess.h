#pragma once

#include <juce_core/juce_core.h>

// Where the program meets the web: the maker's server, the reading of what it
// answers, and the browser. Everything a server sends is outside text, so
// reading is bounded and no shell ever sees an address.

namespace ui::web
{
    /** The longest address the program will hand to a browser. */
    constexpr int maxAddressLength = 2048;

    /** How many https redirects one request may follow. */
    constexpr int maxRedirects = 5;

    /** "https://" and the maker's web server, without a trailing slash: a
        build setting, never a user setting. */
    juce::String origin();

    /** How long a request may wait for the server before it counts as failed. */
    int requestTimeoutMs();

    /** True for a well-formed https:// address with a host, at most
        maxAddressLength long and made only of the characters a URL may hold. */
    bool isHttpsAddress (const juce::String& address);

    /** The body of an https GET as text; empty when the request fails, when a
        redirect leads anywhere but to an https address or comes more than
        maxRedirects times, or when the body is longer than maxBytes (reading
        stops there). */
    juce::String fetchText (const juce::String& address, size_t maxBytes);

    /** Opens a page in the default browser, handing it over as one argument with
        no shell in between; anything but an https address is refused. */
    void openPage (const juce::String& address);
}
