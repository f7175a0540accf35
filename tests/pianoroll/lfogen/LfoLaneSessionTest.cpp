// The LFO generator on a note's expression curve and on a CC lane, and the LFO menus' actions:
// previews in the model, Cancel back to exactly what was, Apply and the menu actions one undo
// step each.
#include "dialogs/lfo/LFODialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/lfogen/LfoLaneSession.h"
#include "pianoroll/lfogen/LfoMenus.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace lane = glimmerkey::pianoroll::lfoLaneSession;
namespace lfoMenuCalls = glimmerkey::pianoroll::lfoMenus;

namespace
{
// The shared start: one note with a four-point pan curve, one CC lane with five points, and an
// empty undo history. The references are taken from bench, so bench has to stay the first member:
// members are initialised in the order they are declared.
struct LaneLfoFixture : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();
    int noteId = -1, laneId = -1;
    model::NoteData noteBefore;
    std::vector<model::CCAutomationLane> lanesBefore;

    LaneLfoFixture()
    {
        model::NoteData n;
        n.noteNumber = 60;
        n.lengthBeats = 2.0;
        // Pan runs from 0 to 1 over the note's length, and the dialog shows a value v as v * 12 -
        // 6 semitones: 0.5 is 0, 0.7 is 2.4 and 0.2 is -3.6.
        n.panPoints = { { 0.0, 0.5 }, { 0.3, 0.7 }, { 0.6, 0.2 }, { 1.0, 0.5 } };
        n.pressurePoints = { { 0.0, 0.8 }, { 1.0, 0.8 } };
        // The notes get new ids here, so the id has to be read back from the sequence rather than
        // from n.
        sequence.replaceAllNotesWithNewIds ({ n });
        noteId = sequence.copyNotes().front().id;
        laneId = sequence.addCCLane (1, "Mod");
        // Lane points are in beats, not in fractions of a note. The tests count on the indexes
        // this gives: 1 is beat 4, 2 is beat 5 and 3 is beat 6, with beat 0 before them and beat 8
        // after.
        for (const auto& [t, v] : { std::pair { 0.0, 0.5 }, { 4.0, 0.5 }, { 5.0, 0.9 }, { 6.0, 0.5 }, { 8.0, 0.1 } })
            sequence.addCCLanePoint (laneId, t, v);
        // Drops the undo steps of the setup, so that undoDepth() counts a test's own steps from 0.
        sequence.clearHistory();
        noteBefore = *sequence.findNote (noteId);
        lanesBefore = sequence.copyCCLanes();
        bench.tick();
    }

    // Reads the lane afresh as a copy, so a result kept in a variable does not follow later
    // previews. A lane that is gone gives a default one.
    model::CCAutomationLane laneNow() const
    {
        for (const auto& l : sequence.copyCCLanes())
            if (l.laneId == laneId)
                return l;
        return {};
    }

    // Runs what was posted to the message queue. The tests call it after a dialog's Cancel or
    // Apply, before they look at the model.
    static void settle() { test::runPostedMessages(); }
};

// Compares times and values exactly, since Cancel has to bring back the very same numbers. Of the
// LFOs only their number is compared.
bool sameLane (const model::CCAutomationLane& a, const model::CCAutomationLane& b)
{
    if (a.points.size() != b.points.size() || a.lfos.size() != b.lfos.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].time != b.points[i].time || a.points[i].value != b.points[i].value)
            return false;
    return true;
}
} // namespace

TEST_F (LaneLfoFixture, ExpressionPreviewStaysInRangeAndCancelRestores)
{
    // Here 3 selects the pan curve, and 0 and 3 are the first and last point of the span, so the
    // LFO covers the whole curve.
    auto* dialog = lane::openOnExpression (sessions, context, noteId, 3, 0, 3);
    ASSERT_NE (dialog, nullptr);
    settle();
    EXPECT_FALSE (dialog->speedAnchorEnabled) << "an expression LFO has no speed anchor";
    EXPECT_EQ (dialog->startPitch, 0.0) << "pan 0.5 is 0 semitones";
    // The change is sent synchronously, so the slider's listeners have run, and the preview is in
    // the model, before the next line reads it.
    dialog->depthSlider.setValue (20.0, juce::sendNotificationSync);
    const auto played = noteIn (playedNotes (sequence), noteId);
    ASSERT_GT (played.panPoints.size(), 4u);
    // Staying in range is not enough, as a swing that was merely too small would do so as well: at
    // least one point has to sit exactly on 0 or 1.
    bool reachesLimit = false;
    for (const auto& p : played.panPoints)
    {
        ASSERT_GE (p.value, 0.0);
        ASSERT_LE (p.value, 1.0);
        reachesLimit = reachesLimit || p.value == 0.0 || p.value == 1.0;
    }
    EXPECT_TRUE (reachesLimit) << "a swing past 6 semitones is held at the lane's ends";
    EXPECT_EQ (played.pressurePoints.size(), 2u) << "other curves untouched";

    dialog->onCancel();
    settle();
    EXPECT_TRUE (*sequence.findNote (noteId) == noteBefore);
    // A preview writes to the model but adds nothing to the undo history.
    EXPECT_EQ (sequence.undoDepth(), 0);
}

TEST_F (LaneLfoFixture, ExpressionApplyAddsTheRecordAndTheMenuEditsBakesAndDeletesIt)
{
    auto* dialog = lane::openOnExpression (sessions, context, noteId, 3, 1, 2);
    ASSERT_NE (dialog, nullptr);
    settle();
    EXPECT_EQ (dialog->onBake, nullptr) << "lane LFOs are not baked from the dialog";
    dialog->onApply();
    settle();
    EXPECT_EQ (sequence.undoDepth(), 1);
    auto note = *sequence.findNote (noteId);
    // After Apply the swing is held in the record's generatedPoints, and the pan curve has its own
    // four points again.
    EXPECT_EQ (note.panPoints.size(), noteBefore.panPoints.size()) << "the curve's own points are back";
    ASSERT_EQ (note.expressionLfos.size(), 1u);
    EXPECT_EQ (note.expressionLfos[0].type, 2);
    EXPECT_EQ (note.expressionLfos[0].startAnchor, 1);
    EXPECT_FALSE (note.expressionLfos[0].generatedPoints.empty());
    const auto withLfo = note;

    // Edit from the menu, then Cancel: the record is exactly as it was.
    lfoMenuCalls::handle (sessions, context, lfoMenuCalls::Kind::expression, noteId, 0, lfoMenuCalls::editItem);
    dialog = lane::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    settle();
    EXPECT_TRUE (noteIn (playedNotes (sequence), noteId).expressionLfos.empty()) << "left out while it is edited";
    dialog->onCancel();
    settle();
    EXPECT_TRUE (*sequence.findNote (noteId) == withLfo);
    EXPECT_EQ (sequence.undoDepth(), 1);

    // Edit and Apply replaces it in one step; undo gives the old record back.
    lfoMenuCalls::handle (sessions, context, lfoMenuCalls::Kind::expression, noteId, 0, lfoMenuCalls::editItem);
    dialog = lane::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->cyclesSlider.setValue (9.0, juce::sendNotificationSync);
    dialog->onApply();
    settle();
    // One step more than before: taking the old record out and putting the new one in count as a
    // single step, so the undo below restores the old record.
    EXPECT_EQ (sequence.undoDepth(), 2);
    ASSERT_EQ (sequence.findNote (noteId)->expressionLfos.size(), 1u);
    EXPECT_NEAR (sequence.findNote (noteId)->expressionLfos[0].cycles, 9.0, 1e-9);
    sequence.undo();
    EXPECT_TRUE (*sequence.findNote (noteId) == withLfo);

    // The undo above left one step, so the bake makes it 2 again. Baking moves the generated
    // points into the pan curve and drops the record.
    lfoMenuCalls::handle (sessions, context, lfoMenuCalls::Kind::expression, noteId, 0, lfoMenuCalls::bakeItem);
    EXPECT_EQ (sequence.undoDepth(), 2);
    note = *sequence.findNote (noteId);
    EXPECT_TRUE (note.expressionLfos.empty());
    EXPECT_GT (note.panPoints.size(), noteBefore.panPoints.size()) << "the LFO is in the points now";
    // Takes the bake back, as Delete needs a record to act on. Unlike the bake, Delete leaves the
    // curve with its own four points.
    sequence.undo();
    lfoMenuCalls::handle (sessions, context, lfoMenuCalls::Kind::expression, noteId, 0, lfoMenuCalls::deleteItem);
    note = *sequence.findNote (noteId);
    EXPECT_TRUE (note.expressionLfos.empty());
    EXPECT_EQ (note.panPoints.size(), noteBefore.panPoints.size());
}

TEST_F (LaneLfoFixture, CcLanePreviewMapsTheSpanAndApplyIsOneUndoStep)
{
    // A span needs two different points and a lane that exists, so neither a one-point span nor an
    // unknown lane id opens a dialog.
    EXPECT_EQ (lane::openOnCcLane (sessions, context, laneId, 1, 1), nullptr);
    EXPECT_EQ (lane::openOnCcLane (sessions, context, laneId + 99, 0, 1), nullptr);
    auto* dialog = lane::openOnCcLane (sessions, context, laneId, 1, 3);
    ASSERT_NE (dialog, nullptr);
    settle();
    // The dialog works on a span from 0 to 1 while the lane holds beats. Position t stands for
    // beat 4 + 2 * t here, so 0.5 is beat 5.
    EXPECT_EQ (dialog->spanStart, 0.0);
    EXPECT_EQ (dialog->spanEnd, 1.0);
    EXPECT_EQ (dialog->noteBeats, 2.0) << "beat 4 to beat 6";
    dialog->depthSlider.setValue (3.0, juce::sendNotificationSync);
    const auto previewed = laneNow();
    ASSERT_GT (previewed.points.size(), 5u);
    EXPECT_EQ (previewed.points.front().time, 0.0) << "points before the span keep their place";
    EXPECT_EQ (previewed.points.back().time, 8.0) << "and after it";
    // The first and last points lie outside the span and were checked above, so the loop leaves
    // them out. The rest, the span's ends and the generated points, must lie within beats 4 to 6.
    for (size_t i = 1; i + 1 < previewed.points.size(); ++i)
    {
        EXPECT_GE (previewed.points[i].time, 4.0);
        EXPECT_LE (previewed.points[i].time, 6.0);
    }

    dialog->onCancel();
    settle();
    EXPECT_TRUE (sameLane (laneNow(), lanesBefore.front()));
    EXPECT_EQ (sequence.undoDepth(), 0);

    dialog = lane::openOnCcLane (sessions, context, laneId, 1, 3);
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->onApply();
    settle();
    EXPECT_EQ (sequence.undoDepth(), 1);
    const auto applied = laneNow();
    EXPECT_EQ (applied.points.size(), lanesBefore.front().points.size());
    ASSERT_EQ (applied.lfos.size(), 1u);
    // A lane's record keeps its span in beats, not on the dialog's scale of 0 to 1.
    EXPECT_EQ (applied.lfos[0].startTime, 4.0);
    EXPECT_EQ (applied.lfos[0].endTime, 6.0);
    EXPECT_FALSE (applied.lfos[0].generatedPoints.empty());
    sequence.undo();
    EXPECT_TRUE (laneNow().lfos.empty()) << "undo removes the segment in one step";
    sequence.redo();

    lfoMenuCalls::handle (sessions, context, lfoMenuCalls::Kind::ccLane, laneId, 0, lfoMenuCalls::editItem);
    dialog = lane::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    settle();
    EXPECT_TRUE (laneNow().lfos.empty()) << "left out while it is edited";
    dialog->onCancel();
    settle();
    ASSERT_EQ (laneNow().lfos.size(), 1u) << "Cancel puts it back";
    lfoMenuCalls::handle (sessions, context, lfoMenuCalls::Kind::ccLane, laneId, 0, lfoMenuCalls::deleteItem);
    EXPECT_TRUE (laneNow().lfos.empty());
    // Apply and Delete are one step each; the cancelled edit between them added none.
    EXPECT_EQ (sequence.undoDepth(), 2);
}

TEST_F (LaneLfoFixture, OneGeneratorAtATimeAndTheMenuReadsAsItShould)
{
    auto* first = lane::openOnExpression (sessions, context, noteId, 3, 0, 3);
    ASSERT_NE (first, nullptr);
    settle();
    first->depthSlider.setValue (5.0, juce::sendNotificationSync);
    // Opening here cancels the first generator, though that one is on a note and this one on a
    // lane. From here on only the second dialog is used.
    auto* second = lane::openOnCcLane (sessions, context, laneId, 1, 3);
    ASSERT_NE (second, nullptr);
    settle();
    EXPECT_TRUE (*sequence.findNote (noteId) == noteBefore) << "the earlier generator was cancelled, its preview undone";
    second->onCancel();
    settle();

    const auto menu = lfoMenuCalls::build (lfoMenuCalls::Kind::ccLane);
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().isSeparator ? "-" : it.getItem().text + "=" + juce::String (it.getItem().itemID));
    EXPECT_EQ (texts.joinIntoString ("|"), "Edit LFO...=1|Bake LFO to Points=2|-|Delete LFO=3");
    EXPECT_EQ (lfoMenuCalls::build (lfoMenuCalls::Kind::pitch).getNumItems(), 3) << "three items and a separator";
}

TEST_F (LaneLfoFixture, EditsOfTheLaneWhileTheGeneratorIsOpenReachItAndOutliveIt)
{
    auto* dialog = lane::openOnCcLane (sessions, context, laneId, 1, 3);
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);
    // The preview's points sit in the lane, so the indexes have shifted: beat 8 is no longer 4 but
    // n - 1, and beat 6, the span's end, is n - 2.
    int n = (int) laneNow().points.size();
    ASSERT_GT (n, 5);

    // The user moves the point after the span, then the span's last point.
    sequence.setCCLanePoint (laneId, n - 1, 8.0, 0.7);
    // The tick gives the open generator its chance to take up the edit and to preview again over
    // it.
    bench.tick();
    EXPECT_NEAR (laneNow().points.back().value, 0.7, 1e-12) << "the next preview keeps the edit";
    sequence.setCCLanePoint (laneId, n - 2, 6.0, 0.8);
    bench.tick();
    // 0.8 * 12 - 6 is 3.6 semitones. The end pitch and the base curve under the swing have to
    // agree on it, or the swing would run towards the old end.
    EXPECT_NEAR (dialog->endPitch, 0.8 * 12.0 - 6.0, 1e-9) << "the generator's span ends there now";
    EXPECT_NEAR (dialog->baseCurve (1.0), 0.8 * 12.0 - 6.0, 1e-9);
    EXPECT_EQ (dialog->noteBeats, 2.0);
    dialog->onCancel();
    settle();
    // This variable hides the namespace alias of the same name, yet lane::openOnExpression below
    // still compiles: the lookup of a name before :: ignores variables.
    auto lane = laneNow();
    ASSERT_EQ (lane.points.size(), 5u) << "the span's own points are back";
    EXPECT_NEAR (lane.points[3].value, 0.8, 1e-12) << "and the user's edits stay";
    EXPECT_NEAR (lane.points[4].value, 0.7, 1e-12);

    // On a note: an edit of another curve of the note stays, and leaves the generator's span.
    dialog = lane::openOnExpression (sessions, context, noteId, 3, 1, 2);
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);
    const double endBefore = dialog->endPitch;
    sequence.setPressurePoints (noteId, { { 0.0, 0.1 }, { 1.0, 0.3 } });
    bench.tick();
    EXPECT_EQ (dialog->endPitch, endBefore) << "a pressure edit is no edit of the pan curve";
    n = (int) sequence.findNote (noteId)->panPoints.size();
    // This copy holds the preview's points as well, so the call below writes them back together
    // with the user's change. The generator has to tell the one changed point from its own, and
    // Apply then leaves four points, not the previewed ones.
    auto pan = sequence.findNote (noteId)->panPoints;
    pan.back().value = 0.9;
    sequence.setPanPoints (noteId, pan); // the pan curve's last point, after the span
    bench.tick();
    dialog->onApply();
    settle();
    const auto note = *sequence.findNote (noteId);
    ASSERT_EQ (note.panPoints.size(), noteBefore.panPoints.size());
    EXPECT_NEAR (note.panPoints.back().value, 0.9, 1e-12);
    ASSERT_EQ (note.pressurePoints.size(), 2u);
    EXPECT_NEAR (note.pressurePoints[1].value, 0.3, 1e-12);
    EXPECT_EQ (note.expressionLfos.size(), 1u);
}

TEST_F (LaneLfoFixture, ACcSpanShorterThanOneHundredthOfABeatOpensNothing)
{
    // The points lie 0.005 and 0.015 beat apart, 0.02 in all, so spans on both sides of the limit
    // of 0.01 beat can be tried by the choice of indexes alone.
    const int shortLane = sequence.addCCLane (2, "Breath");
    sequence.addCCLanePoint (shortLane, 1.0, 0.2);
    sequence.addCCLanePoint (shortLane, 1.005, 0.8);
    sequence.addCCLanePoint (shortLane, 1.02, 0.8);
    bench.tick();
    EXPECT_EQ (lane::openOnCcLane (sessions, context, shortLane, 0, 1), nullptr) << "0.005 beat";
    EXPECT_EQ (lane::openOnCcLane (sessions, context, shortLane, 1, 0), nullptr) << "reversed";
    EXPECT_EQ (lane::openOnCcLane (sessions, context, shortLane, 0, 3), nullptr) << "past the points";
    auto* dialog = lane::openOnCcLane (sessions, context, shortLane, 0, 2);
    ASSERT_NE (dialog, nullptr) << "0.02 beat is enough";
    EXPECT_NEAR (dialog->noteBeats, 0.02, 1e-12);
    dialog->onCancel();
    settle();
}

TEST_F (LaneLfoFixture, ACcSpanSqueezedBelowAThousandthOfABeatKeepsTheGeneratorsRange)
{
    auto* dialog = lane::openOnCcLane (sessions, context, laneId, 1, 2); // beats 4 to 5
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);
    const int n = (int) laneNow().points.size();
    // Beats 6 and 8 follow the span, so its end is the third point from the last. The move leaves
    // 0.0005 beat between start and end, too short for the generator to follow; the value 0.9 is
    // what it was.
    sequence.setCCLanePoint (laneId, n - 3, 4.0005, 0.9); // the span's end dragged onto its start
    bench.tick();
    EXPECT_EQ (dialog->noteBeats, 1.0) << "the generator keeps its range";
    dialog->onCancel();
    settle();
    const auto lane = laneNow();
    ASSERT_EQ (lane.points.size(), 5u);
    EXPECT_NEAR (lane.points[2].time, 4.0005, 1e-12) << "the lane keeps the user's edit";
    EXPECT_NEAR (lane.points[2].value, 0.9, 1e-12);
}

TEST_F (LaneLfoFixture, AnExpressionLfoAppliedToANoteInAGroupReachesTheWholeGroup)
{
    // A second note that joins the group with the same pan curve, so the span's point indexes name
    // the same points on both notes.
    const int mate = sequence.createNote (64, 4.0, 2.0);
    const int group = sequence.ensureGroupId (noteId);
    auto m = *sequence.findNote (mate);
    m.groupId = group;
    m.panPoints = noteBefore.panPoints;
    sequence.replaceNote (mate, m);
    sequence.clearHistory();
    bench.tick();
    auto* dialog = lane::openOnExpression (sessions, context, noteId, 3, 0, 3);
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->onApply();
    settle();
    EXPECT_EQ (sequence.undoDepth(), 1);
    ASSERT_EQ (sequence.findNote (noteId)->expressionLfos.size(), 1u);
    EXPECT_EQ (sequence.findNote (mate)->expressionLfos.size(), 1u) << "the group's other note gets the LFO too";
    sequence.undo();
    EXPECT_TRUE (sequence.findNote (mate)->expressionLfos.empty()) << "in the same undo step";
}

// Edit LFO from the menu while the generator is open on another LFO of the same curve. That
// preview leaves its own LFO out and splices its points into the curve, so the second LFO has to
// be found, and its span counted, on the curve without it: else the generator opens nothing, or
// opens on points that are not the LFO's.
TEST_F (LaneLfoFixture, EditingASecondLfoWhileTheFirstIsOpenOpensOnTheSecondsSpan)
{
    // The parts of an LFO record that say where it lies and how fast it swings. Its generated
    // points are not compared.
    struct Record
    {
        double start, end, cycles;
        int firstAnchor, lastAnchor;
        bool operator== (const Record& o) const
        {
            return start == o.start && end == o.end && cycles == o.cycles && firstAnchor == o.firstAnchor && lastAnchor == o.lastAnchor;
        }
    };
    const auto recordsOf = [] (const auto& lfos) {
        std::vector<Record> out;
        for (const auto& l : lfos)
            out.push_back ({ l.startTime, l.endTime, l.cycles, l.startAnchor, l.endAnchor });
        return out;
    };
    struct Case
    {
        const char* name;
        lfoMenuCalls::Kind kind;
        std::pair<int, int> firstSpan, secondSpan;
        double secondBeats; // the dialog's length in beats: the note's on a curve, the span's on a lane
    };
    // On the pan curve the length is the whole note's, 2 beats. On the lane, points 2 to 4 are
    // beats 5 to 8, hence 3.
    const Case cases[] = {
        { "pan curve", lfoMenuCalls::Kind::expression, { 0, 1 }, { 2, 3 }, 2.0 },
        { "CC lane", lfoMenuCalls::Kind::ccLane, { 0, 1 }, { 2, 4 }, 3.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool cc = c.kind == lfoMenuCalls::Kind::ccLane;
        const int owner = cc ? laneId : noteId;
        const auto openOn = [&] (std::pair<int, int> s) {
            return cc ? lane::openOnCcLane (sessions, context, laneId, s.first, s.second)
                      : lane::openOnExpression (sessions, context, noteId, 3, s.first, s.second);
        };
        // This and the next lambda return copies made at the time of the call, so pointsBefore and
        // applied stay as they are while the model changes.
        const auto records = [&] { return cc ? recordsOf (laneNow().lfos) : recordsOf (sequence.findNote (noteId)->expressionLfos); };
        const auto points = [&] { return cc ? laneNow().points : sequence.findNote (noteId)->panPoints; };
        const auto pointsBefore = points();
        // The second span's indexes still hold after the first Apply, because Apply leaves the
        // curve's own points in place. 3 and 7 cycles tell the two LFOs apart later.
        for (const auto& [span, cycles] : { std::pair { c.firstSpan, 3.0 }, { c.secondSpan, 7.0 } })
        {
            auto* dialog = openOn (span);
            ASSERT_NE (dialog, nullptr);
            settle();
            dialog->cyclesSlider.setValue (cycles, juce::sendNotificationSync);
            dialog->onApply();
            settle();
        }
        const auto applied = records();
        ASSERT_EQ (applied.size(), 2u);

        lfoMenuCalls::handle (sessions, context, c.kind, owner, 0, lfoMenuCalls::editItem);
        auto* first = lane::openDialog (sessions);
        ASSERT_NE (first, nullptr);
        settle();
        first->depthSlider.setValue (5.0, juce::sendNotificationSync);
        // Without preview points in the curve the indexes would not have shifted, and finding the
        // second LFO's span would prove nothing.
        ASSERT_GT (points().size(), pointsBefore.size()) << "the first LFO's preview is in the curve";

        // Index 1 is meant on the list with both LFOs, although the first one's preview has taken
        // its own record out of that list.
        lfoMenuCalls::handle (sessions, context, c.kind, owner, 1, lfoMenuCalls::editItem);
        auto* second = lane::openDialog (sessions);
        ASSERT_NE (second, nullptr);
        settle();
        EXPECT_EQ (second->cycles(), 7.0) << "the second LFO's settings";
        EXPECT_EQ (second->noteBeats, c.secondBeats) << "on the second LFO's span";
        // A note curve's record uses the same scale of 0 to 1 as the dialog, here 0.6 to 1.0. A
        // lane's record is in beats, so its times cannot be compared this way.
        if (! cc)
        {
            EXPECT_EQ (second->spanStart, applied[1].start);
            EXPECT_EQ (second->spanEnd, applied[1].end);
        }
        second->cyclesSlider.setValue (9.0, juce::sendNotificationSync);
        second->onApply();
        settle();
        EXPECT_EQ (points(), pointsBefore) << "no preview is left in the curve";
        auto edited = applied;
        edited[1].cycles = 9.0;
        EXPECT_TRUE (records() == edited) << "the first LFO as it was, the second edited on its own span";
    }
}

// Apply changes the curve's point list, so indexes selected before it would name other points.
TEST_F (LaneLfoFixture, ApplyEmptiesTheLanesPointSelection)
{
    auto& lanes = context.registries.folderStates.get<pianoroll::LanesState>();
    lanes.exprSelection.owner = noteId;
    lanes.exprSelection.indexes = { 1, 2 };
    auto* dialog = lane::openOnExpression (sessions, context, noteId, 3, 1, 2);
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->onApply();
    settle();
    // An owner of -1 stands for no selection, and the indexes go with it, so that neither is left
    // without the other.
    EXPECT_EQ (lanes.exprSelection.owner, -1);
    EXPECT_TRUE (lanes.exprSelection.indexes.empty());

    lanes.ccSelection.owner = laneId;
    lanes.ccSelection.indexes = { 1, 3 };
    dialog = lane::openOnCcLane (sessions, context, laneId, 1, 3);
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->onCancel();
    settle();
    // Cancel gives the same point list back, so the indexes still name the same points and the
    // selection can stay.
    EXPECT_EQ (lanes.ccSelection.owner, laneId) << "Cancel keeps the selection";
    dialog = lane::openOnCcLane (sessions, context, laneId, 1, 3);
    ASSERT_NE (dialog, nullptr);
    settle();
    dialog->onApply();
    settle();
    EXPECT_EQ (lanes.ccSelection.owner, -1);
    EXPECT_TRUE (lanes.ccSelection.indexes.empty());
}
