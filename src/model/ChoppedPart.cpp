#include "model/ChoppedPart.h"

namespace glimmerkey::model
{
void inheritChoppedNote (NoteData& part, const NoteData& source, double startBeat, double lengthBeats, int velocity)
{
    part.noteNumber = source.noteNumber;
    part.microPitch = source.microPitch;
    part.velocity = velocity;
    part.startBeat = startBeat;
    part.lengthBeats = lengthBeats;

    part.ghosted = source.ghosted;
    part.solo = source.solo;
    part.outputChannel = source.outputChannel;
    part.releaseVelocity = source.releaseVelocity;
    part.pressureEdited = source.pressureEdited;
    part.slideEdited = source.slideEdited;
    part.panEdited = source.panEdited;

    part.hasCustomColours = source.hasCustomColours;
    part.colourA = source.colourA;
    part.colourB = source.colourB;
    part.designDefault = source.designDefault;
    part.expressionColour = source.expressionColour;
    part.expressionGradient = source.expressionGradient;
    part.expressionGradientStops = source.expressionGradientStops;
    part.expressionCCLane = source.expressionCCLane;
    part.hasPointColour = source.hasPointColour;
    part.pointColour = source.pointColour;
    part.lineWidth = source.lineWidth;
    part.opacity = source.opacity;
}

NoteData choppedPartOf (const NoteData& source, double startBeat, double lengthBeats, int velocity)
{
    NoteData part;
    inheritChoppedNote (part, source, startBeat, lengthBeats, velocity);
    return part;
}
} // namespace glimmerkey::model
