/*
 * Compares model values field by field, so the bytes of padding never decide the result. Each
 * overload hands its member pointers to sameFields, which calls sameBits again on every member:
 * numbers end in the memcmp template of the header, lists in its vector template, which comes back
 * here for elements that are structs. A lane thus reaches down through its LFOs to their single
 * points. Nothing is stored between calls, and the first difference found ends the comparison.
 */
#include "model/sequence/SameBits.h"

namespace glimmerkey::model
{
namespace
{
// A field missing from the lists below would make two values that differ in it look the same,
// and an undo would keep the newer one. The sizes catch a field added without them.
static_assert (sizeof (void*) != 8 || sizeof (PitchLfo) == 168, "a new field of PitchLfo belongs in sameBits");
// The size is pinned only where a pointer takes 8 bytes, because the list members grow and shrink
// with the pointer; elsewhere the first operand lets the check pass.
static_assert (sizeof (void*) != 8 || sizeof (ExpressionLfo) == 168, "a new field of ExpressionLfo belongs in sameBits");
static_assert (sizeof (void*) != 8 || sizeof (NoteData::ChopSettings) == 184, "a new chop setting belongs in sameBits");
static_assert (sizeof (void*) != 8 || sizeof (CCLaneLfo) == 160, "a new field of CCLaneLfo belongs in sameBits");
static_assert (sizeof (void*) != 8 || sizeof (CCAutomationLane) == 88, "a new field of CCAutomationLane belongs in sameBits");
static_assert (sizeof (PitchPoint) == 56 && sizeof (AutomationPoint) == 56 && sizeof (GradientStop) == 8,
               "a new field of a curve point belongs in sameBits");

template <typename S, typename... Members>
bool sameFields (const S& a, const S& b, Members... members) noexcept
{
    // The fold runs in the order the members are listed and stops at the first false, so plain
    // numbers listed ahead of point lists spare walking the lists when a number has changed.
    return (sameBits (a.*members, b.*members) && ...);
}
} // namespace

bool sameBits (const PitchPoint& a, const PitchPoint& b) noexcept
{
    using P = PitchPoint;
    return sameFields (a, b, &P::time, &P::pitch, &P::handleInX, &P::handleInY, &P::handleOutX, &P::handleOutY, &P::broken,
                       &P::original);
}

bool sameBits (const AutomationPoint& a, const AutomationPoint& b) noexcept
{
    using P = AutomationPoint;
    return sameFields (a, b, &P::time, &P::value, &P::handleInX, &P::handleInY, &P::handleOutX, &P::handleOutY, &P::broken);
}

bool sameBits (const GradientStop& a, const GradientStop& b) noexcept
{
    return sameFields (a, b, &GradientStop::position, &GradientStop::colour);
}

bool sameBits (const NoteData::ChopSettings::RhythmRange& a, const NoteData::ChopSettings::RhythmRange& b) noexcept
{
    using R = NoteData::ChopSettings::RhythmRange;
    return sameFields (a, b, &R::start, &R::end);
}

// generatedPoints counts like any setting: two LFOs with equal settings but different generated
// points are not the same, so an undo brings back the stored points too.
bool sameBits (const PitchLfo& a, const PitchLfo& b) noexcept
{
    using L = PitchLfo;
    return sameFields (a, b, &L::startTime, &L::endTime, &L::startPitch, &L::endPitch, &L::startAnchor, &L::endAnchor,
                       &L::cycles, &L::depth, &L::tied, &L::perpendicular, &L::syncMode, &L::keepEnd, &L::shapePoints,
                       &L::depthPoints, &L::speedPoints, &L::generatedPoints);
}

bool sameBits (const ExpressionLfo& a, const ExpressionLfo& b) noexcept
{
    using L = ExpressionLfo;
    return sameFields (a, b, &L::type, &L::startTime, &L::endTime, &L::startValue, &L::endValue, &L::startAnchor,
                       &L::endAnchor, &L::cycles, &L::depth, &L::tied, &L::perpendicular, &L::keepEnd, &L::shapePoints,
                       &L::depthPoints, &L::speedPoints, &L::generatedPoints);
}

// Lists compare position by position, so the same rhythm ranges in another order count as a
// change.
bool sameBits (const NoteData::ChopSettings& a, const NoteData::ChopSettings& b) noexcept
{
    using C = NoteData::ChopSettings;
    return sameFields (a, b, &C::mode, &C::slices, &C::gap, &C::followCurve, &C::rhythmLength, &C::rate, &C::rangeStart,
                       &C::rangeEnd, &C::rangeStartAnchor, &C::rangeEndAnchor, &C::speedEnv, &C::velocityEnv, &C::gapEnv,
                       &C::sliceTimes, &C::rhythmRanges);
}

bool sameBits (const CCLaneLfo& a, const CCLaneLfo& b) noexcept
{
    using L = CCLaneLfo;
    return sameFields (a, b, &L::startTime, &L::endTime, &L::startValue, &L::endValue, &L::startAnchor, &L::endAnchor,
                       &L::cycles, &L::depth, &L::tied, &L::perpendicular, &L::shapePoints, &L::depthPoints, &L::speedPoints,
                       &L::generatedPoints);
}

bool sameBits (const CCAutomationLane& a, const CCAutomationLane& b) noexcept
{
    using L = CCAutomationLane;
    // The name is text, for which sameBits has no overload, so it is compared with == outside the
    // fold.
    return a.name == b.name
           && sameFields (a, b, &L::laneId, &L::controller, &L::channel, &L::colour, &L::defaultValue, &L::points, &L::lfos);
}

} // namespace glimmerkey::model
