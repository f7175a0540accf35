/*
 * Makes a note into a part of a chopped note and tells whether a part still holds what it took.
 * One template walks the pairs of inherited fields and hands each to a callable: the copy passes
 * an assignment, the comparison a bit test, so a field added to that list reaches both. Place and
 * velocity are written apart from the list, so the comparison ignores them.
 */
#include "model/ChoppedPart.h"

#include <cstring>

namespace glimmerkey::model
{
namespace
{
    /** Calls field (part's, source's) for every field a part inherits beside its place and
        velocity: the one list both the copy and the comparison walk. */
    template <typename Part, typename Field>
    void forEachInheritedField (Part& part, const NoteData& source, Field&& field)
    {
        field (part.noteNumber, source.noteNumber);
        field (part.microPitch, source.microPitch);

        field (part.ghosted, source.ghosted);
        field (part.solo, source.solo);
        field (part.outputChannel, source.outputChannel);
        field (part.releaseVelocity, source.releaseVelocity);
        field (part.pressureEdited, source.pressureEdited);
        field (part.slideEdited, source.slideEdited);
        field (part.panEdited, source.panEdited);

        field (part.hasCustomColours, source.hasCustomColours);
        field (part.colourA, source.colourA);
        field (part.colourB, source.colourB);
        field (part.designDefault, source.designDefault);
        field (part.expressionColour, source.expressionColour);
        field (part.expressionGradient, source.expressionGradient);
        field (part.expressionGradientStops, source.expressionGradientStops);
        field (part.expressionCCLane, source.expressionCCLane);
        field (part.hasPointColour, source.hasPointColour);
        field (part.pointColour, source.pointColour);
        field (part.lineWidth, source.lineWidth);
        field (part.opacity, source.opacity);
    }

    /** Bit for bit: a part that kept a -0 where its note now has 0 would not be the note's part. */
    template <typename Value>
    bool sameInheritedBits (const Value& a, const Value& b) noexcept
    {
        // Fits only fields without padding or storage of their own, since such bytes can differ
        // between equal values.
        return std::memcmp (&a, &b, sizeof (Value)) == 0;
    }

    // Lists need this overload, which wins over the template: comparing the vector objects' bytes
    // would compare their storage pointers, and equal copies would differ.
    bool sameInheritedBits (const std::vector<GradientStop>& a, const std::vector<GradientStop>& b) noexcept
    {
        // Keeps b[i] in range below; two empty lists are alike.
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (! sameInheritedBits (a[i].position, b[i].position) || a[i].colour != b[i].colour)
                return false;
        return true;
    }
} // namespace

bool samePartBits (double a, double b) noexcept
{
    // Two NaNs match only if their sign and payload bits do too.
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

void inheritChoppedNote (NoteData& part, const NoteData& source, double startBeat, double lengthBeats, int velocity)
{
    part.velocity = velocity;
    part.startBeat = startBeat;
    part.lengthBeats = lengthBeats;
    forEachInheritedField (part, source, [] (auto& mine, const auto& theirs) { mine = theirs; });
}

bool inheritsAlike (const NoteData& part, const NoteData& source) noexcept
{
    bool alike = true;
    // After the first difference the && skips further comparisons, though the walk still visits
    // the remaining fields.
    forEachInheritedField (part, source, [&alike] (const auto& mine, const auto& theirs) { alike = alike && sameInheritedBits (mine, theirs); });
    return alike;
}

NoteData choppedPartOf (const NoteData& source, double startBeat, double lengthBeats, int velocity)
{
    // Starts from a default note, so whatever the list leaves out keeps its default.
    NoteData part;
    inheritChoppedNote (part, source, startBeat, lengthBeats, velocity);
    return part;
}
} // namespace glimmerkey::model
