// Labels of the notes the playhead strikes: created when the playhead crosses a note's start (or
// a note appears around it), following the pitch curve, released and faded, never more than 64,
// and a loop wrap that strikes only what starts just after the loop start.

#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/strikes/NoteStrikes.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
struct StrikeRun
{
    RollBench bench;
    NoteStrikeState st;
    NoteTimeIndex byTime;
    double now = 1000.0;

    /** One step at a playhead, 33 ms after the last. */
    juce::Rectangle<float> at (double playhead, bool playing = true, bool enabled = true)
    {
        now += 33.0;
        NoteStrikeInputs in { enabled, playing, playhead, now };
        bench.roll().context();
        return updateNoteStrikes (st, bench.roll().context().model.notes(), byTime, in, bench.geometry());
    }
    std::vector<int> struck() const
    {
        std::vector<int> ids;
        for (const auto& l : st.labels)
            ids.push_back (l.noteId);
        return ids;
    }
};

glimmerkey::model::NoteData bentNote (double semitones)
{
    glimmerkey::model::NoteData n;
    n.noteNumber = 60;
    n.startBeat = 1.0;
    n.lengthBeats = 2.0;
    n.pitchPoints = { { 0.0, semitones }, { 1.0, semitones } };
    return n;
}
} // namespace

TEST (NoteStrikes, CrossingAStartStrikesAndLeavingTheNoteReleasesAndFades)
{
    StrikeRun run;
    const int a = run.bench.addNote (60, 1.0, 1.0), b = run.bench.addNote (64, 3.0, 1.0);
    run.at (0.9);
    EXPECT_TRUE (run.st.labels.empty());
    const auto area = run.at (1.05);
    EXPECT_EQ (run.struck(), std::vector<int> ({ a }));
    EXPECT_FALSE (area.isEmpty()) << "the new label's area is repainted";
    EXPECT_LT (area.getWidth(), (float) run.bench.geometry().width()) << "never the whole roll";
    run.at (2.05); // past its end: released, still fading
    ASSERT_EQ (run.st.labels.size(), 1u);
    EXPECT_GT (run.st.labels[0].released, 0.0);
    const auto fading = noteStrikeLayout (run.st.labels[0], run.st.labels[0].released + 275.0, run.bench.geometry());
    EXPECT_NEAR (fading.opacity, 0.75f, 1e-4f);
    for (int i = 0; i < 17; ++i)
        run.at (2.1 + i * 0.01);
    EXPECT_TRUE (run.st.labels.empty()) << "gone 550 ms after the release";
    run.at (3.02);
    EXPECT_EQ (run.struck(), std::vector<int> ({ b }));
    run.at (3.05, false); // stopping releases every label
    EXPECT_GT (run.st.labels[0].released, 0.0);
}

TEST (NoteStrikes, ALoopWrapStrikesOnlyWhatStartsJustAfterTheLoopStart)
{
    StrikeRun run;
    for (int i = 0; i < 8; ++i)
        run.bench.addNote (60 + i, (double) i, 0.5);
    for (double beat = 6.9; beat < 7.3; beat += 0.05)
        run.at (beat);
    run.st.labels.clear();
    run.at (0.02); // wrapped back to the loop start
    ASSERT_EQ (run.st.labels.size(), 1u);
    EXPECT_EQ (run.st.labels[0].start, 0.0);
}

TEST (NoteStrikes, ANoteAddedAroundThePlayheadIsStruck)
{
    StrikeRun run;
    run.bench.addNote (60, 0.0, 8.0);
    run.at (2.0);
    run.at (2.05);
    run.st.labels.clear();
    const int added = run.bench.addNote (67, 1.8, 1.0);
    run.bench.roll().context().model.syncNotes();
    run.at (2.1);
    EXPECT_EQ (run.struck(), std::vector<int> ({ added }));
}

// A step looks at the notes about the playhead's span alone: walking every note at each tick
// (and taking every note's id again after each edit) froze a playing window over 400,000 notes.
// The notes an edit brings near the playhead are still told apart: one that was there already
// (moved from far away) is not struck, a new one and one an undo brings back are.
TEST (NoteStrikes, AStepLooksOnlyAtTheNotesAboutThePlayheadAndStillFindsTheNewOnes)
{
    StrikeRun run;
    glimmerkey::model::NoteSequence::NoteList notes;
    for (int i = 0; i < 2000; ++i) // one every quarter beat, over 500 beats
    {
        glimmerkey::model::NoteData n;
        n.noteNumber = 40 + i % 40;
        n.startBeat = 0.25 * i;
        n.lengthBeats = 0.2;
        notes.push_back (n);
    }
    run.bench.sequence().replaceAllNotesWithNewIds (std::move (notes));
    auto& model = run.bench.roll().context().model;
    model.syncNotes();
    const auto far = model.notes()[1900].id; // at beat 475
    constexpr std::size_t aboutThePlayhead = 16;

    run.at (100.07);
    run.at (100.12);
    EXPECT_LE (run.st.notesLookedAt, aboutThePlayhead);

    const int added = run.bench.addNote (67, 100.4, 1.0);
    run.bench.sequence().moveNote (far, 70, 100.3);
    model.syncNotes();
    run.st.labels.clear();
    run.at (100.17);
    EXPECT_LE (run.st.notesLookedAt, aboutThePlayhead) << "an edit that adds a note";
    EXPECT_EQ (run.struck(), std::vector<int> ({ added })) << "the moved note was there before";

    const int gone = model.notes()[402].id; // at beat 100.5
    run.bench.sequence().pushUndoState();
    run.bench.sequence().removeNote (gone);
    model.syncNotes();
    run.at (100.2);
    run.bench.sequence().undo();
    model.syncNotes();
    run.st.labels.clear();
    run.at (100.22);
    EXPECT_LE (run.st.notesLookedAt, aboutThePlayhead) << "an undo";
    EXPECT_EQ (run.struck(), std::vector<int> ({ gone })) << "the note the undo brought back";
}

TEST (NoteStrikes, OffOrPastTheCapKeepsNoMoreThanAllowed)
{
    StrikeRun run;
    for (int i = 0; i < 70; ++i)
        run.bench.addNote (40 + (i % 40), 1.0, 1.0);
    run.at (0.99);
    run.at (1.01);
    EXPECT_EQ ((int) run.st.labels.size(), NoteStrikeState::maxLabels);
    run.at (1.02, true, false);
    EXPECT_TRUE (run.st.labels.empty());
    EXPECT_TRUE (run.st.struckIds.empty());
}

TEST (NoteStrikes, CentsFollowTheBend)
{
    const juce::String cent (juce::CharPointer_UTF8 ("\xc2\xa2"));
    struct Case
    {
        double pitch;
        juce::String text;
    };
    const Case cases[] = { { 60.23, "+23" + cent }, { 59.6, "-40" + cent }, { 60.0, "" }, { 60.004, "" } };
    for (const auto& c : cases)
        EXPECT_EQ (strikeCentsText (c.pitch), c.text) << c.pitch;

    StrikeRun run;
    const int id = run.bench.sequence().addNote (bentNote (0.23));
    run.bench.roll().context().model.syncNotes();
    run.at (0.98);
    run.at (1.02);
    ASSERT_EQ (run.struck(), std::vector<int> ({ id }));
    run.at (2.0);
    EXPECT_NEAR (run.st.labels[0].pitch, 60.23, 1e-9);
}

TEST (NoteStrikes, TheRollDrawsTheLabelsWhilePlaying)
{
    RollBench bench ({ 1000, 600 });
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    const bool was = prefs.noteStrikeAnim;
    prefs.noteStrikeAnim = true;
    bench.addNote (60, 1.0, 2.0);
    bench.showAround (0.0, 60.0);
    bench.state().transport.playing.store (true);
    bench.state().transport.playheadBeat.store (0.95);
    bench.tick();
    bench.state().transport.playheadBeat.store (1.05);
    bench.tick();
    EXPECT_TRUE (bench.paintReport().contains ("drawNoteStrikes"));
    bench.state().transport.playing.store (false);
    prefs.noteStrikeAnim = false;
    bench.tick();
    EXPECT_FALSE (bench.paintReport().contains ("drawNoteStrikes"));
    prefs.noteStrikeAnim = was;
}
