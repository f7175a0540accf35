/*
 * Checks how beat ticks travel from a ring to the header: each tick carries a time in
 * milliseconds, a beat index and the beats per bar, and the feed hands those that are due to the
 * tempo display and the metronome button. The fixture's tests pass the current time in by hand, so
 * they never wait on a real clock. A tick must be published before the feed call that is to see
 * it. The last test drives the same path through a whole editor and its processor.
 */
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/header/BeatDisplayFeed.h"
#include "editor/header/BpmDisplay.h"
#include "editor/header/MetronomeButton.h"
#include "processor/BeatTickRing.h"
#include "processor/LocalPlayback.h"
#include "processor/Metronome.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::BeatDisplayFeed;
using processor::BeatTickRing;
using test::ComponentBench;

// GoogleTest builds a new fixture for each test, so the ring, the consumed count and both controls
// start fresh, while the theme and preference stores are shared by the whole process.
struct BeatFeedRig : ::testing::Test
{
    BeatTickRing ring;
    BeatDisplayFeed feed;
    editor::BpmDisplay display { prefs::ThemeStore::instance(), prefs::Preferences::instance() };
    editor::MetronomeButton metronome { prefs::ThemeStore::instance() };

    void SetUp() override
    {
        display.setSize (90, 28);
        metronome.setSize (40, 28);
        metronome.metronomeOn = true;
    }

    void run (bool playing, double nowMs) { feed.feed (ring, playing, nowMs, display, metronome); }

    /** Pixels of the display's bottom rows, under the tempo text where the beat dots sit, that
        differ from the same display with no beat. */
    int brightDots (const juce::Image& image)
    {
        // The beat index is set aside for the reference render and put back, so a test can go on
        // using the display afterwards.
        const int kept = display.beatIndex;
        display.beatIndex = -1;
        const auto stopped = ComponentBench (display).render();
        display.beatIndex = kept;
        int changed = 0;
        for (int y = 22; y < 26; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                changed += image.getPixelAt (x, y) != stopped.getPixelAt (x, y) ? 1 : 0;
        return changed;
    }
};

TEST_F (BeatFeedRig, ABeatIsShownOnlyOnceItIsHeard)
{
    ring.publish ({ 1000.0, 0, 3 });
    ring.publish ({ 1500.0, 1, 3 });

    run (true, 999.0);
    EXPECT_EQ (display.beatIndex, -1);
    EXPECT_EQ (feed.consumed(), 0u);

    run (true, 1200.0); // the downbeat is heard, the next beat is still ahead
    EXPECT_EQ (display.beatIndex, 0);
    EXPECT_EQ (display.beatsPerBar, 3);
    EXPECT_EQ (feed.consumed(), 1u);
    EXPECT_DOUBLE_EQ (metronome.lastBeatMs, 1000.0);
    EXPECT_TRUE (metronome.downbeat);

    // A tick timed exactly at the current moment counts as heard: 1500 is shown at 1500.
    run (true, 1500.0);
    EXPECT_EQ (display.beatIndex, 1);
    EXPECT_FALSE (metronome.downbeat);
    EXPECT_EQ (feed.consumed(), 2u);
}

TEST_F (BeatFeedRig, StoppingClearsTheBeatAndTicksWhileStoppedChangeNothing)
{
    ring.publish ({ 10.0, 2, 4 });
    run (true, 20.0);
    ASSERT_EQ (display.beatIndex, 2);

    ring.publish ({ 30.0, 3, 4 });
    run (false, 40.0);
    EXPECT_EQ (display.beatIndex, -1);
    // Still the first tick's time: the one at 30 ms came while stopped, so it must not start a
    // flash.
    EXPECT_DOUBLE_EQ (metronome.lastBeatMs, 10.0);
    EXPECT_EQ (feed.consumed(), 2u); // consumed without effect

    run (true, 50.0); // playing again: nothing new to show until the next beat
    EXPECT_EQ (display.beatIndex, -1);
}

TEST_F (BeatFeedRig, AfterAStallOnlyTheNewestEightTicksAreConsidered)
{
    // The ticks run from 0 to 1900 ms, all due by 5000. The last, i = 19, wins with beat 19 % 4 =
    // 3, and consumed() must reach 20, so ticks that were passed over count too.
    for (int i = 0; i < 20; ++i)
        ring.publish ({ 100.0 * i, i % 4, 4 });
    run (true, 5000.0);
    EXPECT_EQ (feed.consumed(), 20u);
    EXPECT_EQ (display.beatIndex, 19 % 4);
    EXPECT_DOUBLE_EQ (metronome.lastBeatMs, 1900.0);
}

TEST_F (BeatFeedRig, TheUserSeesTheBeatDotsAndAFlashThatFades)
{
    EXPECT_EQ (brightDots (ComponentBench (display).render()), 0); // stopped: no dots

    ring.publish ({ 1000.0, 0, 4 });
    run (true, 1000.0);
    const auto downbeat = ComponentBench (display).render();
    EXPECT_GT (brightDots (downbeat), 0);

    double now = 1010.0;
    // The clock reads now by reference, so assigning now moves the button's time between renders.
    metronome.clock = [&now] { return now; };
    const auto plain = [] (bool on) {
        editor::MetronomeButton still (prefs::ThemeStore::instance());
        still.setSize (40, 28);
        still.metronomeOn = on;
        return ComponentBench (still).render();
    };
    const auto idle = plain (true);
    const auto centre = juce::Point<int> { 4, 4 }; // a corner of the flash, clear of the glyph
    EXPECT_NE (ComponentBench::pixel (ComponentBench (metronome).render(), centre), ComponentBench::pixel (idle, centre));
    EXPECT_NEAR (metronome.flashAlpha (1090.0), 0.275f, 1.0e-4f); // half-way through a downbeat's fade

    now = 1000.0 + editor::MetronomeButton::flashMs; // faded out
    EXPECT_EQ (ComponentBench::pixel (ComponentBench (metronome).render(), centre), ComponentBench::pixel (idle, centre));

    metronome.metronomeOn = false; // a metronome that is off never flashes
    now = 1010.0;
    EXPECT_EQ (ComponentBench::pixel (ComponentBench (metronome).render(), centre), ComponentBench::pixel (plain (false), centre));
}

TEST (BeatDisplayFeed, TheWindowsTickShowsTheProcessorsBeat)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    p.localPlayback().playing.store (true);
    // Stamped 1 ms in the past so that the tick is already due when the window's tick runs.
    // Playing is set first, because a tick that arrives while stopped is consumed without being
    // shown.
    p.metronome().beatTicks.publish ({ juce::Time::getMillisecondCounterHiRes() - 1.0, 2, 7 });
    bench.tick();
    EXPECT_EQ (bench.views().tempoDisplay.beatIndex, 2);
    EXPECT_EQ (bench.views().tempoDisplay.beatsPerBar, 7);

    p.localPlayback().playing.store (false);
    bench.tick();
    EXPECT_EQ (bench.views().tempoDisplay.beatIndex, -1);
}
