// "SPACE: ROLL": with the lock on and a synth loaded, a press of the space bar while the synth's
// own window has the keyboard starts and stops the roll, and says so in the load log.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/panels/SynthPicker.h"
#include "hosting/HostingSandbox.h"
#include "hosting/LoadBreadcrumbs.h"
#include "hosting/SynthHost.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/HostXErrorHandler.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (SpaceBarLock, ASpacePressedInTheHostedSynthsWindowReachesTheRollWhileTheLockIsOn)
{
    test::installHostXErrorHandler();
    test::HostingSandbox sandbox;
    const juce::File bundle (sandbox.install ("GkEditor"));
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& prefs = prefs::Preferences::instance();
    const bool lockBefore = prefs.synthSpaceLock;
    bench.tick(); // the first tick skips the later steps

    bool down = false, inside = true;
    bench.parts().spaceLock.setProbesForTesting ({ [&down] { return down; }, [&inside] { return inside; } });
    const auto press = [&] {
        down = false;
        bench.tick();
        down = true;
        bench.tick();
    };
    const auto log = hosting::LoadBreadcrumbs::logFile();
    const auto logged = [&log] { return log.loadFileAsString(); };
    const auto times = [] (const juce::String& text, const juce::String& part) {
        int n = 0;
        for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++n;
        return n;
    };
    const juce::String line ("space lock: poll fired - focus inside the hosted synth, handing Space to the roll (mode: PLUGIN)");

    // Each press either toggles the roll's playback or leaves it; which one is what is checked.
    const auto pressToggles = [&] {
        const bool before = p.localPlaying();
        press();
        return p.localPlaying() != before;
    };

    // With the lock on but no synth loaded, nothing is handed on.
    prefs.synthSpaceLock = true;
    EXPECT_FALSE (pressToggles());

    p.synthHost().prepareToPlay (48000.0, 256);
    editor::synth_picker::loadHostedSynth (bench.editor().getContext(), bundle, true);
    ASSERT_TRUE (test::pumpUntil ([&] { return ! bench.views().synthView.isLoading(); }, 20000));
    ASSERT_TRUE (p.hostedSynthLoaded());
    bench.tick();

    prefs.synthSpaceLock = false;
    EXPECT_FALSE (pressToggles()) << "the lock is off";

    prefs.synthSpaceLock = true;
    const int loggedBefore = times (logged(), line);
    EXPECT_TRUE (pressToggles());
    EXPECT_EQ (times (logged(), line), loggedBefore + 1) << logged();
    const bool playing = p.localPlaying();
    bench.tick(); // still held: not a new press
    EXPECT_EQ (p.localPlaying(), playing);
    EXPECT_TRUE (pressToggles()) << "a second press toggles it back";

    // The keyboard elsewhere (the roll's own window, another program): the roll's keys handle it.
    inside = false;
    EXPECT_FALSE (pressToggles());

    prefs.synthSpaceLock = lockBefore;
}
