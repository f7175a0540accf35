// The roll's view reaches the processor on the window's tick; a save made before the next tick
// (the app's quit, a host's save, a sketch file, a timer starved by a busy machine) still holds
// the view as the user left it, through each way the state leaves the processor.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/standalone/KeptStateFiles.h"
#include "processor/standalone/KeptStateKeeper.h"
#include "processor/state/BuiltInViewKeys.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;
namespace keys = processor::state::viewkeys;

namespace
{
/** What a user sees of the view, as a processor restored from a saved state holds it. */
struct SeenView
{
    int edo = 0;
    float scrollY = 0.0f, zoomX = 0.0f;
    double loopEnd = 0.0;
};

SeenView seenIn (GlimmerkeyAudioProcessor& p)
{
    return { p.viewState().get (keys::uiEDO), p.viewState().get (keys::viewScrollY), p.viewState().get (keys::viewZoomX),
             p.savedLoop().endBeat };
}

SeenView seenInState (const juce::MemoryBlock& state)
{
    GlimmerkeyAudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    test::runPostedMessages();
    return seenIn (restored);
}

/** When the stand-alone app's keeper writes: at the quit, or as it runs, once it has seen a change. */
enum class Keep
{
    atTheQuit,
    whileRunning
};

/** The view the stand-alone app keeps: its keeper, started on the processor as it was, writes
    what changed, and the kept files are read back as the next start reads them. */
SeenView seenInKeptFiles (EditorBench& bench, const std::function<void()>& change, Keep keep)
{
    const processor::standalone::KeptStateFiles files (bench.folder().getChildFile ("app.settings"));
    processor::standalone::KeptStateKeeper keeper (files, { 0, 0 });
    auto& p = bench.processor();
    keeper.start (p);
    change();
    const auto now = juce::Time::getMillisecondCounter();
    if (keep == Keep::atTheQuit)
        EXPECT_TRUE (keeper.keepNow (p, now));
    else
    {
        keeper.tick (p, now);
        keeper.waitForWriter();
        EXPECT_TRUE (files.hasSketch()) << "the keeper wrote nothing";
    }
    auto kept = files.read();
    GlimmerkeyAudioProcessor restored;
    if (! kept.sketch.isEmpty())
        restored.restoreKept (kept.sketch, kept.view.get());
    test::runPostedMessages();
    return seenIn (restored);
}

/** The roll's view changed as a user changes it: the grid's pitch division, a scroll, a zoom and
    a loop end set by hand. */
void changeTheView (PianoRollEditor& roll)
{
    roll.state.grid.edo = 31;
    roll.scrollY = 40.0f;
    roll.zoomX = 7.5f;
    roll.loopEndBeat = 12.0;
    roll.loopEndManual = true;
}

void expectTheChangedView (const SeenView& seen)
{
    EXPECT_EQ (seen.edo, 31) << "the grid's pitch division";
    EXPECT_FLOAT_EQ (seen.scrollY, 40.0f) << "the scroll";
    EXPECT_FLOAT_EQ (seen.zoomX, 7.5f) << "the zoom";
    EXPECT_DOUBLE_EQ (seen.loopEnd, 12.0) << "the loop end";
}
} // namespace

TEST (ViewHandover, EveryWayTheStateLeavesBeforeTheNextTickHoldsTheViewAsItIsNow)
{
    const struct
    {
        const char* way;
        std::function<SeenView (EditorBench&)> changeAndSave;
    } ways[] = {
        { "a host's save", [] (EditorBench& b) {
             changeTheView (b.views().roll);
             juce::MemoryBlock state;
             b.processor().getStateInformation (state);
             return seenInState (state);
         } },
        { "a sketch file's snapshot", [] (EditorBench& b) {
             changeTheView (b.views().roll);
             juce::MemoryBlock state;
             b.processor().snapshotSketch()->writeTo (state);
             return seenInState (state);
         } },
        { "the stand-alone app's quit", [] (EditorBench& b) {
             return seenInKeptFiles (b, [&b] { changeTheView (b.views().roll); }, Keep::atTheQuit);
         } },
        { "the stand-alone app's keep of a note drawn with the view changed after it", [] (EditorBench& b) {
             return seenInKeptFiles (
                 b,
                 [&b] {
                     b.processor().getMainSequence().addNote ({});
                     b.processor().checkSavedStateChanged(); // the keeper's next look sees the note
                     changeTheView (b.views().roll);
                 },
                 Keep::whileRunning);
         } },
    };
    for (const auto& w : ways)
    {
        SCOPED_TRACE (w.way);
        EditorBench bench;
        bench.tick (2); // the window's ticks so far have mirrored the view as it opened
        ASSERT_NE (bench.processor().viewState().get (keys::uiEDO), 31);
        expectTheChangedView (w.changeAndSave (bench)); // no tick since the change
    }
}

TEST (ViewHandover, AWindowClosedBeforeTheNextTickLeavesItsViewAndItsSnapSwitches)
{
    auto& prefs = prefs::Preferences::instance();
    ASSERT_TRUE (prefs.timeSnapping && prefs.pitchSnapping);
    {
        EditorBench bench;
        bench.tick (2);
        auto& roll = bench.views().roll;
        changeTheView (roll);
        roll.state.grid.timeSnap = false;
        bench.closeWindow();

        juce::MemoryBlock state;
        bench.processor().getStateInformation (state);
        expectTheChangedView (seenInState (state));
        // The snap switches are the user's across windows: the preferences keep the flip.
        EXPECT_FALSE (prefs.timeSnapping) << "the time snap switched off just before the close";
        EXPECT_TRUE (prefs.pitchSnapping);
    }
    prefs.timeSnapping = prefs.pitchSnapping = true;
}

TEST (ViewHandover, ASnapSwitchFlippedInOneWindowIsNotUndoneByTheTicksOfAnotherThatLeftItAlone)
{
    auto& prefs = prefs::Preferences::instance();
    ASSERT_TRUE (prefs.timeSnapping && prefs.pitchSnapping);
    {
        EditorBench flipping, other;
        flipping.tick (2);
        other.tick (2);
        flipping.views().roll.state.grid.pitchSnap = false;
        flipping.tick();
        ASSERT_FALSE (prefs.pitchSnapping);
        // The other window still shows the switch as it was: its ticks and its close leave the
        // user's last choice alone.
        other.tick (3);
        EXPECT_FALSE (prefs.pitchSnapping) << "another window's tick put back the switch it had not touched";
        other.closeWindow();
        EXPECT_FALSE (prefs.pitchSnapping) << "another window's close put back the switch it had not touched";
        EXPECT_TRUE (prefs.timeSnapping);
    }
    prefs.timeSnapping = prefs.pitchSnapping = true;
}

TEST (ViewHandover, ARestoreTheWindowHasNotTakenInYetIsWhatASaveHolds)
{
    // A host restores on the message thread and saves again before the window's next tick: the
    // restored view is the one saved, not the window's from before the restore.
    juce::MemoryBlock nineteen;
    {
        GlimmerkeyAudioProcessor other;
        other.viewState().set (keys::uiEDO, 19);
        other.getStateInformation (nineteen);
    }
    EditorBench bench;
    bench.views().roll.state.grid.edo = 31;
    bench.tick (2);
    bench.processor().setStateInformation (nineteen.getData(), (int) nineteen.getSize());
    juce::MemoryBlock saved;
    bench.processor().getStateInformation (saved);
    EXPECT_EQ (seenInState (saved).edo, 19);

    // Once the window has taken the restore in, its view is the restored one, and saves follow it.
    bench.tick (2);
    EXPECT_EQ (bench.views().roll.state.grid.edo, 19);
    bench.views().roll.state.grid.edo = 22;
    bench.processor().getStateInformation (saved);
    EXPECT_EQ (seenInState (saved).edo, 22);
}

TEST (ViewHandover, AStateAskedForOnAnotherThreadHoldsWhatTheLastTickMirrored)
{
    // The window's state is the message thread's: a host's thread gets what the last tick left.
    EditorBench bench;
    bench.views().roll.state.grid.edo = 31;
    bench.tick (2);
    bench.views().roll.state.grid.edo = 22;
    juce::MemoryBlock saved;
    std::thread host ([&] { bench.processor().getStateInformation (saved); });
    host.join();
    EXPECT_EQ (seenInState (saved).edo, 31);
    EXPECT_EQ (bench.views().roll.state.grid.edo, 22) << "the window's own view changed";
}
