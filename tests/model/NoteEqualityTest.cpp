// Two notes are the same only when every field is: the undo tests and the note list's change
// detection rely on it, so a field the compare leaves out would let an edit to it go unseen.
#include "model/NoteCopies.h"
#include "model/NoteData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using glimmerkey::model::AutomationPoint;
using glimmerkey::model::ExpressionLfo;
using glimmerkey::model::GradientStop;
using glimmerkey::model::NoteData;
using glimmerkey::model::PitchLfo;
using glimmerkey::model::PitchPoint;

/** A note with one of everything, so that a change inside any list is a change to compare. */
NoteData fullNote()
{
    // The plain fields keep their defaults, since a change flips or adds to whatever they hold.
    // The lists have to be filled, because the table indexes into them and an index into an empty
    // vector is undefined behaviour.
    NoteData n;
    // Two points, of which the table edits the second, so a compare that stopped after the first
    // point would be caught.
    n.pitchPoints = { PitchPoint {}, PitchPoint {} };
    // The list is assigned to panPoints and copied leftwards. The three curves start equal but are
    // separate vectors, so an edit to one leaves the others alone.
    n.pressurePoints = n.slidePoints = n.panPoints = { AutomationPoint {} };
    n.expressionGradientStops = { GradientStop {} };
    n.pitchLfos = { PitchLfo {} };
    n.pitchLfos[0].shapePoints = n.pitchLfos[0].depthPoints = n.pitchLfos[0].speedPoints = n.pitchLfos[0].generatedPoints = { PitchPoint {} };
    n.expressionLfos = { ExpressionLfo {} };
    // Taken after the list is assigned, because assigning the vector again could leave the
    // reference dangling.
    auto& e = n.expressionLfos[0];
    e.shapePoints = e.depthPoints = e.speedPoints = { PitchPoint {} };
    // An expression LFO's generated points are automation points while its shape, depth and speed
    // points are pitch points, so this list cannot join the chain above.
    e.generatedPoints = { AutomationPoint {} };
    n.chop.speedEnv = n.chop.velocityEnv = n.chop.gapEnv = { AutomationPoint {} };
    n.chop.sliceTimes = { 0.5 };
    n.chop.rhythmRanges = { NoteData::ChopSettings::RhythmRange {} };
    return n;
}

// One edit to a note, paired with the text that names it when a check fails. It is applied to a
// fresh copy of the base note, so it may count on the lists fullNote fills and need not undo
// itself.
struct Change
{
    // Points at a string literal made by the macros, so it stays valid without a copy.
    const char* field;
    std::function<void (NoteData&)> apply;
};

// The text and the edit come from the same path, so a failure names what was really changed:
// GK_FLIP (chop.followCurve) gives the text chop.followCurve and a lambda that negates that
// member. Bools need this form, because adding 1 to a true bool leaves it true.
#define GK_FLIP(path) Change { #path, [] (NoteData& n) { n.path = ! n.path; } }
// For numbers, colours included. The field's type must accept += with an int, which a scoped enum
// does not.
#define GK_BUMP(path) Change { #path, [] (NoteData& n) { n.path += 1; } }

TEST (NoteEquality, EachFieldOfANoteItsCurvesLfosAndChopMakesTwoNotesDiffer)
{
    // The table is written by hand, so a field added to the note, its points, its LFOs or its chop
    // is checked once it gets a row here. A row that indexes a list also needs an element at that
    // index in fullNote.
    const std::vector<Change> changes {
        GK_BUMP (noteNumber), GK_BUMP (microPitch), GK_BUMP (startBeat), GK_BUMP (lengthBeats), GK_BUMP (velocity),
        GK_BUMP (id), GK_FLIP (pressureEdited), GK_FLIP (slideEdited), GK_FLIP (panEdited), GK_FLIP (chopOn),
        GK_BUMP (releaseVelocity), GK_BUMP (soundEndBeat), GK_BUMP (curveOriginBeat), GK_FLIP (ghosted), GK_FLIP (solo),
        GK_FLIP (hasCustomColours), GK_BUMP (colourA), GK_BUMP (outputChannel), GK_BUMP (colourB), GK_FLIP (designDefault),
        GK_BUMP (expressionColour), GK_BUMP (expressionGradient), GK_BUMP (expressionCCLane), GK_BUMP (lineWidth),
        GK_BUMP (groupId), GK_BUMP (opacity), GK_FLIP (hasPointColour), GK_BUMP (pointColour),
        // Each point field, through the note's pitch curve and an expression curve.
        GK_BUMP (pitchPoints[1].time), GK_BUMP (pitchPoints[1].pitch), GK_BUMP (pitchPoints[1].handleInX),
        GK_BUMP (pitchPoints[1].handleInY), GK_BUMP (pitchPoints[1].handleOutX), GK_BUMP (pitchPoints[1].handleOutY),
        GK_FLIP (pitchPoints[1].broken), GK_FLIP (pitchPoints[1].original),
        GK_BUMP (pressurePoints[0].time), GK_BUMP (pressurePoints[0].value), GK_BUMP (pressurePoints[0].handleInX),
        GK_BUMP (pressurePoints[0].handleInY), GK_BUMP (pressurePoints[0].handleOutX), GK_BUMP (pressurePoints[0].handleOutY),
        GK_FLIP (pressurePoints[0].broken), GK_BUMP (slidePoints[0].value), GK_BUMP (panPoints[0].value),
        GK_BUMP (expressionGradientStops[0].position), GK_BUMP (expressionGradientStops[0].colour),
        GK_BUMP (pitchLfos[0].startTime), GK_BUMP (pitchLfos[0].endTime), GK_BUMP (pitchLfos[0].startPitch),
        GK_BUMP (pitchLfos[0].endPitch), GK_BUMP (pitchLfos[0].startAnchor), GK_BUMP (pitchLfos[0].endAnchor),
        GK_BUMP (pitchLfos[0].cycles), GK_BUMP (pitchLfos[0].depth), GK_FLIP (pitchLfos[0].tied),
        GK_FLIP (pitchLfos[0].perpendicular), GK_BUMP (pitchLfos[0].syncMode), GK_FLIP (pitchLfos[0].keepEnd),
        GK_BUMP (pitchLfos[0].shapePoints[0].pitch), GK_BUMP (pitchLfos[0].depthPoints[0].pitch),
        GK_BUMP (pitchLfos[0].speedPoints[0].pitch), GK_BUMP (pitchLfos[0].generatedPoints[0].pitch),
        GK_BUMP (expressionLfos[0].type), GK_BUMP (expressionLfos[0].startTime), GK_BUMP (expressionLfos[0].endTime),
        GK_BUMP (expressionLfos[0].startValue), GK_BUMP (expressionLfos[0].endValue), GK_BUMP (expressionLfos[0].startAnchor),
        GK_BUMP (expressionLfos[0].endAnchor), GK_BUMP (expressionLfos[0].cycles), GK_BUMP (expressionLfos[0].depth),
        GK_FLIP (expressionLfos[0].tied), GK_FLIP (expressionLfos[0].perpendicular), GK_FLIP (expressionLfos[0].keepEnd),
        GK_BUMP (expressionLfos[0].shapePoints[0].pitch), GK_BUMP (expressionLfos[0].depthPoints[0].pitch),
        GK_BUMP (expressionLfos[0].speedPoints[0].pitch), GK_BUMP (expressionLfos[0].generatedPoints[0].value),
        GK_BUMP (chop.mode), GK_BUMP (chop.slices), GK_BUMP (chop.gap), GK_FLIP (chop.followCurve),
        GK_BUMP (chop.rhythmLength), GK_BUMP (chop.rate), GK_BUMP (chop.rangeStart), GK_BUMP (chop.rangeEnd),
        GK_BUMP (chop.rangeStartAnchor), GK_BUMP (chop.rangeEndAnchor), GK_BUMP (chop.speedEnv[0].value),
        GK_BUMP (chop.velocityEnv[0].value), GK_BUMP (chop.gapEnv[0].value), GK_BUMP (chop.sliceTimes[0]),
        GK_BUMP (chop.rhythmRanges[0].start), GK_BUMP (chop.rhythmRanges[0].end),
    };
    const auto base = fullNote();
    // Two notes built separately must compare equal first. Without this, a compare that returned
    // false for everything would pass all the inequality checks in the loop.
    ASSERT_TRUE (base == fullNote());
    for (const auto& change : changes)
    {
        // Starting again from the base keeps each difference to a single field, so an earlier
        // change cannot hide one the compare misses.
        auto other = base;
        change.apply (other);
        EXPECT_FALSE (other == base) << "a change to " << change.field << " goes unseen";
        // Asked both ways round, as a compare that treats its two sides differently could notice
        // the change in one order and miss it in the other.
        EXPECT_FALSE (base == other) << "a change to " << change.field << " goes unseen";
        // A copy differs from its note in its id alone: every other change makes it no copy.
        const bool idOnly = std::string (change.field) == "id";
        // Expected true for the id row and false for the others, so this catches both a copy check
        // that still looks at the id and one that skips some further field.
        EXPECT_EQ (sameApartFromId (other, base), idOnly) << "a change to " << change.field;
        EXPECT_EQ (sameApartFromId (base, other), idOnly) << "a change to " << change.field;
    }
}

#undef GK_FLIP
#undef GK_BUMP
} // namespace
