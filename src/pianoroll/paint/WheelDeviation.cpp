/*
 * Finds which note bends the shared pitch wheel at each beat, and draws a dashed band for a note
 * whose own bend departs from it. Indexing fills byStart and runs findOwners(), which turns the
 * notes into a sorted table of beats and owners; ownerAt() and wheelBendAt() then only search that
 * table. draw() compares the wheel with the note's own curve over the part near the grid. The
 * tables hold pointers to the caller's notes, so those must stay alive and unmoved until the last
 * look-up on that index.
 */
#include "pianoroll/paint/WheelDeviation.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/PaintHelpers.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
bool WheelDeviation::claimsBefore (std::uint32_t a, std::uint32_t b) const noexcept
{
    const auto* na = byStart[a];
    const auto* nb = byStart[b];
    const bool bentA = ! na->pitchPoints.empty(), bentB = ! nb->pitchPoints.empty();
    if (bentA != bentB)
        return bentA;
    if (na->startBeat != nb->startBeat)
        return na->startBeat > nb->startBeat;
    if (na->id != nb->id)
        return na->id > nb->id;
    // Equal starts were left in list order by the stable sort, so the lower place is the earlier
    // note. Two different notes therefore never tie, and the heap has one clear top.
    return a < b;
}

void WheelDeviation::findOwners()
{
    // In order of start, and among equal starts in the list's order (the last tie-break).
    std::stable_sort (byStart.begin(), byStart.end(),
                      [] (const model::NoteData* a, const model::NoteData* b) { return a->startBeat < b->startBeat; });
    // Cleared ahead of the early return, so that an index over no notes leaves ownerAt() nothing
    // to find.
    changes.clear();
    ownerOn.clear();
    ownerAfter.clear();
    sounding.clear();
    if (byStart.empty())
        return;

    // The heap's top is the strongest claim (std heaps keep the greatest on top under `less`).
    const auto weaker = [this] (std::uint32_t a, std::uint32_t b) { return claimsBefore (b, a); };
    const auto endOf = [this] (std::uint32_t k) { return byStart[k]->startBeat + byStart[k]->lengthBeats; };
    // Only the top is tested. An ended note lower in the heap may stay there, since it cannot be
    // the owner until it surfaces, and then it is dropped.
    const auto dropEnded = [&] (double beat, bool endingHereSounds) {
        while (! sounding.empty())
        {
            const double end = endOf (sounding.front());
            if (end > beat || (endingHereSounds && end == beat))
                break;
            std::pop_heap (sounding.begin(), sounding.end(), weaker);
            sounding.pop_back();
        }
    };
    const auto top = [this] { return sounding.empty() ? nullptr : byStart[sounding.front()]; };

    // Every start and end is a beat where the owner may change; the ends are found in order
    // from a list of them sorted alongside.
    changes.reserve (byStart.size() * 2);
    for (const auto* n : byStart)
    {
        changes.push_back (n->startBeat);
        changes.push_back (n->startBeat + n->lengthBeats);
    }
    std::sort (changes.begin(), changes.end());
    changes.erase (std::unique (changes.begin(), changes.end()), changes.end());
    ownerOn.resize (changes.size());
    ownerAfter.resize (changes.size());

    // For example, a flat note over beats 0 to 4 and a bent one over 1 to 2 give changes 0, 1, 2,
    // 4, with ownerOn flat, bent, bent, flat and ownerAfter flat, bent, flat, null.
    std::size_t next = 0;
    for (std::size_t k = 0; k < changes.size(); ++k)
    {
        const double beat = changes[k];
        for (; next < byStart.size() && byStart[next]->startBeat <= beat; ++next)
        {
            sounding.push_back ((std::uint32_t) next);
            std::push_heap (sounding.begin(), sounding.end(), weaker);
        }
        // A note sounds from its start to its end, both included.
        dropEnded (beat, true);
        ownerOn[k] = top();
        // Now the notes ending here go too, which leaves the owner for the open stretch up to the
        // next change. A note of zero length thus owns its single beat at most.
        dropEnded (beat, false);
        ownerAfter[k] = top();
    }
}

const model::NoteData* WheelDeviation::ownerAt (double x) const noexcept
{
    // The negated test also turns away a beat that is not a number, which would compare false
    // either way.
    if (changes.empty() || ! (x >= changes.front()) || x > changes.back())
        return nullptr;
    // The last change at or before x; the range test above guarantees there is one. With changes
    // 0, 1, 2, 4 and x = 1.5 this is k = 1, and ownerAfter[1] answers.
    const auto k = (std::size_t) (std::upper_bound (changes.begin(), changes.end(), x) - changes.begin()) - 1;
    return changes[k] == x ? ownerOn[k] : ownerAfter[k];
}

double WheelDeviation::wheelBendAt (double x) const noexcept
{
    const auto* owner = ownerAt (x);
    return owner != nullptr ? owner->pitchAt (x) : 0.0;
}

double WheelDeviation::ownOffsetAt (const model::NoteData& note, double beat) noexcept
{
    // Keeps the division by the length below away from zero.
    if (note.lengthBeats < 0.0001)
        return 0.0;
    // A negative curve origin means the curve starts with the note.
    const double origin = note.curveOriginBeat >= 0.0 ? note.curveOriginBeat : note.startBeat;
    const double u = juce::jlimit (0.0, 1.0, (beat - origin) / note.lengthBeats);
    // The first LFO that has points and covers u replaces the pitch curve there; the two are not
    // added.
    for (const auto& lfo : note.pitchLfos)
        if (! lfo.generatedPoints.empty() && u >= lfo.startTime && u <= lfo.endTime)
            return model::evaluatePitchCurve (lfo.generatedPoints, u);
    return model::evaluatePitchCurve (note.pitchPoints, u);
}

void WheelDeviation::draw (juce::Graphics& g, const model::NoteData& note, const RollGeometry& geo,
                           juce::Rectangle<float> grid, juce::Colour accent)
{
    const float x0 = geo.beatToX (note.startBeat);
    const float w = geo.pixelsPerBeat() * (float) note.lengthBeats;
    if (x0 + w < (float) geo.keyboardWidth() || x0 > (float) geo.width() || ! (w > 0.0f))
        return;
    // Samples about 3 px apart over the part that can show, at least 12, at most 2000.
    const float from = juce::jmax (x0, grid.getX() - 32.0f), to = juce::jmin (x0 + w, grid.getRight() + 32.0f);
    if (! (to >= from))
        return;
    // The clipped pixel range is turned back into beats, so the samples are spent only on the part
    // near the grid.
    const double b0 = note.startBeat + (double) ((from - x0) / w) * note.lengthBeats;
    const double b1 = note.startBeat + (double) ((to - x0) / w) * note.lengthBeats;
    // A stretch of 600 px gives N = 200 steps, hence 201 points.
    const int N = juce::jlimit (12, 2000, (int) ((to - from) / 3.0f));
    const auto beatAt = [&] (int i) { return b0 + (b1 - b0) * i / N; };

    // One sample beyond the limit is enough to draw the band over the whole stretch, including
    // places where the two bends agree.
    bool deviates = false;
    for (int i = 0; i <= N && ! deviates; ++i)
        deviates = std::abs (wheelBendAt (beatAt (i)) - ownOffsetAt (note, beatAt (i))) > 0.05;
    if (! deviates)
        return;

    const float rowH = geo.rowHeight(), half = rowH * 0.5f;
    const double base = note.effectivePitch();
    const float yc = geo.pitchToY (base) + half;
    xs.resize ((size_t) N + 1);
    ys.resize ((size_t) N + 1);
    for (int i = 0; i <= N; ++i)
    {
        const double b = beatAt (i);
        const double e = wheelBendAt (b);
        // Unfolded, a semitone is one row height and up is negative y: a bend of 0.5 in 16 px rows
        // moves the point by -8 px. In the folded view the shift is the distance between the two
        // pitches as the geometry places them.
        const float dy = geo.isFolded() ? geo.pitchToY (base + e) - geo.pitchToY (base) : -rowH * (float) e;
        xs[(size_t) i] = geo.beatToX (b);
        ys[(size_t) i] = yc + dy;
    }
    juce::Path centre, upper, lower, band;
    for (int i = 0; i <= N; ++i)
    {
        const juce::Point<float> c (xs[(size_t) i], ys[(size_t) i]);
        if (i == 0)
        {
            centre.startNewSubPath (c);
            upper.startNewSubPath (c.translated (0.0f, -half));
            lower.startNewSubPath (c.translated (0.0f, half));
            band.startNewSubPath (c.translated (0.0f, -half));
        }
        else
        {
            centre.lineTo (c);
            upper.lineTo (c.translated (0.0f, -half));
            lower.lineTo (c.translated (0.0f, half));
            band.lineTo (c.translated (0.0f, -half));
        }
    }
    // Back along the lower edge from right to left, so that the outline closes without crossing
    // itself.
    for (int i = N; i >= 0; --i)
        band.lineTo (xs[(size_t) i], ys[(size_t) i] + half);
    band.closeSubPath();

    const auto colour = (note.hasCustomColours ? juce::Colour (note.colourA) : accent).withAlpha (1.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 31));
    g.fillPath (band);
    g.setColour (colour.withAlpha ((juce::uint8) 89));
    strokeDashed (g, centre, 4.0f, 3.0f, 1.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 51));
    strokeDashed (g, upper, 4.0f, 3.0f, 1.0f);
    strokeDashed (g, lower, 4.0f, 3.0f, 1.0f);
}
} // namespace glimmerkey::pianoroll
