// Notes the keys and the Stamp make land on the snap tuning inside the edit's own undo step, and
// notes a deletion leaves behind are re-snapped against the bass that is left.
#include "TuningSnapFixture.h"

#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "pianoroll/tuning/ScaleSnap.h"

#include <vector>

using namespace glimmerkey;
using glimmerkey::test::TuningSnapRoll;

namespace
{
class TuningSnapAfterEdits : public TuningSnapRoll
{
protected:
    /** The ids that are in the sequence now and were not in `before`. */
    std::vector<int> newIds (const std::set<int>& before)
    {
        std::vector<int> ids;
        for (const auto& n : bench.sequence().copyNotes())
            if (before.count (n.id) == 0)
                ids.push_back (n.id);
        return ids;
    }
    std::set<int> allIds()
    {
        std::set<int> ids;
        for (const auto& n : bench.sequence().copyNotes())
            ids.insert (n.id);
        return ids;
    }
};
} // namespace

// A paste or a duplicate of an unbent C# under 31-EDO lands on step 3, and one undo takes the
// copy away whole.
TEST_F (TuningSnapAfterEdits, PastedAndDuplicatedNotesLandOnTheTuningInTheirOwnStep)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> keys;
    };
    for (const Case& c : { Case { "paste", { "Ctrl+C", "Ctrl+V" } }, Case { "duplicate", { "Ctrl+B" } } })
    {
        SCOPED_TRACE (c.name);
        bench.sequence().rewriteAllNotes ([] (model::NoteSequence::NoteList& list) { list.clear(); });
        chooseTuning ("31-EDO", 31);
        const int source = bench.addNote (61, 0.0, 1.0);
        bench.state().selection.notes.clear();
        bench.state().selection.notes.insert (source);
        bench.state().selection.primaryId = source;
        const auto before = allIds();
        const int depth = bench.undoDepth();

        for (auto* key : c.keys)
            bench.typeKey (key);
        const auto made = newIds (before);
        ASSERT_EQ (made.size(), 1u);
        EXPECT_NEAR (firstPoint (made[0]), 60.0 + 3 * 12.0 / 31 - 61.0, 1e-9);
        EXPECT_TRUE (bench.note (source)->pitchPoints.empty()); // the source was not an edit of this step
        EXPECT_EQ (bench.undoDepth(), depth + 1);

        bench.typeKey ("Ctrl+Z");
        EXPECT_TRUE (newIds (before).empty());
    }
}

// A note the arrow keys move lands on the tuning in the key's own step: a transposition, a time
// nudge, a nudge of its points (a curve left flat snaps as a whole note) and a chord step's copy.
TEST_F (TuningSnapAfterEdits, NotesMovedByTheArrowKeysLandOnTheTuning)
{
    struct Case
    {
        const char* key;
        bool withPoints;
        double sounding; ///< the moved (or new) note's pitch, on 31-EDO
    };
    const double step = 12.0 / 31.0;
    const Case cases[] = {
        { "Ctrl+Up", false, 72.0 + 3 * step }, { "Right", false, 60.0 + 3 * step },
        { "Alt+Up", true, 60.0 + 3 * step },   { "Ctrl+Up", true, 72.0 + 3 * step },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        bench.sequence().rewriteAllNotes ([] (model::NoteSequence::NoteList& list) { list.clear(); });
        chooseTuning ("31-EDO", 31);
        bench.state().grid.gridSetting = 3;
        const int id = c.withPoints ? addBent (61, 1.0, 0.0, 0.0) : bench.addNote (61, 1.0, 1.0);
        auto& selection = bench.state().selection;
        selection.clear();
        selection.notes.insert (id);
        selection.primaryId = id;
        if (c.withPoints)
        {
            selection.points.insert (id, 0);
            selection.points.insert (id, 1);
        }
        bench.tick(); // the roll sees the points
        const int depth = bench.undoDepth();
        EXPECT_TRUE (bench.typeKey (c.key));
        const auto moved = *bench.note (id);
        EXPECT_NEAR (moved.noteNumber + firstPoint (id), c.sounding, 1e-6);
        EXPECT_EQ (bench.undoDepth(), depth + 1);
        bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (bench.note (id)->noteNumber, 61);
        EXPECT_DOUBLE_EQ (firstPoint (id), 0.0);
    }
}

// With snap off a paste changes no pitch.
TEST_F (TuningSnapAfterEdits, WithSnapOffAPasteKeepsItsPitch)
{
    chooseTuning ("31-EDO", 31);
    bench.state().grid.tuningSnap = false;
    const int source = bench.addNote (61, 0.0, 1.0);
    bench.state().selection.notes.insert (source);
    const auto before = allIds();
    bench.typeKey ("Ctrl+C");
    bench.typeKey ("Ctrl+V");
    const auto made = newIds (before);
    ASSERT_EQ (made.size(), 1u);
    EXPECT_TRUE (bench.note (made[0])->pitchPoints.empty());
}

// A tuning whose roots follow the bass: deleting the A under a C-E chord makes C the bass, and
// the E is re-snapped to a pure third over it in the delete's own step.
TEST_F (TuningSnapAfterEdits, DeletingTheBassReSnapsTheNotesThatSoundedWithIt)
{
    chooseTuning ("5-Limit Major");
    const int bass = bench.addNote (57, 0.0, 2.0);
    bench.addNote (60, 0.0, 2.0);
    const int third = bench.addNote (64, 0.0, 2.0);
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    const double overA = firstPoint (third);
    const int depth = bench.undoDepth();

    bench.state().selection.notes.clear();
    bench.state().selection.notes.insert (bass);
    bench.typeKey ("Delete");
    EXPECT_FALSE (bench.note (bass).has_value());
    EXPECT_NEAR (firstPoint (third), -0.1369, 1e-3); // 5/4 over C
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (bench.note (bass).has_value());
    EXPECT_DOUBLE_EQ (firstPoint (third), overA);
}

// The Stamp's chord is snapped with the stroke that made it.
TEST_F (TuningSnapAfterEdits, AStampedChordLandsOnTheTuning)
{
    chooseTuning ("31-EDO", 31);
    bench.state().tool.tool = pianoroll::toolStamp;
    pianoroll::stampStateOf (bench.roll().context()).chordFamily = 2; // Triads: a Major triad first
    pianoroll::stampStateOf (bench.roll().context()).chordIndex = 0;
    auto& stroke = bench.roll().registries().folderStates.get<pianoroll::StampStrokeState>();
    const int depth = bench.undoDepth();

    bench.showAround (3.5, 61);
    bench.pressOnGrid (4.0, 61);
    stroke.active = true;
    stroke.startBeat = 4.0;
    stroke.rootNote = 61;
    bench.dragTo (5.0, 61);
    bench.release();

    const auto notes = bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 3u);
    for (const auto& n : notes)
    {
        SCOPED_TRACE (n.noteNumber);
        const double target = std::round ((n.noteNumber - 60.0) * 31.0 / 12.0) * 12.0 / 31.0 + 60.0;
        EXPECT_NEAR (pianoroll::tuningsnap::firstPointValue (n), target - n.noteNumber, 1e-9);
    }
    EXPECT_EQ (bench.undoDepth(), depth + 1);
}

// Deleting the notes outside the scale flashes them first, as every other deletion does.
TEST_F (TuningSnapAfterEdits, OutsideScaleDeletionFlashesTheNotes)
{
    std::vector<int> flashed;
    bench.roll().context().hooks.flashNotes = [&] (const std::vector<int>& ids) { flashed = ids; };
    bench.state().scale.highlight = true;
    bench.state().scale.root = 0;
    bench.state().scale.mode = 0; // C major
    bench.addNote (60, 0.0, 1.0);
    const int outside = bench.addNote (61, 1.0, 1.0);
    pianoroll::scalesnap::snapNotesToScale (ctx(), true);
    EXPECT_EQ (flashed, std::vector<int> { outside });
    EXPECT_FALSE (bench.note (outside).has_value());
}
