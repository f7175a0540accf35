/*
 * Turns notes into a pattern that no longer depends on where they stood, compares pattern notes,
 * and draws the pattern's small picture. fromNotes measures the notes from their earliest start
 * and lowest key, folds generated LFO points into the curves, and finishes with updateStats.
 * renderThumbnail scales by the totals updateStats leaves behind, so after a change to the notes
 * updateStats has to run before the picture is drawn. The dirty flag links the two: updateStats
 * raises it when there are notes, and rendering lowers it.
 */
#include "pianoroll/stamps/StampPattern.h"

#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Compares the fields that pitch and lane points have in common, exactly and without tolerance.
// The two functions below add the value that differs between the kinds.
template <typename Point>
bool samePoint (const Point& a, const Point& b)
{
    return a.time == b.time && a.handleInX == b.handleInX && a.handleInY == b.handleInY
           && a.handleOutX == b.handleOutX && a.handleOutY == b.handleOutY && a.broken == b.broken;
}

template <typename Point>
bool samePoints (const std::vector<Point>& a, const std::vector<Point>& b, bool (*same) (const Point&, const Point&))
{
    // The form of std::equal with both ends returns false for lists of different length instead of
    // reading past the shorter one.
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), same);
}

bool samePitchPoint (const model::PitchPoint& a, const model::PitchPoint& b)
{
    return samePoint (a, b) && a.pitch == b.pitch && a.original == b.original;
}

bool sameLanePoint (const model::AutomationPoint& a, const model::AutomationPoint& b)
{
    return samePoint (a, b) && a.value == b.value;
}

/** The points outside an LFO's range, then the LFO's generated points: what the curve looks like
    once the LFO is written into it. */
template <typename Point>
void mergeGenerated (std::vector<Point>& points, double from, double to, const std::vector<Point>& generated)
{
    // Points within 0.0001 of either end count as inside the range and are dropped, so a generated
    // point at the border replaces the old one instead of doubling it. For a range of 0.25 to 0.5,
    // points at 0.2 and 0.6 stay and one at 0.25 goes.
    std::vector<Point> merged;
    for (const auto& p : points)
        if (p.time < from - 0.0001)
            merged.push_back (p);
    merged.insert (merged.end(), generated.begin(), generated.end());
    for (const auto& p : points)
        if (p.time > to + 0.0001)
            merged.push_back (p);
    points = std::move (merged);
}

template <typename Point>
void sortByTime (std::vector<Point>& points)
{
    // A stable sort keeps points of equal time in their order, on which the direction of a
    // vertical step in the curve depends.
    std::stable_sort (points.begin(), points.end(), [] (const Point& a, const Point& b) { return a.time < b.time; });
}

// Lightens a colour by shrinking each channel's distance to white, leaving alpha alone. With a
// factor of 0.8333333, a channel of 55 lies 200 from white, keeps 166 of that and becomes 89; 255
// stays 255.
juce::Colour lifted (juce::Colour c, float factor)
{
    const auto up = [factor] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) * factor)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}
} // namespace

// Exact equality, curves included: a difference in a single handle makes two notes unequal.
bool StampNote::operator== (const StampNote& o) const
{
    return beatOffset == o.beatOffset && pitchOffset == o.pitchOffset && microPitch == o.microPitch
           && lengthBeats == o.lengthBeats && velocity == o.velocity
           && samePoints (pitchPoints, o.pitchPoints, &samePitchPoint) && samePoints (pressure, o.pressure, &sameLanePoint)
           && samePoints (slide, o.slide, &sameLanePoint) && samePoints (pan, o.pan, &sameLanePoint);
}

// The length runs from beat 0 of the pattern to the latest note end, not from the first note.
// Notes at 0 for 1 beat and at 2.5 for 0.5 beats give 3; pitch offsets 0, 4 and 7 give a span of
// 7.
void Stamp::updateStats()
{
    noteCount = (int) notes.size();
    if (notes.empty())
    {
        totalBeats = 0.0;
        pitchSpan = 0;
        return;
    }
    int lo = notes.front().pitchOffset, hi = lo;
    double end = 0.0;
    for (const auto& n : notes)
    {
        lo = std::min (lo, n.pitchOffset);
        hi = std::max (hi, n.pitchOffset);
        end = std::max (end, n.beatOffset + n.lengthBeats);
    }
    pitchSpan = hi - lo;
    totalBeats = std::max (0.0, end);
    thumbnailDirty = true;
}

// Notes on key 60 at beat 8 and key 64 at beat 9.5 become offsets 0 and 4 at beats 0 and 1.5. An
// empty source returns a default pattern without a creation date, and the name and tags are left
// for the caller.
Stamp Stamp::fromNotes (const std::vector<model::NoteData>& source)
{
    Stamp stamp;
    if (source.empty())
        return stamp;
    int lowest = source.front().noteNumber;
    double first = source.front().startBeat;
    for (const auto& n : source)
    {
        lowest = std::min (lowest, n.noteNumber);
        first = std::min (first, n.startBeat);
    }
    for (const auto& n : source)
    {
        StampNote s;
        s.beatOffset = n.startBeat - first;
        s.pitchOffset = n.noteNumber - lowest;
        s.lengthBeats = n.lengthBeats;
        s.velocity = n.velocity;
        s.microPitch = n.microPitch;
        s.pitchPoints = n.pitchPoints;
        // An LFO without generated points is skipped, since merging it would clear its range and
        // put nothing there. Where two ranges overlap, the later LFO in the list replaces the
        // points of the earlier one.
        for (const auto& lfo : n.pitchLfos)
            if (! lfo.generatedPoints.empty())
                mergeGenerated (s.pitchPoints, lfo.startTime, lfo.endTime, lfo.generatedPoints);
        sortByTime (s.pitchPoints);
        s.pressure = n.pressurePoints;
        s.slide = n.slidePoints;
        s.pan = n.panPoints;
        // The order of this array is the meaning of an expression LFO's type: 0 is pressure, 1
        // slide and 2 pan. LFOs of another type are not merged.
        std::vector<model::AutomationPoint>* lanes[] = { &s.pressure, &s.slide, &s.pan };
        for (int type = 0; type < 3; ++type)
        {
            for (const auto& lfo : n.expressionLfos)
                if (lfo.type == type && ! lfo.generatedPoints.empty())
                    mergeGenerated (*lanes[type], lfo.startTime, lfo.endTime, lfo.generatedPoints);
            sortByTime (*lanes[type]);
        }
        stamp.notes.push_back (std::move (s));
    }
    stamp.createdDate = juce::Time::getCurrentTime().toISO8601 (true);
    stamp.updateStats();
    return stamp;
}

// With nothing to draw, the old picture is dropped and the flag lowered, so the pattern does not
// keep counting as stale.
void Stamp::renderThumbnail (int width, int height, juce::Colour accent)
{
    if (notes.empty() || width <= 0 || height <= 0)
    {
        thumbnail = {};
        thumbnailDirty = false;
        return;
    }
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff0d1117));

    // A pattern of almost no length is drawn as one beat long, which keeps the divisions below
    // away from zero.
    const double beats = totalBeats < 0.01 ? 1.0 : totalBeats;
    double hi = pitchSpan, lo = 0.0;
    for (const auto& n : notes)
    {
        if (n.pitchPoints.empty())
        {
            hi = std::max (hi, (double) n.pitchOffset);
            lo = std::min (lo, (double) n.pitchOffset);
            continue;
        }
        // A bent note can rise or fall well beyond its own key, so its curve is sampled at 21 even
        // steps to find the real extremes.
        for (int k = 0; k <= 20; ++k)
        {
            const double v = n.pitchOffset + model::evaluatePitchCurve (n.pitchPoints, k / 20.0);
            hi = std::max (hi, v);
            lo = std::min (lo, v);
        }
    }
    // The added 1 gives the highest pitch a full row of its own. For a span of 7 the range is 8;
    // an image 60 px high leaves 54 px inside the 3 px margins, a row is 54 / 9 = 6 px, and the
    // lowest note's centre lies 0.5 / 8 * 54, about 3.4 px, above the bottom margin.
    const double range = std::max (1.0, hi - lo + 1.0);
    const float W = (float) width - 6.0f, H = (float) height - 6.0f;
    const float bottom = H + 3.0f;
    const float row = std::max (2.0f, H / (float) (range + 1.0));
    const auto fill = accent;
    const auto edge = lifted (accent, 0.8333333f);

    for (const auto& n : notes)
    {
        const float x = (float) (n.beatOffset / beats) * W + 3.0f;
        const float w = std::max (2.0f, (float) (n.lengthBeats / beats) * W);
        if (n.pitchPoints.empty())
        {
            const float yc = bottom - (float) ((n.pitchOffset - lo + 0.5) / range) * H;
            const juce::Rectangle<float> r (x, yc - row / 2.0f, w, row);
            g.setColour (fill);
            g.fillRoundedRectangle (r, 1.5f);
            g.setColour (edge);
            g.drawRoundedRectangle (r, 1.5f, 0.5f);
            continue;
        }
        // About one step for every two pixels of width, and at least 8 so that a short note still
        // shows its bend: 40 px gives 20 steps, 10 px gives 8.
        const int steps = std::max (8, (int) (w * 0.5f));
        juce::Path ribbon;
        std::vector<float> ys ((size_t) steps + 1);
        for (int j = 0; j <= steps; ++j)
            ys[(size_t) j] = bottom
                             - (float) ((n.pitchOffset + model::evaluatePitchCurve (n.pitchPoints, (double) j / steps) - lo + 0.5) / range) * H;
        for (int j = 0; j <= steps; ++j)
        {
            const float px = x + (float) j / (float) steps * w;
            if (j == 0)
                ribbon.startNewSubPath (px, ys[0] - row / 2.0f);
            else
                ribbon.lineTo (px, ys[(size_t) j] - row / 2.0f);
        }
        // The lower edge is walked from right to left, so the outline closes into one band instead
        // of crossing itself.
        for (int j = steps; j >= 0; --j)
            ribbon.lineTo (x + (float) j / (float) steps * w, ys[(size_t) j] + row / 2.0f);
        ribbon.closeSubPath();
        g.setColour (fill);
        g.fillPath (ribbon);
        g.setColour (edge);
        g.strokePath (ribbon, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    thumbnail = image;
    thumbnailDirty = false;
}
} // namespace glimmerkey::pianoroll
