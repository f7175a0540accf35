#pragma once

#include "model/NoteData.h"

namespace glimmerkey::model
{
/** What the notes of one smart-copy group share: the length, the pitch and expression curves with
    their edited marks, the LFOs and the chop. `member` takes them from `source`; its own place,
    pitch, velocity, id and group stay. */
inline void takeGroupShape (NoteData& member, const NoteData& source)
{
    if (&member == &source)
        return;
    member.lengthBeats = source.lengthBeats;
    member.pitchPoints = source.pitchPoints;
    member.pressurePoints = source.pressurePoints;
    member.slidePoints = source.slidePoints;
    member.panPoints = source.panPoints;
    member.pressureEdited = source.pressureEdited;
    member.slideEdited = source.slideEdited;
    member.panEdited = source.panEdited;
    member.pitchLfos = source.pitchLfos;
    member.expressionLfos = source.expressionLfos;
    member.chopOn = source.chopOn;
    member.chop = source.chop;
}

/** Whether `member` already has the shape takeGroupShape() would give it from `source`. */
inline bool hasGroupShapeOf (const NoteData& member, const NoteData& source)
{
    return member.lengthBeats == source.lengthBeats && member.pitchPoints == source.pitchPoints
           && member.pressurePoints == source.pressurePoints && member.slidePoints == source.slidePoints
           && member.panPoints == source.panPoints && member.pressureEdited == source.pressureEdited
           && member.slideEdited == source.slideEdited && member.panEdited == source.panEdited
           && member.pitchLfos == source.pitchLfos && member.expressionLfos == source.expressionLfos
           && member.chopOn == source.chopOn && member.chop == source.chop;
}
} // namespace glimmerkey::model
