// Which fields a part of a chopped note takes from its note. Every way of cutting a chopped note
// (playing, baking, the quick chop, drawing its slices) builds its parts with the one function,
// so this table is the list: a field that is left out sounds or looks different after a chop.
#include "model/ChoppedPart.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey::model;

namespace
{
/** One field of a note: how to give a source note a value away from the default, and whether
    the part's field then equals the source's. */
struct Field
{
    const char* name;
    std::function<void (NoteData&)> setAwayFromDefault;
    std::function<bool (const NoteData& part, const NoteData& source)> same;
};

#define GK_FIELD(member, value) \
    Field { #member, [] (NoteData& n) { n.member = value; }, [] (const NoteData& a, const NoteData& b) { return a.member == b.member; } }

const Field inherited[] = {
    GK_FIELD (noteNumber, 73),
    GK_FIELD (microPitch, 0.25),
    GK_FIELD (ghosted, true),
    GK_FIELD (solo, true),
    GK_FIELD (outputChannel, 5),
    GK_FIELD (releaseVelocity, 20),
    GK_FIELD (pressureEdited, true),
    GK_FIELD (slideEdited, true),
    GK_FIELD (panEdited, true),
    GK_FIELD (hasCustomColours, true),
    GK_FIELD (colourA, 0xff112233u),
    GK_FIELD (colourB, 0xff445566u),
    GK_FIELD (designDefault, true),
    GK_FIELD (expressionColour, 0xff0000ffu),
    GK_FIELD (expressionGradient, 3),
    Field { "expressionGradientStops",
            [] (NoteData& n) { n.expressionGradientStops = { { 0.0f, 0xff000000u }, { 1.0f, 0xffffffffu } }; },
            [] (const NoteData& a, const NoteData& b) {
                if (a.expressionGradientStops.size() != b.expressionGradientStops.size())
                    return false;
                for (size_t i = 0; i < a.expressionGradientStops.size(); ++i)
                    if (a.expressionGradientStops[i].position != b.expressionGradientStops[i].position
                        || a.expressionGradientStops[i].colour != b.expressionGradientStops[i].colour)
                        return false;
                return true;
            } },
    GK_FIELD (expressionCCLane, 2),
    GK_FIELD (hasPointColour, true),
    GK_FIELD (pointColour, 0xff778899u),
    GK_FIELD (lineWidth, 2.5f),
    GK_FIELD (opacity, 0.5f),
};

// A part has its own id (the sequence or the expansion gives it one), belongs to no group, is
// never chopped again and carries no LFOs: its curves are cut out of the note's by the caller.
const Field leftAtDefault[] = {
    GK_FIELD (id, 17),
    GK_FIELD (groupId, 4),
    GK_FIELD (chopOn, true),
    GK_FIELD (soundEndBeat, 9.0),
    GK_FIELD (curveOriginBeat, 1.0),
    GK_FIELD (rawTake, true),
    Field { "chop", [] (NoteData& n) { n.chop.slices = 8; }, [] (const NoteData& a, const NoteData& b) { return a.chop.slices == b.chop.slices; } },
    Field { "pitchPoints", [] (NoteData& n) { n.pitchPoints.resize (2); }, [] (const NoteData& a, const NoteData& b) { return a.pitchPoints.size() == b.pitchPoints.size(); } },
    Field { "pressurePoints", [] (NoteData& n) { n.pressurePoints.resize (2); }, [] (const NoteData& a, const NoteData& b) { return a.pressurePoints.size() == b.pressurePoints.size(); } },
    Field { "pitchLfos", [] (NoteData& n) { n.pitchLfos.resize (1); }, [] (const NoteData& a, const NoteData& b) { return a.pitchLfos.size() == b.pitchLfos.size(); } },
    Field { "expressionLfos", [] (NoteData& n) { n.expressionLfos.resize (1); }, [] (const NoteData& a, const NoteData& b) { return a.expressionLfos.size() == b.expressionLfos.size(); } },
};

#undef GK_FIELD
} // namespace

TEST (ChoppedPart, TakesEveryFieldOfHowTheNoteSoundsAndLooks)
{
    for (const auto& field : inherited)
    {
        SCOPED_TRACE (field.name);
        NoteData source;
        ASSERT_TRUE (field.same (NoteData(), source)) << "the table starts from a default note";
        field.setAwayFromDefault (source);
        ASSERT_FALSE (field.same (NoteData(), source)) << "the table's value must differ from the default";

        const auto part = choppedPartOf (source, 2.0, 0.5, 90);
        EXPECT_TRUE (field.same (part, source));

        // Inheriting over a record that held another part (the expansion reuses its records)
        // overwrites the field as well.
        NoteData reused;
        reused.noteNumber = 40;
        reused.solo = false;
        inheritChoppedNote (reused, source, 2.0, 0.5, 90);
        EXPECT_TRUE (field.same (reused, source));

        // A record that holds a part of a note with another value there is not written alike.
        EXPECT_TRUE (inheritsAlike (part, source));
        EXPECT_FALSE (inheritsAlike (choppedPartOf (NoteData(), 2.0, 0.5, 90), source));
    }
}

TEST (ChoppedPart, InheritsAlikeOnlyWithTheSameBits)
{
    // Equal values with other bits (a -0 for a 0) would leave a part with bits its note lacks.
    NoteData source;
    source.microPitch = 0.0;
    source.lineWidth = 0.0f;
    NoteData part = choppedPartOf (source, 1.0, 2.0, 50);
    EXPECT_TRUE (inheritsAlike (part, source));
    part.microPitch = -0.0;
    EXPECT_FALSE (inheritsAlike (part, source));
    part.microPitch = 0.0;
    part.lineWidth = -0.0f;
    EXPECT_FALSE (inheritsAlike (part, source));
    // Place and velocity are each part's own.
    EXPECT_TRUE (inheritsAlike (choppedPartOf (source, 3.0, 0.25, 7), source));
}

TEST (ChoppedPart, LeavesItsIdGroupChopAndCurvesToTheCaller)
{
    for (const auto& field : leftAtDefault)
    {
        SCOPED_TRACE (field.name);
        NoteData source;
        field.setAwayFromDefault (source);
        ASSERT_FALSE (field.same (NoteData(), source));
        EXPECT_TRUE (field.same (choppedPartOf (source, 2.0, 0.5, 90), NoteData()));
    }
}

TEST (ChoppedPart, TakesItsOwnPlaceAndVelocity)
{
    NoteData source;
    source.startBeat = 1.0;
    source.lengthBeats = 4.0;
    source.velocity = 100;
    const auto part = choppedPartOf (source, 2.0, 0.5, 37);
    EXPECT_DOUBLE_EQ (part.startBeat, 2.0);
    EXPECT_DOUBLE_EQ (part.lengthBeats, 0.5);
    EXPECT_EQ (part.velocity, 37);
}
