// The window's play head: where the roll shows it in playlist mode, what counts as playing in
// playlist playback, the stripes the cue slots' own play heads repaint, and the roll's transport
// toggle holding the playback end while a take records.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "prefs/Preferences.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/TransportState.h"
#include "processor/triggers/TriggerPlayback.h"
#include "processor/triggers/TriggerCue.h"
#include "processor/triggers/TriggerPublisher.h"
#include "support/HostXErrorHandler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;

namespace
{
/** A window whose roll shows pattern "B", played by a clip at beats 8..12 that starts 2 beats
    into the pattern (the pattern's beat 0 lies at playlist beat 6). */
struct PlaylistBench
{
    EditorBench bench;
    int pattern = 0;

    PlaylistBench()
    {
        auto& arrangement = bench.processor().arrangement();
        pattern = arrangement.addPattern ("B", 4.0).id;
        arrangement.addClip (arrangement.tracks().front(), pattern, 8.0, 4.0)->patternOffset = 2.0;
        bench.parts().panels.openPatternInRoll (pattern, 6.0);
        bench.views().playlist.onSeek (0.0); // a seek on the playlist's ruler: playlist mode
        bench.tick();
    }

    void playFrom (double beat)
    {
        auto& local = bench.processor().localPlayback();
        local.position.store (beat);
        local.playing.store (true);
    }

    ~PlaylistBench() { bench.processor().localPlayback().playing.store (false); }
};
} // namespace

TEST (PlayHeadFollower, InPlaylistModeTheRollPlaysItsPatternWhereTheClipRunsAndStopsOutsideIt)
{
    PlaylistBench b;
    auto& roll = b.bench.views().roll;
    ASSERT_TRUE (b.bench.state().playlist.playlistMode);

    b.playFrom (9.0);
    b.bench.tick (2); // the first playing tick repaints the whole roll; the next keeps the stripe
    EXPECT_TRUE (b.bench.state().playlist.playlistMode);
    EXPECT_TRUE (roll.state.transport.playing.load());
    EXPECT_DOUBLE_EQ (roll.playheadBeat.load(), 3.0);
    EXPECT_EQ (b.bench.state().playHead.cachedPlayheadX, (int) std::lround (roll.beatToX (3.0)));

    // Past the clip the pattern is silent: no play head in the roll, and its stripe goes.
    b.playFrom (12.5);
    b.bench.tick();
    EXPECT_FALSE (roll.state.transport.playing.load());
    EXPECT_EQ (b.bench.state().playHead.cachedPlayheadX, -1);
    EXPECT_TRUE (b.bench.state().playHead.cachedNavMarker.isEmpty());
    EXPECT_TRUE (b.bench.parts().playHead.isPlaying()); // the playlist itself plays on
}

TEST (PlayHeadFollower, CueSlotsCountAsPlayingAndDrawTheirOwnPlayHeadsInDawMarkerMode)
{
    EditorBench bench;
    bench.tick(); // the window's first tick ends before the play head's steps
    auto& p = bench.processor();
    p.prepareToPlay (48000.0, 2400);
    auto& settings = p.processorSettings();
    bench.views().roll.state.tool.playbackMode = 1; // the roll's "Playback:" pill on TRIGGER
    settings.playbackMode.store (1);
    settings.triggerPolyMode.store (1);
    processor::TriggerCue cue;
    cue.note = 60;
    cue.beat = 4.0;
    cue.endBeat = 6.0;
    p.triggers().cues() = { cue };
    p.triggers().publishTriggerState();

    juce::AudioBuffer<float> audio (2, 2400);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    p.processBlock (audio, midi);
    ASSERT_TRUE (p.triggerPlayback().publishedSlot (0).active.load());

    const auto snapshot = bench.parts().playHead.snapshot();
    EXPECT_TRUE (snapshot.anyMarkerActive);
    EXPECT_TRUE (snapshot.playlistPlayback);

    // Its play head runs inside the cue from where the key hit it (the first playing tick
    // repaints the whole roll, the next its stripes).
    bench.tick (2);
    ASSERT_TRUE (bench.parts().playHead.isPlaying());
    const auto slot = p.playedCue (0);
    const double inCue = processor::TransportState::loopBeat (bench.parts().playHead.position() - slot.hitBeat, slot.cueBeat,
                                                               slot.loopLength, slot.loopBackOffset);
    const auto& drawn = bench.state().playHead.markerX[0];
    ASSERT_TRUE (drawn.has_value());
    EXPECT_EQ (*drawn, (int) std::lround (bench.views().roll.beatToX (inCue)));
    EXPECT_FALSE (bench.state().playHead.markerX[1].has_value());

    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    p.processBlock (audio, midi);
    bench.tick();
    EXPECT_FALSE (bench.state().playHead.markerX[0].has_value());
    p.releaseResources();
}

TEST (PlayHeadFollower, PlayingWithRecordingArmedHoldsThePlaybackEndUntilItStops)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& roll = bench.views().roll;
    roll.loopMarkerGhosted = false; // looping on, no markers: playback wraps at the last bar
    p.getMainSequence().createNote (60, 0.0, 3.0);
    bench.tick();
    ASSERT_DOUBLE_EQ (roll.playbackEndBeat(), 4.0);

    prefs::Preferences::instance().recordCountIn = false; // play at once, no bar of clicks first
    p.processorSettings().recordingArmed.store (true);
    roll.togglePlayback(); // Space
    ASSERT_TRUE (p.localPlayback().playing.load());
    // The take adds a note past the bar: the end stays where the take began.
    p.getMainSequence().createNote (62, 3.0, 3.5);
    bench.tick();
    EXPECT_DOUBLE_EQ (roll.playbackEndBeat(), 4.0);
    EXPECT_DOUBLE_EQ (p.transportRange().end, 4.0);

    roll.togglePlayback();
    EXPECT_FALSE (p.localPlayback().playing.load());
    EXPECT_DOUBLE_EQ (roll.playbackEndBeat(), 8.0);

    // Without recording armed nothing is held; with looping off there is no end to hold.
    p.processorSettings().recordingArmed.store (false);
    roll.togglePlayback();
    p.getMainSequence().createNote (64, 7.0, 2.0);
    bench.tick();
    EXPECT_DOUBLE_EQ (roll.playbackEndBeat(), 12.0);
    roll.togglePlayback();
    p.processorSettings().recordingArmed.store (true);
    roll.loopMarkerGhosted = true;
    roll.togglePlayback();
    roll.loopMarkerGhosted = false;
    EXPECT_DOUBLE_EQ (roll.playbackEndBeat(), 12.0);
    roll.togglePlayback();
    p.processorSettings().recordingArmed.store (false);
}

TEST (PlayHeadFollower, PlaybackThatEndsOnItsOwnLetsTheHeldEndGo)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& roll = bench.views().roll;
    roll.loopMarkerGhosted = false;
    p.getMainSequence().createNote (60, 0.0, 3.0);
    bench.tick();
    prefs::Preferences::instance().recordCountIn = false;
    p.processorSettings().recordingArmed.store (true);
    roll.togglePlayback();
    bench.tick();
    p.getMainSequence().createNote (62, 3.0, 3.5);
    p.localPlayback().playing.store (false); // the processor stopped by itself
    bench.tick();
    EXPECT_DOUBLE_EQ (roll.playbackEndBeat(), 8.0);
    p.processorSettings().recordingArmed.store (false);
}

namespace
{
/** Stands in for a component's kept image: every repaint asked of the component reaches it. */
struct PlayHeadRepaintSpy : juce::CachedComponentImage
{
    int invalidations = 0;
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++invalidations, true; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++invalidations, true; }
    void releaseResources() override {}
};
} // namespace

TEST (PlayHeadFollower, EditingAPatternsNotesRepaintsTheShownPlaylistsPreviews)
{
    EditorBench bench;
    auto& arrangement = bench.processor().arrangement();
    const int id = arrangement.addPattern ("B", 4.0).id;
    arrangement.addClip (arrangement.tracks().front(), id, 0.0, 4.0);
    auto& playlist = bench.views().playlist;
    if (! playlist.isVisible())
        bench.views().playlistButton.onClick();
    test::installHostXErrorHandler(); // a bare X server answers some window properties with errors
    bench.editor().addToDesktop (0);  // a window on the screen: only a shown playlist repaints
    bench.editor().setVisible (true);
    bench.tick (2);
    ASSERT_TRUE (playlist.isShowing());

    auto* spy = new PlayHeadRepaintSpy;
    playlist.setCachedComponentImage (spy); // the playlist owns it from here (and repaints once)
    const int settled = spy->invalidations;
    bench.tick();
    EXPECT_EQ (spy->invalidations, settled); // nothing changed: the playlist is left alone

    arrangement.findPattern (id)->sequence()->createNote (64, 1.0, 1.0);
    bench.tick();
    EXPECT_GT (spy->invalidations, settled);
    const int afterEdit = spy->invalidations;
    bench.tick();
    EXPECT_EQ (spy->invalidations, afterEdit);
    playlist.setCachedComponentImage (nullptr);
    bench.editor().removeFromDesktop();
}
