#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// Tests run on the message thread with JUCE's GUI side initialised, as the
// deliverables do: processors start timers and editors need the desktop.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
