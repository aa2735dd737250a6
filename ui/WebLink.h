#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A hyperlink whose page opens through the kit's web access, like every other
// page the program opens, rather than through the framework's own opener,
// which on Linux hands the address to a shell.

namespace ui
{
    class WebLink : public juce::HyperlinkButton
    {
    public:
        WebLink (const juce::String& buttonText, const juce::String& page);

    protected:
        void clicked() override;
        // Button's other overload, which the framework's link keeps private:
        // overridden here as Button has it, so that neither hides the other.
        void clicked (const juce::ModifierKeys&) override;

    private:
        const juce::String page;
    };
}
