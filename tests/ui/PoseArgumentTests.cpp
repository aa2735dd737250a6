#include "engine/ChordsProcessor.h"
#include "ui/PoseArgument.h"

#include <gtest/gtest.h>

// Command lines are checked by pose_argument_check, a real application; here
// there is no application object, as in the plug-in.
TEST (PoseArgument, IsEmptyWithoutAnApplication)
{
    ASSERT_EQ (juce::JUCEApplicationBase::getInstance(), nullptr);
    EXPECT_EQ (ui::getPoseArgument(), "");

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    ChordsProcessor standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_FALSE (standalone.playing);
    EXPECT_EQ (standalone.rollCounter, 1);
}
