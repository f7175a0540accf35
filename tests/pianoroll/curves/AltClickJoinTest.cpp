// Alt-click joins: the last pitch point of a note selected, an Alt press on the start of a later
// note joins the two into one note in one undo step.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace altclickjointest
{
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

TEST (AltClickJoin, ThePressOnTheStartOfALaterNoteJoinsTheTwo)
{
    struct Case
    {
        const char* what;
        double secondStart; ///< the first note runs over beats 2..4
        double pressBeat;   ///< on the second note (2 beats long)
        bool selectLast;    ///< the first note's last point is the selected one (else its first)
        bool joins;
        const char* toast;
    };
    const Case cases[] = {
        { "in its first third", 5.0, 5.5, true, true, "Joined" },
        { "right where the first ends", 4.0, 4.5, true, true, "Joined" },
        { "past its first third", 5.0, 6.0, true, false, "" },
        { "with the first point selected", 5.0, 5.5, false, false, "" },
        { "a note starting before the first ends", 3.5, 3.75, true, false,
          "Join: the other note must start after this one ends" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RollBench bench { { 1000, 600 } };
        bench.showAround (1.0, 62.0);
        const int first = bench.addNote (60, 2.0, 2.0);
        const int second = bench.addNote (64, c.secondStart, 2.0);
        std::vector<glimmerkey::model::PitchPoint> points (2);
        points[1].time = 1.0;
        bench.sequence().setPitchPoints (first, points);
        bench.tick();
        bench.state().selection.points.insert (first, c.selectLast ? 1 : 0);
        bench.pressOnNote (c.pressBeat, 64, altLeft);
        bench.release();
        const auto notes = bench.sequence().copyNotes();
        EXPECT_EQ (notes.size(), c.joins ? 1u : 2u);
        EXPECT_EQ (bench.toast(), juce::String (c.toast));
        if (c.joins)
        {
            EXPECT_EQ (bench.undoDepth(), 1);
            EXPECT_NEAR (notes[0].startBeat, 2.0, 1e-9);
            EXPECT_NEAR (notes[0].startBeat + notes[0].lengthBeats, c.secondStart + 2.0, 1e-9);
            EXPECT_TRUE (bench.state().selection.notes.contains (notes[0].id));
            EXPECT_TRUE (bench.state().selection.points.empty());
            bench.typeKey ("Ctrl+Z");
            EXPECT_EQ (bench.sequence().copyNotes().size(), 2u);
        }
        else if (juce::String (c.toast).isNotEmpty())
        {
            EXPECT_TRUE (bench.note (first).has_value());
            EXPECT_TRUE (bench.note (second).has_value());
        }
    }
}
} // namespace altclickjointest
