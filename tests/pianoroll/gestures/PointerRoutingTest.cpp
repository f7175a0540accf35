/*
 * Checks how pointer events find their handler in the roll, and the helpers that dragging and
 * releasing lean on. The routing tests bind slots of their own in the roll's registries, send an
 * event through the bench or straight to a table, and read back which slots ran and in what order.
 * HostedRoll puts a context together without the bench, so that a release can meet a host in
 * whatever condition a test wants. The rest compare scrolling, pitch bend, marker bounds and
 * window state with expected values. Preferences are one shared instance, so tests that change
 * them put the old value back.
 */
#include "pianoroll/core/CorePointerSlots.h"
#include "pianoroll/scan/ScanAudioDrop.h"
#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollToast.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/gestures/SeekGesture.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "pianoroll/support/QuietRollHost.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
/** A bench whose hover, exit, double-click and drop slots (a chosen few) record that they ran. */
struct RoutingBench
{
    RollBench bench { { 1000, 600 } };
    // Slots append their names here as they run, so the joined text shows both which ran and in
    // what order. Tests clear it between steps.
    juce::StringArray ran;

    RollRegistries& tables() { return bench.roll().registries(); }
    // A slot that returns false lets the move go on to the next one; returning true claims it.
    // Binding under a name the roll already knows puts the recorder in that slot's place in the
    // order.
    void recordHover (const char* name, bool claims)
    {
        tables().hover.bindMove (name, [this, name, claims] (const RollContext&, const RollPress&) {
            ran.add (name);
            return claims;
        });
    }
};
} // namespace

TEST (PointerRouting, MovesGoThroughTheHoverSlotsAndLeavingForgetsTheTip)
{
    RoutingBench t;
    t.recordHover ("header", false);
    t.recordHover ("toolHover", true);
    t.tables().hover.bindExit ("performRow", [&t] (const RollContext&) { t.ran.add ("exit:performRow"); });
    // A reference into the live state, so the checks below see what the roll does to the tip
    // without fetching it again.
    auto& tip = t.bench.state().hover.tip;
    tip.title = "Loop";
    tip.area = { 0.0f, 0.0f, 50.0f, 50.0f };

    t.bench.moveToPoint ({ 20, 20 }); // on the tip's anchor: it stays
    EXPECT_EQ (tip.title, "Loop");
    EXPECT_EQ (t.ran.joinIntoString (","), "header,toolHover");
    EXPECT_EQ (t.bench.state().hover.mouse, juce::Point<float> (20.0f, 20.0f));
    t.bench.moveTo (8.0, 60.0); // off it: the tip goes
    EXPECT_TRUE (tip.title.isEmpty());

    // The title is already empty here, so this also shows that a tip with nothing but a body is
    // cleared on leaving.
    tip.body = "still showing";
    t.ran.clear();
    t.bench.leave();
    EXPECT_FALSE (tip.hasText());
    EXPECT_EQ (t.ran.joinIntoString (","), "exit:performRow");
    EXPECT_FALSE (t.bench.state().hover.mouseInside);
}

TEST (PointerRouting, DoubleClicksStopAtTheFirstSlotThatClaimsThem)
{
    RoutingBench t;
    t.tables().doubleClicks.bind ("noteOrPoint", [&t] (const RollContext&, const RollPress&) {
        t.ran.add ("noteOrPoint");
        return true;
    });
    auto& state = t.bench.state();
    // Goes straight to the table with a click count of 2, without the window's press and release,
    // and returns the name of the slot that claimed the click.
    const auto dispatch = [&t] (juce::Point<int> at) {
        return t.tables().doubleClicks.dispatch (t.bench.roll().context(), { (float) at.x, (float) at.y, {}, 2 });
    };
    state.gesture.hold.kind = 1;
    EXPECT_STREQ (dispatch (t.bench.pointAt (8.0, 60.0)), "noteOrPoint");
    EXPECT_EQ (state.gesture.hold.kind, 0); // a pending hold never outlives a double-click
    // The first point is over the keyboard at the left, the second above the grid. Neither may
    // reach noteOrPoint, although that slot claims whatever it is given.
    EXPECT_STREQ (dispatch ({ 5, 300 }), "outsideGrid");
    EXPECT_STREQ (dispatch ({ 500, 5 }), "outsideGrid");
    // The same point over the grid now goes elsewhere: holdErase, and later an open modal, are
    // asked before noteOrPoint. Each is switched off again so that the next check meets one
    // condition at a time.
    state.tool.holdErase = true;
    EXPECT_STREQ (dispatch (t.bench.pointAt (8.0, 60.0)), "holdErase");
    state.tool.holdErase = false;
    setModalOpen (state, "export", true);
    EXPECT_STREQ (dispatch (t.bench.pointAt (8.0, 60.0)), "overlays");
    setModalOpen (state, "export", false);

    // Through the window: the double-click reaches the slots after its first click's press and
    // release.
    t.ran.clear();
    t.bench.doubleClick (8.0, 60.0);
    EXPECT_EQ (t.ran.joinIntoString (","), "noteOrPoint");
}

TEST (PointerRouting, DroppedFilesGoToTheFirstTargetThatTakesThemAfterEveryPreviewIsCleared)
{
    RoutingBench t;
    // The files are only named, not created, as the checks go by path and extension. The capital
    // WAV shows that case does not matter.
    const juce::String wav = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("take.WAV").getFullPathName();
    const juce::String mid = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("song.mid").getFullPathName();
    const juce::String txt = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("notes.txt").getFullPathName();

    // Audio interests the roll, but without a link to the scan layers it is passed over.
    EXPECT_TRUE (t.bench.roll().isInterestedInFileDrag ({ txt, wav }));
    // One suitable file among others is enough to interest the roll, but it must have a full path:
    // the relative one does not count.
    EXPECT_FALSE (t.bench.roll().isInterestedInFileDrag ({ txt, "relative/take.wav" }));
    EXPECT_FALSE (t.bench.dropFiles ({ wav }, 4.0, 60.0));

    RollDropTarget notes;
    // Accepts only the MIDI file, so the drop of both files below has to pass over the audio to
    // find its target.
    notes.accepts = [] (const juce::File& f) { return f.hasFileExtension ("mid"); };
    notes.hover = [&t] (const RollContext&, const juce::StringArray&, float, float, bool entered) { t.ran.add (entered ? "enter" : "move"); };
    notes.leave = [&t] (const RollContext&) { t.ran.add ("leave"); };
    notes.drop = [&t] (const RollContext&, const juce::StringArray& files, float, float) {
        t.ran.add ("drop " + juce::File (files[files.size() - 1]).getFileName());
        return true;
    };
    ASSERT_TRUE (t.tables().drops.bind ("notes", notes));
    EXPECT_TRUE (t.bench.dropFiles ({ wav, mid }, 4.0, 60.0));
    // The leave comes before the drop, so the preview is already gone when the target starts to
    // change things.
    EXPECT_EQ (t.ran.joinIntoString (","), "enter,move,leave,drop song.mid");
    t.ran.clear();
    // A drag that exits also reaches the target's leave, with no enter since the last one.
    t.bench.roll().fileDragExit ({ mid });
    EXPECT_EQ (t.ran.joinIntoString (","), "leave");
    EXPECT_TRUE (scanLayers::isScanAudioFile (juce::File (wav)));
    EXPECT_FALSE (scanLayers::isScanAudioFile (juce::File (mid)));
}

TEST (PointerRouting, TheReleaseTailSendsTheHeldNoteOffsOnChannelsOneToSixteen)
{
    RollBench bench ({ 900, 500, 1.0f, true });
    auto& held = bench.state().audition.heldNotes;
    // Each entry is a note number and a channel. Channels are held to 1 to 16 on sending: 0
    // becomes 1, 20 becomes 16, and 5 stays.
    held = { { 61, 0 }, { 62, 20 }, { 63, 5 } };
    // The result is dropped on purpose: it takes away what was posted earlier, so the count below
    // covers the release alone.
    bench.postedMidi();
    // Null means that no slot claimed the release. The note-offs are sent even so, because they
    // belong to the tail that runs after the slots.
    EXPECT_STREQ (bench.roll().registries().releases.dispatch (bench.roll().context(), { 400.0f, 300.0f, {}, 1 }), nullptr);
    const auto posted = bench.postedMidi();
    ASSERT_EQ (posted.size(), 6u);
    const int channels[] = { 1, 16, 5 };
    // Each held note gives two messages in a row, a note-off and then a pitch wheel at the centre,
    // 8192, on the same channel. Note i is therefore at 2i and 2i + 1, and the wheel does not stay
    // bent for the next note.
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE ((int) i);
        EXPECT_TRUE (posted[2 * i].isNoteOff());
        EXPECT_EQ (posted[2 * i].getNoteNumber(), 61 + (int) i);
        EXPECT_EQ (posted[2 * i].getChannel(), channels[i]);
        EXPECT_TRUE (posted[2 * i + 1].isPitchWheel());
        EXPECT_EQ (posted[2 * i + 1].getPitchWheelValue(), 8192);
        EXPECT_EQ (posted[2 * i + 1].getChannel(), channels[i]);
    }
    EXPECT_TRUE (held.empty());

    // Without a processor nothing is sent, and the notes stay held.
    RollBench silent;
    silent.state().audition.heldNotes = { { 60, 16 } };
    EXPECT_FALSE (sendHeldNoteOffs (silent.roll().context()));
    EXPECT_EQ (silent.state().audition.heldNotes.size(), 1u);
}

namespace
{
using ScriptedHost = glimmerkey::test::QuietRollHost;

/** The roll's parts around a host the test controls: whether the roll shows, whether another
    button is down, and the roll going away in the middle of a release. */
struct HostedRoll
{
    // Members are built in the order they are declared. The surface needs the state, the tables
    // need the surface's layout steps, and the context takes all of them, so it has to stay below
    // them.
    RollState state;
    RollModelSync model;
    RollSurface surface { state };
    RollServices services = RollServices().withDefaults();
    RollToast toast;
    ScriptedHost host;
    KeySpellingCache spelling;
    RollHooks hooks;
    RollGestureSlot gestures;
    RollRegistries tables { surface.layoutSteps() };
    RollContext context { state, model, surface, services, toast, host, spelling, hooks, gestures, tables };
    int hoverRefreshes = 0;

    HostedRoll()
    {
        surface.setSize (800, 500);
        // Counts the refreshes and claims the move at once: the counter is above 0 as soon as it
        // has been raised, so the result is true.
        tables.hover.bindMove ("toolHover", [this] (const RollContext&, const RollPress&) { return ++hoverRefreshes > 0; });
        // Stands in for the roll's own slot: it ends the running gesture and then asks for the
        // tail, which is where a release goes on after the slots.
        tables.releases.bind ("activeGesture", [] (const RollContext& c, const RollPress& p) {
            c.gestures.end (c, p);
            return ReleaseOutcome::thenTail;
        });
    }
    /** A drag in progress (any kind will do). */
    void startDrag()
    {
        // Does nothing on drag, end or cancel, so the only effect left to see is whether the
        // gesture slot counts as dragging.
        struct Still : RollGesture
        {
            const RollGestureKind& kind() const noexcept override { return playStartDragKind; }
            void drag (const RollContext&, const RollPress&) override {}
            void end (const RollContext&, const RollPress&) override {}
            void cancel (const RollContext&) override {}
        };
        gestures.begin (context, std::make_unique<Still>());
    }
};
} // namespace

TEST (PointerRouting, AReleaseAfterADragOrARightPressRefreshesTheHoverAtOnce)
{
    const struct
    {
        const char* name;
        bool drag, right, showing, otherButton, inside, goesAway;
        int refreshes;
    } cases[] = {
        { "after a drag", true, false, true, false, true, false, 1 },
        { "after a right press", false, true, true, false, true, false, 1 },
        { "a plain click", false, false, true, false, true, false, 0 },
        { "another button still down", true, false, true, true, true, false, 0 },
        { "released outside the roll", true, false, true, false, false, false, 0 },
        { "the roll is not showing", true, false, false, false, true, false, 0 },
        { "the roll went away during the release", true, false, true, false, true, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostedRoll roll;
        roll.host.showing = c.showing;
        roll.host.buttonDown = c.otherButton;
        if (c.drag)
            roll.startDrag();
        if (c.goesAway)
            roll.tables.releases.bind ("entry", [&roll] (const RollContext&, const RollPress&) {
                // Drops the host's alive token while the slots are still running. goOn lets the
                // later slots run, so the drag still ends, but the hover must not be touched
                // afterwards.
                roll.host.alive.reset();
                return ReleaseOutcome::goOn;
            });
        // The surface is 800 px wide, so x 300 is inside it and x 900 outside.
        const RollPress release { c.inside ? 300.0f : 900.0f, 200.0f,
                                  c.right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys(), 1 };
        pointer::released (roll.context, release);
        EXPECT_FALSE (roll.state.gesture.isDragging());
        EXPECT_EQ (roll.hoverRefreshes, c.refreshes);
    }
}

TEST (PointerRouting, TheRollAuditionsByItselfUnlessTheSketchOrTheHostPlays)
{
    RollBench bench ({ 900, 500, 1.0f, true });
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    // Put back at the end of the test. The loop uses EXPECT, which carries on after a failure, so
    // the restoring lines are reached; an ASSERT there could skip them.
    const bool saved = prefs.auditionWhilePlaying;
    auto& p = *bench.processor();
    const struct
    {
        const char* name;
        bool whilePlaying, local, preview;
        // Playing locally blocks the audition in the second row. In the third the playback belongs
        // to a preview and does not block, and in the fourth the preference allows it.
        bool expected;
    } cases[] = {
        { "stopped", false, false, false, true },
        { "the sketch plays", false, true, false, false },
        { "a preview plays", false, true, true, true },
        { "allowed while playing", true, true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prefs.auditionWhilePlaying = c.whilePlaying;
        p.localPlayback().playing = c.local;
        p.previewState().active = c.preview;
        EXPECT_EQ (canAuditionLocally (bench.roll().context()), c.expected);
    }
    p.localPlayback().playing = false;
    p.previewState().active = false;
    prefs.auditionWhilePlaying = saved;
}

TEST (RollHelpers, TheNavigationMarkerStandsUpToTheSongsEndAndNotPastIt)
{
    RollBench bench { { 1000, 600 } };
    const double end = bench.state().view.contentBeats;
    ASSERT_FALSE (bench.roll().navBarMarkerBounds (0.0).isEmpty());
    EXPECT_FALSE (bench.roll().navBarMarkerBounds (end).isEmpty());
    EXPECT_GT (bench.roll().navBarMarkerBounds (end).getX(), bench.roll().navBarMarkerBounds (end / 2.0).getX());
    EXPECT_TRUE (bench.roll().navBarMarkerBounds (end + 0.5).isEmpty());
    EXPECT_TRUE (bench.roll().navBarMarkerBounds (-0.5).isEmpty());

    // A 5-px strip of the bar's full height, around the beat's place on the bar's minimap (18 px
    // in from either end of the bar, which starts at the keyboard).
    const auto& context = bench.roll().context();
    const auto bar = context.surface.layout().boundsOf ("navBar");
    ASSERT_FALSE (bar.isEmpty());
    const double keyboard = context.surface.geometry().keyboardWidth();
    for (double beat : { 0.0, 1.3, end / 3.0, end })
    {
        SCOPED_TRACE (beat);
        // The position is cut to a whole pixel, then moved 2 left so that the 5 px strip is
        // centred on it. Beat 0 gives keyboard + 18 - 2 = keyboard + 16, and the last beat gives
        // 982 - 2 = 980 in a roll 1000 px wide.
        const int x = (int) (beat / end * (1000.0 - keyboard - 36.0) + keyboard + 18.0) - 2;
        EXPECT_EQ (bench.roll().navBarMarkerBounds (beat), juce::Rectangle<int> (x, (int) bar.getY(), 5, (int) bar.getHeight()));
    }

    // The floating navigation draws no mark between paints.
    bench.state().panels.navFloating = true;
    bench.paintReport();
    EXPECT_TRUE (bench.roll().navBarMarkerBounds (1.0).isEmpty());
}

TEST (DragMechanisms, TheViewScrollsAtTheGridsEdgesButNeverFurtherBeforeBarOne)
{
    RollBench bench { { 1000, 600 } };
    auto& view = bench.state().view;
    bench.roll().restoreView (8.0f, 40.0f, 4.0f, 5.12f);
    const auto grid = bench.geometry().noteGridArea();
    const float midY = grid.getCentreY();

    const struct
    {
        const char* name;
        float x, y;
        bool horizontalOnly;
        float beats, rows;
    } cases[] = {
        { "in the middle", grid.getCentreX(), midY, false, 0.0f, 0.0f },
        { "at the right edge", grid.getRight(), midY, false, 0.35f, 0.0f },
        { "half way into the right zone", grid.getRight() - 30.0f, midY, false, 0.35f * 0.25f, 0.0f },
        { "past the left edge", grid.getX() - 100.0f, midY, false, -0.35f, 0.0f },
        { "at the top edge", grid.getCentreX(), grid.getY(), false, 0.0f, -0.3f },
        { "at the bottom edge, timeline only", grid.getCentreX(), grid.getBottom(), true, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case starts from the same view, or the scroll of one would add to the next.
        bench.roll().restoreView (8.0f, 40.0f, 4.0f, 5.12f);
        const float beatBefore = view.scrollX, rowBefore = view.scrollY;
        // The returned step is what the view really moved by, which is why it is compared with the
        // change in scrollX and scrollY as well.
        const auto moved = autoScrollAtEdges (bench.roll().context(), c.x, c.y, c.horizontalOnly);
        EXPECT_NEAR (moved.beats, c.beats, 1e-4);
        EXPECT_NEAR (moved.rows, c.rows, 1e-4);
        EXPECT_NEAR (view.scrollX - beatBefore, c.beats, 1e-4);
        EXPECT_NEAR (view.scrollY - rowBefore, c.rows, 1e-4);
    }

    // At beat 0 the left edge does not take the view before bar 1.
    bench.roll().restoreView (0.0f, 40.0f, 4.0f, 5.12f);
    EXPECT_EQ (autoScrollAtEdges (bench.roll().context(), grid.getX(), midY, true).beats, 0.0f);
    EXPECT_EQ (view.scrollX, 0.0f);

    // A view left before bar 1: with the preference it goes no further back; without it (turned
    // off since), the next edge scroll brings it to bar 1.
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    const bool saved = prefs.viewBeforeBarOne;
    prefs.viewBeforeBarOne = true;
    view.scrollX = -2.0f;
    autoScrollAtEdges (bench.roll().context(), grid.getX(), midY, true);
    EXPECT_EQ (view.scrollX, -2.0f);
    prefs.viewBeforeBarOne = false;
    // Scrolling right by one step would only reach -2 + 0.35 = -1.65, so arriving at exactly 0
    // shows that the limit was applied and not just the step.
    autoScrollAtEdges (bench.roll().context(), grid.getRight(), midY, true);
    EXPECT_EQ (view.scrollX, 0.0f);
    prefs.viewBeforeBarOne = saved;
}

TEST (DragMechanisms, TheAuditionedNoteBendsByThePitchItIsDraggedTo)
{
    const struct
    {
        // `units` is the bend for one semitone: 8192 / 48 for a range of 48 semitones, 8192 / 2
        // for a range of 2.
        double units, semitones;
        int bend;
    } cases[] = { { 8192.0 / 48.0, 0.0, 8192 },  { 8192.0 / 48.0, 1.0, 8363 },   { 8192.0 / 48.0, -1.5, 7936 },
                  { 8192.0 / 2.0, 2.5, 16383 }, { 8192.0 / 2.0, -3.0, 0 }, { 8192.0 / 48.0, std::nan (""), 8192 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.semitones);
        EXPECT_EQ (dragAuditionBend (c.units, c.semitones), c.bend);
    }
    EXPECT_TRUE (bypassesTimeSnap (juce::ModifierKeys::altModifier));
    EXPECT_TRUE (bypassesPitchSnap (juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE (locksAxis (juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE (bypassesTimeSnap (juce::ModifierKeys::ctrlModifier));
}

TEST (RollHelpers, FullScreenIsTheTopWindowsStateAndFalseWithoutOne)
{
    EXPECT_FALSE (isTopWindowFullScreen (nullptr));
    juce::Component loose;
    EXPECT_FALSE (isTopWindowFullScreen (&loose));
    // The false keeps the window off the desktop, so the test changes its full-screen state
    // without showing anything.
    juce::ResizableWindow window ("roll", false);
    juce::Component inside;
    window.setContentNonOwned (&inside, false);
    EXPECT_FALSE (isTopWindowFullScreen (&inside));
    window.setFullScreen (true);
    EXPECT_TRUE (isTopWindowFullScreen (&inside));
    EXPECT_TRUE (isTopWindowFullScreen (&window));
    // `inside` was declared after the window and is destroyed first. The window does not own it,
    // so it has to let go of it before that.
    window.clearContentComponent();
}
