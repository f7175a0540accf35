/*
 * Reverses the selected notes in time or turns them upside down in pitch. Both commands copy the
 * selected notes out of the sequence, measure the reach of all the copies together, transform each
 * copy about the middle of that reach and write them back in one undo step. Curve times are
 * fractions from 0 to 1, so reversing turns t into 1 - t, while a note's own start is mirrored in
 * beats. LFO anchors are indices into a curve, so the curve is mirrored first and its index map
 * then corrects the anchors.
 */
#include "pianoroll/commands/Flip.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace glimmerkey::pianoroll::flip
{
namespace
{
// Handles are offsets from their point. Reversed, the incoming handle becomes the outgoing one
// with its x negated and its y kept: an outgoing handle (0.1, 2) ends up as the incoming handle
// (-0.1, 2).
template <typename Point>
std::vector<int> mirror (std::vector<Point>& points)
{
    for (auto& p : points)
    {
        p.time = 1.0 - p.time;
        const double inX = p.handleInX, inY = p.handleInY;
        p.handleInX = -p.handleOutX;
        p.handleOutX = -inX;
        p.handleInY = p.handleOutY;
        p.handleOutY = inY;
    }
    // Mirrored times run backwards, so the points are put in rising order again. Entry k of order
    // is the old index of new point k, and map is its inverse: points at 0, 0.2 and 1 give 0, 0.8
    // and 1 with the map {2, 1, 0}.
    std::vector<int> order ((size_t) points.size());
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [&points] (int a, int b) { return points[(size_t) a].time < points[(size_t) b].time; });
    std::vector<Point> sorted;
    sorted.reserve (points.size());
    std::vector<int> map (points.size());
    for (size_t k = 0; k < order.size(); ++k)
    {
        sorted.push_back (points[(size_t) order[k]]);
        map[(size_t) order[k]] = (int) k;
    }
    points = std::move (sorted);
    return map;
}

// An index outside the curve gives -1, so an unanchored LFO end stays unanchored.
int remap (const std::vector<int>& map, int index)
{
    return index >= 0 && index < (int) map.size() ? map[(size_t) index] : -1;
}

/** The kept selected notes, copied from the sequence in its order. */
std::vector<model::NoteData> selectedCopies (const RollContext& context)
{
    std::vector<model::NoteData> out;
    const auto& selection = context.state.selection.notes;
    auto* sequence = keyedits::sequenceOf (context);
    if (selection.empty() || sequence == nullptr)
        return out;
    for (auto& n : sequence->copyNotes())
        if (selection.contains (n.id))
            out.push_back (std::move (n));
    return out;
}

/** Mirrors what pitch and expression LFOs share: their span, anchors (through the curve's index
    map) and point lists. */
template <typename Lfo>
void mirrorLfoSpan (Lfo& lfo, const std::vector<int>& anchorMap)
{
    const double start = lfo.startTime;
    lfo.startTime = 1.0 - lfo.endTime;
    lfo.endTime = 1.0 - start;
    // The old end is the new start, so the anchors trade places as well as being remapped. The
    // span does the same: 0.2..0.5 becomes 0.5..0.8.
    const int first = lfo.startAnchor;
    lfo.startAnchor = remap (anchorMap, lfo.endAnchor);
    lfo.endAnchor = remap (anchorMap, first);
    mirror (lfo.shapePoints);
    mirror (lfo.depthPoints);
    mirror (lfo.speedPoints);
    mirror (lfo.generatedPoints);
}

bool writeBack (const RollContext& context, const std::vector<model::NoteData>& notes)
{
    keyedits::asOneStep (context, [&notes] (model::NoteSequence& sequence) {
        sequence.replaceNotes (notes);
        return true;
    });
    context.host.repaintRoll();
    return true;
}
} // namespace

std::vector<int> mirrorCurveInTime (std::vector<model::PitchPoint>& points) { return mirror (points); }
std::vector<int> mirrorCurveInTime (std::vector<model::AutomationPoint>& points) { return mirror (points); }

void reverseNote (model::NoteData& note, double lo, double hi)
{
    // In a span of 4..12, a note at beat 5 lasting 2 beats starts at 16 - 5 - 2 = 9.
    note.startBeat = std::max (0.0, hi + lo - note.startBeat - note.lengthBeats);
    const auto pitchMap = mirror (note.pitchPoints);
    // The order must match the expression LFO's type (0, 1, 2), which picks its lane's map below.
    const std::vector<int> laneMaps[] = { mirror (note.pressurePoints), mirror (note.slidePoints), mirror (note.panPoints) };
    for (auto& lfo : note.pitchLfos)
    {
        mirrorLfoSpan (lfo, pitchMap);
        std::swap (lfo.startPitch, lfo.endPitch);
        // The speed lock names an end: reversed, the wave is locked at the other one.
        if (lfo.syncMode == 0 || lfo.syncMode == 1)
            lfo.syncMode = 1 - lfo.syncMode;
    }
    for (auto& lfo : note.expressionLfos)
    {
        mirrorLfoSpan (lfo, laneMaps[juce::jlimit (0, 2, lfo.type)]);
        std::swap (lfo.startValue, lfo.endValue);
    }
    if (note.chopOn)
    {
        auto& chop = note.chop;
        const double start = chop.rangeStart;
        chop.rangeStart = 1.0 - chop.rangeEnd;
        chop.rangeEnd = 1.0 - start;
        for (auto& p : chop.sliceTimes)
            p = 1.0 - p;
        std::sort (chop.sliceTimes.begin(), chop.sliceTimes.end());
        // Start and end swap roles so that a range still runs forwards: 0.1..0.3 becomes 0.7..0.9.
        for (auto& r : chop.rhythmRanges)
            r = { 1.0 - r.end, 1.0 - r.start };
        std::sort (chop.rhythmRanges.begin(), chop.rhythmRanges.end(), [] (const auto& a, const auto& b) {
            return a.start < b.start || (a.start == b.start && a.end < b.end);
        });
        mirror (chop.speedEnv);
        mirror (chop.velocityEnv);
        mirror (chop.gapEnv);
    }
}

// Maps a sounding pitch p to s - p. With s = 127.5, note 60 aims at 67.5: the number becomes 68
// and g is -0.5, so a curve point at 0 moves to -0.5 and still sounds at 67.5.
void invertNote (model::NoteData& note, double s)
{
    const int mirrored = juce::jlimit (0, 127, (int) std::round (s - note.noteNumber));
    // What rounding and clamping left over stays in the curve, so the sound is still mirrored.
    const double g = s - note.noteNumber - mirrored;
    for (auto& p : note.pitchPoints)
    {
        p.pitch = g - p.pitch;
        p.handleInY = -p.handleInY;
        p.handleOutY = -p.handleOutY;
    }
    for (auto& lfo : note.pitchLfos)
    {
        lfo.startPitch = g - lfo.startPitch;
        lfo.endPitch = g - lfo.endPitch;
        for (auto& p : lfo.generatedPoints)
        {
            p.pitch = g - p.pitch;
            p.handleInY = -p.handleInY;
            p.handleOutY = -p.handleOutY;
        }
    }
    note.noteNumber = mirrored;
}

bool horizontal (const RollContext& context)
{
    auto notes = selectedCopies (context);
    if (notes.empty())
        return false;
    double lo = 1.0e300, hi = -1.0e300;
    for (const auto& n : notes)
    {
        lo = std::min (lo, n.startBeat);
        hi = std::max (hi, n.startBeat + n.lengthBeats);
    }
    for (auto& n : notes)
        reverseNote (n, lo, hi);
    return writeBack (context, notes);
}

bool vertical (const RollContext& context)
{
    auto notes = selectedCopies (context);
    double lo = 1.0e9, hi = -1.0e9;
    for (const auto& n : notes)
    {
        // Bends and rendered LFO points count too, so the mirror axis is the middle of what the
        // notes reach, not of their note numbers.
        auto reach = [&] (double p) {
            lo = std::min (lo, p);
            hi = std::max (hi, p);
        };
        reach (n.noteNumber);
        for (const auto& p : n.pitchPoints)
            reach (n.noteNumber + p.pitch);
        for (const auto& lfo : n.pitchLfos)
            for (const auto& p : lfo.generatedPoints)
                reach (n.noteNumber + p.pitch);
    }
    // Without a note nothing was reached and lo is still above hi.
    if (lo > hi)
        return false;
    for (auto& n : notes)
        invertNote (n, hi + lo);
    return writeBack (context, notes);
}
} // namespace glimmerkey::pianoroll::flip
