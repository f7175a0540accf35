#include "HostingSandbox.h"

#include "hosting/LoadDeadman.h"
#include "platform/ProcessLiveness.h"

using namespace glimmerkey;
using hosting::LoadDeadman;

TEST (LoadDeadman, ALoadsMarkBelongsToItsTokenAndACaughtCrashKeepsIt)
{
    test::HostingSandbox sandbox;
    const auto token = LoadDeadman::newToken();
    ASSERT_EQ (token.length(), 32);
    EXPECT_TRUE (token.containsOnly ("0123456789abcdef"));

    LoadDeadman::addTokenInFlight (token);
    EXPECT_TRUE (LoadDeadman::isTokenInFlight (token));
    LoadDeadman::arm ("Synth", "/vst3/Synth.vst3", token);
    const auto text = LoadDeadman::file().loadFileAsString();
    const auto lines = juce::StringArray::fromLines (text);
    ASSERT_EQ (lines.size(), 5);
    EXPECT_EQ (lines[0], "Synth");
    EXPECT_EQ (lines[1], "/vst3/Synth.vst3");
    EXPECT_EQ (juce::Time::fromISO8601 (lines[2]).toISO8601 (true), lines[2]);
    EXPECT_EQ (lines[3], token);
    EXPECT_EQ (lines[4].getIntValue(), platform::ProcessLiveness::currentId());
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.endsWith ("\n"));

    LoadDeadman::disarm ("another load's token");
    EXPECT_TRUE (LoadDeadman::file().exists());
    LoadDeadman::keepAsCrashMark (token);
    EXPECT_FALSE (LoadDeadman::isTokenInFlight (token));
    EXPECT_EQ (juce::StringArray::fromLines (LoadDeadman::file().loadFileAsString()).size(), 4);
    EXPECT_EQ (LoadDeadman::checkBeforeRestore ("Synth", "/moved/Synth.vst3"), LoadDeadman::RestoreVerdict::refuse);
    EXPECT_FALSE (LoadDeadman::file().exists());

    LoadDeadman::arm ("Synth", "/vst3/Synth.vst3", token);
    LoadDeadman::disarm (token);
    EXPECT_FALSE (LoadDeadman::file().exists());
    EXPECT_EQ (LoadDeadman::checkBeforeRestore ("Synth", "/vst3/Synth.vst3"), LoadDeadman::RestoreVerdict::proceed);
}
