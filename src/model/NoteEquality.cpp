#include "model/NoteData.h"

#include <tuple>

namespace glimmerkey::model
{
namespace
{
    template <typename Point>
    auto pointFields (const Point& p)
    {
        return std::tie (p.time, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken);
    }
} // namespace

bool operator== (const PitchPoint& a, const PitchPoint& b) noexcept
{
    return pointFields (a) == pointFields (b) && a.pitch == b.pitch && a.original == b.original;
}

bool operator== (const AutomationPoint& a, const AutomationPoint& b) noexcept
{
    return pointFields (a) == pointFields (b) && a.value == b.value;
}

bool operator== (const GradientStop& a, const GradientStop& b) noexcept
{
    return a.position == b.position && a.colour == b.colour;
}

bool operator== (const PitchLfo& a, const PitchLfo& b) noexcept
{
    return std::tie (a.startTime, a.endTime, a.startPitch, a.endPitch, a.startAnchor, a.endAnchor, a.cycles, a.depth,
                     a.tied, a.perpendicular, a.syncMode, a.keepEnd, a.shapePoints, a.depthPoints, a.speedPoints,
                     a.generatedPoints)
           == std::tie (b.startTime, b.endTime, b.startPitch, b.endPitch, b.startAnchor, b.endAnchor, b.cycles, b.depth,
                        b.tied, b.perpendicular, b.syncMode, b.keepEnd, b.shapePoints, b.depthPoints, b.speedPoints,
                        b.generatedPoints);
}

bool operator== (const ExpressionLfo& a, const ExpressionLfo& b) noexcept
{
    return std::tie (a.type, a.startTime, a.endTime, a.startValue, a.endValue, a.startAnchor, a.endAnchor, a.cycles,
                     a.depth, a.tied, a.perpendicular, a.keepEnd, a.shapePoints, a.depthPoints, a.speedPoints,
                     a.generatedPoints)
           == std::tie (b.type, b.startTime, b.endTime, b.startValue, b.endValue, b.startAnchor, b.endAnchor, b.cycles,
                        b.depth, b.tied, b.perpendicular, b.keepEnd, b.shapePoints, b.depthPoints, b.speedPoints,
                        b.generatedPoints);
}

bool operator== (const NoteData::ChopSettings::RhythmRange& a, const NoteData::ChopSettings::RhythmRange& b) noexcept
{
    return a.start == b.start && a.end == b.end;
}

bool operator== (const NoteData::ChopSettings& a, const NoteData::ChopSettings& b) noexcept
{
    // The numbers first: a chop edit usually changes one of them, and comparing them costs least.
    return std::tie (a.mode, a.slices, a.gap, a.followCurve, a.rhythmLength, a.rate, a.rangeStart, a.rangeEnd,
                     a.rangeStartAnchor, a.rangeEndAnchor, a.speedEnv, a.velocityEnv, a.gapEnv, a.sliceTimes, a.rhythmRanges)
           == std::tie (b.mode, b.slices, b.gap, b.followCurve, b.rhythmLength, b.rate, b.rangeStart, b.rangeEnd,
                        b.rangeStartAnchor, b.rangeEndAnchor, b.speedEnv, b.velocityEnv, b.gapEnv, b.sliceTimes, b.rhythmRanges);
}

bool operator== (const NoteData& a, const NoteData& b) noexcept
{
    const auto scalars = [] (const NoteData& n) {
        return std::tie (n.noteNumber, n.microPitch, n.startBeat, n.lengthBeats, n.velocity, n.pressureEdited,
                         n.slideEdited, n.panEdited, n.releaseVelocity, n.soundEndBeat, n.curveOriginBeat, n.id,
                         n.ghosted, n.solo, n.hasCustomColours, n.colourA, n.outputChannel, n.colourB, n.designDefault,
                         n.expressionColour, n.expressionGradient, n.expressionCCLane, n.lineWidth, n.groupId,
                         n.opacity, n.hasPointColour, n.pointColour, n.chopOn);
    };
    // Cheapest first (the chop's numbers before the curves): the compare stops at the first
    // difference, and a list of thousands of notes is compared at every edit step.
    return scalars (a) == scalars (b)
           && a.chop.slices == b.chop.slices && a.chop.gap == b.chop.gap && a.chop.rangeStart == b.chop.rangeStart
           && a.chop.rangeEnd == b.chop.rangeEnd
           && a.pitchPoints == b.pitchPoints && a.pressurePoints == b.pressurePoints
           && a.slidePoints == b.slidePoints && a.panPoints == b.panPoints
           && a.expressionGradientStops == b.expressionGradientStops
           && a.pitchLfos == b.pitchLfos && a.expressionLfos == b.expressionLfos && a.chop == b.chop;
}

} // namespace glimmerkey::model
