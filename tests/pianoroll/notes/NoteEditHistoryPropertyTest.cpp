// A thousand seeded random edits through the roll as a user makes them (draw, move, resize,
// box-select) and through the model's own entry points where the roll's keys are elsewhere
// (delete, paste, undo, redo). Each edit is exactly one undo step, no step loses or duplicates
// a note id, and undoing everything returns the starting sketch exactly while redoing it
// returns the end. The history holds 100 steps, so the edits run in rounds that fit in it.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using glimmerkey::model::NoteData;
using glimmerkey::test::RollBench;

namespace edithistory
{
using Sketch = std::vector<NoteData>;

std::set<int> idsOf (const Sketch& sketch)
{
    std::set<int> ids;
    for (const auto& n : sketch)
        ids.insert (n.id);
    return ids;
}

/** The sketch, each id once (a duplicate id fails the test where it appears). */
Sketch sketchOf (RollBench& bench)
{
    auto notes = bench.sequence().copyNotes();
    EXPECT_EQ (idsOf (notes).size(), notes.size()) << "a note id appears twice";
    return notes;
}

bool sameSketch (Sketch a, Sketch b)
{
    const auto byId = [] (const NoteData& x, const NoteData& y) { return x.id < y.id; };
    std::sort (a.begin(), a.end(), byId);
    std::sort (b.begin(), b.end(), byId);
    return a == b;
}

class RandomEditor
{
public:
    explicit RandomEditor (unsigned seed) : random (seed) { bench.showAround (0.0, 60.0); }

    RollBench bench { { 1200, 700 } };

    enum Kind { draw, move, resize, box, erase, paste, undo, redo };

    /** One random edit; what kind it was. */
    Kind run()
    {
        const auto kind = (Kind) pick (0, 7);
        switch (kind)
        {
            case draw:
                bench.pressOnGrid (beat(), pitch());
                if (chance())
                    bench.dragTo (beat(), pitch(), mods());
                bench.release();
                break;
            case move:
                if (const auto* n = visibleNote())
                {
                    bench.pressOnNote (n->startBeat + n->lengthBeats * 0.5, n->noteNumber + n->microPitch, chance (4) ? shiftLeft() : left());
                    bench.dragNoteBodyBy (pick (-8, 8) * 0.25, pick (-5, 5));
                    bench.release();
                }
                break;
            case resize:
                // Only a note without a pitch curve has a plain end edge: a bent note's end is
                // its last pitch point, which drags the point instead.
                if (const auto* n = visibleNote(); n != nullptr && n->pitchPoints.empty())
                {
                    const auto box = bench.noteBox (n->id);
                    if (box.getWidth() > 14.0f)
                    {
                        const juce::Point<int> end { (int) box.getRight() - 2, (int) box.getCentreY() };
                        bench.pressAt (end);
                        bench.dragToPoint (end + juce::Point<int> (pick (-60, 120), 0), mods());
                        bench.release();
                    }
                }
                break;
            case box:
                bench.pressOnGrid (beat(), pitch(), ctrlLeft());
                bench.dragTo (beat(), pitch(), ctrlLeft());
                bench.release();
                break;
            case erase:
            {
                const auto selected = bench.state().selection.notes.asSet();
                glimmerkey::model::EditTransaction step (bench.sequence());
                bench.sequence().removeNotes (selected);
                step.commit();
                break;
            }
            case paste:
            {
                glimmerkey::model::EditTransaction step (bench.sequence());
                for (const auto& n : bench.sequence().copyNotes())
                    if (bench.state().selection.notes.contains (n.id))
                    {
                        auto copy = n;
                        copy.startBeat += 4.0;
                        bench.sequence().addNote (copy);
                    }
                step.commit();
                break;
            }
            case undo:
                bench.sequence().undo();
                break;
            case redo:
                bench.sequence().redo();
                break;
        }
        bench.roll().syncModelSnapshot();
        return kind;
    }

private:
    int pick (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (random); }
    bool chance (int outOf = 2) { return pick (1, outOf) == 1; }
    double beat() { return pick (4, 100) * 0.25; }
    double pitch() { return pick (52, 68); }
    juce::ModifierKeys left() { return juce::ModifierKeys::leftButtonModifier; }
    juce::ModifierKeys shiftLeft() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier); }
    juce::ModifierKeys ctrlLeft() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier); }
    juce::ModifierKeys mods() { return chance (5) ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier) : left(); }

    /** A note fully inside the view, away from the edges where a drag would scroll. */
    const NoteData* visibleNote()
    {
        notes = bench.sequence().copyNotes();
        std::vector<const NoteData*> candidates;
        const auto grid = bench.geometry().noteGridArea().reduced (70.0f);
        for (const auto& n : notes)
            if (grid.contains (bench.noteBox (n.id).getCentre()))
                candidates.push_back (&n);
        if (candidates.empty())
            return nullptr;
        return candidates[(size_t) pick (0, (int) candidates.size() - 1)];
    }

    std::mt19937 random;
    Sketch notes;
};

TEST (NoteEditHistory, ThousandRandomEditsUndoAndRedoExactlyAndNeverLoseOrDuplicateAnId)
{
    constexpr int rounds = 12, editsPerRound = 84; // 1,008 edits; a round fits in the history
    RandomEditor editor (0x9e3779b9u);
    auto& bench = editor.bench;

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        bench.sequence().clearHistory();
        const auto start = sketchOf (bench);
        // The model's history as the test expects it: every state an undo must bring back.
        std::vector<Sketch> undos, redos;
        auto before = start;

        for (int i = 0; i < editsPerRound; ++i)
        {
            const int depthBefore = bench.undoDepth();
            const auto kind = editor.run();
            const auto after = sketchOf (bench);
            SCOPED_TRACE ("edit " + std::to_string (i) + " kind " + std::to_string ((int) kind));
            if (kind == RandomEditor::undo)
            {
                if (undos.empty())
                    ASSERT_TRUE (sameSketch (after, before));
                else
                {
                    ASSERT_TRUE (sameSketch (after, undos.back()));
                    redos.push_back (before);
                    undos.pop_back();
                }
            }
            else if (kind == RandomEditor::redo)
            {
                if (redos.empty())
                    ASSERT_TRUE (sameSketch (after, before));
                else
                {
                    ASSERT_TRUE (sameSketch (after, redos.back()));
                    undos.push_back (before);
                    redos.pop_back();
                }
            }
            else
            {
                const int steps = bench.undoDepth() - depthBefore;
                ASSERT_GE (steps, 0);
                ASSERT_LE (steps, 1) << "an edit made more than one undo step";
                if (steps == 1)
                {
                    undos.push_back (before);
                    redos.clear();
                }
                else
                    ASSERT_TRUE (sameSketch (after, before)) << "an edit changed the sketch without an undo step";

                // Ids: a move, resize or band keeps them all; a draw adds one; a delete only
                // removes; a paste only adds.
                const auto was = idsOf (before), now = idsOf (after);
                std::vector<int> lost, gained;
                std::set_difference (was.begin(), was.end(), now.begin(), now.end(), std::back_inserter (lost));
                std::set_difference (now.begin(), now.end(), was.begin(), was.end(), std::back_inserter (gained));
                if (kind == RandomEditor::move || kind == RandomEditor::resize || kind == RandomEditor::box)
                {
                    EXPECT_TRUE (lost.empty());
                    // A Shift move copies the selection: new ids, none lost.
                    if (kind != RandomEditor::move)
                    {
                        EXPECT_TRUE (gained.empty());
                    }
                }
                if (kind == RandomEditor::draw)
                {
                    EXPECT_TRUE (lost.empty());
                    EXPECT_LE (gained.size(), 1u);
                }
                if (kind == RandomEditor::erase)
                {
                    EXPECT_TRUE (gained.empty());
                }
                if (kind == RandomEditor::paste)
                {
                    EXPECT_TRUE (lost.empty());
                }
            }
            before = after;
        }

        const auto end = sketchOf (bench);
        int undone = 0;
        for (; bench.sequence().canUndo(); ++undone)
            bench.sequence().undo();
        EXPECT_EQ (undone, (int) undos.size());
        EXPECT_TRUE (sameSketch (sketchOf (bench), start)) << "undoing the round does not give its start back";
        for (int i = 0; i < undone; ++i)
            bench.sequence().redo();
        EXPECT_TRUE (sameSketch (sketchOf (bench), end)) << "redoing the round does not give its end back";
        bench.roll().syncModelSnapshot();
    }
}
} // namespace edithistory
