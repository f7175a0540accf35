/*
 * Covers controller lanes from creation to playback: ids and colours, controller names, evaluating
 * a lane with its LFO, and re-anchoring LFOs when the points are replaced or added to. Edits made
 * through changeCCLane only mark the lanes dirty; the audio side sees them after
 * publishDirtyCCLanes, which these tests call by hand. The last test scales notes and lanes
 * together.
 */
#include "model/NoteSequence.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>


using namespace glimmerkey::model;

namespace
{
/** The default value of the first lane the audio thread would read now. */
double publishedDefault (NoteSequence& seq)
{
    // A new reader for each call takes whatever is published at that moment; at (0) throws if
    // there is no lane.
    CCLaneSnapshotReader reader;
    seq.readCCLanesForAudio (reader);
    return reader.get()->lanes.at (0).defaultValue;
}

// The rendered curve is just two points, 0.2 at t0 and 0.8 at t1, so values in between are easy to
// work out.
CCLaneLfo lfoAnchored (int start, int end, double t0, double t1)
{
    CCLaneLfo lfo;
    lfo.startAnchor = start;
    lfo.endAnchor = end;
    lfo.startTime = t0;
    lfo.endTime = t1;
    lfo.generatedPoints = { ap (t0, 0.2), ap (t1, 0.8) };
    return lfo;
}
} // namespace

TEST (CCLanes, NewLanesTakeIdsAndPaletteColours)
{
    NoteSequence seq;
    EXPECT_EQ (seq.addCCLane (1, "Mod"), 1);
    seq.addCCLane (7, "Vol");
    seq.addCCLane (10, "Pan");
    const int fourth = seq.addCCLane (11, "Expr");
    const int placed = seq.addCCLane (11, "Placed", 9);

    const auto lanes = seq.copyCCLanes();
    ASSERT_EQ (lanes.size(), 5u);
    EXPECT_EQ (lanes[3].laneId, fourth);
    EXPECT_EQ (lanes[3].colour, 0xffec4899u);
    EXPECT_EQ (lanes[4].laneId, placed);
    EXPECT_EQ (lanes[4].colour, 0xfff59e0bu); // position 9 wraps to 1
    EXPECT_EQ (lanes[0].channel, 1);
    EXPECT_DOUBLE_EQ (lanes[0].defaultValue, 0.5);
}

TEST (CCLanes, ControllerNames)
{
    // Numbers without a name, and even -1, fall back to "CC" and the number.
    const std::pair<int, const char*> cases[] = { { 74, "Brightness" }, { 120, "All Sound Off" }, { 3, "CC3" },
                                                  { 127, "CC127" },   { -1, "CC-1" },           { 64, "Sustain Pedal" } };
    for (const auto& [number, name] : cases)
    {
        SCOPED_TRACE (number);
        EXPECT_EQ (NoteSequence::midiControllerName (number), juce::String (name));
    }
}

TEST (CCLanes, ALaneLfoWithARenderedCurveOverridesThePoints)
{
    CCAutomationLane lane;
    lane.points = { ap (0.0, 0.0), ap (8.0, 0.0) };
    lane.lfos.push_back (lfoAnchored (0, 1, 2.0, 4.0));
    // Beat 1 lies before the LFO's span of 2 to 4, so the points decide. Beat 3 is halfway along
    // the curve: (0.2 + 0.8) / 2 = 0.5, although the points there say 0.0.
    EXPECT_DOUBLE_EQ (lane.valueAt (1.0), 0.0);
    EXPECT_NEAR (lane.valueAt (3.0), 0.5, 1e-9);

    // With neither points nor LFOs the lane gives its default value.
    CCAutomationLane empty;
    empty.defaultValue = 0.3;
    EXPECT_DOUBLE_EQ (empty.valueAt (5.0), 0.3);
}

TEST (CCLanes, SetPointsReanchorsOrRemovesLfos)
{
    NoteSequence seq;
    const int id = seq.addCCLane (1, "Mod");
    seq.setCCLanePoints (id, { ap (0.0, 0.1), ap (2.0, 0.2), ap (4.0, 0.3) });
    seq.changeCCLane (id, [] (CCAutomationLane& lane) {
        // Only the first survives the new points below: the second loses its start at beat 0, and
        // the third has no anchors at all.
        lane.lfos = { lfoAnchored (1, 2, 2.0, 4.0), lfoAnchored (0, 1, 0.0, 2.0), lfoAnchored (-1, -1, 0.0, 1.0) };
    });
    seq.publishDirtyCCLanes();

    // The point at beat 0 is gone; the point at 2 is now index 0, the point at 4 index 2.
    seq.setCCLanePoints (id, { ap (2.0, 0.2), ap (3.0, 0.5), ap (4.0, 0.3) });
    const auto lanes = seq.copyCCLanes();
    ASSERT_EQ (lanes[0].lfos.size(), 1u);
    // Start anchor 1 becomes 0 and end anchor 2 stays 2, because the new point at 3 fills the
    // place left by the one at 0.
    EXPECT_EQ (lanes[0].lfos[0].startAnchor, 0);
    EXPECT_EQ (lanes[0].lfos[0].endAnchor, 2);
}

TEST (CCLanes, AppendedPointsKeepAnchorsOnTheirPoints)
{
    NoteSequence seq;
    const int id = seq.addCCLane (1, "Mod");
    seq.setCCLanePoints (id, { ap (1.0, 0.1), ap (3.0, 0.2) });
    seq.changeCCLane (id, [] (CCAutomationLane& lane) { lane.lfos = { lfoAnchored (0, 1, 1.0, 3.0) }; });
    seq.publishDirtyCCLanes();

    // Merged by time this gives 0.5, 1, 2, 3, 3, 5, so the old points move from indexes 0 and 1 to
    // 1 and 3.
    seq.appendCCLanePoints (id, { ap (0.5, 0.0), ap (2.0, 0.0), ap (3.0, 0.9), ap (5.0, 0.0) });
    const auto lane = seq.copyCCLanes()[0];
    ASSERT_EQ (lane.points.size(), 6u);
    EXPECT_DOUBLE_EQ (lane.points[(size_t) lane.lfos[0].startAnchor].time, 1.0);
    EXPECT_EQ (lane.lfos[0].endAnchor, 3); // the old point at 3 stays before the appended one at 3
    EXPECT_DOUBLE_EQ (lane.points[3].value, 0.2);
}

TEST (CCLanes, EditedLanesReachTheAudioThreadAtTheNextTimerTick)
{
    NoteSequence seq;
    const int id = seq.addCCLane (1, "Mod");
    const auto before = seq.lanesVersion();

    EXPECT_TRUE (seq.changeCCLane (id, [] (CCAutomationLane& lane) { lane.defaultValue = 1.0; }));
    EXPECT_TRUE (seq.areLanesDirty());
    // The version rises with the edit itself, before anything is published.
    EXPECT_GT (seq.lanesVersion(), before);
    EXPECT_DOUBLE_EQ (publishedDefault (seq), 0.5); // not published yet

    seq.publishDirtyCCLanes();
    EXPECT_FALSE (seq.areLanesDirty());
    EXPECT_DOUBLE_EQ (publishedDefault (seq), 1.0);
    // For an unknown lane the callback must not run at all; it would fail the test if it did.
    EXPECT_FALSE (seq.changeCCLane (99, [] (CCAutomationLane&) { ADD_FAILURE() << "no lane 99"; }));
    EXPECT_FALSE (seq.findCCLane (99));
}

TEST (CCLanes, ScaleTimesMapsNotesAndLanesAroundTheAnchor)
{
    NoteSequence seq;
    NoteData note;
    note.startBeat = 10.0;
    note.lengthBeats = 1.0;
    note.soundEndBeat = 11.0;
    seq.addNote (note);
    const int id = seq.addCCLane (1, "Mod");
    auto p = ap (4.0, 0.5);
    p.handleInX = -0.5;
    p.handleOutX = 0.25;
    seq.setCCLanePoints (id, { p, ap (12.0, 0.5) });

    // Each time t becomes 8 + (t - 8) * 2: the note start goes from 10 to 12, its sound end from
    // 11 to 14, and the first point from 4 to 0.
    seq.scaleTimes (8.0, 2.0);
    const auto notes = seq.copyNotes();
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 12.0);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 2.0);
    EXPECT_DOUBLE_EQ (notes[0].soundEndBeat, 14.0);
    const auto lane = seq.copyCCLanes()[0];
    EXPECT_DOUBLE_EQ (lane.points[0].time, 0.0);
    // Handles are offsets from their point, so they are multiplied by 2 without the anchor, as the
    // note length is.
    EXPECT_DOUBLE_EQ (lane.points[0].handleInX, -1.0);
    EXPECT_DOUBLE_EQ (lane.points[0].handleOutX, 0.5);
    EXPECT_DOUBLE_EQ (lane.points[1].time, 16.0);

    const auto version = seq.version();
    // A factor of 1 changes nothing and a negative one is refused; neither may raise the version.
    seq.scaleTimes (8.0, 1.0);
    seq.scaleTimes (8.0, -2.0);
    EXPECT_EQ (seq.version(), version);
}

