// The test host refuses a wrong start before it opens anything: each wrong command line ends it
// with a message that names what is wrong and a code that is not 0 (2 for the options, 1 for what
// they name). No display is needed.
#include <gtest/gtest.h>

#include "support/TempFolder.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

// Named here as well as in the harness: a file that includes Xlib stays out of unity batches.
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

using namespace glimmerkey::test::appwindow;

TEST (TestHostCommandLine, AWrongStartEndsWithAMessageNamingTheProblem)
{
    const glimmerkey::test::TempFolder home;
    const auto bundle = builtVst3Bundle().getFullPathName().toStdString();
    const auto notAPlugin = home / "NotAPlugin.vst3";
    ASSERT_TRUE (notAPlugin.replaceWithText ("no plug-in in here"));
    const auto missing = (home / "missing-state.bin").getFullPathName().toStdString();

    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        { {}, 2, "no VST3 bundle given" },
        { { bundle, "--tempo", "0" }, 2, "--tempo needs beats per minute" },
        { { bundle, "--tempo", "1e999" }, 2, "--tempo needs beats per minute" },
        { { bundle, "--timesig", "3/5" }, 2, "--timesig needs N/D" },
        { { bundle, "--block" }, 2, "--block needs a value" },
        { { bundle, "--loop" }, 2, "unknown argument \"--loop\"" },
        { { bundle, bundle }, 2, "unknown argument" },
        { { bundle, "--rate", "12345" }, 1, "the rate must be one of" },
        { { bundle, "--block", "500" }, 1, "the block size must be one of" },
        { { bundle, "--restore", missing }, 1, "cannot read the state" },
        { { notAPlugin.getFullPathName().toStdString() }, 1, "no VST3 plug-in in" },
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> arguments { GK_TEST_HOST_BINARY };
        arguments.insert (arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto errors = home / "errors.txt";
        AppProcess host (home.get().getFullPathName().toStdString(), arguments, errors.getFullPathName().toStdString());
        host.toleratedAssertionSources = { testHostsOwnAssertions };
        ASSERT_GT (host.pid, 0);
        ASSERT_TRUE (eventually ([&] { return ! host.running(); }, std::chrono::seconds (60))) << c.message;
        EXPECT_EQ (host.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE (errors.loadFileAsString().contains (c.message)) << "expected \"" << c.message << "\" in: " << errors.loadFileAsString();
    }
}
