/*
 * Runs as a real JUCE application, so ui::getPoseArgument sees an actual command line. main
 * installs createCheck as the application factory and hands control to JUCE. initialise reads the
 * expected pose from the environment, builds a ChordsProcessor as a standalone, reports through
 * the exit code and quits at once.
 */
#include "engine/ChordsProcessor.h"
#include "ui/PoseArgument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// A real application run with the command line under test (see CMakeLists.txt):
// it checks ui::getPoseArgument against HARMONAUT_EXPECTED_POSE, and that a
// standalone processor made under it applies exactly that pose.
namespace
{
    class PoseArgumentCheck final : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override { return "pose_argument_check"; }
        const juce::String getApplicationVersion() override { return "1"; }
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise (const juce::String&) override
        {
            // With "<unset>" as the default, a missing variable makes the check fail unless the
            // pose argument equals that exact text.
            const auto expected = juce::SystemStats::getEnvironmentVariable ("HARMONAUT_EXPECTED_POSE", "<unset>");
            const auto pose = ui::getPoseArgument();

            // The wrapper type is set just before construction and reset just after, so this
            // processor is made as a standalone and later ones are not.
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
            ChordsProcessor processor;
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

            const auto posed = processor.playing.load();
            // Passes only when the pose text matches and the processor is playing exactly when a
            // pose was given: a non-empty pose must set playing, and an empty one must not.
            const auto ok = pose == expected && posed == pose.isNotEmpty();

            if (! ok)
                std::cerr << "pose argument \"" << pose << "\", expected \"" << expected << "\"; processor "
                          << (posed ? "posed" : "not posed") << std::endl;

            // The exit code carries the verdict: 0 when every check passed, 1 otherwise, after the
            // details have gone to standard error.
            setApplicationReturnValue (ok ? 0 : 1);
            quit();
        }

        void shutdown() override {}
    };

    juce::JUCEApplicationBase* createCheck()
    {
        return new PoseArgumentCheck();
    }
}

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createCheck;
    // const_cast only adds const to argv to match JUCE's main signature.
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
