/*
 * Captures notes as small pictures with outline masks, then replays them as short fading flashes
 * over the roll. capture adds records, tick asks for repaints and removes expired ones, and
 * drawNoteFlashes paints what is left without changing the list. Painting and repainting both
 * place a record through flashRect, so a flash follows scrolling and zooming. The growth factors
 * in drawNoteFlashes must stay within the margin that tick repaints, or traces would remain on
 * screen.
 */
#include "pianoroll/paint/NoteFlashes.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/NotePainter.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PitchPointMarkers.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** Image pixels one request may spend on pictures, and one note at most. */
constexpr double requestPixelBudget = 8.0e6, notePixelBudget = 4.0e6;

/** The note's lowest and highest pitch offsets: its points, its LFOs' points and, when it bends,
    its curve sampled at 65 places (where an LFO with points covers a place, the LFO's curve). */
juce::Range<double> pitchSpan (const model::NoteData& n)
{
    // Starting from 0 keeps the note's own pitch in the range: points at 1 and 3 give 0 to 3, not
    // 1 to 3. Values that are not finite are left out.
    double lo = 0.0, hi = 0.0;
    const auto widen = [&] (double v) {
        if (std::isfinite (v))
        {
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }
    };
    for (const auto& p : n.pitchPoints)
        widen (p.pitch);
    for (const auto& lfo : n.pitchLfos)
        for (const auto& p : lfo.generatedPoints)
            widen (p.pitch);
    if (! n.pitchPoints.empty() || ! n.pitchLfos.empty())
        for (int i = 0; i <= 64; ++i)
        {
            const double x = i / 64.0;
            const model::PitchLfo* source = nullptr;
            // The first LFO in the list that covers x and has points wins, so the order of
            // overlapping LFOs matters.
            for (const auto& lfo : n.pitchLfos)
                if (x >= lfo.startTime && x <= lfo.endTime && ! lfo.generatedPoints.empty())
                {
                    source = &lfo;
                    break;
                }
            widen (source != nullptr ? model::evaluatePitchCurve (source->generatedPoints, x)
                                     : model::evaluatePitchCurve (n.pitchPoints, x));
        }
    return { lo, hi };
}

/** Opaque white where the picture's opaque pixels meet a see-through one (or the edge) within
    `radius` pixels: a ring about one device pixel thick at any scale. */
juce::Image outlineMask (const juce::Image& picture, int radius)
{
    const int w = picture.getWidth(), h = picture.getHeight();
    juce::Image mask (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    const juce::Image::BitmapData src (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dst (mask, juce::Image::BitmapData::writeOnly);
    // Places outside the picture count as see-through, so a note cut off by the picture's border
    // gets an outline there too. Soft edge pixels below half alpha count as see-through as well.
    const auto solid = [&] (int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && src.getPixelColour (x, y).getAlpha() >= 128;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (! solid (x, y))
                continue;
            bool edge = false;
            // Looks only left, right, up and down, and stops at the first gap. With radius 1, a
            // solid 5 by 5 square keeps its 16 outer pixels and leaves the inner 9 clear.
            for (int d = 1; d <= radius && ! edge; ++d)
                edge = ! solid (x - d, y) || ! solid (x + d, y) || ! solid (x, y - d) || ! solid (x, y + d);
            if (edge)
                dst.setPixelColour (x, y, juce::Colour (0xffffffff));
        }
    return mask;
}

// An empty side adds nothing: when tick cannot work out a usable new rectangle, the last one is
// still repainted.
juce::Rectangle<int> unionOf (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.getUnion (b);
}
} // namespace

bool NoteFlashes::capture (const RollPaintContext& c, RollPaintMemory& memory, const std::vector<int>& ids,
                           double nowMs, bool showing, const Repaint& repaint)
{
    // A refused request leaves earlier flashes running, so the answer still reports them and the
    // caller keeps its timer going.
    if (! c.preferences.deleteAnimation || ids.empty() || (int) ids.size() > maxIdsPerRequest || ! showing)
        return ! list.empty();

    // These point into c.notes, which must not change until the capture loop is done.
    std::vector<const model::NoteData*> notes;
    for (const auto& n : c.notes)
        if (std::find (ids.begin(), ids.end(), n.id) != ids.end()
            && std::find (notes.begin(), notes.end(), &n) == notes.end())
            notes.push_back (&n);
    // This order sets the stagger: a chord of 60, 64 and 67 starts at 0, 12 and 24 ms.
    std::stable_sort (notes.begin(), notes.end(), [] (const model::NoteData* a, const model::NoteData* b) {
        if (a->startBeat != b->startBeat)
            return a->startBeat < b->startBeat;
        return a->noteNumber < b->noteNumber;
    });
    const auto n = notes.size();
    if (n == 0)
        return ! list.empty();

    const auto& geo = c.geometry;
    const auto G = c.layout.grid;
    const float componentH = (float) geo.height();
    const float yTop = std::min (componentH, G.getY());
    const float rowH = geo.rowHeight(), ppb = geo.pixelsPerBeat();
    const double S = juce::jlimit (1.0, 3.0, (double) memory.frame.physicalScale);
    const bool soloActive = memory.frame.soloActive;
    const PitchPointMarkers markers (c, memory);
    const auto metrics = markers.metrics();
    int made = 0;
    // Starts from what older records hold and grows inside the loop, so this request's own
    // pictures count toward the limit too.
    double pending = pendingPixels();

    for (const auto* note : notes)
    {
        const float x0 = geo.beatToX (note->startBeat);
        const float w = ppb * (float) note->lengthBeats;
        const double p0 = note->effectivePitch();
        const float yRow = geo.pitchToY (p0);
        const float yc = yRow + rowH / 2.0f;
        const auto span = pitchSpan (*note);
        float yLo, yHi;
        // Folded rows need not lie one semitone apart, so the geometry is asked for each end.
        // Unfolded, a semitone is one row and up is a smaller y: with 20 px rows, an offset of 2
        // lies 40 px above the row's centre.
        if (geo.isFolded())
        {
            yLo = yc + geo.pitchToY (p0 + span.getStart()) - yRow;
            yHi = yc + geo.pitchToY (p0 + span.getEnd()) - yRow;
        }
        else
        {
            yLo = yc - rowH * (float) span.getStart();
            yHi = yc - rowH * (float) span.getEnd();
        }
        const float top = std::min ({ yRow, yLo, yHi });
        const float bottom = std::max ({ yRow + rowH, yLo, yHi });
        const float lw = std::max (1.0f, note->lineWidth < 0.0f ? 1.0f : note->lineWidth);
        // Room around the pitch line for the note's thickness: a 20 px row at line width 1 gets 24
        // px above and below.
        const float m = 0.7f * rowH * lw + 10.0f;
        const float left = std::max (G.getX(), x0 - 10.0f);
        const float right = std::min (G.getRight(), x0 + w + 10.0f);
        const float top2 = std::max (yTop, top - m);
        const float bottom2 = std::min (componentH, bottom + m);
        // The box was cut to the visible grid, so for a note wholly outside it the edges cross
        // over and the note is skipped.
        if (! (right >= left && bottom2 >= top2))
            continue;
        const int L = (int) std::floor (left), T = (int) std::floor (top2);
        const int W = (int) std::ceil (right) - L, H = (int) std::ceil (bottom2) - T;
        if (W < 2 || H < 2)
            continue;

        // The budget bounds the picture's area, hence the square root. With 8 notes each may use 1
        // million pixels, so a box of 2000 by 1000 is drawn at about 0.71. Below 0.5 the note gets
        // no flash.
        const double s = std::min (std::sqrt (std::min (requestPixelBudget / (double) n, notePixelBudget) / ((double) W * H)), S);
        if (s < 0.5)
            continue;
        const int imageW = std::max (1, (int) std::ceil (W * s)), imageH = std::max (1, (int) std::ceil (H * s));
        const double pixels = 2.0 * imageW * imageH; // picture and mask
        // Skips just this note; a smaller one later in the order may still fit.
        if (pending + pixels > maxPendingPixels)
            continue;
        pending += pixels;

        NoteFlash flash;
        flash.noteImage = juce::Image (juce::Image::ARGB, imageW, imageH, true, juce::SoftwareImageType());
        {
            juce::Graphics g (flash.noteImage);
            // The move comes before the scaling, so the box's corner lands on the picture's origin
            // at any scale.
            g.addTransform (juce::AffineTransform::translation ((float) -L, (float) -T).scaled ((float) s));
            const auto onPicture = c.withGraphics (g);
            const NotePainter picturePainter (onPicture, memory);
            picturePainter.drawNote (g, *note, c.state.selection.isSelected (note->id));
            if (! c.state.curveEdit.pitchPointsHidden)
                PitchPointMarkers (onPicture, memory).draw (g, *note, metrics, soloActive);
        }
        flash.maskImage = outlineMask (flash.noteImage, std::max (1, (int) std::lround (s)));
        flash.startBeat = note->startBeat;
        flash.basePitch = p0;
        // Offsets run from the note's start and row top to the clipped, rounded box; flashRect
        // scales them with the zoom.
        flash.xOffset = (float) L - x0;
        flash.yOffset = (float) T - yRow;
        flash.width = (float) W;
        flash.height = (float) H;
        // The floor keeps flashRect from dividing by zero.
        flash.capturePixelsPerBeat = std::max (ppb, 0.001f);
        flash.captureRowHeight = std::max (rowH, 0.001f);
        flash.intensity = soloActive && ! note->solo ? 0.28f : 1.0f;
        // Counts recorded notes only, so skipped ones leave no gap in the ripple.
        flash.startTimeMs = nowMs + staggerMs * made;
        flash.lastRepaint = { L, T, W, H };
        list.push_back (std::move (flash));
        ++made;
    }

    // New records are appended, so the oldest are at the front. Their areas are repainted before
    // the erase, while the rectangles still exist.
    if (list.size() > maxRecords)
    {
        const auto drop = list.size() - maxRecords;
        for (std::size_t i = 0; i < drop; ++i)
            if (repaint)
                repaint (list[i].lastRepaint);
        list.erase (list.begin(), list.begin() + (std::ptrdiff_t) drop);
    }
    return ! list.empty();
}

double NoteFlashes::pendingPixels() const noexcept
{
    double total = 0.0;
    for (const auto& f : list)
        total += (double) f.noteImage.getWidth() * f.noteImage.getHeight() + (double) f.maskImage.getWidth() * f.maskImage.getHeight();
    return total;
}

juce::Rectangle<float> NoteFlashes::flashRect (const NoteFlash& f, const RollGeometry& geo)
{
    // Compares the zoom now with the zoom at capture: going from 50 to 100 pixels per beat turns
    // an offset of -10 and a width of 120 into -20 and 240.
    const float fy = geo.rowHeight() / f.captureRowHeight;
    const float fx = geo.pixelsPerBeat() / f.capturePixelsPerBeat;
    return { geo.beatToX (f.startBeat) + fx * f.xOffset, geo.pitchToY (f.basePitch) + fy * f.yOffset, fx * f.width,
             fy * f.height };
}

bool NoteFlashes::tick (const RollGeometry& geo, double nowMs, const Repaint& repaint)
{
    for (auto it = list.begin(); it != list.end();)
    {
        const auto r = flashRect (*it, geo);
        // 1.13 times the size about the centre and 2 px more each side: room for the swelling
        // picture and the growing ring.
        const float x = r.getX() - 0.065f * r.getWidth() - 2.0f, y = r.getY() - 0.065f * r.getHeight() - 2.0f;
        const float w = std::max (1.13f * r.getWidth() + 4.0f, 0.0f), h = std::max (1.13f * r.getHeight() + 4.0f, 0.0f);
        juce::Rectangle<int> grown;
        // Converting a float that does not fit an int is undefined, so extreme zooms or positions
        // leave the rectangle empty.
        if (std::isfinite (x) && std::isfinite (y) && std::isfinite (w) && std::isfinite (h)
            && std::abs (x) < 1.0e8f && std::abs (y) < 1.0e8f && w < 1.0e8f && h < 1.0e8f)
        {
            const int L = (int) std::floor (x), T = (int) std::floor (y);
            grown = { L, T, (int) std::ceil (x + w) - L, (int) std::ceil (y + h) - T };
        }
        const auto area = unionOf (grown, it->lastRepaint);
        // Runs before the expiry test, so an ending flash has its last picture wiped too.
        if (repaint && ! area.isEmpty())
            repaint (area);
        // A staggered record that has not started gives a negative time and stays: the third of a
        // request ends 264 ms after it.
        if (nowMs - it->startTimeMs >= durationMs)
        {
            it = list.erase (it);
            continue;
        }
        it->lastRepaint = grown;
        ++it;
    }
    return ! list.empty();
}

void NoteFlashes::clear (const Repaint& repaint)
{
    if (repaint)
        for (const auto& f : list)
            repaint (f.lastRepaint);
    list.clear();
}

juce::Rectangle<int> drawNoteFlashes (const RollPaintContext& c, RollPaintMemory& memory)
{
    const auto& records = memory.flashes.records();
    if (records.empty() || ! c.geometry.hasGrid())
        return {};
    auto& g = c.g;
    const juce::Graphics::ScopedSaveState saved (g);
    // The notes' own clip: a flash shows wherever its note does.
    const auto area = notesClip (c).getSmallestIntegerContainer();
    g.reduceClipRegion (area);
    clipToRevealed (c);
    // A dark accent would hardly show as a ring over the notes: it is lifted toward white.
    auto accent = memory.frame.accent;
    if (perceivedBrightness (accent) < 0.6f)
        accent = lighten (accent, 2.0f / 3.0f);
    juce::Rectangle<float> drawn;

    for (const auto& f : records)
    {
        const auto r = NoteFlashes::flashRect (f, c.geometry);
        if (! (r.getWidth() > 0.0f && r.getHeight() > 0.0f) || ! std::isfinite (r.getX()) || ! std::isfinite (r.getY()))
            continue;
        // The margin of 0.07 on each side covers the ring at its largest, 1.12 times the size.
        if (! r.expanded (0.07f * r.getWidth() + 2.0f, 0.07f * r.getHeight() + 2.0f).intersects (area.toFloat()))
            continue;
        // Before its start a record stays at phase 0: its picture shows at full intensity, without
        // a ring.
        const double phase = juce::jlimit (0.0, 1.0, (c.nowHiResMs - f.startTimeMs) / NoteFlashes::durationMs);
        const float fade = (float) (1.0 - phase);
        // The picture fades with the cube and the ring with the square, so the ring lasts longer:
        // halfway through, at full intensity, they stand at 0.125 and 0.225.
        const float opacity = f.intensity * fade * fade * fade;
        if (opacity <= 0.004f)
            continue; // faded out (the next tick drops it once done)
        const auto centre = r.getCentre();
        const auto scaledAbout = [&] (float k) {
            return juce::Rectangle<float> (r.getWidth() * k, r.getHeight() * k).withCentre (centre);
        };

        // Eases out to 1.05 times the size by phase 0.4, which is 96 ms, and then holds.
        const float swell = 1.0f + 0.05f * (float) std::sin (std::min (phase / 0.4, 1.0) * juce::MathConstants<double>::halfPi);
        const auto picture = scaledAbout (swell);
        g.setOpacity (juce::jlimit (0.0f, 1.0f, opacity));
        g.drawImage (f.noteImage, picture, juce::RectanglePlacement::stretchToFit);
        drawn = drawn.isEmpty() ? picture : drawn.getUnion (picture);

        if (c.nowHiResMs >= f.startTimeMs)
        {
            // Grows from 1.02 to 1.12, fast at first: halfway through it is already at 1.095.
            const auto ring = scaledAbout (1.02f + 0.1f * (1.0f - fade * fade));
            g.setColour (at (accent, f.intensity * 0.9f * fade * fade));
            // The last argument makes JUCE use the mask's alpha as a stencil for the current
            // colour, so its white never shows.
            g.drawImage (f.maskImage, ring, juce::RectanglePlacement::stretchToFit, true);
            drawn = drawn.getUnion (ring);
        }
    }
    return drawn.getSmallestIntegerContainer().getIntersection (area);
}
} // namespace glimmerkey::pianoroll
