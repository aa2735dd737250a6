#include <juce_graphics/juce_graphics.h>

// Built into the leak-checking copy of the plug-in only. JUCE counts each
// class's live objects in a function-local static made with the class's first
// object, and reports what is left when that counter is destroyed at exit. A
// process-wide object of the program (the embedded typeface) holds glyph
// outlines that it made after it was itself made, so their counters would go
// before it and report them as leaked. Making one object of those classes
// while the module loads puts their counters first, so they are destroyed last.
namespace
{
    struct LeakCountersFirst
    {
        LeakCountersFirst()
        {
            juce::Path outline;
            outline.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);
            juce::CustomTypeface typeface;
            typeface.addGlyph ('x', outline, 1.0f);
        }
    };

    const LeakCountersFirst leakCountersFirst;
}
