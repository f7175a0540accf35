// The join key and the point join in the roll: voices or one note, one undo step, what ends up
// selected, the bridge between two notes' end points, merged points, and the pairs that cannot be
// bridged.
#include "model/NoteSequence.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ShortcutRegistry.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace joincommandstest
{
// A roll with default shortcuts and quick access to the join settings, for cases that press the
// real join key or run the menu's command.
struct JoinRoll
{
    // The shortcut registry is one instance for the whole process, so bindings left by another
    // test would otherwise decide what "J" does here.
    JoinRoll() { glimmerkey::prefs::ShortcutRegistry::instance().resetForTesting(); }

    RollBench bench { RollBench::Options { 1000, 600 } };
    // Gives the roll's live settings by reference: a value written here is the one the next join
    // reads.
    pr::join::JoinSettings& settings() { return bench.roll().registries().folderStates.get<pr::JoinState>().settings; }
    void selectAll()
    {
        for (const auto& n : bench.sequence().copyNotes())
            bench.state().selection.notes.insert (n.id);
    }
    // Point times run from 0 to 1 over the note's length, and pitches are semitones relative to
    // its number. Cases expect an undo depth of 1 after a join without clearing the history, so
    // this set-up must add no step.
    int addBent (int number, double start, double length, std::vector<model::PitchPoint> points)
    {
        const int id = bench.addNote (number, start, length);
        bench.sequence().setPitchPoints (id, std::move (points));
        return id;
    }
    // Runs a command by its row name without a key press. The result tells whether it did
    // anything, whereas typeKey is true for a join key that changes nothing.
    bool runFromMenu (const char* row) { return bench.roll().context().registries.commands.perform (bench.roll().context(), row); }
};

TEST (JoinCommands, TheJoinKeyJoinsChordsVoiceByVoiceOrIntoOneNoteInOneStep)
{
    for (const bool smart : { true, false })
    {
        SCOPED_TRACE (smart ? "Smart" : "Plain");
        JoinRoll roll;
        roll.settings().splitVoices = smart;
        const int chords[3][3] = { { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 } };
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 3; ++v)
                roll.bench.addNote (chords[c][v], c, 1.0);
        roll.selectAll();

        EXPECT_TRUE (roll.bench.typeKey ("J"));
        const auto notes = roll.bench.sequence().copyNotes();
        ASSERT_EQ (notes.size(), smart ? 3u : 1u);
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        // The nine old ids must leave the selection: it holds exactly the new notes, and the
        // primary is one of them.
        EXPECT_EQ (roll.bench.state().selection.notes.size(), notes.size());
        EXPECT_TRUE (roll.bench.state().selection.notes.contains (roll.bench.state().selection.primaryId));
        for (const auto& n : notes)
        {
            EXPECT_DOUBLE_EQ (n.startBeat, 0.0);
            EXPECT_DOUBLE_EQ (n.lengthBeats, 3.0);
            EXPECT_TRUE (roll.bench.state().selection.notes.contains (n.id));
        }
        if (smart)
        {
            std::vector<int> lowest;
            for (const auto& n : notes)
                lowest.push_back (n.noteNumber);
            // Sorted so that the check does not depend on the order in which the join adds its
            // notes.
            std::sort (lowest.begin(), lowest.end());
            EXPECT_EQ (lowest, std::vector<int> ({ 60, 64, 67 }));
        }

        EXPECT_TRUE (roll.bench.typeKey ("Ctrl+Z"));
        EXPECT_EQ (roll.bench.sequence().noteCount(), 9);
    }
}

TEST (JoinCommands, FewerThanTwoNotesOrAOneNoteVoiceChangeNothing)
{
    JoinRoll roll;
    const int lone = roll.bench.addNote (60, 0.0, 1.0);
    roll.bench.state().selection.notes.insert (lone);
    EXPECT_TRUE (roll.bench.typeKey ("J")); // still the join key's
    EXPECT_EQ (roll.bench.undoDepth(), 0);

    // Two notes far apart in pitch and at once: two voices of one note each keep their ids.
    const int other = roll.bench.addNote (90, 0.0, 1.0);
    roll.bench.state().selection.notes.insert (other);
    EXPECT_TRUE (roll.bench.typeKey ("J"));
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    EXPECT_EQ (roll.bench.sequence().noteCount(), 2);
    // The ids are checked as well as the count, since replacing the notes with equal new ones
    // would drop them from the selection.
    EXPECT_TRUE (roll.bench.state().selection.notes.contains (lone));
    EXPECT_TRUE (roll.bench.state().selection.notes.contains (other));
}

TEST (JoinCommands, AJoinThatMakesNoNoteSaysWhy)
{
    // A chord in "Smart" is one voice per note: nothing to join, and the warning says so, naming
    // the way out. A join that does make a note says nothing.
    const struct
    {
        const char* name;
        bool smart;
        double starts[3];
        size_t notesAfter;
        bool warned;
    } cases[] = {
        { "a chord, Smart", true, { 0.0, 0.0, 0.0 }, 3, true },
        { "a chord, Plain", false, { 0.0, 0.0, 0.0 }, 1, false },
        { "a line, Smart", true, { 0.0, 1.0, 2.0 }, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        JoinRoll roll;
        roll.settings().splitVoices = c.smart;
        const int pitches[3] = { 60, 64, 67 };
        for (int i = 0; i < 3; ++i)
            roll.bench.addNote (pitches[i], c.starts[i], 1.0);
        roll.selectAll();
        EXPECT_TRUE (roll.bench.typeKey ("J"));
        EXPECT_EQ ((size_t) roll.bench.sequence().noteCount(), c.notesAfter);
        const auto& warning = roll.bench.state().panels.warning;
        EXPECT_EQ (warning.visible, c.warned);
        if (c.warned)
        {
            EXPECT_EQ (warning.title, "Join");
            // The whole text is compared, with the mode names and the Ctrl+J shortcut in it, so a
            // change to any of these has to be made here too.
            EXPECT_EQ (warning.detail, "These notes sound together, so Smart join keeps each one as its own voice. Select notes "
                                       "that follow one another, or choose Plain in the Join settings (Ctrl+J) to make them one note.");
            EXPECT_EQ (roll.bench.undoDepth(), 0);
        }
    }
}

TEST (JoinCommands, PlainJoinPointsBridgesTheEndOfOneNoteToTheStartOfTheNext)
{
    JoinRoll roll;
    roll.settings().splitVoices = false;
    const int a = roll.addBent (60, 0.0, 1.0, { { 0, 0 }, { 1, 0 } });
    const int b = roll.addBent (62, 2.0, 1.0, { { 0, 0 }, { 1, 0 } });
    auto& selection = roll.bench.state().selection;
    // With the point tool active the join key acts on the selected points, so the tool is set
    // before the key is pressed.
    roll.bench.state().tool.tool = pr::toolPoint;
    // Index 1 is the last point of a, at beat 1, and index 0 the first point of b, at beat 2: the
    // two ends that face each other across the gap.
    selection.points.insert (a, 1);
    selection.points.insert (b, 0);

    EXPECT_TRUE (roll.bench.typeKey ("J"));
    const auto notes = roll.bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    const auto& joined = notes.front();
    EXPECT_EQ (joined.noteNumber, 60);
    EXPECT_DOUBLE_EQ (joined.startBeat, 0.0);
    EXPECT_DOUBLE_EQ (joined.lengthBeats, 3.0);
    ASSERT_EQ (joined.pitchPoints.size(), 3u);
    // The two chosen points become one at their average. They lie at beats 1 and 2 with pitches 0
    // and 2 relative to note 60, which gives beat 1.5 and pitch 1; over three beats that is time
    // 0.5. The last point sits at 2 because b was two semitones higher.
    const double expected[3][2] = { { 0, 0 }, { 0.5, 1 }, { 1, 2 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (joined.pitchPoints[(size_t) i].time, expected[i][0], 1.0e-9);
        EXPECT_NEAR (joined.pitchPoints[(size_t) i].pitch, expected[i][1], 1.0e-9);
    }
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    // The join makes the result the primary note and selects the joint under that note's id, so
    // point selections must not keep pointing at a or b.
    EXPECT_EQ (selection.primaryId, joined.id);
    ASSERT_EQ (selection.points.size(), 1u);
    EXPECT_TRUE (selection.points.contains (joined.id, 1)); // the joint
}

TEST (JoinCommands, PointPairsThatCannotBeBridgedJoinTheWholeNotes)
{
    struct Case
    {
        const char* name;
        bool smart;
        int firstIndex; // of A's points, then B's first point
        double bStart;
    };
    const Case cases[] = {
        { "Smart mode joins with the settings", true, 1, 2.0 },
        { "two first points", false, 0, 2.0 },
        // B starts inside A: bridging would put B's points before the new note's start.
        { "the second note starts before the first ends", false, 1, 0.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        JoinRoll roll;
        roll.settings().splitVoices = c.smart;
        const int a = roll.addBent (60, 0.0, 1.0, { { 0, 0 }, { 1, 0 } });
        // One semitone apart and one after the other, the notes also form a single voice in the
        // Smart case, so one note is expected in all three rows.
        const int b = roll.addBent (61, c.bStart, 1.0, { { 0, 0 }, { 1, 0 } });
        roll.bench.state().tool.tool = pr::toolPoint;
        roll.bench.state().selection.points.insert (a, c.firstIndex);
        roll.bench.state().selection.points.insert (b, 0);
        EXPECT_TRUE (roll.bench.typeKey ("J"));
        const auto notes = roll.bench.sequence().copyNotes();
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_DOUBLE_EQ (notes.front().startBeat, 0.0);
        // B ends last in each row, so the joined note reaches from 0 to B's end: 3 beats for a
        // start at 2, and 1.5 for a start at 0.5.
        EXPECT_DOUBLE_EQ (notes.front().lengthBeats, c.bStart + 1.0);
        // No selected point is left, which tells a join of whole notes from a bridge, where the
        // joint stays selected.
        EXPECT_TRUE (roll.bench.state().selection.points.empty());
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
}

TEST (JoinCommands, PointsOfOneNoteMergeIntoTheirAverageFromTheMenuWithAnyTool)
{
    JoinRoll roll;
    const int id = roll.addBent (60, 0.0, 2.0, { { 0, 0 }, { 0.2, 0 }, { 0.4, 3 }, { 0.6, 6 }, { 1, 6 } });
    // This refers to the live selection, so the checks after the join read what the command left
    // in it.
    auto& points = roll.bench.state().selection.points;
    points.insert (id, 1);
    points.insert (id, 2);
    points.insert (id, 3);
    EXPECT_TRUE (roll.runFromMenu ("joinPoints"));
    const auto curve = roll.bench.note (id)->pitchPoints;
    // Three of the five points become one, which leaves 5 - 3 + 1 = 3. Its time is (0.2 + 0.4 +
    // 0.6) / 3 = 0.4 and its pitch (0 + 3 + 6) / 3 = 3.
    ASSERT_EQ (curve.size(), 3u);
    EXPECT_NEAR (curve[1].time, 0.4, 1.0e-9);
    EXPECT_NEAR (curve[1].pitch, 3.0, 1.0e-9);
    ASSERT_EQ (points.size(), 1u);
    // The merged point takes the place of the first one merged, so its index is 1 in the shortened
    // curve.
    EXPECT_TRUE (points.contains (id, 1));
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    // Only one point left selected: nothing more to join.
    EXPECT_FALSE (roll.runFromMenu ("joinPoints"));
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}
} // namespace joincommandstest
