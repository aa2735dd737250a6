#include "DesktopWindows.h"

#include <juce_core/juce_core.h>

// After JUCE: Xlib's macros (KeyPress, None...) would break JUCE's headers.
#if JUCE_LINUX
 #include <X11/Xlib.h>
#endif

namespace testing_support
{
    void allowWindowsWithoutWindowManager()
    {
       #if JUCE_LINUX
        // JUCE loads Xlib at run time, so its error handler is set the same way.
        static juce::DynamicLibrary xlib ("libX11.so.6");

        if (auto* setHandler = reinterpret_cast<decltype (&XSetErrorHandler)> (xlib.getFunction ("XSetErrorHandler")))
            setHandler ([] (Display*, XErrorEvent*) { return 0; });
       #endif
    }
}
