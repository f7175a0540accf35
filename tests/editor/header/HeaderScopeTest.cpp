/*
 * Feeds made-up signals into the rings of a fake output, ticks the header's scope by hand and
 * checks the tracker's numbers, the pixels drawn and the choices its menu stores. A rig's step
 * feeds 16 ms of samples, moves a test clock on by the same time and only then ticks, so hold
 * times count in fed time and no test has to wait. Tests that need the repaint answer or a count
 * of reads tick a tracker of their own over the same rings. The process-wide preferences are
 * shared state: they are set to a known start and put back afterwards. The tests over a whole
 * editor check that the scope reaches the roll.
 */
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderScope.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollModalRecords.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "windows/support/FakeScopeInputs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using editor::HeaderScope;
using editor::HeaderScopeTracker;

namespace
{
constexpr double pi = 3.14159265358979323846;

/** The scope's preferences as a test sets them, restored afterwards. */
struct ScopePrefs
{
    // Declared first because the saved copies below are initialised through it, in the order of
    // declaration.
    prefs::Preferences& p = prefs::Preferences::instance();
    // Initialised before the constructor's body runs, so these hold the values from before the
    // test and not the ones set below.
    const int range = p.headerScopeRangeMs, gain = p.headerScopeGain, style = p.headerScopeStyle, lockNote = p.headerScopeLockNote,
              cycles = p.headerScopeCycles;
    const bool volumeColour = p.headerScopeVolumeColour, lock = p.headerScopeLock, shown = p.headerScopeShown;
    ScopePrefs()
    {
        // The start every test counts on: 60 ms, automatic gain, a plain line, locked to the
        // lowest note with the number of cycles picked automatically. A test changes single fields
        // from here.
        p.headerScopeRangeMs = 60;
        p.headerScopeGain = 0;
        p.headerScopeStyle = 0;
        p.headerScopeVolumeColour = false;
        p.headerScopeLock = true;
        p.headerScopeLockNote = 0;
        p.headerScopeCycles = 0;
        p.headerScopeShown = true;
    }
    ~ScopePrefs()
    {
        p.headerScopeRangeMs = range;
        p.headerScopeGain = gain;
        p.headerScopeStyle = style;
        p.headerScopeVolumeColour = volumeColour;
        p.headerScopeLock = lock;
        p.headerScopeLockNote = lockNote;
        p.headerScopeCycles = cycles;
        p.headerScopeShown = shown;
        // Saved only after every field is back, so what is stored is the state from before the
        // test.
        p.save();
    }
};

/** A scope over a fake feed at 48 kHz, ticked every 16 ms of fed output on a test clock. */
struct ScopeRig
{
    // Declared before the scope and so destroyed after it: the preferences go back to their old
    // values only once nothing here reads them any more.
    ScopePrefs prefs;
    // Not owned: the scope takes the fake over in the constructor, and the pointer is good as long
    // as the scope keeps those inputs.
    test::FakeScopeInputs* inputs = nullptr;
    HeaderScope scope;
    double clockMs = 1000.0;

    ScopeRig() : ScopeRig (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance()) {}
    // With stores of its own the scope no longer follows `prefs.p`, which stays the process's
    // store; a test must then change the store it handed in, and keep both stores alive longer
    // than the rig.
    ScopeRig (glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes)
        : scope (preferences, themes)
    {
        auto fake = std::make_unique<test::FakeScopeInputs>();
        fake->rate = 48000.0;
        // Taken before the move, which leaves `fake` empty.
        inputs = fake.get();
        scope.setInputs (std::move (fake));
        // Captures this rig, so the rig must stay where it was built; a copied or moved one would
        // read the clock of the first.
        scope.nowMs = [this] { return clockMs; };
        scope.setBounds (0, 0, 160, 24);
    }

    /** Feeds 16 ms of `signal` and ticks once. */
    void step (const std::function<float (std::int64_t)>& signal)
    {
        // 768 samples are 16 ms at 48 kHz, the same step as the clock's. Both come before the
        // tick, which has to see the new samples and the time they took together.
        inputs->feedSamples (768, signal);
        clockMs += 16.0;
        scope.tick();
    }
    void steps (int n, const std::function<float (std::int64_t)>& signal)
    {
        for (int i = 0; i < n; ++i)
            step (signal);
    }
    // The same frequency goes in all three slots, so the result doesn't hang on which note the
    // scope is set to follow. 0 stands for no note, as the hold test uses it.
    void lockTo (float hz) { inputs->frequencies = { hz, hz, hz }; }
    const HeaderScopeTracker& t() const { return scope.tracker(); }
};

// The value depends on the sample's index alone, so the wave runs on without a jump from one feed
// to the next as long as the index keeps counting. Index 0 is a rising zero crossing, which lets a
// test turn a stream position into a phase.
std::function<float (std::int64_t)> sine (double hz, double amplitude = 1.0, double rate = 48000.0)
{
    return [=] (std::int64_t n) { return (float) (amplitude * std::sin (2.0 * pi * hz * (double) n / rate)); };
}

// Positions count samples of the whole stream; `samplesBasePosition` is that of `samples[0]`. With
// a base of 1000, position 1010.4 reads index 10. Outside the window the answer is 0, which fails
// a check for a positive sample.
float sampleAt (const HeaderScopeTracker& t, double position)
{
    const int i = (int) std::lround (position - t.samplesBasePosition);
    return i >= 0 && i < t.count ? t.samples[(size_t) i] : 0.0f;
}

/** Rows of `image` in column `x` whose pixel is close to `colour`. */
std::vector<int> rowsOfColour (const juce::Image& image, int x, juce::Colour colour)
{
    // Filled from the top down, so callers may take front() as the highest row and back() as the
    // lowest. It stays empty when the colour isn't in the column.
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto c = image.getPixelAt (x, y);
        if (std::abs (c.getRed() - colour.getRed()) < 40 && std::abs (c.getGreen() - colour.getGreen()) < 40
            && std::abs (c.getBlue() - colour.getBlue()) < 40)
            rows.push_back (y);
    }
    return rows;
}
} // namespace

TEST (HeaderScope, ReadsTheNewestSamplesOldestFirstAndWrapsOnce)
{
    processor::OscilloscopeFeed feed;
    // Each slot holds its own index, so a value that was read tells which slot it came from.
    for (int i = 0; i < processor::OscilloscopeFeed::ringSize; ++i)
        feed.ringA[(size_t) i].store ((float) i);
    // Longer than the ring, so that even the largest copy leaves an untouched element behind it to
    // look at.
    std::vector<float> out (20000, -1.0f);
    struct Case
    {
        int writeIndex, count, copied;
        float first, last;
    };
    // The write index is the slot written next, so the newest sample lies just before it. Index 3
    // with 5 samples reads slots 16382, 16383, 0, 1 and 2. A request for 20000 is cut to the
    // ring's 16384 and starts at slot 50, the oldest. A count of zero or less copies nothing.
    const Case cases[] = {
        { 100, 0, 0, -1.0f, -1.0f },     { 100, -5, 0, -1.0f, -1.0f }, { 100, 10, 10, 90.0f, 99.0f },
        { 3, 5, 5, 16382.0f, 2.0f },     { 0, 4, 4, 16380.0f, 16383.0f },
        { 50, 20000, 16384, 50.0f, 49.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.writeIndex) + " / " + juce::String (c.count));
        std::fill (out.begin(), out.end(), -1.0f);
        ASSERT_EQ (editor::readNewestLeft (feed, c.writeIndex, out.data(), c.count), c.copied);
        if (c.copied > 0)
        {
            EXPECT_EQ (out[0], c.first);
            EXPECT_EQ (out[(size_t) c.copied - 1], c.last);
        }
        // The element after the last one copied still has its fill value: nothing was written past
        // the count returned.
        EXPECT_EQ (out[(size_t) c.copied], -1.0f);
    }
}

TEST (HeaderScope, ShowsMoreCyclesOfHigherNotesWithinTheLockedSpan)
{
    struct Case
    {
        double hz, rate;
        int setting, cycles;
    };
    // Setting 0 picks the cycles from the pitch, other settings ask for a number. The ask gives
    // way when the span gets too long: at 50 Hz a cycle lasts 20 ms, so 8 cycles would take 160 ms
    // and the answer is 4, or 80 ms. At 30 Hz two cycles take about 67 ms and are kept.
    const Case cases[] = { { 40, 48000, 0, 1 }, { 150, 48000, 0, 2 }, { 440, 48000, 0, 4 }, { 600, 48000, 0, 8 },
                           { 50, 48000, 8, 4 }, { 50, 48000, 1, 1 }, { 30, 44100, 2, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hz) + " Hz, setting " + juce::String (c.setting));
        EXPECT_EQ (HeaderScopeTracker::cyclesFor (c.hz, c.rate / c.hz, c.setting), c.cycles);
    }
}

TEST (HeaderScope, AChordLocksToTheCommonRepeatOnlyWhenItsIntervalsAreNearSimpleRatios)
{
    // The frequency of note 57, the lowest pitch in each case; the answer counts periods of this
    // note.
    const double a3 = 220.0;
    struct Case
    {
        const char* name;
        std::vector<double> pitches;
        int periods;
    };
    // A major triad stands near 4:5:6, so its notes meet again after 4 periods of the lowest.
    // Equal temperament gives 1.260 and 1.498 for 1.25 and 1.5, which is near enough. A tritone's
    // 1.414 is near no simple ratio and falls back to 1 period. An octave's upper note fits twice
    // into one period, so 1 is the true repeat there.
    const Case cases[] = {
        { "equal-tempered major triad", { 57.0, 61.0, 64.0 }, 4 },
        { "just major triad", { 57.0, 57.0 + 12.0 * std::log2 (5.0 / 4.0), 57.0 + 12.0 * std::log2 (1.5) }, 4 },
        { "tritone", { 57.0, 63.0 }, 1 },
        { "one note", { 57.0 }, 1 },
        { "octave", { 57.0, 69.0 }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (HeaderScopeTracker::repeatPeriodsFor (c.pitches, a3), c.periods);
    }
}

TEST (HeaderScope, ALockedNoteStandsStillAndHoldsForSixHundredMilliseconds)
{
    ScopeRig rig;
    // Starting the display switches the feed on, and the check below shows that stopping leaves it
    // on. With the timer stopped, ticks come from the test alone.
    rig.scope.startDisplay (16);
    rig.scope.stopDisplay(); // the test ticks by hand
    EXPECT_TRUE (rig.inputs->feedOn);
    rig.lockTo (440.0f);
    rig.steps (30, sine (440.0));

    ASSERT_EQ (rig.t().view, HeaderScopeTracker::View::locked);
    // A period is 48000 / 440 = 109.09 samples; four of them make 436.4, rounded up to 437 so that
    // the last cycle is whole.
    EXPECT_EQ (rig.t().windowLength, (int) std::ceil (4 * 48000.0 / 440.0));
    // The trace starts at the same phase, just after a rising zero crossing, tick after tick.
    const double firstPhase = std::fmod (rig.t().displayStart * 440.0 / 48000.0, 1.0);
    // Phase 0 is the rising zero crossing of the fed sine, so the trace starts within the first
    // fifth of a cycle after it.
    EXPECT_LT (firstPhase, 0.2);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        rig.step (sine (440.0));
        const double phase = std::fmod (rig.t().displayStart * 440.0 / 48000.0, 1.0);
        // A tick brings 768 samples, or 7.04 cycles. A view that merely followed the newest sample
        // would drift by 0.04 of a cycle per tick, four times what is allowed here.
        EXPECT_NEAR (phase, firstPhase, 0.01);
        // Ten samples are about 0.09 of a cycle, so from a start below 0.2 this still lies on the
        // positive half of the wave.
        EXPECT_GT (sampleAt (rig.t(), rig.t().displayStart + 10.0), 0.0f);
    }

    // Only the note goes; the tone plays on, so what ends the lock is the missing note and not
    // silence. After 480 ms the hold still stands, after 640 ms it is over.
    rig.lockTo (0.0f);
    rig.steps (30, sine (440.0)); // 480 ms
    EXPECT_EQ (rig.t().view, HeaderScopeTracker::View::locked);
    rig.steps (10, sine (440.0));
    EXPECT_EQ (rig.t().view, HeaderScopeTracker::View::scrolling);
}

TEST (HeaderScope, UnlockedViewsScrollOverTheRangeAndSnapBeatsAnEighthEarly)
{
    ScopeRig rig;
    rig.prefs.p.headerScopeLock = false;
    rig.steps (3, sine (100.0));
    EXPECT_EQ (rig.t().view, HeaderScopeTracker::View::scrolling);
    // 60 ms at 48 samples each. The three steps fed just 2304 samples: the window's length follows
    // the range, not what has arrived.
    EXPECT_EQ (rig.t().windowLength, 2880);
    EXPECT_EQ (rig.t().displayStart, (double) (rig.t().totalSamples - 2880));

    rig.prefs.p.headerScopeRangeMs = 300;
    rig.steps (1, sine (100.0));
    EXPECT_EQ (rig.t().windowLength, 14400);

    // Transport running: a snapshot from an eighth of the window before the beat, cut to 8192.
    rig.inputs->playing = true;
    rig.inputs->beat = 0.9;
    rig.steps (20, sine (100.0));
    ASSERT_EQ (rig.t().view, HeaderScopeTracker::View::beat);
    // The range asks for 14400 samples and a snapshot takes 8192 at most. The eighth before the
    // beat is counted from the cut length, hence the 1024 below.
    EXPECT_EQ (rig.t().windowLength, 8192);
    const auto marker = rig.inputs->rings.beatMarkerPosition.load();
    const double beatSample = rig.t().displayStart + 1024.0;
    // The marker is a slot of the ring while `displayStart` counts the whole stream, so the
    // position is wrapped by the ring's 16384 before the two are compared.
    EXPECT_EQ ((int) std::fmod (beatSample, 16384.0), (int) marker);
}

TEST (HeaderScope, AutomaticGainFillsTheHeightUpToTwelve)
{
    ScopeRig rig;
    rig.prefs.p.headerScopeLock = false;
    // The gain eases from tick to tick, so both signals run long enough to settle: 1.6 s here and
    // 4.8 s below. Full scale needs no gain; a peak of 0.01 would need 100 and is held at 12.
    rig.steps (100, sine (200.0, 1.0));
    EXPECT_NEAR (rig.t().autoGain, 1.0f, 1e-6f);
    rig.steps (300, sine (200.0, 0.01));
    EXPECT_GT (rig.t().autoGain, 11.9f);
    EXPECT_LE (rig.t().autoGain, 12.0f);
}

TEST (HeaderScope, SilenceDrawsOneFlatFrameThenStopsRepaintingUnlessHovered)
{
    ScopeRig rig;
    rig.prefs.p.headerScopeLock = false;
    const auto silence = [] (std::int64_t) { return 0.0f; };
    // A tracker of its own, because its tick returns the repaint answer that the scope keeps to
    // itself. The rig serves only as the source of the rings.
    editor::HeaderScopeTracker tracker;
    editor::HeaderScopeInputs inputs;
    inputs.feed = &rig.inputs->rings;
    inputs.sampleRate = 48000.0;
    const auto settings = editor::HeaderScopeSettings::from (rig.prefs.p);
    rig.inputs->feedSamples (768, silence);
    // The first silent tick must paint, or the last trace would stay on screen. The next one
    // changes nothing in the picture, so only a hovered scope is painted again.
    EXPECT_EQ (tracker.tick (inputs, settings), HeaderScopeTracker::Repaint::now);
    rig.inputs->feedSamples (768, silence);
    EXPECT_EQ (tracker.tick (inputs, settings), HeaderScopeTracker::Repaint::ifHovered);
    rig.inputs->feedSamples (768, sine (300.0));
    EXPECT_EQ (tracker.tick (inputs, settings), HeaderScopeTracker::Repaint::now);
    // Without a feed nothing happens at all.
    EXPECT_EQ (tracker.tick ({}, settings), HeaderScopeTracker::Repaint::none);
}

namespace
{
/** The rings of a feed, with a count of the samples a reader took from them. */
struct CountedReads : processor::OscilloscopeReader
{
    // Keeps a reference, so the rings must outlive this reader.
    explicit CountedReads (const processor::OscilloscopeReader& r) : rings (r) {}
    // Block copies pass through uncounted; `reads` goes up with calls for single samples only.
    Copy copyLatest (float* a, float* b, int n) const noexcept override { return rings.copyLatest (a, b, n); }
    float sampleA (int index) const noexcept override
    {
        ++reads;
        return rings.sampleA (index);
    }
    float sampleB (int index) const noexcept override
    {
        ++reads;
        return rings.sampleB (index);
    }
    uint64_t writtenCount() const noexcept override { return rings.writtenCount(); }
    uint32_t blockStartIndex() const noexcept override { return rings.blockStartIndex(); }
    double lastBlockBeat() const noexcept override { return rings.lastBlockBeat(); }
    bool transportPlaying() const noexcept override { return rings.transportPlaying(); }
    uint32_t beatMarkerCount() const noexcept override { return rings.beatMarkerCount(); }
    uint32_t lastBeatMarkerIndex() const noexcept override { return rings.lastBeatMarkerIndex(); }

    const processor::OscilloscopeReader& rings;
    // Mutable because the reader's calls are const; a plain int is enough with the test reading on
    // one thread.
    mutable int reads = 0;
};
} // namespace

// An idle output still feeds the rings with silence 60 times a second: the scope copied and
// scanned its whole window on every tick to find nothing.
TEST (HeaderScope, SilenceCostsALookAtTheNewSamplesOnlyAndASoundStillShowsWhole)
{
    ScopeRig rig;
    rig.prefs.p.headerScopeLock = false;
    const auto silence = [] (std::int64_t) { return 0.0f; };
    CountedReads counted (rig.inputs->rings);
    editor::HeaderScopeTracker tracker;
    editor::HeaderScopeInputs inputs;
    inputs.feed = &counted;
    inputs.sampleRate = 48000.0;
    const auto settings = editor::HeaderScopeSettings::from (rig.prefs.p);
    const int window = 60 * 48; // 60 ms at 48 kHz
    // Lets the tracker settle into silence first; the reads this takes are dropped by the reset
    // below.
    for (int i = 0; i < 3; ++i)
    {
        rig.inputs->feedSamples (768, silence);
        tracker.tick (inputs, settings);
    }
    const float gainBefore = tracker.autoGain;
    counted.reads = 0;
    for (int i = 0; i < 50; ++i)
    {
        rig.inputs->feedSamples (768, silence);
        EXPECT_NE (tracker.tick (inputs, settings), HeaderScopeTracker::Repaint::now);
    }
    // One read for each new sample, 38400 in all. Going through the whole window each time would
    // take 50 * 2880 = 144000.
    EXPECT_LE (counted.reads, 50 * 768);
    EXPECT_EQ (tracker.count, window);
    EXPECT_EQ (tracker.windowPeak, 0.0f);
    EXPECT_GT (tracker.autoGain, gainBefore); // the gain still eases towards its silent ceiling

    // A sound in the newest samples is seen at once, and the window holds what the rings hold.
    rig.inputs->feedSamples (100, sine (300.0));
    EXPECT_EQ (tracker.tick (inputs, settings), HeaderScopeTracker::Repaint::now);
    std::vector<float> newest ((size_t) window);
    // The expected window is read straight from the rings, past the counter. It ends with the 100
    // samples of sound and has 2780 silent ones before them, so the ticks that skipped the full
    // copy must not leave a shifted window behind.
    editor::readNewestLeft (rig.inputs->rings, (int) (rig.inputs->rings.writtenCount() % processor::OscilloscopeFeed::ringSize),
                            newest.data(), window);
    ASSERT_EQ (tracker.count, window);
    for (int i = 0; i < window; ++i)
        ASSERT_EQ (tracker.samples[(size_t) i], newest[(size_t) i]) << i;
    EXPECT_EQ (tracker.samplesBasePosition, (double) (rig.inputs->fed - window));
}

TEST (HeaderScope, OutOfRangePreferencesReadAsTheirNearestMeaning)
{
    ScopePrefs prefs;
    prefs.p.headerScopeCycles = 3;
    prefs.p.headerScopeRangeMs = 5000;
    prefs.p.headerScopeGain = -2;
    prefs.p.headerScopeLockNote = 7;
    const auto s = editor::HeaderScopeSettings::from (prefs.p);
    // A number of cycles that isn't offered turns into automatic, not into its neighbour 2 or 4.
    // The other three settings stop at the nearest end of their range.
    EXPECT_EQ (s.cycles, 0);
    EXPECT_EQ (s.rangeMs, 1000);
    EXPECT_EQ (s.gain, 0);
    EXPECT_EQ (s.lockNote, 2);
}

TEST (HeaderScope, DrawsTheFedSignalAndTheStatusWord)
{
    ScopeRig rig;
    rig.prefs.p.headerScopeLock = false;
    const auto accent = prefs::ThemeStore::instance().accent();
    rig.scope.setStatus ("IDLE", juce::Colour (0xff22c55e));

    rig.steps (3, [] (std::int64_t) { return 0.0f; });
    test::ComponentBench bench (rig.scope);
    // Drawn four times larger, so that a thin trace covers whole pixels in its own colour.
    auto image = bench.render (4.0f);
    // Silence: the trace lies on the centre line.
    for (int x : { 12, 30, 50 })
    {
        // Columns are given in the scope's own units and multiplied by the drawing scale; the 24
        // units of height make 96 rows.
        const auto rows = rowsOfColour (image, x * 4, accent);
        ASSERT_FALSE (rows.empty());
        // A flat trace may cover 12 rows, which is 3 units, around the centre row 48.
        EXPECT_LE (rows.back() - rows.front(), 12);
        EXPECT_NEAR ((rows.back() + rows.front()) / 2, 12 * 4, 6);
    }

    rig.steps (3, sine (1000.0, 0.9));
    image = bench.render (4.0f);
    // Starting values that cross over: if no pixel matched, the difference below would be negative
    // and the check would fail.
    int lowest = 1000, highest = -1;
    for (int x = 8 * 4; x < 60 * 4; ++x)
        for (int y : rowsOfColour (image, x, accent))
        {
            lowest = std::min (lowest, y);
            highest = std::max (highest, y);
        }
    EXPECT_GE (highest - lowest, 32) << "a loud signal spans most of the height";

    // The status dot sits at the right end in the status colour.
    bool dotSeen = false;
    for (int x = 100 * 4; x < 160 * 4 && ! dotSeen; ++x)
        dotSeen = ! rowsOfColour (image, x, juce::Colour (0xff22c55e)).empty();
    EXPECT_TRUE (dotSeen);
}

TEST (HeaderScope, ClicksOpenAVisualizerAndTheMenuStoresItsChoices)
{
    ScopeRig rig;
    int visualizers = 0, hides = 0;
    rig.scope.onOpenVisualizer = [&] { ++visualizers; };
    rig.scope.onHide = [&] { ++hides; };
    // Holds the answer callback of the menu opened last. Calling it plays the user's pick, and
    // each right-click puts a new one here.
    std::function<void (int)> pick;
    juce::StringArray seen;
    // Takes the place of showing the menu: the items' texts are kept, with " *" after a ticked
    // one, so one comparison checks both the item and its tick.
    rig.scope.presentMenu = [&] (const juce::PopupMenu& menu, std::function<void (int)> result) {
        seen.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                seen.add (it.getItem().text + (it.getItem().isTicked ? " *" : ""));
        pick = std::move (result);
    };
    test::ComponentBench bench (rig.scope);
    bench.click ({ 20, 12 });
    EXPECT_EQ (visualizers, 1);

    bench.rightClick ({ 20, 12 });
    ASSERT_TRUE (pick);
    // Still 1: the right-click opened the menu and was not taken as a click as well.
    EXPECT_EQ (visualizers, 1);
    for (const char* item : { "Lock to", "Lowest note *", "Highest note", "Last played note", "Off (scrolling)", "Auto *",
                              "60 ms *", "300 ms", "4x", "Line *", "Filled", "Colour by volume", "Open Visualizer  (O)",
                              "Tuning Snap...", "Hide from header" })
        EXPECT_TRUE (seen.contains (item)) << item;

    struct Choice
    {
        const char* item;
        std::function<bool()> done;
    };
    auto& p = rig.prefs.p;
    // The choices run in this order on the same preferences and build on each other. The
    // visualizer is expected twice because the plain click above already opened it once.
    const Choice choices[] = {
        { "Highest note", [&] { return p.headerScopeLock && p.headerScopeLockNote == 1; } },
        { "Off (scrolling)", [&] { return ! p.headerScopeLock; } },
        { "8", [&] { return p.headerScopeCycles == 8; } },
        { "150 ms", [&] { return p.headerScopeRangeMs == 150; } },
        { "2x", [&] { return p.headerScopeGain == 2; } },
        { "Filled", [&] { return p.headerScopeStyle == 1; } },
        { "Colour by volume", [&] { return p.headerScopeVolumeColour; } },
        { "Open Visualizer  (O)", [&] { return visualizers == 2; } },
        { "Hide from header", [&] { return ! p.headerScopeShown && hides == 1; } },
    };
    for (const auto& c : choices)
    {
        SCOPED_TRACE (c.item);
        bench.rightClick ({ 20, 12 });
        // The menu is built again from the preferences as they now stand, to find the item's id by
        // its text; the callback takes ids, not texts.
        const auto menu = editor::headerScopeMenu (p);
        int id = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == c.item)
                id = it.getItem().itemID;
        // 0 means the text wasn't found. It is also the answer of a dismissed menu, so picking it
        // would do nothing.
        ASSERT_NE (id, 0);
        pick (id);
        EXPECT_TRUE (c.done());
    }

    // A dismissed menu, or one answering after the scope is gone, changes nothing.
    bench.rightClick ({ 20, 12 });
    const auto before = p.headerScopeRangeMs;
    pick (0);
    EXPECT_EQ (p.headerScopeRangeMs, before);
}

TEST (HeaderScope, TheEditorWiresItToTheRollAndHidingItLaysTheHeaderOutAgain)
{
    // Made before the editor, so the scope starts out shown, and restored only after the editor is
    // gone.
    ScopePrefs prefs;
    test::EditorBench bench;
    auto& scope = bench.views().headerScope;
    auto& roll = bench.views().roll;

    test::ComponentBench scopeBench (scope);
    // Gives the scope a known size, so that the point clicked below lies inside it whatever the
    // header's layout gave it.
    scope.setBounds (scope.getBounds().withSize (120, 24));
    scopeBench.click ({ 10, 12 });
    EXPECT_EQ (roll.visualizers().count(), 1);

    std::function<void (int)> pick;
    scope.presentMenu = [&] (const juce::PopupMenu&, std::function<void (int)> result) { pick = std::move (result); };
    scopeBench.rightClick ({ 10, 12 });
    ASSERT_TRUE (pick);
    int hideId = 0;
    const auto menu = editor::headerScopeMenu (prefs.p);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Hide from header")
            hideId = it.getItem().itemID;
    // Had the item not been found the id would be 0, a dismissed menu, and the checks below would
    // fail. A hidden scope must also stop its timer, or it would go on ticking unseen.
    pick (hideId);
    EXPECT_FALSE (prefs.p.headerScopeShown);
    EXPECT_FALSE (scope.isVisible());
    EXPECT_FALSE (scope.isRunning());
}

TEST (HeaderScope, TuningSnapItemOpensTheRollsTuningSnapCard)
{
    ScopePrefs prefs;
    test::EditorBench bench;
    auto& scope = bench.views().headerScope;
    auto& roll = bench.views().roll;
    test::ComponentBench scopeBench (scope);
    scope.setBounds (scope.getBounds().withSize (120, 24));

    std::function<void (int)> pick;
    scope.presentMenu = [&] (const juce::PopupMenu&, std::function<void (int)> result) { pick = std::move (result); };
    scopeBench.rightClick ({ 10, 12 });
    ASSERT_TRUE (pick);
    int tuningId = 0;
    const auto menu = editor::headerScopeMenu (prefs.p);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Tuning Snap...")
            tuningId = it.getItem().itemID;
    ASSERT_NE (tuningId, 0);
    pick (tuningId);
    // The scope has no card itself: the pick has to travel through the editor to the roll, whose
    // state records the open card by name.
    EXPECT_TRUE (isModalOpen (roll.state, "tuningSnap"));
}

TEST (HeaderScope, ReadsAndPaintsWithTheStoresItIsHanded)
{
    prefs::Preferences own; // the process's keep the scope locked over 60 ms (ScopePrefs)
    own.headerScopeLock = false;
    own.headerScopeRangeMs = 300;
    prefs::ThemeStore themes;
    // Changes a copy of the custom theme, hands it back and then selects it; without the selection
    // the accent in use would stay that of another theme.
    auto custom = themes.customTheme();
    const juce::Colour loud (0xffff00ff);
    custom.accent = loud.getARGB();
    themes.setCustomTheme (custom);
    themes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    // If both stores had the same accent, the pixels below couldn't tell which of them the scope
    // painted with.
    ASSERT_NE (prefs::ThemeStore::instance().accent(), loud);

    ScopeRig rig (own, themes);
    rig.steps (3, sine (1000.0, 0.9));
    EXPECT_EQ (rig.t().view, HeaderScopeTracker::View::scrolling);
    EXPECT_EQ (rig.t().windowLength, 14400) << "300 ms at 48 kHz, the range of its own store";

    test::ComponentBench bench (rig.scope);
    const auto image = bench.render (4.0f);
    // Counts the columns with at least one pixel of the accent, out of the 208 looked at.
    int traced = 0;
    for (int x = 8 * 4; x < 60 * 4; ++x)
        traced += rowsOfColour (image, x, loud).empty() ? 0 : 1;
    EXPECT_GT (traced, 100) << "the trace in its own skin's accent";
}
