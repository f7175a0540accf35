// What every press that reaches the grid remembers about the note under it: whether that note was
// neither selected nor primary (a double-click's second press keeps the first one's answer).

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

TEST (PressedNoteBookkeeping, APressRemembersWhetherItsNoteWasUnselectedWhereverOnTheNoteItLands)
{
    RollBench bench;
    bench.showAround (0.0, 62.0);
    const int selected = bench.addNote (60, 1.0, 1.5);
    bench.addNote (64, 4.0, 2.0);
    auto& notes = bench.roll().registries().folderStates.get<NotesState>();
    struct Case
    {
        const char* what;
        double beat, pitch;
        bool before, expected;
    };
    const Case cases[] = {
        { "the body of an unselected note", 5.0, 64.0, false, true },
        { "the end edge of an unselected note", 5.97, 64.0, false, true },
        { "the start edge of an unselected note", 4.03, 64.0, false, true },
        { "the selected primary note", 1.5, 60.0, true, false },
        { "empty grid", 8.0, 70.0, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& selection = bench.state().selection;
        selection.notes.clear();
        selection.notes.insert (selected);
        selection.primaryId = selected;
        notes.pressSelectedNewNote = c.before;
        const int depth = bench.undoDepth();
        bench.pressOnGrid (c.beat, c.pitch);
        EXPECT_EQ (notes.pressSelectedNewNote, c.expected);
        bench.release();
        if (bench.undoDepth() > depth)
            bench.typeKey ("Ctrl+Z"); // the note the press on empty grid drew
    }
}

TEST (PressedNoteBookkeeping, TheSecondPressOfADoubleClickKeepsTheFirstPressesAnswer)
{
    RollBench bench;
    bench.showAround (0.0, 62.0);
    bench.addNote (64, 4.0, 2.0);
    auto& notes = bench.roll().registries().folderStates.get<NotesState>();
    bench.state().selection.notes.clear();
    bench.state().selection.primaryId = -1;
    bench.pressOnGrid (5.0, 64.0);
    bench.release();
    ASSERT_TRUE (notes.pressSelectedNewNote);
    // The first press selected the note; the second press finds it selected and must not say so.
    bench.pressOnGrid (5.0, 64.0, juce::ModifierKeys::leftButtonModifier, 2);
    EXPECT_TRUE (notes.pressSelectedNewNote);
    bench.release();
}
