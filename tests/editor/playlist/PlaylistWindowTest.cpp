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

    // The edit reached the processor at once: the arrangement is flattened into what it plays.
    EXPECT_TRUE (p.processorSettings().playlistPlayback.load());
    auto flat = p.getPlaylistSequence().copyNotes();
    std::sort (flat.begin(), flat.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    ASSERT_EQ (flat.size(), 2u);
    EXPECT_EQ (flat[0].noteNumber, 60);
    EXPECT_EQ (flat[1].noteNumber, 67);
    EXPECT_DOUBLE_EQ (flat[1].startBeat, 4.0);

    // Play: the stand-alone transport runs the processor, which sends the two notes in order.
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    p.prepareToPlay (rate, block);
    bench.input().click (bench.layout().header.play.getCentre());
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midi;
    std::vector<std::pair<int, double>> ons; // note, beat at 120 BPM
    const double beatsPerBlock = block / rate * 2.0;
    for (int b = 0; b < (int) (6.0 / beatsPerBlock); ++b)
    {
        audio.clear();
        p.processBlock (audio, midi);
        for (const auto m : midi)
            if (m.getMessage().isNoteOn())
                ons.emplace_back (m.getMessage().getNoteNumber(), b * beatsPerBlock);
        midi.clear();
    }
    p.releaseResources();
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].first, 60);
    EXPECT_EQ (ons[1].first, 67);
    EXPECT_NEAR (ons[1].second - ons[0].second, 4.0, 2 * beatsPerBlock);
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
