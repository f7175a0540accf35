// The playlist inside the plug-in window over a real processor: arranging two patterns with the
// mouse re-flattens what the processor plays, and pressing Play sends them in order.
#include "PlaylistFixture.h"
#include "editor/bench/EditorBench.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "processor/ProcessorSettings.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;

namespace
{
constexpr auto note = &test::PlaylistFixture::note;

/** Presses Play in the stand-alone window, runs the processor for `beats` beats at 120 BPM and
    presses Play again to stop: the notes it started, with the beat each started at. */
std::vector<std::pair<int, double>> playFor (EditorBench& bench, double beats)
{
    auto& p = bench.processor();
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    p.prepareToPlay (rate, block);
    bench.input().click (bench.layout().header.play.getCentre());
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midi;
    std::vector<std::pair<int, double>> ons;
    const double beatsPerBlock = block / rate * 2.0;
    for (int b = 0; b < (int) (beats / beatsPerBlock); ++b)
    {
        audio.clear();
        p.processBlock (audio, midi);
        for (const auto m : midi)
            if (m.getMessage().isNoteOn())
                ons.emplace_back (m.getMessage().getNoteNumber(), b * beatsPerBlock);
        midi.clear();
    }
    bench.input().click (bench.layout().header.play.getCentre());
    p.releaseResources();
    return ons;
}

std::vector<int> keysOf (const std::vector<std::pair<int, double>>& ons)
{
    std::vector<int> keys;
    for (const auto& on : ons)
        keys.push_back (on.first);
    return keys;
}
} // namespace

TEST (PlaylistWindow, TwoPatternsArrangedWithTheMousePlayInOrderInTheStandaloneApp)
{
    EditorBench::Options options;
    options.standalone = true;
    EditorBench bench (options);
    auto& p = bench.processor();
    p.getMainSequence().addNote (note (60, 0.0, 1.0));

    bench.input().click (bench.layout().header.playlistNav.getCentre());
    auto& view = bench.views().playlist;
    ASSERT_TRUE (view.isVisible());
    std::function<void (int)> pick;
    view.menuPresenter = [&] (juce::PopupMenu, std::function<void (int)> onResult) { pick = std::move (onResult); };
    const auto origin = view.getPosition();
    auto at = [&] (int x, int y) { return origin + juce::Point<int> (x, y); };

    // "+" > "New Pattern": the roll shows the new pattern, where the user writes a note.
    bench.input().click (at (116, 8));
    ASSERT_TRUE (pick != nullptr);
    pick (1);
    auto& arrangement = p.arrangement();
    ASSERT_EQ (arrangement.patterns().size(), 2u);
    auto& second = *arrangement.patterns()[1];
    // One track, two patterns: the band grew so that the new pattern's row can be reached.
    EXPECT_GE (view.getHeight(), 20 + 2 * 24);
    view.layOut();
    ASSERT_EQ (view.state().patternRowHits.size(), 2u);
    EXPECT_EQ (bench.state().playlist.shownPatternId, second.id);
    EXPECT_EQ (bench.views().roll.currentModel(), second.sequence().get());
    second.sequence()->addNote (note (67, 0.0, 1.0));

    // Both patterns dragged from the column onto the track: the first at beat 0, the second at 4.
    const int x0 = (int) view.xAtBeat (0.2), x4 = (int) view.xAtBeat (4.2);
    bench.input().mouseDown (at (60, 32));
    bench.input().mouseDrag (at (x0, 40));
    bench.input().mouseUp (at (x0, 40));
    bench.input().mouseDown (at (60, 56));
    bench.input().mouseDrag (at (x4, 40));
    bench.input().mouseUp (at (x4, 40));
    const auto& clips = arrangement.tracks().front().clips;
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_DOUBLE_EQ (clips[0].start, 0.0);
    EXPECT_DOUBLE_EQ (clips[1].start, 4.0);
    EXPECT_EQ (clips[1].patternId, second.id);

    // The roll's pattern still plays; a click on the playlist's ruler plays its timeline, which
    // the processor has flattened.
    bench.tick();
    EXPECT_FALSE (p.processorSettings().playlistPlayback.load());
    bench.input().click (at ((int) view.xAtBeat (0.0) + 2, 8));
    ASSERT_DOUBLE_EQ (bench.views().roll.playheadMarkerBeat, 0.0);
    bench.tick();
    EXPECT_TRUE (p.processorSettings().playlistPlayback.load());
    auto flat = p.getPlaylistSequence().copyNotes();
    std::sort (flat.begin(), flat.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    ASSERT_EQ (flat.size(), 2u);
    EXPECT_EQ (flat[0].noteNumber, 60);
    EXPECT_EQ (flat[1].noteNumber, 67);
    EXPECT_DOUBLE_EQ (flat[1].startBeat, 4.0);

    // Play: the stand-alone transport runs the processor, which sends the two notes in order.
    const auto ons = playFor (bench, 6.0);
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].first, 60);
    EXPECT_EQ (ons[1].first, 67);
    EXPECT_NEAR (ons[1].second - ons[0].second, 4.0, 0.05);
}

TEST (PlaylistWindow, TheTimelinePlaysInPlaylistModeWhileThePlaylistShowsAndTheSketchKeepsTheMode)
{
    EditorBench::Options options;
    options.standalone = true;
    EditorBench bench (options);
    auto& p = bench.processor();
    auto& arrangement = p.arrangement();
    auto& first = *arrangement.patterns().front();
    p.getMainSequence().addNote (note (60, 0.0, 1.0));
    auto& second = arrangement.addPattern ("B", 4.0);
    second.sequence()->addNote (note (67, 0.0, 1.0));
    arrangement.addClip (arrangement.tracks().front(), first.id, 0.0, 4.0);
    arrangement.addClip (arrangement.tracks().front(), second.id, 4.0, 4.0);
    bench.tick();
    // Nothing chose the playlist yet: the pattern in the roll plays, and no mode is saved.
    EXPECT_EQ (p.processorSettings().playlistMode.load(), -1);
    EXPECT_EQ (keysOf (playFor (bench, 6.0)), std::vector<int> ({ 60 }));
    juce::MemoryBlock unchosen;
    p.getStateInformation (unchosen);

    bench.input().click (bench.layout().header.playlistNav.getCentre());
    auto& view = bench.views().playlist;
    ASSERT_TRUE (view.isVisible());
    view.layOut();
    bench.tick();
    EXPECT_FALSE (bench.state().playlist.playlistMode) << "opening the playlist alone seeks nothing";
    EXPECT_EQ (keysOf (playFor (bench, 6.0)), std::vector<int> ({ 60 }));

    // A seek on the playlist's ruler: its timeline plays, both patterns in turn.
    bench.input().click (view.getPosition() + juce::Point<int> ((int) view.xAtBeat (0.0) + 2, 8));
    bench.tick();
    EXPECT_EQ (p.processorSettings().playlistMode.load(), 1);
    EXPECT_TRUE (p.processorSettings().playlistFocus.load());
    EXPECT_EQ (keysOf (playFor (bench, 6.0)), std::vector<int> ({ 60, 67 }));

    // The playlist hidden: the roll's pattern plays again, the mode is kept.
    bench.input().click (bench.layout().header.playlistNav.getCentre());
    bench.tick();
    EXPECT_FALSE (view.isVisible());
    EXPECT_FALSE (p.processorSettings().playlistFocus.load());
    EXPECT_EQ (keysOf (playFor (bench, 6.0)), std::vector<int> ({ 60 }));
    bench.input().click (bench.layout().header.playlistNav.getCentre());
    bench.tick();
    EXPECT_EQ (keysOf (playFor (bench, 6.0)), std::vector<int> ({ 60, 67 }));

    // Saved and opened again: the sketch comes back in playlist mode and plays its timeline.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    {
        EditorBench::Options again = options;
        again.restoredState = saved;
        EditorBench reloaded (again);
        reloaded.tick();
        EXPECT_EQ (reloaded.processor().processorSettings().playlistMode.load(), 1);
        EXPECT_TRUE (reloaded.state().playlist.playlistMode);
        reloaded.input().click (reloaded.layout().header.playlistNav.getCentre());
        reloaded.tick();
        EXPECT_EQ (keysOf (playFor (reloaded, 6.0)), std::vector<int> ({ 60, 67 }));
        // Moving the roll's own play position leaves playlist mode, which the sketch then keeps.
        reloaded.views().roll.playheadMarkerBeat = 2.0;
        reloaded.tick();
        EXPECT_FALSE (reloaded.state().playlist.playlistMode);
        EXPECT_EQ (reloaded.processor().processorSettings().playlistMode.load(), 0);
        EXPECT_FALSE (reloaded.processor().processorSettings().playlistPlayback.load());
    }

    // A sketch saved before any mode was chosen opens and plays as it did: its roll's pattern.
    {
        EditorBench::Options again = options;
        again.restoredState = unchosen;
        EditorBench reloaded (again);
        reloaded.tick();
        EXPECT_EQ (reloaded.processor().processorSettings().playlistMode.load(), -1);
        EXPECT_FALSE (reloaded.state().playlist.playlistMode);
        EXPECT_EQ (keysOf (playFor (reloaded, 6.0)), std::vector<int> ({ 60 }));

        // The host restores the sketch saved in playlist mode into the open window: the window
        // takes the mode over.
        reloaded.processor().setStateInformation (saved.getData(), (int) saved.getSize());
        reloaded.runPostedMessages();
        reloaded.tick();
        EXPECT_EQ (reloaded.processor().processorSettings().playlistMode.load(), 1);
        EXPECT_TRUE (reloaded.state().playlist.playlistMode);
    }
}

TEST (PlaylistWindow, OpeningAClipOrSeekingTheRulerDrivesTheRollAndPlaylistMode)
{
    EditorBench bench;
    bench.input().click (bench.layout().header.playlistNav.getCentre());
    auto& view = bench.views().playlist;
    auto& p = bench.processor();
    auto& arrangement = p.arrangement();
    auto& pattern = arrangement.addPattern ("B", 4.0);
    auto* clip = arrangement.addClip (arrangement.tracks().front(), pattern.id, 8.0, 4.0);
    clip->patternOffset = 2.0;
    view.layOut();
    const auto origin = view.getPosition();

    bench.input().doubleClick (origin + juce::Point<int> ((int) view.xAtBeat (9.0), 40));
    EXPECT_EQ (bench.state().playlist.shownPatternId, pattern.id);
    EXPECT_EQ (bench.views().roll.currentModel(), pattern.sequence().get());
    EXPECT_DOUBLE_EQ (bench.views().roll.originBeat(), 6.0);

    bench.input().click (origin + juce::Point<int> ((int) view.xAtBeat (3.0) + 2, 8));
    EXPECT_TRUE (bench.state().playlist.playlistMode);
    EXPECT_DOUBLE_EQ (bench.views().roll.playheadMarkerBeat, 3.0);
    bench.tick(); // the play head's step keeps playlist mode: the marker moved with the seek
    EXPECT_TRUE (bench.state().playlist.playlistMode);
}
