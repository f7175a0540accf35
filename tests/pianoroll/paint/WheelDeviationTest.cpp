// Which note owns the one shared pitch wheel at a beat, as the roll's wheel bands draw it: the
// owners the index finds against asking every sounding note, over ties, ends, ghosts and crowds.
#include "pianoroll/paint/WheelDeviation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using glimmerkey::model::NoteData;
using glimmerkey::pianoroll::WheelDeviation;

namespace
{
NoteData noteOf (int id, double start, double length, bool bent, bool ghosted = false)
{
    NoteData n;
    n.id = id;
    n.startBeat = start;
    n.lengthBeats = length;
    n.ghosted = ghosted;
    if (bent)
    {
        glimmerkey::model::PitchPoint a, b;
        a.time = 0.0;
        a.pitch = 0.01 * id;
        b.time = 1.0;
        b.pitch = -0.01 * id;
        n.pitchPoints = { a, b };
    }
    return n;
}

/** The rule asked of every note: among the notes sounding at the beat (start and end included),
    a bent one before a flat one, then the later start, then the higher id, then the first in
    the list. */
const NoteData* ownerByAskingEveryNote (const std::vector<NoteData>& notes, double x)
{
    const NoteData* owner = nullptr;
    for (const auto& n : notes)
    {
        if (n.ghosted || ! (n.startBeat <= x) || ! (x <= n.startBeat + n.lengthBeats))
            continue;
        if (owner == nullptr)
        {
            owner = &n;
            continue;
        }
        const bool nb = ! n.pitchPoints.empty(), ob = ! owner->pitchPoints.empty();
        if (nb != ob ? nb : n.startBeat != owner->startBeat ? n.startBeat > owner->startBeat : n.id > owner->id)
            owner = &n;
    }
    return owner;
}

void expectSameOwners (const std::vector<NoteData>& notes, const std::vector<double>& beats)
{
    WheelDeviation wheel;
    wheel.index (notes);
    for (const double x : beats)
    {
        const auto* expected = ownerByAskingEveryNote (notes, x);
        ASSERT_EQ (wheel.ownerAt (x), expected) << "at beat " << x;
        EXPECT_DOUBLE_EQ (wheel.wheelBendAt (x), expected != nullptr ? expected->pitchAt (x) : 0.0);
    }
}
} // namespace

TEST (WheelDeviation, TheOwnerAtEachBeatIsTheOneAskingEverySoundingNoteFinds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ties at every level: equal starts, equal ids (a pasted copy), a note ending where another
    // starts, a note of no length, ghosts, and notes whose start or length is not a number.
    const std::vector<NoteData> notes {
        noteOf (1, 0.0, 4.0, false), noteOf (2, 1.0, 1.0, false), noteOf (3, 1.0, 1.0, false),
        noteOf (3, 1.0, 1.0, false), noteOf (4, 2.0, 2.0, true), noteOf (5, 2.0, 0.0, true),
        noteOf (6, 3.0, 3.0, true, true), noteOf (7, 4.0, 1.0, false), noteOf (2, 4.0, 1.0, true),
        noteOf (8, nan, 1.0, true), noteOf (9, 5.0, nan, true), noteOf (10, 8.0, 1.0, false),
    };
    std::vector<double> beats { -1.0, 0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 4.5, 5.0, 5.5, 7.0, 8.0, 9.0, 9.5, nan };
    expectSameOwners (notes, beats);

    // A random sketch with starts on a coarse grid, so that many start and end together.
    std::mt19937 random (7);
    std::vector<NoteData> sketch;
    for (int i = 0; i < 400; ++i)
        sketch.push_back (noteOf ((int) (random() % 300), 0.25 * (random() % 200), 0.25 * (random() % 40), random() % 3 == 0,
                                  random() % 17 == 0));
    beats.clear();
    for (int i = 0; i <= 2 * 240; ++i)
        beats.push_back (0.125 * i);
    for (int i = 0; i < 200; ++i)
        beats.push_back (std::uniform_real_distribution<double> (-1.0, 60.0) (random));
    expectSameOwners (sketch, beats);
}

// A sketch pasted over itself many times: every beat has thousands of long notes sounding, and
// the owners the sweep finds are still the rule's.
TEST (WheelDeviation, ACrowdOfLongStackedNotesGetsTheOwnersTheRuleGives)
{
    std::vector<NoteData> crowd;
    for (int copy = 0; copy < 40; ++copy)
        for (int i = 0; i < 100; ++i)
            crowd.push_back (noteOf (copy * 100 + i, 0.5 * i, 200.0, i % 2 == 0));
    std::vector<double> beats;
    for (int i = 0; i < 100; ++i)
        beats.push_back (0.5 * i + 0.25 * (i % 3));
    beats.push_back (249.5);
    beats.push_back (250.0);
    expectSameOwners (crowd, beats);
}
