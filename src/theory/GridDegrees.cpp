/*
 * Converts between pitches and the steps of an equal-division grid, with or without a tuning laid
 * over it. A note's start pitch is matched to a step, the lowest note at a beat is found from such
 * steps or from bent pitches, and its step can become the root for snapping. The tuned match
 * rebuilds candidate pitches with degreePitch, so the two must keep the same formula. Nothing is
 * kept between calls except an unchanging default tuning.
 */
#include "theory/GridDegrees.h"

#include "theory/TheoryMath.h"
#include "theory/TuningApplication.h"

namespace glimmerkey::theory
{
namespace
{
// Stands in where a reference is needed but the tuning pointer is null. The degree list is empty
// then, so noteGridDegree skips its tuned match and reads nothing from this object.
const TuningDefinition& defaultTuning()
{
    static const TuningDefinition plain;
    return plain;
}

int stepOf (double pitch, const EdoGrid& grid)
{
    // Multiplied before dividing, so a pitch exactly between two steps stays a tie.
    return roundToInt32 ((pitch - grid.originKey) * grid.divisions / 12.0);
}

std::vector<double> degreesFor (const TuningDefinition* tuning, int divisions)
{
    return tuning != nullptr ? tuning->scaleDegreeCents (divisions) : std::vector<double>();
}
} // namespace

double degreePitch (const std::vector<double>& c, const EdoGrid& grid, int step, int rootStep, double shift)
{
    const int n = grid.divisions;
    const double q = grid.stepSemitones();
    if (n < 1 || (int) c.size() != n)
        return q * step + grid.originKey + shift;

    const long long k = (long long) step - rootStep;
    // Floor division, because plain / rounds towards zero and would make j negative below the
    // root. With n = 12 and k = -1, o is -((1 + 11) / 12) = -1 and j is 11, the top degree of the
    // octave below.
    const long long o = k >= 0 ? k / n : -((-k + n - 1) / n);
    const long long j = k - o * n;
    return c[(size_t) j] / 100.0 + q * rootStep + grid.originKey + 12.0 * (double) o + shift;
}

int noteGridDegree (const model::NoteData& note, const std::vector<double>& c, const EdoGrid& grid,
                    const TuningDefinition& tuning, double shift)
{
    if (grid.divisions < 1)
        return 0;
    const double q = grid.stepSemitones();
    const double base = note.noteNumber + note.microPitch;
    const double b = note.pitchPoints.empty() ? 0.0 : note.pitchPoints.front().pitch;
    const double v = base + b;

    const int nominal = stepOf (base, grid);
    const int onGrid = stepOf (v, grid);
    if (std::abs (onGrid * q + grid.originKey - v) < 1e-6)
        return onGrid;

    // A small bend leaves the note on its own step. With 12 divisions q / 2 is 0.5, so note 64
    // starting at -0.14 stays on step 4 above origin 60. A start bend close to the reference shift
    // is treated the same way.
    if (std::abs (b) < q / 2 || std::abs (b - shift) < q / 2)
        return nominal;

    if ((int) c.size() == grid.divisions)
        for (int i = 0; i < grid.divisions; ++i)
        {
            // The root is not passed in, so a root-dependent tuning is tried with each step of the
            // octave as root; a keyboard map or a fixed tuning has just one.
            const int rootStep = tuning.hasKeyboardMap() ? stepOf (tuning.kbmMiddleNote, grid)
                                                          : (tuning.rootDependent ? i : 0);
            if (std::abs (degreePitch (c, grid, nominal, rootStep, shift) - v) < 1e-4)
                return nominal;
        }

    return stepOf (v - shift, grid);
}

double noteOffsetToGridDegree (const model::NoteData& note, const EdoGrid& grid, double shift,
                               const TuningDefinition* tuning)
{
    if (grid.divisions < 1)
        return 0.0;
    const auto c = degreesFor (tuning, grid.divisions);
    const int g = noteGridDegree (note, c, grid, tuning != nullptr ? *tuning : defaultTuning(), shift);
    return grid.stepSemitones() * g + grid.originKey - (note.microPitch + note.noteNumber);
}

int lowestNoteDegreeAt (const std::vector<model::NoteData>& notes, double x, const EdoGrid& grid, int noteId,
                        double shift, const TuningDefinition* tuning, bool atEnd)
{
    if (grid.divisions < 1)
        return 0;
    const auto c = degreesFor (tuning, grid.divisions);
    const auto& t = tuning != nullptr ? *tuning : defaultTuning();
    const double q = grid.stepSemitones();

    double best = 1e9;
    int result = 0;
    for (const auto& p : notes)
    {
        if (! noteCoversBeat (p, x, noteId, atEnd))
            continue;

        const double f = p.pitchAt (x);
        const double g = p.pitchPoints.empty() ? 0.0 : p.pitchPoints.front().pitch;
        bool bent = false;
        for (const auto& point : p.pitchPoints)
            bent = bent || std::abs (point.pitch - g) > 1e-6;

        double l;
        int h;
        // An unbent note is ranked by the plain grid pitch of its step, a bent one by its pitch at
        // this beat less the shift.
        if (! bent && std::abs (f - g) < 1e-9)
        {
            h = noteGridDegree (p, c, grid, t, shift);
            l = q * h + grid.originKey;
        }
        else
        {
            l = p.noteNumber + p.microPitch + f - shift;
            h = stepOf (l, grid);
        }

        // Compared before wrapping, so octaves count; on a tie the earlier note in the list wins.
        if (l < best)
        {
            best = l;
            result = wrapMod (h, grid.divisions);
        }
    }
    return result;
}

int snapRootDegreeAt (const SnapRootContext& context, double x)
{
    if (context.tuning != nullptr && ! context.tuning->rootDependent)
        return 0;
    // A fixed root wins over whatever sounds, so the notes are not looked at.
    if (context.rootKeyOverride >= 0)
        return context.grid.degreeOfPitchClass (context.rootKeyOverride);
    if (context.notes == nullptr || ! otherNoteCoversBeat (*context.notes, x, context.note))
        return -1;
    const auto& note = context.note;
    // The 1e-9 lets a beat computed as the note's end count as the end despite rounding.
    const bool atEnd = note.lengthBeats > 0.0 && x >= note.startBeat + note.lengthBeats - 1e-9;
    return lowestNoteDegreeAt (*context.notes, x, context.grid, note.id, context.shift, context.tuning, atEnd);
}
} // namespace glimmerkey::theory
