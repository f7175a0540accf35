/*
 * Checks the step from a sampled curve to notes, both as bending notes with pitch points and, in
 * notes mode, as one note per step. The tests fill in settings, run the conversion and look at the
 * message and the notes, where a refused run has a message and no notes at all. Samples lie 1/48
 * beat apart in bending mode, and many expected starts and lengths follow from that. The last test
 * calls the point simplifier on its own.
 */
#include "engines/equation/EquationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace glimmerkey;
using engines::EquationGen::Settings;

namespace
{
// With fitting off, y is an offset in semitones from the centre at the default scale: y = 3 gives
// note 63.
Settings flat (const char* text)
{
    Settings s;
    s.text = text;
    s.fitToSpan = false;
    return s;
}

engines::EquationGen::Result notesOf (const Settings& s, engines::EquationGen::PitchSnap snap = {})
{
    return engines::equationToNotes (s, snap);
}

// Pitch points are relative to the note number, so the two are added to get a real pitch. A note
// without points gives 1e9, which no range check here would accept.
double lowestPoint (const model::NoteData& n)
{
    double low = 1e9;
    for (const auto& p : n.pitchPoints)
        low = std::min (low, n.noteNumber + p.pitch);
    return low;
}

double highestPoint (const model::NoteData& n)
{
    double high = -1e9;
    for (const auto& p : n.pitchPoints)
        high = std::max (high, n.noteNumber + p.pitch);
    return high;
}
} // namespace

TEST (EquationToNotes, DefaultsMakeOneBendingNoteAroundMiddleC)
{
    const auto r = notesOf (Settings {});
    ASSERT_EQ (r.message, "");
    ASSERT_EQ (r.notes.size(), 1u);
    const auto& n = r.notes[0];
    EXPECT_EQ (n.noteNumber, 60);
    EXPECT_DOUBLE_EQ (n.startBeat, 0.0);
    EXPECT_DOUBLE_EQ (n.lengthBeats, 16.0);
    EXPECT_EQ (n.velocity, 100);
    // 5% and 95% of sin over two periods sit just inside -1 and 1, so the peaks reach a little past 54 and 66.
    EXPECT_NEAR (r.yLow, -r.yHigh, 1e-9);
    EXPECT_GT (r.yHigh, 0.98);
    EXPECT_LT (r.yHigh, 1.0);
    // The fit puts yHigh at 66, 6 semitones above the centre. With yHigh about 0.988 the peak y =
    // 1 lands at 60 + 6 / 0.988, about 66.07.
    EXPECT_NEAR (highestPoint (n), 60 + 6 / r.yHigh, 0.03);
    EXPECT_NEAR (lowestPoint (n), 60 - 6 / r.yHigh, 0.03);
    EXPECT_DOUBLE_EQ (n.pitchPoints.front().time, 0.0);
    EXPECT_NEAR (n.pitchPoints.front().pitch, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ (n.pitchPoints.back().time, 1.0);
    // 16 beats at 48 samples each, plus the closing one, make the 769.
    EXPECT_LT (n.pitchPoints.size(), 200u); // simplified from 769 samples
}

TEST (EquationToNotes, RangeChecks)
{
    struct Case
    {
        const char* what;
        Settings s;
        const char* message;
    };
    Settings zero, same, sameBeats, nan, inf, tooLong, longest, badText;
    zero.lengthBeats = 0;
    same.xTo = same.xFrom;
    // Beats mode takes x from xFrom and the beat, so an xTo equal to xFrom does not make the range
    // empty.
    sameBeats.xTo = sameBeats.xFrom;
    sameBeats.beatsMode = true;
    nan.startBeat = std::nan ("");
    inf.xTo = INFINITY;
    tooLong.lengthBeats = 4096.5;
    longest.lengthBeats = 4096;
    longest.notesMode = true;
    // One note per beat gives 4096 notes, which just meets the note limit as well as the length
    // limit.
    longest.stepBeats = 1;
    badText.text = "y = (x";
    // The window cases need fitting off: a fitted constant moves to the centre and could never be
    // outside.
    const Case cases[] = {
        { "length 0", zero, "empty range" },
        { "x from equals x to", same, "empty range" },
        { "the same in beats", sameBeats, "" },
        { "start NaN", nan, "range is not a number" },
        { "x to infinite", inf, "range is not a number" },
        { "longer than 4096", tooLong, "too long (4096 beats at most)" },
        { "exactly 4096", longest, "" },
        { "compile error", badText, "expected ')' (at the end of \"(x\")" },
        { "no value", [] { Settings s; s.text = "y = 1 if x > 100"; return s; }(),
          "the expression has no value anywhere in this x range" },
        { "infinite everywhere", [] { Settings s; s.text = "y = 10^400 + x"; return s; }(),
          "the expression has no value anywhere in this x range" },
        { "outside the window", [] { auto s = flat ("y = 100"); return s; }(),
          "no notes: the curve is outside the window everywhere" },
        { "outside the window, notes", [] { auto s = flat ("y = -100"); s.notesMode = true; return s; }(),
          "no notes: the curve is outside the window everywhere" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto r = notesOf (c.s);
        EXPECT_EQ (r.message, c.message);
        // An empty message means success, and then there must be notes.
        if (*c.message != 0)
            EXPECT_TRUE (r.notes.empty());
        else
            EXPECT_FALSE (r.notes.empty());
    }
}

TEST (EquationToNotes, NotesModeOneNotePerStep)
{
    auto s = flat ("y = 3");
    s.notesMode = true;
    auto r = notesOf (s);
    ASSERT_EQ (r.notes.size(), 32u);
    for (std::size_t i = 0; i < r.notes.size(); ++i)
    {
        EXPECT_DOUBLE_EQ (r.notes[i].startBeat, 0.5 * (double) i);
        EXPECT_DOUBLE_EQ (r.notes[i].lengthBeats, 0.5);
        EXPECT_EQ (r.notes[i].noteNumber, 63);
    }
    s.fitToSpan = true;
    // A constant has no spread to stretch, so the fit puts it on the centre pitch.
    EXPECT_EQ (notesOf (s).notes.front().noteNumber, 60);

    s.stepBeats = 0.01;
    s.lengthBeats = 1;
    // The step is held at 1/64 beat or more; 0.01 as given would make 100 notes.
    EXPECT_EQ (notesOf (s).notes.size(), 64u);

    s.stepBeats = 0.5;
    s.lengthBeats = 0.25;
    r = notesOf (s);
    ASSERT_EQ (r.notes.size(), 1u);
    // A step longer than the range is cut to the range.
    EXPECT_DOUBLE_EQ (r.notes[0].lengthBeats, 0.25);
}

TEST (EquationToNotes, NotesModePitchOffsetsAndSnapping)
{
    struct Case
    {
        const char* text;
        int snapMode;
        int note;
        double offset;
    };
    // Halves round up: 59.5 becomes note 60 with offset -0.5. Mode 1 rounds and drops the offset,
    // and mode 2 asks the snap function: 61.3 gives 2 * ceil(30.65) = 62.
    const Case cases[] = {
        { "y = 0.3", 0, 60, 0.3 },
        { "y = 0.5", 0, 61, -0.5 },
        { "y = -0.5", 0, 60, -0.5 },
        { "y = 0.3", 1, 60, 0.0 },
        { "y = 0.7", 1, 61, 0.0 },
        { "y = 1.3", 2, 62, 0.0 }, // the test snap rounds up to an even pitch
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.text) + " snap " + std::to_string (c.snapMode));
        auto s = flat (c.text);
        s.notesMode = true;
        s.snapMode = c.snapMode;
        // Passed in for every mode, so the cases with modes 0 and 1 also show that it is not used
        // there: it would turn 60.3 into 62.
        const auto r = notesOf (s, [] (double p) { return 2 * std::ceil (p / 2); });
        ASSERT_FALSE (r.notes.empty());
        EXPECT_EQ (r.notes[0].noteNumber, c.note);
        EXPECT_NEAR (r.notes[0].microPitch, c.offset, 1e-9);
    }
}

TEST (EquationToNotes, NoteLimitInNotesMode)
{
    auto s = flat ("y = 0");
    s.notesMode = true;
    s.stepBeats = 1.0 / 64;
    s.lengthBeats = 64;
    EXPECT_EQ (notesOf (s).notes.size(), 4096u);
    // One step more than the limit. The run is refused as a whole, not cut to the first 4096
    // notes.
    s.lengthBeats = 64 + 1.0 / 64;
    const auto r = notesOf (s);
    EXPECT_EQ (r.message, "too many notes (4096 at most) - use a longer step");
    EXPECT_TRUE (r.notes.empty());
}

TEST (EquationToNotes, BendingModeBreaksAtRealJumpsOnly)
{
    auto s = flat ("y = floor(x)");
    s.xFrom = -4;
    s.xTo = 4;
    s.semitonesPerUnit = 2;
    s.jumpSemitones = 1;
    auto r = notesOf (s);
    ASSERT_EQ (r.message, "");
    ASSERT_EQ (r.notes.size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        const auto& n = r.notes[(std::size_t) i];
        // Eight units of x over 16 beats give 2 beats per step. The first has floor(x) = -4 and so
        // 60 - 8 = 52, and each further step is 2 higher.
        EXPECT_EQ (n.noteNumber, 52 + 2 * i);
        EXPECT_NEAR (n.startBeat, 2.0 * i, 1e-12);
        // A note ends at the last sample before the jump, one sample short of the next start.
        EXPECT_NEAR (n.lengthBeats, 2.0 - 1.0 / 48, 1e-12);
        ASSERT_EQ (n.pitchPoints.size(), 2u); // a flat step simplifies to its ends
        EXPECT_NEAR (n.pitchPoints[0].pitch, 0.0, 1e-12);
    }

    // The steps of 2 semitones are now below the threshold, so nothing breaks the note.
    s.jumpSemitones = 3;
    r = notesOf (s);
    ASSERT_EQ (r.notes.size(), 1u);
    EXPECT_DOUBLE_EQ (r.notes[0].lengthBeats, 16.0);
    EXPECT_NEAR (lowestPoint (r.notes[0]), 52, 1e-9);
    EXPECT_NEAR (highestPoint (r.notes[0]), 68, 1e-9);
}

TEST (EquationToNotes, SteepButContinuousRiseStaysOneNote)
{
    // 4 semitones per sample: past the jump threshold, yet halving finds it continuous.
    auto s = flat ("y = x");
    s.beatsMode = true;
    s.xFrom = 0;
    s.lengthBeats = 0.25;
    s.semitonesPerUnit = 192;
    s.centrePitch = 40;
    // The curve climbs 0.25 * 192 = 48 semitones above the centre, and the window has to hold all
    // of it.
    s.clipSemitones = 100;
    s.jumpSemitones = 1;
    const auto r = notesOf (s);
    ASSERT_EQ (r.message, "");
    ASSERT_EQ (r.notes.size(), 1u);
    EXPECT_DOUBLE_EQ (r.notes[0].lengthBeats, 0.25);
    EXPECT_NEAR (highestPoint (r.notes[0]), 88, 1e-9);
    EXPECT_NEAR (lowestPoint (r.notes[0]), 40, 1e-9);
}

TEST (EquationToNotes, PolesAndConditionsLeaveGaps)
{
    Settings s;
    s.text = "y = tan(x)";
    auto r = notesOf (s);
    ASSERT_EQ (r.message, "");
    EXPECT_GT (r.notes.size(), 3u);
    // Strictly greater: notes that merely touch would mean that the pole left no gap.
    for (std::size_t i = 1; i < r.notes.size(); ++i)
        EXPECT_GT (r.notes[i].startBeat, r.notes[i - 1].startBeat + r.notes[i - 1].lengthBeats);

    s.text = "y = sin(x)\ndefined for x > 0";
    r = notesOf (s);
    ASSERT_EQ (r.notes.size(), 1u);
    // x is 0 at beat 8 and fails the strict condition, so the note starts one sample later.
    EXPECT_NEAR (r.notes[0].startBeat, 8 + 1.0 / 48, 1e-12);
    EXPECT_NEAR (r.notes[0].startBeat + r.notes[0].lengthBeats, 16, 1e-12);
}

TEST (EquationToNotes, PresetsMakeNotesOverTheirOwnRanges)
{
    for (const auto& p : engines::equationPresets())
    {
        SCOPED_TRACE (p.name);
        Settings s;
        s.text = p.formula;
        s.a = p.a;
        s.b = p.b;
        s.xFrom = p.xFrom;
        s.xTo = p.xTo;
        s.beatsMode = p.beats;
        s.notesMode = p.notes;
        // A preset length of 0 leaves the default length in place.
        if (p.length > 0)
            s.lengthBeats = p.length;
        const auto r = notesOf (s);
        EXPECT_EQ (r.message, "");
        EXPECT_FALSE (r.notes.empty());
    }
}

// A formula whose every sample nearly exhausts its own visit budget once froze the window for
// minutes over a long range; the run now stops with a message.
TEST (EquationToNotes, CostlyFormulaOverALongRangeStopsWithAMessage)
{
    std::string text = "y = v0 + x\n";
    for (int i = 0; i < 15; ++i)
        text += "v" + std::to_string (i) + " = v" + std::to_string (i + 1) + " + v" + std::to_string (i + 1) + "\n";
    text += "v15 = 1";
    Settings s;
    s.text = text;
    // This formula is within the budget of a single sample, so the message has to come from a
    // limit on the whole run of 4096 * 48 samples.
    s.lengthBeats = 4096;
    const auto r = notesOf (s);
    EXPECT_EQ (r.message, "too complex to sample - shorten the range or simplify");
    EXPECT_TRUE (r.notes.empty());
}

TEST (EquationToNotes, SimplifyKeepsOnlyPointsThatBend)
{
    using P = engines::PiecePoint;
    EXPECT_EQ (engines::simplifyPiecePoints ({ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } }, 0.02).size(), 2u);
    const auto peak = engines::simplifyPiecePoints ({ { 0, 0 }, { 1, 0.5 }, { 2, 1 }, { 3, 0.5 }, { 4, 0 } }, 0.02);
    ASSERT_EQ (peak.size(), 3u);
    EXPECT_EQ (peak[1].beat, 2);
    // Both inner points are 1 away from the line between the ends. Whichever is kept first, the
    // other is 1.5 from the new line and must stay too.
    const auto ties = engines::simplifyPiecePoints ({ P { 0, 0 }, P { 1, 1 }, P { 2, -1 }, P { 3, 0 } }, 0.5);
    EXPECT_EQ (ties.size(), 4u);
    // All points share one beat, so there is no slope to measure against, yet the point at 5 must
    // not be lost.
    EXPECT_EQ (engines::simplifyPiecePoints ({ P { 1, 0 }, P { 1, 5 }, P { 1, 0 } }, 0.02).size(), 3u);
}
