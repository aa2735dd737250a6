#pragma once

#include <juce_core/juce_core.h>

// The update check the player asks for from the window's menu: a manifest from
// the maker's web server, read on a thread of its own, and one dialog with the
// outcome. The program never checks by itself and keeps nothing between checks.

namespace ui
{
    /** The most of an answer that is read as a manifest; a longer one is
        unusable. The real manifest is well under 1 KB. */
    constexpr size_t maxManifestBytes = 64 * 1024;

    /** The deepest nesting of objects and arrays a manifest may have, since
        the JSON parser recurses once per level. The real manifest has two. */
    constexpr int maxManifestDepth = 32;

    /** What a manifest says about one product; both empty when it is unusable. */
    struct UpdateInfo
    {
        juce::String version;
        juce::String page;
    };

    /** A finished check, handed by value from its thread to the message thread. */
    struct UpdateResult
    {
        juce::String version;
        juce::String page;
        juce::String slug;
        juce::String productName;
        juce::String runningVersion;
    };

    /** Starts a check on a new thread and returns at once; its dialog follows
        later on the message thread. Checks started together run independently. */
    void checkForUpdates (const juce::String& slug, const juce::String& productName, const juce::String& runningVersion);

    /** The check's body, on its own thread: download, read, post the result. */
    void runUpdateCheck (juce::String slug, juce::String productName, juce::String runningVersion);

    /** The slug's entry of a manifest; both empty when it nests deeper than
        maxManifestDepth. A version counts only when it starts with a digit; a
        page that is not a well-formed https address becomes the product page. */
    UpdateInfo parseUpdateManifest (const juce::String& text, const juce::String& slug);

    /** The leading integer of every dot-separated part; empty text gives none. */
    juce::Array<int> parseVersion (const juce::String& text);

    /** True when the candidate is strictly newer, parts compared as numbers and
        missing parts counting as 0. */
    bool isNewerVersion (const juce::String& candidate, const juce::String& runningVersion);

    /** Shows the one dialog for a finished check (message thread). */
    void showUpdateResult (const UpdateResult& result);

    juce::String productPageUrl (const juce::String& slug);
    juce::String troubleshootingUrl (const juce::String& slug);
}
