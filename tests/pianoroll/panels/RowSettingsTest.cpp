// A pitch row's settings (name, colour) and what follows from them: the row label, the notes the
// colour is given to in one undo step, an entry that goes once nothing is left in it; the scale
// degree labels; and the samples and stops of a note's expression gradient.

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/CustomNoteSettings.h"
#include "pianoroll/panels/NoteExpressionColours.h"
#include "pianoroll/core/RowNames.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

TEST (RowSettings, ANameOrColourKeepsTheRowsEntryAndAColourGoesToItsNotesInOneStep)
{
    RollBench bench;
    const int a = bench.addNote (62, 0.0, 1.0), b = bench.addNote (62, 2.0, 1.0), other = bench.addNote (64, 1.0, 1.0);
    const auto& context = bench.roll().context();
    auto& rows = bench.state().panels.customRows;

    customNoteSettings::applyResult (context, 62, { "Snare", false, CustomNoteSettingsDialog::defaultColour, false });
    ASSERT_EQ (rows.count (62), 1u);
    EXPECT_EQ (rows[62].name, "Snare");
    EXPECT_EQ (bench.undoDepth(), 0) << "a name alone edits no note";

    const int depth = bench.undoDepth();
    customNoteSettings::applyResult (context, 62, { "Snare", true, 0xffef4444, false });
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    for (int id : { a, b })
    {
        EXPECT_TRUE (bench.note (id)->hasCustomColours) << id;
        EXPECT_EQ (bench.note (id)->colourA, 0xffef4444u) << id;
        EXPECT_EQ (bench.note (id)->colourB, 0xffef4444u) << id;
    }
    EXPECT_NE (bench.note (other)->colourA, 0xffef4444u);
    bench.typeKey ("Ctrl+Z");
    EXPECT_NE (bench.note (a)->colourA, 0xffef4444u) << "the whole row comes back in one step";

    // A colour for a row with no notes still keeps its entry; with no note changed there is
    // nothing to undo.
    const int before = bench.undoDepth();
    customNoteSettings::applyResult (context, 90, { {}, true, 0xff3b82f6, false });
    EXPECT_EQ (rows.count (90), 1u);
    EXPECT_EQ (bench.undoDepth(), before);

    // Nothing left in it (no name, colour off), or Clear: the entry goes.
    customNoteSettings::applyResult (context, 62, { {}, false, 0xffef4444, false });
    EXPECT_EQ (rows.count (62), 0u);
    customNoteSettings::applyResult (context, 90, { "kept?", true, 0xff3b82f6, true });
    EXPECT_EQ (rows.count (90), 0u);
}

TEST (RowSettings, ScaleDegreeLabelsCountFromTheRootAndBorrowFromTheNearestMember)
{
    constexpr std::uint16_t major = (1 << 0) | (1 << 2) | (1 << 4) | (1 << 5) | (1 << 7) | (1 << 9) | (1 << 11);
    struct Case
    {
        int pitch, root;
        std::uint16_t mask;
        const char* expected;
    };
    const Case cases[] = {
        { 64, 0, major, "3" },                       // E in C major
        { 63, 0, major, "\xe2\x99\xad" "3" },        // D sharp: the flat of the member above
        { 66, 0, major, "\xe2\x99\xad" "5" },
        { 69, 7, major, "2" },                       // A counted from G, the first member at or above the root
        { 61, 0, 1, "\xe2\x99\xaf" "1" },            // only the root: the member below
        { 66, 0, 1, "7" },                           // no member within two: its position + 1
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pitch);
        EXPECT_EQ (scaleDegreeLabel (c.pitch, c.root, c.mask), juce::String::fromUTF8 (c.expected));
    }
}

TEST (RowSettings, AnExpressionGradientIsSampledByTheNotesWidthAndSwitchesAtSharedStops)
{
    glimmerkey::model::NoteData note;
    note.noteNumber = 60;
    note.startBeat = 0.0;
    note.lengthBeats = 4.0;
    note.expressionColour = 4; // driven by pressure
    note.expressionGradientStops = { { 0.0f, 0xff000000 }, { 0.5f, 0xffff0000 }, { 0.5f, 0xff0000ff }, { 1.0f, 0xffffffff } };
    const NoteColourInputs inputs;
    struct Case
    {
        float width;
        int colours;
    };
    for (const auto& c : { Case { 30.0f, 9 }, Case { 48.0f, 9 }, Case { 54.0f, 10 }, Case { 1200.0f, 129 } })
    {
        SCOPED_TRACE (c.width);
        EXPECT_EQ (noteExpressionGradient (note, { 0.0f, 0.0f, c.width, 10.0f }, inputs).getNumColours(), c.colours);
    }
    // Two stops at one place: the colour changes there at once.
    EXPECT_GE (expressionGradientColourAt (note, 0.4999).getRed(), (juce::uint8) 254);
    EXPECT_EQ (expressionGradientColourAt (note, 0.5001).getBlue(), (juce::uint8) 255);
    EXPECT_LT (expressionGradientColourAt (note, 0.5001).getRed(), (juce::uint8) 2);
}

TEST (RowSettings, TheDialogOpensAboveTheRollsFootAndGrownKeepsItsButtonsInside)
{
    // A short roll: the dialog grown for its colour swatches no longer fits below the header.
    RollBench bench ({ 1000, 320 });
    const auto g = bench.geometry();
    const int y = (int) g.noteGridArea().getBottom() - 50; // a key low in the column
    bench.input().rightClick ({ 10, y });
    auto* dialog = bench.roll().rowSettings();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getBottom(), bench.roll().getHeight() - 4) << "opened near the foot, it stays 4 px above it";
    EXPECT_GE (dialog->getY(), g.headerHeight());

    bench.input().click (dialog->getPosition() + dialog->toggleArea().getCentre().roundToInt());
    ASSERT_TRUE (dialog->autoColour());
    EXPECT_EQ (dialog->getHeight(), CustomNoteSettingsDialog::heightFor (true, 1.0f));
    EXPECT_LE (dialog->getBoundsInParent().getBottom(), bench.roll().getHeight()) << "Apply stays on the roll";
}
