#include "pianoroll/core/RollNotes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace glimmerkey;

TEST (RollNotesRows, APitchRoundsHalvesAwayFromZeroInsideTheKeyboard)
{
    // A note at MIDI 0 with one pitch point: the rows are row 0 and the point's row.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double pitch;
        int row; ///< -1: the point adds no row
    };
    const Case cases[] = {
        { 59.5, 60 }, { 59.49, 59 }, { 0.5, 1 }, { 126.5, 127 }, { 126.49, 126 }, { 127.4, 127 },
        { 300.0, 127 }, { inf, -1 }, { -0.5, 0 }, { -40.0, 0 }, { -inf, -1 }, { nan, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pitch);
        model::NoteData note;
        note.noteNumber = 0;
        note.pitchPoints = { { 0.0, c.pitch } };
        const auto rows = pianoroll::RollNotes::rowsOf (note);
        for (int row = 1; row < 128; ++row)
            EXPECT_EQ (rows.test (row), row == c.row) << row;
        EXPECT_TRUE (rows.test (0));
    }
}
