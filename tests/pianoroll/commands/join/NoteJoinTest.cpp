// Joining notes into one bending note: where the hold and arrival points fall for fixed and random
// slides, which note's points survive, what the joined note takes from the first and last note,
// and how a chord progression is separated into voices.
#include "pianoroll/commands/join/NoteJoin.h"

#include "pianoroll/support/NoteFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace join = glimmerkey::pianoroll::join;
namespace model = glimmerkey::model;

namespace notejointest
{
using glimmerkey::test::noteOf;

std::vector<std::pair<double, double>> curveOf (const model::NoteData& n)
{
    std::vector<std::pair<double, double>> out;
    for (const auto& p : n.pitchPoints)
        out.emplace_back (p.time, p.pitch);
    return out;
}

join::JoinSettings fixedSlide (double beats)
{
    join::JoinSettings s;
    s.transitionBeats = beats;
    return s;
}

TEST (NoteJoin, TheCurveHoldsEachPitchAndReachesTheNextAtItsStart)
{
    using Curve = std::vector<std::pair<double, double>>;
    struct Case
    {
        const char* name;
        std::vector<model::NoteData> notes;
        double slide;
        double start, length;
        Curve curve;
    };
    const Case cases[] = {
        { "a fourth up, half-beat slide", { noteOf (60, 0, 1), noteOf (64, 1, 1) }, 0.5, 0, 2, { { 0, 0 }, { 0.25, 0 }, { 0.5, 4 }, { 1, 4 } } },
        // The slide cannot start before the last transition: its hold point would sit at the very
        // start and is left out, so the curve glides from the start.
        { "a slide longer than the note", { noteOf (60, 0, 1), noteOf (64, 1, 1) }, 2.0, 0, 2, { { 0, 0 }, { 0.5, 4 }, { 1, 4 } } },
        { "the same pitch twice", { noteOf (62, 0, 1), noteOf (62, 1, 2) }, 0.5, 0, 3, { { 0, 0 }, { 1, 0 } } },
        { "a short higher note on top of a long one", { noteOf (60, 0, 4), noteOf (67, 1, 1) }, 0.5, 0, 4,
          { { 0, 0 }, { 0.125, 0 }, { 0.25, 7 }, { 0.375, 7 }, { 0.5, 0 }, { 1, 0 } } },
        // Its first point at its start carries the pitch: no arrival point of the join's own.
        { "a bent note whose first point lies at its start", { noteOf (60, 0, 1), noteOf (64, 1, 1, { { 0, 0.5 }, { 1, 0.5 } }) }, 0.5, 0, 2,
          { { 0, 0 }, { 0.25, 0 }, { 0.5, 4.5 }, { 1, 4.5 } } },
        { "given out of order", { noteOf (64, 1, 1), noteOf (60, 0, 1) }, 0.5, 0, 2, { { 0, 0 }, { 0.25, 0 }, { 0.5, 4 }, { 1, 4 } } },
        // A curve's point at its note's end is heard: the slide leaves from where the rise is at
        // the slide's start, and the next note's pitch holds from its start.
        { "a rise to the first note's end, then a fourth up", { noteOf (60, 0, 1, { { 0, 0 }, { 1, 1 } }), noteOf (64, 1, 1) }, 0.5, 0, 2,
          { { 0, 0 }, { 0.25, 0.5 }, { 0.5, 4 }, { 1, 4 } } },
        { "a rise to the first note's end, then its pitch again", { noteOf (60, 0, 1, { { 0, 0 }, { 1, 1 } }), noteOf (60, 1, 1) }, 0.5, 0, 2,
          { { 0, 0 }, { 0.25, 0.5 }, { 0.5, 0 }, { 1, 0 } } },
        { "the last note's curve reaches its end", { noteOf (60, 0, 1), noteOf (64, 1, 1, { { 0, 0 }, { 1, 1 } }) }, 0.5, 0, 2,
          { { 0, 0 }, { 0.25, 0 }, { 0.5, 4 }, { 1, 5 } } },
        { "a short bent note on top of a long one", { noteOf (60, 0, 4), noteOf (67, 1, 1, { { 0, 0 }, { 1, 1 } }) }, 0.5, 0, 4,
          { { 0, 0 }, { 0.125, 0 }, { 0.25, 7 }, { 0.375, 7.5 }, { 0.5, 0 }, { 1, 0 } } },
        // The first note lingers under the second: its end changes nothing of the bend on top.
        { "a note ending under a bent note", { noteOf (60, 0, 1.1), noteOf (64, 1, 1, { { 0, 1 }, { 1, 1 } }) }, 0.5, 0, 2,
          { { 0, 0 }, { 0.25, 0 }, { 0.5, 5 }, { 1, 5 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto joined = join::joinNotes (c.notes, fixedSlide (c.slide), 7);
        ASSERT_TRUE (joined.has_value());
        const auto earliest = std::min_element (c.notes.begin(), c.notes.end(),
                                                [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
        EXPECT_EQ (joined->noteNumber, earliest->noteNumber);
        EXPECT_DOUBLE_EQ (joined->startBeat, c.start);
        EXPECT_DOUBLE_EQ (joined->lengthBeats, c.length);
        const auto curve = curveOf (*joined);
        ASSERT_EQ (curve.size(), c.curve.size());
        for (size_t i = 0; i < curve.size(); ++i)
        {
            EXPECT_NEAR (curve[i].first, c.curve[i].first, 1.0e-9) << i;
            EXPECT_NEAR (curve[i].second, c.curve[i].second, 1.0e-9) << i;
        }
    }
}

TEST (NoteJoin, NothingToJoinGivesNothing)
{
    EXPECT_FALSE (join::joinNotes ({ noteOf (60, 0, 1) }, {}, 1).has_value());
    EXPECT_FALSE (join::joinNotes ({}, {}, 1).has_value());
    EXPECT_FALSE (join::joinNotes ({ noteOf (60, 2, 0), noteOf (62, 2, 0) }, {}, 1).has_value());
}

TEST (NoteJoin, RandomSlidesStayInTheirRangeAndRepeatForTheSameSeed)
{
    join::JoinSettings s;
    s.randomize = true;
    s.randomMin = 0.125;
    s.randomMax = 2.0;
    bool differs = false;
    for (int i = 0; i < 200; ++i)
    {
        const double d = join::transitionLength (s, i, 99);
        EXPECT_GE (d, 0.125);
        EXPECT_LE (d, 2.0);
        EXPECT_EQ (d, join::transitionLength (s, i, 99));
        differs = differs || d != join::transitionLength (s, i, 100);
    }
    EXPECT_TRUE (differs);

    const std::vector<model::NoteData> melody { noteOf (60, 0, 1), noteOf (65, 1, 1), noteOf (62, 2, 1), noteOf (67, 3, 1) };
    EXPECT_EQ (curveOf (*join::joinNotes (melody, s, 5)), curveOf (*join::joinNotes (melody, s, 5)));
    EXPECT_NE (join::voiceSeed (0, 5), join::voiceSeed (1, 5));
}

TEST (NoteJoin, TheJoinedNoteTakesTheFirstNotesLookAndOnlyHandEditedExpression)
{
    auto first = noteOf (60, 0, 1);
    first.velocity = 30;
    first.hasCustomColours = true;
    first.colourA = 0xff112233;
    first.outputChannel = 5;
    first.releaseVelocity = 10;
    first.pressurePoints = { { 0, 0.2 }, { 1, 0.2 } }; // drawn by default, not by hand
    auto last = noteOf (62, 1, 1);
    last.velocity = 120;
    last.releaseVelocity = 90;
    last.slidePoints = { { 0.5, 0.9 } };
    last.slideEdited = true;
    model::PitchLfo lfo;
    lfo.startTime = 0.0;
    lfo.endTime = 1.0;
    lfo.generatedPoints = { { 0.5, 0.25 } };
    last.pitchLfos = { lfo };

    const auto joined = join::joinNotes ({ last, first }, {}, 3);
    ASSERT_TRUE (joined.has_value());
    EXPECT_EQ (joined->velocity, 30);
    EXPECT_TRUE (joined->hasCustomColours);
    EXPECT_EQ (joined->colourA, 0xff112233u);
    EXPECT_EQ (joined->outputChannel, 5);
    EXPECT_EQ (joined->releaseVelocity, 90);
    EXPECT_TRUE (joined->pressurePoints.empty()); // the sequence gives it the default curve
    EXPECT_FALSE (joined->pressureEdited);
    ASSERT_EQ (joined->slidePoints.size(), 3u); // padded to both ends
    EXPECT_TRUE (joined->slideEdited);
    EXPECT_DOUBLE_EQ (joined->slidePoints[0].time, 0.0);
    EXPECT_DOUBLE_EQ (joined->slidePoints[1].time, 0.75);
    EXPECT_DOUBLE_EQ (joined->slidePoints[2].value, 0.9);
    ASSERT_EQ (joined->pitchLfos.size(), 1u);
    EXPECT_DOUBLE_EQ (joined->pitchLfos[0].startTime, 0.5);
    EXPECT_DOUBLE_EQ (joined->pitchLfos[0].generatedPoints[0].time, 0.75);
    EXPECT_DOUBLE_EQ (joined->pitchLfos[0].generatedPoints[0].pitch, 2.25);
}

TEST (NoteJoinVoices, AChordProgressionBecomesOneLinePerVoice)
{
    // C-E-G, F-A-C, G-B-D, one beat each.
    const int chords[3][3] = { { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 } };
    std::vector<model::NoteData> notes;
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 3; ++v)
            notes.push_back (noteOf (chords[c][v], c, 1));
    const auto voices = join::separateVoices (notes);
    ASSERT_EQ (voices.size(), 3u);
    for (int v = 0; v < 3; ++v)
    {
        ASSERT_EQ (voices[(size_t) v].size(), 3u);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ (voices[(size_t) v][(size_t) c].noteNumber, chords[c][v]) << v << " " << c;
    }
}

TEST (NoteJoinVoices, ClustersAndHowLateAVoiceMayStillTakeANote)
{
    struct Case
    {
        const char* name;
        std::vector<model::NoteData> notes;
        size_t voices;
    };
    const Case cases[] = {
        // 0.01 beat apart: one chord, two voices; 0.03 apart: the second note follows the first.
        { "a near chord", { noteOf (60, 0, 1), noteOf (64, 0.01, 1) }, 2 },
        { "a late second note", { noteOf (60, 0, 0.03), noteOf (61, 0.03, 1) }, 1 },
        // A one-beat note may end up to 0.2 beat into the next cluster and still lead on.
        { "overlapping by 20% of a long note", { noteOf (60, 0, 1.2), noteOf (61, 1.0, 1) }, 1 },
        { "overlapping by more than a quarter beat", { noteOf (60, 0, 3.0), noteOf (61, 2.7, 1) }, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (join::separateVoices (c.notes).size(), c.voices);
    }
}
// A voice whose last note ended a new voice's cost or more before a chord can take no note of it:
// the sketch after such a gap separates as it would alone, and the voices before it are left out
// of every later chord's search.
TEST (NoteJoinVoices, AVoiceLongEndedTakesNoLaterNoteAndTheRestSeparateAsAlone)
{
    const auto leaping = [] (double from, int count) {
        std::vector<model::NoteData> notes;
        for (int i = 0; i < count; ++i)
            notes.push_back (noteOf ((i * 37) % 128, from + 0.25 * (i / 3), 0.25));
        return notes;
    };
    const auto first = leaping (0.0, 300);
    const double firstEnd = 0.25 * (299 / 3) + 0.25;
    for (const double gap : { 14.0, 20.0 })
    {
        SCOPED_TRACE (gap);
        const auto second = leaping (firstEnd + gap, 300);
        auto both = first;
        both.insert (both.end(), second.begin(), second.end());
        auto expected = join::separateVoices (first);
        for (auto& voice : join::separateVoices (second))
            expected.push_back (voice);
        const auto voices = join::separateVoices (both);
        ASSERT_EQ (voices.size(), expected.size());
        for (size_t v = 0; v < voices.size(); ++v)
        {
            ASSERT_EQ (voices[v].size(), expected[v].size()) << "voice " << v;
            for (size_t k = 0; k < voices[v].size(); ++k)
            {
                EXPECT_EQ (voices[v][k].noteNumber, expected[v][k].noteNumber);
                EXPECT_DOUBLE_EQ (voices[v][k].startBeat, expected[v][k].startBeat);
            }
        }
    }
}
} // namespace notejointest
