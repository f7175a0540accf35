// The window's view state across closing and reopening the window and a host save and restore,
// and what it does with saved values it cannot use.
#include "editor/bench/EditorBench.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/BuiltInViewKeys.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;
namespace keys = processor::state::viewkeys;

TEST (ViewStateRestore, SurvivesReopeningTheWindowAndAHostSaveAndRestore)
{
    juce::MemoryBlock saved;
    {
        EditorBench bench;
        auto& roll = bench.views().roll;
        roll.zoomX = 7.5f;
        roll.scrollY = 40.0f;
        roll.followMode = 2;
        bench.tick (2); // the mirror takes the roll's view

        bench.reopenWindow();
        EXPECT_FLOAT_EQ (bench.views().roll.zoomX, 7.5f);
        EXPECT_FLOAT_EQ (bench.views().roll.scrollY, 40.0f);
        EXPECT_EQ (bench.views().roll.followMode, 2);
        bench.processor().getStateInformation (saved);
    }

    EditorBench::Options options;
    options.restoredState = saved;
    EditorBench restored (options);
    EXPECT_FLOAT_EQ (restored.views().roll.zoomX, 7.5f);
    EXPECT_FLOAT_EQ (restored.views().roll.scrollY, 40.0f);
    EXPECT_EQ (restored.views().roll.followMode, 2);
}

TEST (ViewStateRestore, AValueItCannotUseFallsBackAloneAndTheRestAreKept)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EditorBench bench;
    bench.closeWindow(); // a closing window stores its own view: set the values after it
    auto& view = bench.processor().viewState();
    view.set (keys::viewZoomX, nan);     // not a number
    view.set (keys::viewZoomY, 3.0f);    // fine
    view.set (keys::viewScrollY, 500.0f); // beyond the highest row
    view.set (keys::viewScrollX, 12.0f); // fine
    view.set (keys::uiFollow, 7);        // no such mode
    view.set (keys::uiMarker, -std::numeric_limits<double>::infinity());
    bench.reopenWindow();

    const auto& roll = bench.views().roll;
    EXPECT_FLOAT_EQ (roll.zoomX, 2.0f);
    EXPECT_FLOAT_EQ (roll.zoomY, 3.0f);
    // The roll keeps its first rows on screen: a scroll past the highest row comes back inside.
    EXPECT_TRUE (std::isfinite (roll.scrollY));
    EXPECT_GE (roll.scrollY, 0.0f);
    EXPECT_LT (roll.scrollY, 128.0f);
    EXPECT_FLOAT_EQ (roll.scrollX, 12.0f);
    EXPECT_EQ (roll.followMode, 0);
    EXPECT_EQ (roll.playheadMarkerBeat, 0.0);

    // The window draws and ticks with them.
    bench.tick (3);
    const auto image = bench.render();
    EXPECT_EQ (image.getWidth(), bench.editor().getWidth());
}

// A sketch saved before it had a tuning root source of its own takes the user's default when the
// window opens it, and its next save holds that choice: changing the default later leaves the
// sketch as it was.
TEST (ViewStateRestore, ASketchWithoutATuningRootSourceKeepsTheDefaultItWasOpenedWith)
{
    juce::MemoryBlock saved;
    {
        GlimmerkeyAudioProcessor headless; // saved without a window: no root source of its own
        headless.getStateInformation (saved);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (xml, nullptr);
        ASSERT_FALSE (xml->hasAttribute ("tuneRootSrc"));
    }
    EditorBench::Options options;
    options.restoredState = saved;
    options.settingsFile = R"({"jiRootSource": 1})"; // "scale key" as the user's default
    EditorBench bench (options);
    auto& prefs = prefs::Preferences::instance();
    ASSERT_EQ (prefs.jiRootSource, 1);
    bench.tick (2);

    prefs.jiRootSource = 0;
    bench.tick (2);
    juce::MemoryBlock again;
    bench.processor().getStateInformation (again);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("tuneRootSrc"), "1");

    // And so does the sketch opened again from that save, whatever the default says now.
    EditorBench::Options reopened;
    reopened.restoredState = again;
    EditorBench later (reopened);
    later.tick (2);
    juce::MemoryBlock third;
    later.processor().getStateInformation (third);
    const auto thirdXml = juce::AudioProcessor::getXmlFromBinary (third.getData(), (int) third.getSize());
    ASSERT_NE (thirdXml, nullptr);
    EXPECT_EQ (thirdXml->getStringAttribute ("tuneRootSrc"), "1");
}

TEST (ViewStateRestore, TheSnapSwitchesLiveInThePreferencesAcrossWindows)
{
    EditorBench bench;
    auto& prefs = prefs::Preferences::instance();
    auto* roll = &bench.views().roll;
    ASSERT_TRUE (roll->state.grid.timeSnap && prefs.timeSnapping);

    // The roll's "Snap" pill, clicked in the window.
    bench.render();
    const auto pill = roll->surface().layout().boundsOf ("modePill", 1);
    ASSERT_FALSE (pill.isEmpty());
    bench.input().click (roll->getPosition() + pill.getCentre().roundToInt());
    ASSERT_FALSE (roll->state.grid.timeSnap);
    bench.tick (2); // the window's first tick ends before the mirror
    EXPECT_FALSE (prefs.timeSnapping);
    EXPECT_TRUE (prefs.pitchSnapping);
    EXPECT_FALSE (bench.state().playlist.timeSnapping);

    // A window opened later, on this sketch or another, starts with the switch as it was left.
    prefs.pitchSnapping = false;
    bench.reopenWindow();
    roll = &bench.views().roll;
    EXPECT_FALSE (roll->state.grid.timeSnap);
    EXPECT_FALSE (roll->state.grid.pitchSnap);
    prefs.timeSnapping = prefs.pitchSnapping = true;
}
