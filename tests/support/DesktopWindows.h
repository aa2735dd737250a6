#pragma once

namespace testing_support
{
    /** Lets a test program put windows on a bare X server. Without a window
        manager some of its atoms are missing, and the server rejects JUCE's
        requests that name them; JUCE ignores those errors inside a JUCE
        application only, and otherwise Xlib's default handler ends the process.
        Does nothing on other platforms. */
    void allowWindowsWithoutWindowManager();
}
