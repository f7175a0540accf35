// The roll's loop as a person meets it: where playback ends, the Loop button's tooltip and click,
// a click (not a drag) on the ruler's end flag and on the make-a-loop flag, and a click on the
// ruler that never became a range.

#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// Truncates the top of the note grid to a whole pixel. The tests press 4 px below it to meet the
// loop flags and 6 px above it to meet the ruler.
int gridTop (RollBench& bench)
{
    return (int) bench.geometry().noteGridArea().getY();
}

// Rounds to the nearest pixel, so a press aimed at a beat lands within half a pixel of it.
int xOf (RollBench& bench, double beat)
{
    return (int) std::lround (bench.geometry().beatToX (beat));
}

/** Beats 0.. from the roll's left edge. */
void showFromZero (RollBench& bench)
{
    bench.showAround (0.0, 60.0);
    bench.state().view.scrollX = 0.0f;
}

// Writes the loop's fields directly, so no toast appears and no end is adjusted, as loopflags::set
// would do. An end of 0 or less means no pinned end: (0, -1, on) gives a loop that is on but
// follows the last bar. Looping off is the ghosted state, which keeps both numbers.
void loopFrom (RollBench& bench, double start, double end, bool on)
{
    auto& time = bench.state().time;
    time.loopStart = start;
    time.loopEnd = end;
    time.loopEndManual = end > 0.0;
    time.loopMarkersGhosted = ! on;
}

/** A toast still showing after `ms` of the bench's clock. */
juce::String toastAfter (RollBench& bench, int ms)
{
    // Whole ticks of 33 ms: 3000 gives 90 ticks and a further 1300 gives 39, so the clock reads
    // 2970 ms and then 4257 ms, one on each side of a 4 s toast.
    bench.tick (ms / 33);
    return bench.toast();
}
} // namespace

TEST (LoopFlags, PlaybackEndsAtTheLoopOrTheLastWholeBar)
{
    struct Case
    {
        const char* name;
        double noteStart, noteLength; // length < 0: no note
        double end;
    };
    // At four beats to a bar an empty roll counts as four bars. An end at 0.5 rounds up to 4,
    // while an end exactly at 8 stays there instead of moving on to 12.
    const Case cases[] = {
        { "empty roll (4/4)", 0.0, -1.0, 16.0 },
        { "a note ending at 0.5", 0.0, 0.5, 4.0 },
        { "a note ending at exactly 8", 6.0, 2.0, 8.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollBench bench;
        if (c.noteLength > 0.0)
            bench.addNote (60, c.noteStart, c.noteLength);
        const auto& time = bench.state().time;
        const auto& notes = bench.roll().notes();
        EXPECT_DOUBLE_EQ (loopflags::lastBarEnd (time, notes), c.end);
        EXPECT_DOUBLE_EQ (loopflags::playbackEnd (time, notes), loopflags::noLoopEnd) << "looping off: no end";
        loopFrom (bench, 0.0, -1.0, true);
        EXPECT_DOUBLE_EQ (loopflags::playbackEnd (time, notes), c.end) << "looping on, no markers: the last bar";
        EXPECT_DOUBLE_EQ (bench.roll().playbackEndBeat(), c.end);
        loopFrom (bench, 1.0, 3.0, true);
        EXPECT_DOUBLE_EQ (loopflags::playbackEnd (time, notes), 3.0) << "the markers";
    }
}

TEST (LoopFlags, BarsOfThreeBeatsAndARulerRangeThatOffersALoopOnlyWhenItDiffers)
{
    RollBench bench;
    auto& state = bench.state();
    state.time.numerator = 3;
    // The note runs from 5 to 7. Bars end at 3, 6 and 9, so the first bar end that is not before 7
    // is 9.
    bench.addNote (60, 5.0, 2.0);
    EXPECT_DOUBLE_EQ (loopflags::lastBarEnd (state.time, bench.roll().notes()), 9.0) << "3/4: bars of 3 beats";

    loopFrom (bench, 4.0, 8.0, true);
    const struct
    {
        const char* what;
        bool active;
        double start, end;
        bool offered;
    } cases[] = {
        { "the loop itself (within 1e-6)", true, 4.0 + 1e-8, 8.0, false },
        { "another range", true, 2.0, 8.0, true },
        { "no range", false, 2.0, 8.0, false },
        { "an empty range", true, 2.0, 2.0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        state.marks.selectionActive = c.active;
        state.marks.selectionStart = c.start;
        state.marks.selectionEnd = c.end;
        EXPECT_EQ (loopflags::rulerRangeCanLoop (state), c.offered);
    }
    // A range matching the loop, refused above, is offered once the loop is ghosted: being equal
    // counts against a range only while looping is on.
    state.marks.selectionActive = true;
    state.marks.selectionStart = 4.0;
    state.marks.selectionEnd = 8.0;
    state.time.loopMarkersGhosted = true;
    EXPECT_TRUE (loopflags::rulerRangeCanLoop (state)) << "the loop's own range, looping off";
}

TEST (LoopFlags, SettingKeepsTheEndsApartAndSaysSoForFourSeconds)
{
    RollBench bench;
    const auto& context = bench.roll().context();
    auto& time = bench.state().time;
    // Both ends lie before beat 0. The start is raised to 0 and the end to one beat after it, the
    // shortest loop kept.
    loopflags::set (context, -3.0, -2.0);
    EXPECT_DOUBLE_EQ (time.loopStart, 0.0);
    EXPECT_DOUBLE_EQ (time.loopEnd, 1.0);
    EXPECT_TRUE (time.loopEndManual);
    EXPECT_FALSE (time.loopMarkersGhosted);
    EXPECT_EQ (toastAfter (bench, 3000), "Loop 0.00 - 1.00 b") << "the toast stays 4 s";
    EXPECT_TRUE (toastAfter (bench, 1300).isEmpty());
    // The same minimum holds through the roll's own call: 4.0 to 4.5 becomes 4.0 to 5.0.
    bench.roll().setLoopMarkers (4.0, 4.5);
    EXPECT_DOUBLE_EQ (time.loopEnd, 5.0);
    loopflags::clear (context);
    EXPECT_FALSE (time.loopEndManual);
    EXPECT_TRUE (time.loopMarkersGhosted);
    EXPECT_DOUBLE_EQ (time.loopEnd, -1.0);
    EXPECT_EQ (bench.toast(), "Loop markers cleared");
}

TEST (LoopFlags, TheLoopButtonsTooltipNamesWhatAClickDoes)
{
    RollBench::Options options;
    // The host's playing flag belongs to the processor, so the bench needs one for this test to
    // set it.
    options.withProcessor = true;
    RollBench bench (options);
    // Six beats reach into the second 4/4 bar, which gives the 8.0 in the last case's tip.
    bench.addNote (60, 0.0, 6.0);
    auto& marks = bench.state().marks;
    struct Case
    {
        const char* name;
        double start, end;
        bool on;
        double rangeStart, rangeEnd; // equal: no range
        bool hostPlays;
        const char* tip;
    };
    // The rows show which state wins. A playing host comes before everything, then a range that
    // can be looped, then the loop's own state. The range 2 to 6 is offered while the loop is off,
    // but with the loop on the equal range gives way to "Loop off".
    const Case cases[] = {
        { "host plays", 2.0, 6.0, true, 0.0, 0.0, true, "Loop: your DAW's loop is in charge while it plays" },
        { "a range to loop", 2.0, 6.0, true, 1.0, 3.5, false, "Loop the selection (1.0 - 3.5 b)" },
        { "a range equal to the loop", 2.0, 6.0, false, 2.0, 6.0, false, "Loop the selection (2.0 - 6.0 b)" },
        { "no loop", 0.0, -1.0, false, 0.0, 0.0, false, "Make a loop (to the last bar - then drag the ruler flags)" },
        { "a loop switched off", 2.0, 6.0, false, 0.0, 0.0, false, "Loop on" },
        { "a loop playing", 2.0, 6.0, true, 2.0, 6.0, false, "Loop off  (2.0 - 6.0 b)" },
        { "looping on to the last bar", 0.0, -1.0, true, 0.0, 0.0, false, "Loop off  (0.0 - 8.0 b)" },
    };
    // The processor hands out its transport reader as const; the cast lets the test write the flag
    // that says the host plays.
    auto& host = const_cast<glimmerkey::processor::HostTransportReader&> (bench.processor()->hostTransport());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        loopFrom (bench, c.start, c.end, c.on);
        marks.selectionActive = c.rangeEnd > c.rangeStart;
        marks.selectionStart = c.rangeStart;
        marks.selectionEnd = c.rangeEnd;
        host.hostPlaying.store (c.hostPlays);
        EXPECT_EQ (bench.roll().loopButtonTip(), c.tip);
    }
    host.hostPlaying.store (false);
}

TEST (LoopFlags, TheLoopButtonLoopsTheRangeSwitchesTheLoopOrMakesOne)
{
    RollBench bench;
    bench.addNote (60, 0.0, 6.0);
    auto& time = bench.state().time;
    auto& marks = bench.state().marks;
    auto& roll = bench.roll();

    roll.loopButtonClicked();
    EXPECT_TRUE (time.loopEndManual) << "no loop: one to the last bar";
    EXPECT_DOUBLE_EQ (time.loopEnd, 8.0);
    EXPECT_EQ (bench.toast(), "Loop 0.00 - 8.00 b");

    // Switching keeps the ends: off and on again returns to 0 to 8 without making a new loop.
    roll.loopButtonClicked();
    EXPECT_TRUE (time.loopMarkersGhosted);
    EXPECT_EQ (bench.toast(), "Loop off");
    roll.loopButtonClicked();
    EXPECT_FALSE (time.loopMarkersGhosted);
    EXPECT_EQ (bench.toast(), "Loop on  0.0 - 8.0 b");

    // The range stays active over both clicks below. It differs from the loop of 0 to 8, so the
    // first click loops it; then 2 to 3 is the loop, and the second click switches it off.
    marks.selectionActive = true;
    marks.selectionStart = 2.0;
    marks.selectionEnd = 3.0;
    roll.loopButtonClicked();
    EXPECT_DOUBLE_EQ (time.loopStart, 2.0);
    EXPECT_DOUBLE_EQ (time.loopEnd, 3.0);
    roll.loopButtonClicked();
    EXPECT_TRUE (time.loopMarkersGhosted) << "a range equal to the loop switches it instead";
}

TEST (LoopFlags, AClickOnTheEndFlagSwitchesTheLoopAndAJitterIsStillAClick)
{
    RollBench bench ({ 1000, 600 });
    showFromZero (bench);
    loopFrom (bench, 2.0, 8.0, true);
    auto& time = bench.state().time;
    const juce::Point<int> flag { xOf (bench, 8.0) - 5, gridTop (bench) + 4 };

    bench.pressAt (flag);
    bench.release();
    EXPECT_TRUE (time.loopMarkersGhosted);
    EXPECT_EQ (bench.toast(), "Loop off");
    EXPECT_DOUBLE_EQ (time.loopEnd, 8.0);

    // A press that wanders 3 px is a click too: it pins nothing and switches the loop back on.
    bench.pressAt (flag);
    bench.dragToPoint (flag + juce::Point<int> (3, 0), juce::ModifierKeys::leftButtonModifier, 3);
    bench.release();
    EXPECT_FALSE (time.loopMarkersGhosted);
    EXPECT_EQ (bench.toast(), "Loop on");
    EXPECT_DOUBLE_EQ (time.loopEnd, 8.0);

    // Back to where it went down after 6 px away: a drag, which leaves the loop on.
    bench.pressAt (flag);
    bench.dragToPoint (flag + juce::Point<int> (6, 0), juce::ModifierKeys::leftButtonModifier, 2);
    // The pointer ends where it began, so the distance between press and release is zero; it is
    // the 6 px excursion on the way that makes this a drag.
    bench.dragToPoint (flag, juce::ModifierKeys::leftButtonModifier, 2);
    bench.release();
    EXPECT_FALSE (time.loopMarkersGhosted);

    // A loop following the last note that is only switched on: a jitter leaves its end unpinned.
    loopFrom (bench, 0.0, -1.0, true);
    // The roll has no notes, so the loop's end falls on beat 16, the end of four empty bars, and
    // the flag is pressed there.
    const juce::Point<int> automatic { xOf (bench, 16.0) - 5, gridTop (bench) + 4 };
    bench.pressAt (automatic);
    bench.dragToPoint (automatic + juce::Point<int> (1, 0), juce::ModifierKeys::leftButtonModifier, 1);
    bench.release();
    EXPECT_FALSE (time.loopEndManual);
    EXPECT_TRUE (time.loopMarkersGhosted);
}

TEST (LoopFlags, TheMakeALoopFlagLoopsToTheLastBarOrSetsTheEndWhereDragged)
{
    RollBench bench ({ 1000, 600 });
    showFromZero (bench);
    bench.addNote (60, 1.0, 9.0);
    auto& time = bench.state().time;
    const int hintX = xOf (bench, 0.0) + (int) loopflags::makeLoopFlagOffset - 4;

    bench.pressAt ({ hintX, gridTop (bench) + 4 });
    bench.release();
    EXPECT_TRUE (time.loopEndManual);
    EXPECT_FALSE (time.loopMarkersGhosted);
    EXPECT_DOUBLE_EQ (time.loopEnd, 12.0) << "the end of the last bar holding a note";
    EXPECT_EQ (bench.toast(), "Loop 0.00 - 12.00 b");

    // Drops the loop the click made, so the second press starts from no loop, as the first did.
    loopflags::clear (bench.roll().context());
    bench.pressAt ({ hintX, gridTop (bench) + 4 });
    bench.dragToPoint ({ xOf (bench, 6.0), gridTop (bench) - 6 });
    bench.release();
    EXPECT_NEAR (time.loopEnd, 6.0, 0.26);
    EXPECT_FALSE (time.loopMarkersGhosted);
}

TEST (LoopFlags, ARulerClickThatNeverBecameARangeFlipsTheLoop)
{
    RollBench bench ({ 1000, 600 });
    showFromZero (bench);
    bench.state().tool.tool = toolPencil;
    auto& time = bench.state().time;
    auto& marks = bench.state().marks;
    const juce::Point<int> ruler { xOf (bench, 3.0), gridTop (bench) - 6 };

    // With the Pencil a double press on the ruler starts a range; released in place it is a click.
    bench.pressAt (ruler, juce::ModifierKeys::leftButtonModifier, 2);
    bench.dragToPoint (ruler + juce::Point<int> (2, 0), juce::ModifierKeys::leftButtonModifier, 2);
    bench.release();
    EXPECT_FALSE (marks.selectionActive);
    // Looping was off in the fresh roll, so the first click turns it on and the one below turns it
    // off again.
    EXPECT_FALSE (time.loopMarkersGhosted);

    bench.pressAt (ruler, juce::ModifierKeys::leftButtonModifier, 2);
    bench.release();
    EXPECT_TRUE (time.loopMarkersGhosted);

    // Dragged 5 px it is a range, and the loop stays as it was.
    bench.pressAt (ruler, juce::ModifierKeys::leftButtonModifier, 2);
    bench.dragToPoint ({ xOf (bench, 6.0), ruler.y });
    bench.release();
    EXPECT_TRUE (marks.selectionActive);
    EXPECT_TRUE (time.loopMarkersGhosted);
}
