/*
 * Draws a sample with its play, loop and crossfade markers and turns mouse gestures on it into
 * sampler changes or view changes. Two mappings, xOf and sampleAt, link sample positions to pixels
 * through the visible window held in the panel state. press() decides what a gesture holds and
 * records it there, drag() then acts on that record, and zoom() works independently of both.
 * Drawing and hit testing repeat some of the same geometry, so the two have to change together.
 */
#include "views/instruments/sampler/SampleWaveformView.h"

#include "instruments/BuiltInSamplerControls.h"
#include "uikit/UiFonts.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/sampler/SamplerControls.h"

namespace glimmerkey::views
{
namespace
{
using Rect = juce::Rectangle<float>;
const juce::Colour loopBlue (0xff38bdf8);

// The result is not limited to the area, so callers test or clamp it, and the visible length must
// not be zero. With a view of 4000 samples from 1000 and an area 400 wide at x = 10, sample 2000
// lands at 110.
float xOf (const SampleWaveformView::Zone& zone, Rect area, const SamplerPanelState& st, double s)
{
    const int v = SampleWaveformView::visibleLength (zone, st);
    return area.getX() + (float) ((s - st.viewStart) / v) * area.getWidth();
}

// A play end of zero or less stands for the end of the sample.
int playEndOf (const SampleWaveformView::Zone& z) { return z.playEnd > 0 ? z.playEnd : z.length; }
bool inside (Rect area, float x) { return x >= area.getX() && x <= area.getRight(); }
} // namespace

// A viewEnd of 0 means the view reaches the end of the sample. With both view fields at 0, a
// sample of 48000 is visible in full.
int SampleWaveformView::visibleLength (const Zone& zone, const SamplerPanelState& st) noexcept
{
    return (st.viewEnd > 0 ? st.viewEnd : zone.length) - st.viewStart;
}

// The reverse of xOf: in that function's example, x = 110 gives 4000 * 100 / 400 + 1000 = 2000.
// The result may equal the length, since end markers can stand there. The area must have a width.
int SampleWaveformView::sampleAt (const Zone& zone, Rect area, const SamplerPanelState& st, float px) noexcept
{
    const int v = visibleLength (zone, st);
    const int s = (int) ((double) v * (px - area.getX()) / area.getWidth()) + st.viewStart;
    return juce::jlimit (0, zone.length, s);
}

// Reports the length of the crossfade buffer, not the requested crossfade setting; the two can
// differ, and draw() shows a hint when the buffer is empty. Loop modes other than 1 have none.
int SampleWaveformView::effectiveCrossfade (const Zone& zone) noexcept
{
    return zone.loopMode == 1 ? zone.crossfadeBuffer.getNumSamples() : 0;
}

// Slots 0 to 4 hold play start, play end, loop start, loop end and the crossfade handle. A marker
// out of view, or a loop marker while looping is off, keeps an empty rectangle, which press()
// skips. The strips are 10 wide, so a thin line is easy to grab.
SampleWaveformView::Markers SampleWaveformView::markers (const Zone& zone, Rect a, const SamplerPanelState& st)
{
    Markers m;
    if (visibleLength (zone, st) <= 0)
        return m;
    const auto marker = [&] (float x) { return Rect (x - 5.0f, a.getY(), 10.0f, a.getHeight()); };
    const float ps = xOf (zone, a, st, zone.playStart), pe = xOf (zone, a, st, playEndOf (zone));
    if (inside (a, ps))
        m[0] = marker (ps);
    if (inside (a, pe))
        m[1] = marker (pe);
    if (zone.loopMode != 0)
    {
        const float ls = xOf (zone, a, st, zone.loopStart), le = xOf (zone, a, st, zone.loopEnd);
        if (inside (a, ls))
            m[2] = marker (ls);
        if (inside (a, le))
        {
            m[3] = marker (le);
            m[4] = { le - 4.0f, a.getBottom() - 10.0f, 8.0f, 8.0f };
        }
    }
    return m;
}

void SampleWaveformView::draw (juce::Graphics& g, Rect a, const Zone& zone, const SamplerPanelState& st, juce::Colour accent)
{
    const int v = visibleLength (zone, st);
    if (v <= 0 || zone.left == nullptr || zone.length <= 0)
        return;
    const float x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight(), mid = y + h / 2.0f;

    // Min/max outline of the first channel, one column a unit.
    const int cols = (int) w, step = juce::jmax (1, v / juce::jmax (1, cols));
    juce::Path upper, lower;
    upper.startNewSubPath (x, mid);
    lower.startNewSubPath (x, mid);
    for (int i = 0; i < cols; ++i)
    {
        // Limiting the start to the last sample guarantees at least one sample to scan, because
        // the step is at least 1.
        const int s0 = juce::jlimit (0, zone.length - 1, (int) ((double) i / w * v) + st.viewStart);
        const int s1 = juce::jmin (s0 + step, zone.length);
        const auto range = juce::FloatVectorOperations::findMinAndMax (zone.left + s0, s1 - s0);
        // Zero is included in both limits, so the upper outline stays on or above the middle line
        // and the lower one on or below it, even for a column whose samples share one sign.
        const float lo = juce::jmin (0.0f, range.getStart()), hi = juce::jmax (0.0f, range.getEnd());
        upper.lineTo (x + (float) i, mid - hi * h * 0.45f);
        lower.lineTo (x + (float) i, mid - lo * h * 0.45f);
    }
    for (auto* path : { &upper, &lower })
    {
        path->lineTo (x + w, mid);
        path->closeSubPath();
        // The cast selects the overload that takes alpha as 0 to 255 instead of the one that takes
        // a fraction.
        g.setColour (accent.withAlpha ((juce::uint8) 0x40));
        g.fillPath (*path);
        g.setColour (accent.withAlpha ((juce::uint8) 0xb2));
        g.strokePath (*path, juce::PathStrokeType (1.0f));
    }
    g.setColour (accent.withAlpha ((juce::uint8) 0x26));
    g.drawLine (x, mid, x + w, mid, 0.5f);

    // Outside the play range is shaded; the play markers.
    const float ps = xOf (zone, a, st, zone.playStart), pe = xOf (zone, a, st, playEndOf (zone));
    g.setColour (juce::Colour (0xaa000000u));
    // The shading is limited to the area. If the play start lies beyond the right edge, the whole
    // view is shaded.
    if (ps > x)
        g.fillRect (Rect (x, y, juce::jmin (ps, x + w) - x, h));
    if (pe < x + w)
        g.fillRect (Rect (juce::jmax (pe, x), y, x + w - juce::jmax (pe, x), h));
    // The sign of flag turns the triangle: positive points right from the start marker, negative
    // points left from the end marker, so both face into the play range.
    const auto playMarker = [&] (float at, juce::Colour colour, float flag) {
        if (! inside (a, at))
            return;
        g.setColour (colour);
        g.drawLine (at, y, at, y + h, 2.0f);
        juce::Path triangle;
        triangle.addTriangle (at, y, at + flag, y, at, y + 8.0f);
        g.fillPath (triangle);
    };
    playMarker (ps, juce::Colour (0xff22c55e), 6.0f);
    playMarker (pe, juce::Colour (0xffef4444), -6.0f);

    if (zone.loopMode != 0)
    {
        const float ls = xOf (zone, a, st, zone.loopStart), le = xOf (zone, a, st, zone.loopEnd);
        // The loop may reach beyond the view on either side; just its visible part is tinted, and
        // nothing when it lies wholly outside.
        const float left = juce::jmax (ls, x), right = juce::jmin (le, x + w);
        if (right > left)
        {
            g.setColour (loopBlue.withAlpha (0.08f));
            g.fillRect (Rect (left, y, right - left, h));
        }
        g.setFont (scaleFontForUi (uikit::uiFontSemiBold (7.0f)));
        if (inside (a, ls))
        {
            g.setColour (loopBlue);
            g.drawLine (ls, y, ls, y + h, 1.5f);
            g.drawText ("L", Rect ((float) (int) (ls + 1.0f), (float) (int) (y + h - 10.0f), 8.0f, 10.0f), juce::Justification::centredLeft, true);
        }
        const bool endDrawn = inside (a, le);
        if (endDrawn)
        {
            g.setColour (loopBlue);
            g.drawLine (le, y, le, y + h, 1.5f);
            g.drawText ("L", Rect ((float) (int) (le - 9.0f), (float) (int) (y + h - 10.0f), 8.0f, 10.0f), juce::Justification::centredRight, true);
        }
        const int xf = effectiveCrossfade (zone);
        if (xf > 0)
        {
            // The crossfade covers the last xf samples before the loop end, cut off at the left
            // edge of the view.
            const float xs = juce::jmax (xOf (zone, a, st, zone.loopEnd - xf), x);
            if (right > xs)
            {
                // The tint grows from nothing to its strongest at the loop end, or at the view's
                // edge if that comes first.
                g.setGradientFill (juce::ColourGradient (loopBlue.withAlpha (0.0f), xs, mid, loopBlue.withAlpha (0.2f), right, mid, false));
                g.fillRect (Rect (xs, y, right - xs, h));
                g.setColour (loopBlue.withAlpha (0.15f));
                // Slanted hatching every 6 units; the upper ends are held at the right limit, so
                // no line crosses the loop end.
                for (float px = xs; px < right; px += 6.0f)
                    g.drawLine (px, y + h, juce::jmin (right, px + 0.3f * h), y, 0.5f);
                g.setColour (loopBlue.withAlpha ((juce::uint8) 0xcc));
                g.drawText (juce::String (xf) + " xf", Rect ((float) (int) xs, (float) (int) (y + 1.0f), (float) (int) (right - xs), 10.0f),
                            juce::Justification::centred, true);
            }
        }
        else if (zone.loopMode == 1 && zone.crossfade > 0 && endDrawn)
        {
            // Reached when a crossfade is set but its buffer holds no samples; the text sits left
            // of the loop end marker.
            g.setColour (loopBlue.withAlpha (0.7f));
            g.drawText ("xf: move loop start right", Rect ((float) (int) (le - 120.0f), (float) (int) (y + 1.0f), 116.0f, 10.0f),
                        juce::Justification::centredRight, true);
        }
        if (endDrawn)
        {
            // The same rectangle that markers() puts in slot 4; if the two differ, the visible
            // handle is no longer where it can be grabbed.
            const Rect handle (le - 4.0f, y + h - 10.0f, 8.0f, 8.0f);
            g.setColour (juce::Colour (0xfff59e0b));
            g.fillRoundedRectangle (handle, 2.0f);
            g.setColour (juce::Colour (0xfffbbf24));
            g.drawRoundedRectangle (handle, 2.0f, 1.0f);
        }
    }

    const auto font = scaleFontForUi (uikit::uiFontSemiBold (9.0f));
    const auto text = "Root: " + SamplerControls::noteNameSharp (zone.rootNote);
    // At least 50 wide, growing with the note name plus 5 units of margin on each side.
    const Rect badge (x + 4.0f, y + h - 18.0f, juce::jmax (50.0f, font.getStringWidthFloat (text) + 10.0f), 14.0f);
    g.setColour (juce::Colour (0xcc000000u));
    g.fillRoundedRectangle (badge, 3.0f);
    g.setFont (font);
    g.setColour (accent);
    g.drawText (text, badge.toNearestInt(), juce::Justification::centred, true);
}

// Returns whether the press was taken. Markers come before panning, and their strips can be
// grabbed up to 5 units outside the area; a press elsewhere inside the area starts a pan, even
// without a sample.
bool SampleWaveformView::press (const Zone* zone, Rect area, SamplerPanelState& st, juce::Point<float> p)
{
    if (zone != nullptr && zone->length > 0)
    {
        using D = SamplerPanelState::WaveDrag;
        const auto m = markers (*zone, area, st);
        // The crossfade handle sits inside the loop end marker's strip, so it is tried first.
        const std::pair<int, D> order[] { { 0, D::playStart }, { 1, D::playEnd }, { 2, D::loopStart }, { 4, D::crossfade }, { 3, D::loopEnd } };
        // The first match wins, so where strips overlap the order decides: a play marker is taken
        // before a loop marker at the same place.
        for (const auto& [index, drag] : order)
            if (! m[(std::size_t) index].isEmpty() && m[(std::size_t) index].contains (p))
            {
                st.waveDrag = drag;
                return true;
            }
    }
    if (! area.contains (p))
        return false;
    st.panning = true;
    // Pointer and view start are both remembered, so drag() works from the whole distance moved
    // and rounding does not add up from one event to the next.
    st.panAnchorX = p.x;
    st.panAnchorStart = st.viewStart;
    return true;
}

bool SampleWaveformView::drag (instruments::BuiltInSamplerControls& sampler, Rect area, SamplerPanelState& st, juce::Point<float> p, bool snap)
{
    if (! st.panning && st.waveDrag == SamplerPanelState::WaveDrag::none)
        return false;
    const auto zone = sampler.currentZone();
    // The gesture still counts as handled when there is no sample to act on.
    if (area.isEmpty() || zone == nullptr || zone->length <= 0)
        return true;
    const int n = zone->length, v = visibleLength (*zone, st);
    if (st.panning)
    {
        // Moving the pointer left shows later samples: 100 units left in an area 400 wide showing
        // 4000 samples moves the view 1000 samples on.
        const int start = (int) ((st.panAnchorX - p.x) / area.getWidth() * (float) v) + st.panAnchorStart;
        // Both limits keep the window its full length inside the sample. A view of the whole
        // sample therefore stays at 0.
        st.viewStart = start < 0 ? 0 : juce::jmin (start, n - v);
        st.viewEnd = st.viewStart + v;
        return true;
    }
    const int at = sampleAt (*zone, area, st, p.x);
    const int pos = snap ? zone->findZeroCrossing (at) : at;
    using D = SamplerPanelState::WaveDrag;
    switch (st.waveDrag)
    {
        // The setters take both ends, so the one not being dragged is passed back. For the play
        // range, playEndOf first replaces an open end with the real length.
        case D::playStart: sampler.setPlayRange (pos, playEndOf (*zone)); break;
        case D::playEnd: sampler.setPlayRange (zone->playStart, pos); break;
        case D::loopStart: sampler.setLoopRange (pos, zone->loopEnd); break;
        case D::loopEnd: sampler.setLoopRange (zone->loopStart, pos); break;
        // The length runs from the pointer to the loop end and ignores zero-crossing snapping.
        // With the loop end at 48000, position 47000 gives 1000; a pointer right of the loop end
        // gives 0.
        case D::crossfade: sampler.setLoopCrossfade (juce::jmax (0, zone->loopEnd - at)); break;
        case D::none: break;
    }
    return true;
}

bool SampleWaveformView::zoom (const Zone* zone, Rect area, SamplerPanelState& st, float px, float deltaY)
{
    if (zone == nullptr || zone->length <= 0)
        return false;
    const int n = zone->length, v = visibleLength (*zone, st);
    // The two factors are reciprocal, so one step in and one step out return to about the same
    // length.
    int newV = (int) ((double) v * (deltaY > 0.0f ? 0.8 : 1.25));
    newV = newV < 256 ? 256 : juce::jmin (newV, n);
    const double f = (px - area.getX()) / area.getWidth();
    // Keeps the sample under the pointer in place. With 1000 visible from 2000 and the pointer in
    // the middle, 800 visible start at 500 - 400 + 2000 = 2100, and sample 2500 stays in the
    // centre.
    int start = (int) (v * f) - (int) (newV * f) + st.viewStart;
    start = start < 0 ? 0 : juce::jmin (start, n - newV);
    st.viewStart = start;
    st.viewEnd = start + newV;
    // A view that covers everything goes back to the pair of zeros, which visibleLength() reads as
    // the whole sample whatever its length. Samples shorter than the 256 minimum end up here on
    // each zoom.
    if (st.viewEnd >= n && st.viewStart <= 0)
        st.viewStart = st.viewEnd = 0;
    return true;
}
} // namespace glimmerkey::views
