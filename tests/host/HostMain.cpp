// The test host: a small VST3 host on JUCE's own hosting classes, for tests (and people) that
// work a plug-in's window inside a host. It loads the bundle named on its command line, opens
// the plug-in's editor in a window of its own and plays the plug-in on a silent clock with a
// play head it drives from its standard input (see usage()).
#include "HostOptions.h"
#include "HostSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>

namespace
{
class TestHostApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Glimmerkey test host"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        using namespace glimmerkey::testhost;
        const auto arguments = getCommandLineParameterArray();
        if (arguments.contains ("--help"))
        {
            std::fputs (usage().toRawUTF8(), stdout);
            quit();
            return;
        }
        juce::String error;
        const auto options = parseOptions (arguments, error);
        if (! options)
        {
            fail (error + "\n" + usage(), 2);
            return;
        }
        session = std::make_unique<HostSession> (*options, [] { quit(); });
        if (session->startError().isNotEmpty())
            fail (session->startError() + "\n", 1);
    }

    void shutdown() override
    {
        // After the event loop: no callback it collected can run on what goes here.
        session.reset();
    }

    void systemRequestedQuit() override
    {
        if (session != nullptr && session->startError().isEmpty())
            session->finish();
        else
            quit();
    }

private:
    void fail (const juce::String& message, int code)
    {
        std::fputs (("gk_test_host: " + message).toRawUTF8(), stderr);
        setApplicationReturnValue (code);
        quit();
    }

    std::unique_ptr<glimmerkey::testhost::HostSession> session;
};
} // namespace

START_JUCE_APPLICATION (TestHostApplication)
