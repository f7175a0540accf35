#include "model/NoteData.h"
#include "model/NoteCopies.h"

namespace glimmerkey::model
{
// The compares are written out field by field rather than as std::tie tuples: the same order and
// the same stop at the first difference, but without a chain of tuple constructors per field,
// which unoptimised (the sanitizer build the tests run in) made comparing a sketch's notes cost more
// than the edits they check. Note lists of thousands are compared at every step of the undo tests.
namespace
{
    template <typename Point>
    bool samePointFields (const Point& a, const Point& b) noexcept
    {
        return a.time == b.time && a.handleInX == b.handleInX && a.handleInY == b.handleInY
               && a.handleOutX == b.handleOutX && a.handleOutY == b.handleOutY && a.broken == b.broken;
    }
} // namespace

bool operator== (const PitchPoint& a, const PitchPoint& b) noexcept
{
    return samePointFields (a, b) && a.pitch == b.pitch && a.original == b.original;
}

bool operator== (const AutomationPoint& a, const AutomationPoint& b) noexcept
{
    return samePointFields (a, b) && a.value == b.value;
}

bool operator== (const GradientStop& a, const GradientStop& b) noexcept
{
    return a.position == b.position && a.colour == b.colour;
}

bool operator== (const PitchLfo& a, const PitchLfo& b) noexcept
{
    return a.startTime == b.startTime && a.endTime == b.endTime && a.startPitch == b.startPitch
           && a.endPitch == b.endPitch && a.startAnchor == b.startAnchor && a.endAnchor == b.endAnchor
           && a.cycles == b.cycles && a.depth == b.depth && a.tied == b.tied && a.perpendicular == b.perpendicular
           && a.syncMode == b.syncMode && a.keepEnd == b.keepEnd && a.shapePoints == b.shapePoints
           && a.depthPoints == b.depthPoints && a.speedPoints == b.speedPoints && a.generatedPoints == b.generatedPoints;
}

bool operator== (const ExpressionLfo& a, const ExpressionLfo& b) noexcept
{
    return a.type == b.type && a.startTime == b.startTime && a.endTime == b.endTime && a.startValue == b.startValue
           && a.endValue == b.endValue && a.startAnchor == b.startAnchor && a.endAnchor == b.endAnchor
           && a.cycles == b.cycles && a.depth == b.depth && a.tied == b.tied && a.perpendicular == b.perpendicular
           && a.keepEnd == b.keepEnd && a.shapePoints == b.shapePoints && a.depthPoints == b.depthPoints
           && a.speedPoints == b.speedPoints && a.generatedPoints == b.generatedPoints;
}

bool operator== (const NoteData::ChopSettings::RhythmRange& a, const NoteData::ChopSettings::RhythmRange& b) noexcept
{
    return a.start == b.start && a.end == b.end;
}

bool operator== (const NoteData::ChopSettings& a, const NoteData::ChopSettings& b) noexcept
{
    // The numbers first: a chop edit usually changes one of them, and comparing them costs least.
    return a.mode == b.mode && a.slices == b.slices && a.gap == b.gap && a.followCurve == b.followCurve
           && a.rhythmLength == b.rhythmLength && a.rate == b.rate && a.rangeStart == b.rangeStart
           && a.rangeEnd == b.rangeEnd && a.rangeStartAnchor == b.rangeStartAnchor
           && a.rangeEndAnchor == b.rangeEndAnchor && a.speedEnv == b.speedEnv && a.velocityEnv == b.velocityEnv
           && a.gapEnv == b.gapEnv && a.sliceTimes == b.sliceTimes && a.rhythmRanges == b.rhythmRanges;
}

bool operator== (const NoteData& a, const NoteData& b) noexcept
{
    return a.id == b.id && sameApartFromId (a, b);
}

bool sameApartFromId (const NoteData& a, const NoteData& b) noexcept
{
    // Cheapest first (the chop's numbers before the curves): the compare stops at the first
    // difference, and a list of thousands of notes is compared at every edit step.
    return a.noteNumber == b.noteNumber && a.microPitch == b.microPitch && a.startBeat == b.startBeat
           && a.lengthBeats == b.lengthBeats && a.velocity == b.velocity && a.pressureEdited == b.pressureEdited
           && a.slideEdited == b.slideEdited && a.panEdited == b.panEdited && a.releaseVelocity == b.releaseVelocity
           && a.soundEndBeat == b.soundEndBeat && a.curveOriginBeat == b.curveOriginBeat
           && a.ghosted == b.ghosted && a.solo == b.solo && a.hasCustomColours == b.hasCustomColours
           && a.colourA == b.colourA && a.outputChannel == b.outputChannel && a.colourB == b.colourB
           && a.designDefault == b.designDefault && a.expressionColour == b.expressionColour
           && a.expressionGradient == b.expressionGradient && a.expressionCCLane == b.expressionCCLane
           && a.lineWidth == b.lineWidth && a.groupId == b.groupId && a.opacity == b.opacity
           && a.hasPointColour == b.hasPointColour && a.pointColour == b.pointColour && a.chopOn == b.chopOn
           && a.chop.slices == b.chop.slices && a.chop.gap == b.chop.gap && a.chop.rangeStart == b.chop.rangeStart
           && a.chop.rangeEnd == b.chop.rangeEnd
           && a.pitchPoints == b.pitchPoints && a.pressurePoints == b.pressurePoints
           && a.slidePoints == b.slidePoints && a.panPoints == b.panPoints
           && a.expressionGradientStops == b.expressionGradientStops
           && a.pitchLfos == b.pitchLfos && a.expressionLfos == b.expressionLfos && a.chop == b.chop;
}

} // namespace glimmerkey::model
