// The Tuning Snap actions: retune and reset, the reference A, the pitch division, importing Scala
// scales and keyboard maps, and what each does to the notes and the undo history.
#include "TuningSnapFixture.h"

#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/TuningRoot.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapModal.h"
#include "prefs/Preferences.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateValues.h"
#include "support/AllocationCounter.h"
#include "theory/CustomTunings.h"

using namespace glimmerkey;
using glimmerkey::test::TuningSnapRoll;

namespace
{
class TuningSnapActions : public TuningSnapRoll
{
};
} // namespace

TEST_F (TuningSnapActions, RetuneMovesUnbentNotesInOneStepAndKeepsBentOnesAsDrawn)
{
    chooseTuning ("31-EDO", 31);
    const int a = bench.addNote (61, 0.0, 1.0);
    bench.addNote (64, 1.0, 1.0);
    bench.addNote (66, 2.0, 1.0);
    const int bent1 = addBent (62, 3.0, 0.0, 1.0);
    const int bent2 = addBent (65, 4.0, 0.3, -0.4);
    const int depth = bench.undoDepth();

    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    EXPECT_EQ (bench.toast(), "Retuned 3 notes to 31-EDO  (2 bent kept as drawn)");
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    EXPECT_NEAR (firstPoint (a), 60.0 + 3 * 12.0 / 31 - 61.0, 1e-9); // 61 -> step 3 of 31
    EXPECT_DOUBLE_EQ (bench.note (bent1)->pitchPoints.back().pitch, 1.0);
    EXPECT_DOUBLE_EQ (bench.note (bent2)->pitchPoints.front().pitch, 0.3);

    bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (bench.note (a)->pitchPoints.empty());
}

// The button names the notes a press would move; the toast after the press names the same ones,
// and says which were already in tune rather than counting them as retuned.
TEST_F (TuningSnapActions, RetuneCountsTheNotesItMovedAsItsButtonDid)
{
    chooseTuning ("31-EDO", 31);
    bench.addNote (60, 0.0, 1.0); // step 0 of 31: already in tune
    bench.addNote (61, 1.0, 1.0);
    bench.addNote (64, 2.0, 1.0);
    for (int i = 0; i < 3; ++i)
        addBent (62 + i, 3.0 + i, 0.0, 1.0);
    pianoroll::tuningactions::openModal (ctx());
    EXPECT_EQ (pianoroll::tuningmodal::layOut (pianoroll::tuningmodal::inputsOf (ctx())).retuneLabel, "RETUNE 2 NOTES");

    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    EXPECT_EQ (bench.toast(), "Retuned 2 notes to 31-EDO  (1 already in tune, 3 bent kept as drawn)");
    EXPECT_EQ (pianoroll::tuningmodal::layOut (pianoroll::tuningmodal::inputsOf (ctx())).retuneLabel, "RETUNE NOTES");

    // Pressed again, nothing moves: it says so instead of claiming a retune.
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    EXPECT_EQ (bench.toast(), "All 3 notes are already in tune with 31-EDO  (3 bent kept as drawn)");
}

TEST_F (TuningSnapActions, RetuneWithSnapOffTurnsItOnInTheSamePress)
{
    chooseTuning ("5-Limit Major");
    bench.state().grid.tuningSnap = false;
    bench.addNote (60, 0.0, 1.0); // the root under the third: already in tune
    bench.addNote (64, 0.0, 1.0);
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    EXPECT_TRUE (bench.state().grid.tuningSnap);
    EXPECT_EQ (bench.toast(), "Retuned 1 note to 5-Limit Major  (1 already in tune)");
}

TEST_F (TuningSnapActions, ResetWithSnapOffPutsFlatBendsBackOnTheGrid)
{
    const int id = addBent (60, 0.0, 0.4, 0.4);
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    EXPECT_EQ (bench.toast(), "Reset 1 note to 12-TET");
    EXPECT_DOUBLE_EQ (firstPoint (id), 0.0);
}

TEST_F (TuningSnapActions, NothingToRetuneSaysSo)
{
    chooseTuning ("5-Limit Major");
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    EXPECT_EQ (bench.toast(), "No notes to retune");
    addBent (62, 0.0, 0.0, 2.0);
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    EXPECT_EQ (bench.toast(), "Only bent notes here - their drawn curves are kept");
}

// A new reference A does not move notes already tuned: they keep sounding where they were and
// the user is told how many follow the old tuning.
TEST_F (TuningSnapActions, ReferenceChangeKeepsSoundingPitchesAndCountsThem)
{
    chooseTuning ("5-Limit Major");
    const int id = bench.addNote (64, 0.0, 1.0);
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    const double tuned = firstPoint (id);

    pianoroll::tuningactions::setReferencePitch (ctx(), 442.0);
    EXPECT_DOUBLE_EQ (firstPoint (id), tuned);
    EXPECT_EQ (bench.toast(), "1 note follows the old tuning - open Tuning Snap to update");
    EXPECT_EQ (folder().notesOnEarlierTuning, 1);

    pianoroll::tuningactions::setReferencePitch (ctx(), 1000.0);
    EXPECT_DOUBLE_EQ (bench.state().grid.tuningReferenceHz, 480.0);
    pianoroll::tuningactions::setReferencePitch (ctx(), std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ (bench.state().grid.tuningReferenceHz, 480.0);
}

// Opening the card counts the notes left on an earlier tuning; over a big sketch of bent notes
// that count read a copy of every note, curves and all, and the window waited for it.
TEST_F (TuningSnapActions, OpeningTheCardCountsTheNotesWithoutCopyingThem)
{
    chooseTuning ("5-Limit Major");
    int added = 0;
    const auto allocationsToOpenOver = [this, &added] (int notes) {
        for (; added < notes; ++added)
            addBent (60 + added % 12, 0.5 * added, 0.2, -0.3);
        pianoroll::tuningactions::closeModal (ctx());
        ctx().model.syncNotes();
        const testsupport::AllocationCounter counted;
        pianoroll::tuningactions::openModal (ctx());
        return counted.count();
    };
    // A plain major third over its bass, far after the bent notes: the snap would move the third.
    bench.addNote (60, 1000.0, 1.0);
    bench.addNote (64, 1000.0, 1.0);
    const auto over100 = allocationsToOpenOver (100);
    const auto over400 = allocationsToOpenOver (400);
    EXPECT_LT (over400 - over100, 30) << "opening over 100 notes: " << over100 << ", over 400: " << over400;
    EXPECT_EQ (folder().notesOnEarlierTuning, 1) << "the plain third is counted, the bent notes are kept as drawn";
}

TEST_F (TuningSnapActions, TypedReferenceIsReadOnceAndZeroIsIgnored)
{
    const struct
    {
        const char* text;
        double stored;
    } table[] = { { "0", 440.0 }, { ".", 440.0 }, { "1000", 480.0 }, { "432.5", 432.5 } };
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.text);
        bench.state().grid.tuningReferenceHz = 440.0;
        pianoroll::tuningactions::openReferenceEditor (ctx(), bench.roll(), { 10, 10, 80, 22 });
        auto* field = folder().referenceEditor.get();
        ASSERT_NE (field, nullptr);
        field->setText (row.text, false);
        field->onReturnKey();
        field->onReturnKey(); // a second Return does nothing
        EXPECT_DOUBLE_EQ (bench.state().grid.tuningReferenceHz, row.stored);
        EXPECT_FALSE (field->isVisible());
    }
}

TEST_F (TuningSnapActions, ConformPutsKeysAndMicroPitchOnTheNewGrid)
{
    const int id = bench.addNote (61, 0.0, 1.0);
    bench.state().grid.edo = 19;
    pianoroll::tuningactions::conformNotesToGrid (ctx());
    const auto note = *bench.note (id);
    EXPECT_EQ (note.noteNumber, 61);
    EXPECT_NEAR (note.microPitch, 0.2632, 1e-4);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST_F (TuningSnapActions, ChoosingTheSameDivisionOrABadOneChangesNothing)
{
    pianoroll::tuningactions::choosePitchDivision (ctx(), 1);
    pianoroll::tuningactions::choosePitchDivision (ctx(), 129);
    EXPECT_EQ (bench.state().grid.edo, 12);
    pianoroll::tuningactions::choosePitchDivision (ctx(), 12);
    EXPECT_EQ (folder().prompt, nullptr);
    pianoroll::tuningactions::choosePitchDivision (ctx(), 19); // no notes: no prompt either
    EXPECT_EQ (bench.state().grid.edo, 19);
    EXPECT_EQ (folder().prompt, nullptr);

    bench.addNote (61, 0.0, 1.0);
    pianoroll::tuningactions::choosePitchDivision (ctx(), 31);
    ASSERT_NE (folder().prompt, nullptr);
    folder().prompt->onResult (false); // keep everything sounding as it is
    EXPECT_DOUBLE_EQ (bench.sequence().copyNotes().front().microPitch, 0.0);
}

TEST_F (TuningSnapActions, ImportShowsWhatIsWrongWithAFileAndKeepsTheSettings)
{
    auto& grid = bench.state().grid;
    const auto folderRoot = theory::tuningsFolder().getParentDirectory();
    const auto kbm = folderRoot.getChildFile ("my.kbm");
    ASSERT_TRUE (kbm.replaceWithText ("! short\n12\n0\n127\n60\n69\n"));
    pianoroll::tuningactions::importTuningFile (ctx(), kbm);
    EXPECT_EQ (bench.toast(), "Not a readable keyboard map: my.kbm");
    EXPECT_FALSE (grid.tuningSnap);

    const auto scl = folderRoot.getChildFile ("bad.scl");
    ASSERT_TRUE (scl.replaceWithText ("! bad\nnothing here\nmany\n"));
    pianoroll::tuningactions::importTuningFile (ctx(), scl);
    EXPECT_EQ (bench.toast(), "Not a readable Scala file: bad.scl");
    EXPECT_FALSE (grid.tuningSnap);
    EXPECT_TRUE (theory::loadCustomTunings().empty());

    // A folder or a missing file does nothing at all.
    pianoroll::tuningactions::importTuningFile (ctx(), folderRoot);
    pianoroll::tuningactions::importTuningFile (ctx(), folderRoot.getChildFile ("gone.scl"));
    EXPECT_EQ (bench.toast(), "Not a readable Scala file: bad.scl");
}

// A scale of 5,000 degrees was cut to 4,096 without a word, with its period taken from the last
// kept degree (983 cents instead of 1,200); a description of a megabyte was "imported" but never
// appeared; a map's reference of 1e308 Hz was taken and shown in 300 digits.
TEST_F (TuningSnapActions, ImportHoldsScalesAndMapsToWhatATuningCanUseAndSaysSo)
{
    auto& grid = bench.state().grid;
    const auto folderRoot = theory::tuningsFolder().getParentDirectory();
    const auto scale = [] (const juce::String& description, int degrees) {
        juce::String text = "! test\n" + description + "\n" + juce::String (degrees) + "\n";
        for (int i = 1; i <= degrees; ++i)
            text << juce::String (i * 1200.0 / degrees, 6) << "\n";
        return text;
    };

    const auto big = folderRoot.getChildFile ("big.scl");
    ASSERT_TRUE (big.replaceWithText (scale ("Five thousand", 5000)));
    pianoroll::tuningactions::importTuningFile (ctx(), big);
    EXPECT_EQ (bench.toast(), "Not a readable Scala file: big.scl (the scale has more than 4,096 degrees, the most a tuning may have)");
    EXPECT_FALSE (grid.tuningSnap);
    EXPECT_TRUE (theory::loadCustomTunings().empty());

    // As many degrees as a tuning may have: read whole, the period the last one.
    const auto most = folderRoot.getChildFile ("most.scl");
    ASSERT_TRUE (most.replaceWithText (scale ("Most", 4096)));
    pianoroll::tuningactions::importTuningFile (ctx(), most);
    ASSERT_NE (grid.snapTuning, nullptr);
    EXPECT_EQ (grid.snapTuning->numIntervals, 4096);
    EXPECT_NEAR (grid.snapTuning->periodCents, 1200.0, 1e-6);

    // A description of a megabyte names the tuning by its first 20,000 characters, and says so.
    const auto longName = folderRoot.getChildFile ("long.scl");
    ASSERT_TRUE (longName.replaceWithText (scale (juce::String::repeatedString ("Very long description. ", 50000), 12)));
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        pianoroll::tuningactions::importTuningFile (ctx(), longName);
        ASSERT_NE (grid.snapTuning, nullptr);
        EXPECT_EQ (grid.snapTuning->numIntervals, 12);
        EXPECT_EQ (grid.snapTuning->name.length(), 20001);
        EXPECT_TRUE (grid.snapTuning->name.startsWith ("Very long description. Very"));
        EXPECT_TRUE (bench.toast().contains ("its description was cut to its first 20,000 characters")) << bench.toast().substring (20000);
        const auto files = theory::tuningsFolder().findChildFiles (juce::File::findFiles, false, "*");
        EXPECT_EQ (files.size(), 2) << "the longest scale and this one, nothing hidden beside them";
    }

    const struct
    {
        const char* hz;
        const char* toast;
    } maps[] = {
        { "1e308", "Not a readable keyboard map: ref.kbm (its reference frequency must lie between 1 and 20,000 Hz)" },
        { "20001", "Not a readable keyboard map: ref.kbm (its reference frequency must lie between 1 and 20,000 Hz)" },
        { "0.5", "Not a readable keyboard map: ref.kbm (its reference frequency must lie between 1 and 20,000 Hz)" },
        { "432", "Keyboard map: 1/1 on C5, A5 = 432.00 Hz" },
    };
    const auto kbm = folderRoot.getChildFile ("ref.kbm");
    for (const auto& m : maps)
    {
        SCOPED_TRACE (m.hz);
        ASSERT_TRUE (kbm.replaceWithText (juce::String ("12\n0\n127\n60\n69\n") + m.hz + "\n12\n"));
        pianoroll::tuningactions::importTuningFile (ctx(), kbm);
        EXPECT_TRUE (bench.toast().startsWith (m.toast)) << bench.toast();
    }
}

TEST_F (TuningSnapActions, ImportedScalaScaleBecomesTheSnapTuning)
{
    juce::String text = "! nineteen.scl\nNineteen\n19\n!\n";
    for (int i = 1; i <= 19; ++i)
        text << juce::String (i * 1200.0 / 19.0, 5) << "\n";
    const auto file = theory::tuningsFolder().getParentDirectory().getChildFile ("nineteen.scl");
    ASSERT_TRUE (file.replaceWithText (text));
    pianoroll::tuningactions::importTuningFile (ctx(), file);
    EXPECT_EQ (bench.toast(), "Tuning Snap: Nineteen  (19 notes)");
    EXPECT_TRUE (bench.state().grid.tuningSnap);
    EXPECT_EQ (folder().tuningIndex, (int) theory::builtInTunings().size());
    ASSERT_NE (bench.state().grid.snapTuning, nullptr);
    EXPECT_EQ (bench.state().grid.snapTuning->name, "Nineteen");

    // A keyboard map over it: only the map's toast.
    const auto map = file.getSiblingFile ("a.kbm");
    ASSERT_TRUE (map.replaceWithText ("! a.kbm\n0\n0\n127\n60\n69\n440.0\n19\n"));
    pianoroll::tuningactions::importTuningFile (ctx(), map);
    EXPECT_EQ (bench.toast(),
               "Keyboard map: 1/1 on C5, A5 = 440.00 Hz (rows snap to the nearest degree; the key-by-key map is not used)");
}

// A long description is the tuning's name: one of 236 bytes failed to save ("Could not save the
// tuning"), and one of 20,000 characters took seconds to name its file.
TEST_F (TuningSnapActions, AScaleWithALongDescriptionImportsAndKeepsIt)
{
    for (const int length : { 236, 20000 })
    {
        SCOPED_TRACE (length);
        const auto description = juce::String::repeatedString ("A", length);
        const auto file = theory::tuningsFolder().getParentDirectory().getChildFile ("long.scl");
        ASSERT_TRUE (file.replaceWithText ("! x\n" + description + "\n2\n100.0\n2/1\n"));
        pianoroll::tuningactions::importTuningFile (ctx(), file);
        EXPECT_EQ (bench.toast(), "Tuning Snap: " + description + "  (2 notes)");
        ASSERT_NE (bench.state().grid.snapTuning, nullptr);
        EXPECT_EQ (bench.state().grid.snapTuning->name, description);
    }
}

TEST_F (TuningSnapActions, SelectedPointsAndSegmentEndsSnapTheOthersStay)
{
    chooseTuning ("31-EDO", 31);
    const int id = bench.addNote (60, 0.0, 2.0);
    for (const auto& [t, p] : { std::pair { 0.0, 0.1 }, { 0.4, 0.7 }, { 0.7, 1.1 }, { 1.0, 2.1 } })
        bench.sequence().insertPitchPoint (id, t, p);
    bench.state().selection.points.insert (id, 0);
    bench.state().selection.segments.insert (id, 2); // points 2 and 3
    EXPECT_EQ (pianoroll::tuningactions::tuneSnapSelectedPoints (ctx(), bench.sequence()), 1);
    const auto note = *bench.note (id);
    const double step = 12.0 / 31;
    EXPECT_NEAR (note.pitchPoints[0].pitch, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ (note.pitchPoints[1].pitch, 0.7);
    EXPECT_NEAR (note.pitchPoints[2].pitch, 3 * step, 1e-9);
    EXPECT_NEAR (note.pitchPoints[3].pitch, 5 * step, 1e-9);

    // A point at a curve time; a time between points finds none.
    EXPECT_EQ (pianoroll::tuningactions::tuneSnapPointAtTime (ctx(), bench.sequence(), id, 0.55), 0);
    EXPECT_EQ (pianoroll::tuningactions::tuneSnapPointAtTime (ctx(), bench.sequence(), id, 0.4), 1);
    EXPECT_NEAR (bench.note (id)->pitchPoints[1].pitch, 2 * step, 1e-9);
}

// A root-dependent tuning following the bass: when the bass under a chord changes, the chord's
// unbent notes are re-snapped against the new bass.
TEST_F (TuningSnapActions, NotesOverARangeFollowANewBass)
{
    chooseTuning ("5-Limit Major");
    const int bass = bench.addNote (60, 0.0, 2.0);
    const int third = bench.addNote (64, 0.0, 2.0);
    pianoroll::tuningactions::retuneNotesToSnap (ctx());
    const double overC = firstPoint (third);
    EXPECT_NEAR (overC, -0.1369, 1e-3); // 5/4 over C

    bench.sequence().moveNote (bass, 57, 0.0); // the bass becomes A: E is now a fifth above it
    EXPECT_EQ (pianoroll::tuningactions::tuneSnapNotesInRange (ctx(), bench.sequence(), 0.0, 2.0, { bass }), 1);
    EXPECT_NEAR (firstPoint (third), 0.0196, 1e-3); // 3/2 over A, in tune against A's own bend
    EXPECT_NE (firstPoint (third), overC);
}

// The snap choice is saved with the window's view and comes back resolved.
TEST_F (TuningSnapActions, SnapChoiceRoundTripsThroughTheSavedView)
{
    processor::state::ViewStateValues mirror;
    chooseTuning ("Pythagorean");
    bench.state().grid.tuningReferenceHz = 432.0;
    bench.roll().storeViewState (mirror);

    test::RollBench other ({ 1000, 700 });
    other.roll().applyViewState (mirror);
    const auto& grid = other.state().grid;
    EXPECT_TRUE (grid.tuningSnap);
    EXPECT_DOUBLE_EQ (grid.tuningReferenceHz, 432.0);
    ASSERT_NE (grid.snapTuning, nullptr);
    EXPECT_EQ (grid.snapTuning->name, "Pythagorean");
    EXPECT_EQ (pianoroll::tuningactions::stateOf (other.roll().context()).tuningIndex, indexOf ("Pythagorean"));
}

// A sketch's own root source applies to that sketch; the user's default stays as it was, and a
// sketch without one takes the default it is opened with and keeps it.
TEST_F (TuningSnapActions, ASketchsRootSourceLeavesTheUsersDefaultAlone)
{
    auto& prefs = *bench.roll().context().services.preferences;
    const int savedDefault = prefs.jiRootSource;
    prefs.jiRootSource = 0;

    processor::state::ViewStateValues mirror;
    mirror.set (processor::state::viewkeys::tuneRootSrc, 1);
    test::RollBench loaded ({ 1000, 700 });
    loaded.roll().applyViewState (mirror);
    EXPECT_EQ (prefs.jiRootSource, 0) << "loading a sketch changed the user's default";
    EXPECT_EQ (pianoroll::tuningRootSource (loaded.state(), &prefs), 1);
    loaded.state().scale.keyChosen = true;
    loaded.state().scale.root = 4;
    EXPECT_EQ (pianoroll::chosenTuningRoot (loaded.state(), prefs), 4);
    processor::state::ViewStateValues stored;
    loaded.roll().storeViewState (stored);
    EXPECT_EQ (stored.get (processor::state::viewkeys::tuneRootSrc), 1);

    test::RollBench fresh ({ 1000, 700 });
    mirror.set (processor::state::viewkeys::tuneRootSrc, -1);
    prefs.jiRootSource = 1;
    fresh.roll().applyViewState (mirror);
    prefs.jiRootSource = 0;
    EXPECT_EQ (pianoroll::tuningRootSource (fresh.state(), &prefs), 1) << "the sketch followed a later default";
    fresh.roll().storeViewState (stored);
    EXPECT_EQ (stored.get (processor::state::viewkeys::tuneRootSrc), 1) << "the default it took is not in the sketch";

    prefs.jiRootSource = savedDefault;
}

// The Pencil: a note moved with the mouse lands on the snap tuning in the move's own undo step.
TEST_F (TuningSnapActions, MovedNoteLandsOnTheTuningInOneStep)
{
    chooseTuning ("5-Limit Major");
    bench.addNote (60, 4.0, 2.0); // the bass
    const int id = bench.addNote (62, 4.0, 1.0);
    const int depth = bench.undoDepth();
    bench.pressOnNote (4.5, 62);
    bench.dragNoteBodyTo (64);
    bench.release();
    ASSERT_EQ (bench.note (id)->noteNumber, 64);
    EXPECT_NEAR (firstPoint (id), -0.1369, 1e-3); // a pure third over the C under it
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.note (id)->noteNumber, 62);
    EXPECT_TRUE (bench.note (id)->pitchPoints.empty());
}
