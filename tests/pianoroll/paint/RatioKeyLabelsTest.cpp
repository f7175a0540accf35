#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/RatioKeyLabels.h"
#include "pianoroll/support/RollPaintBench.h"
#include "theory/TuningDefinition.h"
#include "theory/TuningLabels.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
std::shared_ptr<const theory::TuningDefinition> justTuning()
{
    // Five-limit just intonation as cent offsets from 12-TET, root-dependent.
    theory::TuningDefinition t;
    t.name = "Just";
    t.numIntervals = 12;
    t.rootDependent = true;
    t.centOffsets = { 0.0, 11.73, 3.91, 15.64, -13.69, -1.96, -9.78, 1.96, 13.69, -15.64, 17.6, -11.73 };
    return std::make_shared<const theory::TuningDefinition> (t);
}
} // namespace

TEST (RatioKeyLabels, DegreesNameTheirJustRatioOrTheTuningsOwnLabel)
{
    auto tuning = *justTuning();
    struct Case
    {
        int pitch, root;
        juce::String expected;
    };
    // Degree 7 above the root reads the just label of 700 plus its offset; below the root the
    // degree wraps into the octave.
    const Case cases[] = { { 67, 0, theory::justRatioLabel (701.96) },
                           { 69, 2, theory::justRatioLabel (701.96) },
                           { 64, 0, theory::justRatioLabel (386.31) },
                           { 55, 0, theory::justRatioLabel (701.96) },
                           { 60, 0, theory::justRatioLabel (0.0) } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.pitch) + " over " + juce::String (k.root));
        EXPECT_EQ (pianoroll::ratioDegreeText (tuning, k.pitch, k.root), k.expected);
    }
    EXPECT_EQ (pianoroll::ratioDegreeText (tuning, 67, 0), "3/2");

    tuning.degreeLabels = { "1/1", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k" };
    EXPECT_EQ (pianoroll::ratioDegreeText (tuning, 67, 0), "g");
    EXPECT_EQ (pianoroll::ratioDegreeText (tuning, 58, 0), "j");
    tuning.numIntervals = 0;
    EXPECT_EQ (pianoroll::ratioDegreeText (tuning, 67, 0), "");

    EXPECT_EQ (pianoroll::shortRatioLabel ("C#-1", "16/15"), "C# 16/15");
}

TEST (RatioKeyLabels, TheRootFollowsTheSelectedNoteOrTheBassUnderIt)
{
    RollPaintBench bench;
    auto& state = bench.state;
    state.scale.root = 2;
    state.grid.tuningSnap = true;
    state.grid.snapTuning = justTuning();
    ASSERT_TRUE (pianoroll::ratioModeActive (state));

    const int e = bench.addNote (64, 4.0, 2.0);
    bench.layout(); // syncs the note copy
    const auto& notes = bench.sync.notes();
    // Nothing selected and nothing under the edit cursor: the key root.
    EXPECT_EQ (pianoroll::ratioRootPitchClass (state, notes), 2);
    // The edit cursor over a note: the bass there.
    state.marks.editCursorBeat = 5.0;
    EXPECT_EQ (pianoroll::ratioRootPitchClass (state, notes), 4);

    // A selected note alone at its start: its own pitch class; with a lower note starting with it,
    // the bass.
    state.selection.primaryId = e;
    EXPECT_EQ (pianoroll::ratioRootPitchClass (state, notes), 4);
    bench.addNote (57, 4.0, 1.0);
    bench.layout();
    EXPECT_EQ (pianoroll::ratioRootPitchClass (bench.state, bench.sync.notes()), 9);

    // A fixed root ignores the music.
    state.grid.tuningRootMode = 1;
    EXPECT_EQ (pianoroll::ratioRootPitchClass (state, bench.sync.notes()), 2);

    // A tuning whose degree 0 is always C is not a ratio tuning.
    auto fixed = *justTuning();
    fixed.rootDependent = false;
    state.grid.snapTuning = std::make_shared<const theory::TuningDefinition> (fixed);
    EXPECT_FALSE (pianoroll::ratioModeActive (state));
}

TEST (RatioKeyLabels, TheRootRowIsTintedAmberInRatioMode)
{
    RollPaintBench bench;
    auto& state = bench.state;
    state.scale.root = 7;
    state.grid.tuningRootMode = 1;
    const auto geo = bench.geometry();
    const int y = (int) (geo.noteRowToY (67) + geo.rowHeight() * 0.5f);
    const juce::Point<int> bar (geo.keyboardWidth() - 2, y);
    const auto plain = RollPaintBench::pixel (bench.render(), bar);

    state.grid.tuningSnap = true;
    state.grid.snapTuning = justTuning();
    const auto tinted = RollPaintBench::pixel (bench.render(), bar);
    EXPECT_GT (RollPaintBench::distance (plain, tinted), 40);
    EXPECT_GT (tinted.getRed(), tinted.getBlue() + 60) << tinted.toDisplayString (true);
}
