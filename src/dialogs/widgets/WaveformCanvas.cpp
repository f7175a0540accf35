/*
 * Edits a time-sorted list of curve points with the mouse. A press decides what is grabbed and
 * records it in selectedIndex, dragActive and handleDrag; mouseDrag then sends each step to
 * dragPoint or dragHandle, and mouseUp clears the grab. A press-and-hold runs beside this:
 * startHold arms a timer, checkHold fires it, and the next real movement either cancels it or
 * turns it into pulling handles. Points are kept in curve units and handles as offsets from their
 * point, so hit tests go through the pixel mapping. The list must stay sorted, because selection
 * and neighbour limits work by index.
 */
#include "dialogs/widgets/WaveformCanvas.h"

#include "engines/CurveOperations.h"
#include "engines/FactoryLfoShapes.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
using model::PitchPoint;

// Stable, so points with equal times keep their order and a newly appended one lands after them.
void sortByTime (std::vector<PitchPoint>& points)
{
    std::stable_sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });
}
} // namespace

// Compares with exact zero, so even the tiny 0.001 offsets that mouseDown seeds count as handles.
bool WaveformCanvas::hasHandles (const PitchPoint& p) noexcept
{
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

WaveformCanvas::WaveformCanvas (const prefs::Preferences& preferencesToFollow, const prefs::ThemeStore& themes)
    : curveColour (themes.accent()), preferences (preferencesToFollow)
{
    setPoints (engines::lfoShapeSine());
}

WaveformCanvas::~WaveformCanvas() = default;

float WaveformCanvas::scale() const
{
    return preferences.uiScaleFactor();
}

void WaveformCanvas::setPoints (std::vector<PitchPoint> newPoints)
{
    points = std::move (newPoints);
    // The old index could mean a different point in the new curve, so both the selection and any
    // drag end here.
    selectedIndex = -1;
    dragActive = false;
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::reverse()
{
    points = engines::reverseCurve (points);
    selectedIndex = -1;
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::shiftPhase (double fraction)
{
    // An empty result leaves the curve and the selection as they were, and onChange stays silent.
    auto shifted = engines::shiftCurvePhase (points, fraction);
    if (! shifted)
        return;
    points = std::move (*shifted);
    selectedIndex = -1;
    repaint();
    if (onChange)
        onChange();
}

float WaveformCanvas::xOf (double t) const noexcept
{
    return (float) getWidth() * (float) t;
}

// With a height of 200 and a range of -1 to 1, the value 1 lies at 10, 0 at 100 and -1 at 190. An
// empty range is divided by 1 instead of 0.
float WaveformCanvas::yOf (double v) const noexcept
{
    const float H = (float) getHeight();
    const double span = rangeMax - rangeMin;
    return H - 0.9f * H * (float) ((v - rangeMin) / (span != 0.0 ? span : 1.0)) - 0.05f * H;
}

// The inverse of yOf, without clamping: at height 200 and range -1 to 1, y = 100 gives 0 but y = 0
// gives about 1.11. Callers that store the value limit it themselves.
double WaveformCanvas::valueAt (float y) const noexcept
{
    const float H = (float) getHeight();
    if (H <= 0.0f)
        return rangeMin;
    return rangeMin + (double) ((H - 0.05f * H - y) / (0.9f * H)) * (rangeMax - rangeMin);
}

juce::Rectangle<float> WaveformCanvas::linkButtonBounds() const
{
    const float s = scale();
    return { (float) getWidth() - 22.0f * s, 6.0f * s, 14.0f * s, 14.0f * s };
}

// Pixels per unit of value, for offsets rather than positions: height 200 and a range of 2 give
// 90.
float WaveformCanvas::valueScale() const noexcept
{
    const double span = rangeMax - rangeMin;
    return 0.9f * (float) getHeight() / (float) (span != 0.0 ? span : 1.0);
}

juce::Point<float> WaveformCanvas::pixelOf (const PitchPoint& p) const noexcept
{
    return { xOf (p.time), yOf (p.pitch) };
}

juce::Point<float> WaveformCanvas::handleEnd (const PitchPoint& p, int side) const noexcept
{
    const double hx = side > 0 ? p.handleOutX : p.handleInX, hy = side > 0 ? p.handleOutY : p.handleInY;
    // The y part is negated because screen y grows downwards. In a 400 px wide canvas, a
    // handleOutX of 0.08 ends 32 px to the right of the point.
    return pixelOf (p) + juce::Point<float> ((float) getWidth() * (float) hx, -valueScale() * (float) hy);
}

// Searches from the last point back, so where points overlap the one painted on top is found. With
// interiorOnly both end points are left out; an empty list gives -1.
int WaveformCanvas::pointNear (juce::Point<float> p, float reach, bool interiorOnly) const
{
    const int first = interiorOnly ? 1 : 0;
    const int last = (int) points.size() - (interiorOnly ? 2 : 1);
    for (int i = last; i >= first; --i)
        if (p.getDistanceFrom (pixelOf (points[(size_t) i])) <= reach)
            return i;
    return -1;
}

// The caller sets selectedIndex first, since checkHold acts on the selected point when the time is
// up.
void WaveformCanvas::startHold (int kind, int side, juce::Point<float> position)
{
    holdKind = kind;
    holdSide = side;
    holdFired = false;
    holdPressPos = position;
    holdStartMs = timeSource->nowMs();
    startTimer (16);
}

void WaveformCanvas::cancelHold()
{
    const bool pending = holdKind != 0;
    stopTimer();
    holdKind = 0;
    holdFired = false;
    holdSide = 0;
    if (pending)
        repaint();
}

void WaveformCanvas::checkHold()
{
    // mouseDrag calls this as well as the timer, so a hold that is already due still counts when
    // the mouse moves before the next tick.
    if (holdKind == 0 || holdFired || platform::Clock::elapsedMs (holdStartMs, timeSource->nowMs()) < 400)
        return;
    if (! selectionValid())
    {
        cancelHold();
        return;
    }
    // holdKind is left set after firing: mouseDrag needs it to tell a finished hold on a point
    // from one still pending, and the flag keeps the hold from firing twice.
    holdFired = true;
    stopTimer();
    if (holdKind == 2)
    {
        // The next drag beyond the still zone pulls handles out of the point.
        repaint();
        return;
    }
    auto& p = points[(size_t) selectedIndex];
    p.broken = ! p.broken;
    if (! p.broken)
    {
        // Joined again: the handle not held mirrors the held one, so the curve stays smooth there.
        if (holdSide > 0)
        {
            p.handleInX = -p.handleOutX;
            p.handleInY = -p.handleOutY;
        }
        else
        {
            p.handleOutX = -p.handleInX;
            p.handleOutY = -p.handleInY;
        }
    }
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::timerCallback()
{
    checkHold();
    if (holdKind != 0 && ! holdFired)
        repaint(); // animates the ring
}

void WaveformCanvas::mouseDown (const juce::MouseEvent& e)
{
    const float s = scale();
    const auto p = e.position;
    cancelHold();
    pullHandles = false;
    snapGuide = 0;
    lastPressHandle = 0;

    if (e.mods.isMiddleButtonDown() || (e.mods.isLeftButtonDown() && e.mods.isAltDown()))
    {
        // Returns on a miss too, so an Alt press on empty space doesn't go on to add a point.
        int hit = -1;
        for (int i = 0; i < (int) points.size() && hit < 0; ++i)
            if (p.getDistanceFrom (pixelOf (points[(size_t) i])) <= 10.0f * s)
                hit = i;
        if (hit < 0)
            return;
        selectedIndex = hit;
        handlesFromPress = true;
        movedSincePress = false;
        axisLocked = false;
        dragActive = true;
        handleDrag = 1;
        pressPos = p;
        auto& point = points[(size_t) hit];
        // A bare point gets two minimal level handles, which makes them visible at once. If no
        // drag follows, mouseUp sets them back to zero.
        if (! hasHandles (point))
        {
            point.handleOutX = 0.001;
            point.handleInX = -0.001;
            point.handleOutY = point.handleInY = 0.0;
        }
        repaint();
        return;
    }
    if (e.mods.isRightButtonDown() && points.size() > 2)
    {
        const int hit = pointNear (p, 12.0f * s, true);
        if (hit < 0)
            return;
        points.erase (points.begin() + hit);
        selectedIndex = -1;
        repaint();
        if (onChange)
            onChange();
        return;
    }
    // The selected point's handle ends are tested before the link toggle and the points, so a
    // handle lying over either can still be grabbed. If both ends are in reach, the out handle
    // wins.
    if (selectionValid() && hasHandles (points[(size_t) selectedIndex]))
    {
        const auto& sel = points[(size_t) selectedIndex];
        handleDrag = p.getDistanceFrom (handleEnd (sel, 1)) <= 8.0f * s    ? 1
                     : p.getDistanceFrom (handleEnd (sel, -1)) <= 8.0f * s ? -1
                                                                           : 0;
        if (handleDrag != 0)
        {
            lastPressHandle = handleDrag;
            dragActive = true;
            pressPos = p;
            axisLocked = false;
            if (e.mods.isLeftButtonDown())
                startHold (1, handleDrag, p);
            return;
        }
    }
    if (e.mods.isLeftButtonDown() && ! points.empty() && ! linkButtonBounds().isEmpty() && linkButtonBounds().contains (p))
    {
        linkEnds = ! linkEnds;
        // Switching the link on copies the first point's value to the last, so the ends agree from
        // the start and not only after the next drag.
        if (linkEnds && points.size() >= 2)
            points.back().pitch = points.front().pitch;
        repaint();
        if (onChange)
            onChange();
        return;
    }
    handleDrag = 0;
    const int hit = pointNear (p, 10.0f * s, false);
    if (hit >= 0)
    {
        selectedIndex = hit;
        dragActive = true;
        if (e.mods.isLeftButtonDown())
            startHold (2, 0, p);
        repaint();
        return;
    }
    if (! e.mods.isLeftButtonDown() || getWidth() <= 0)
        return;
    PitchPoint added;
    // Keeps a new point strictly between the ends: in a 400 px wide canvas, x = 100 gives 0.25 and
    // x = 0 gives 0.01.
    added.time = juce::jlimit (0.01, 0.99, (double) p.x / getWidth());
    added.pitch = juce::jlimit (rangeMin, rangeMax, valueAt (p.y));
    points.push_back (added);
    sortByTime (points);
    // Sorting moves the new point, so its index is looked up again by time; the last match wins.
    for (size_t i = 0; i < points.size(); ++i)
        if (std::abs (points[i].time - added.time) <= 0.001)
            selectedIndex = (int) i;
    dragActive = true;
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragActive || ! selectionValid() || getWidth() <= 0)
        return;
    if (holdKind != 0)
    {
        checkHold();
        if (holdKind != 0)
        {
            // Small jitters within 3 scaled pixels neither move anything nor end the hold.
            if (e.position.getDistanceFrom (holdPressPos) <= 3.0f * scale())
                return;
            if (holdFired && holdKind == 2)
            {
                const auto from = holdPressPos;
                cancelHold();
                // The pull is measured from the original press, so pressPos takes that position
                // for the axis lock in dragHandle.
                pressPos = from;
                pullHandles = true;
                handleDrag = 1;
                axisLocked = false;
            }
            else
                cancelHold();
        }
    }
    if (handleDrag != 0)
        dragHandle (e);
    else
        dragPoint (e);
    repaint();
    if (onChange)
        onChange();
    // The selection is checked again because onChange may have replaced the curve through
    // setPoints.
    if (onPointDrag && selectionValid())
        onPointDrag (selectedIndex, points[(size_t) selectedIndex].time, points[(size_t) selectedIndex].pitch);
}

void WaveformCanvas::dragHandle (const juce::MouseEvent& e)
{
    const float s = scale();
    auto& p = points[(size_t) selectedIndex];
    const auto at = pixelOf (p);
    const float X = e.position.x, Y = e.position.y;
    const float k = valueScale();
    double u = (X - at.x) / (double) getWidth();
    double w = k != 0.0f ? (at.y - Y) / (double) k : 0.0;
    // An upright handle keeps a sliver of width on its own side, so it survives the limits below
    // with the right sign.
    const double upright = handleDrag > 0 ? 0.001 : -0.001;
    const float dx = std::abs (X - at.x), dy = std::abs (Y - at.y);
    if (! e.mods.isShiftDown())
    {
        axisLocked = false;
        snapGuide = 0;
        // Near either axis the handle snaps flat or upright, so level and vertical tangents are easy.
        if (juce::jmax (0.06f * dx, 6.0f * s) > dy)
        {
            w = 0.0;
            snapGuide = 1;
        }
        else if (juce::jmax (0.06f * dy, 6.0f * s) > dx)
        {
            u = upright;
            snapGuide = 2;
        }
    }
    else
    {
        // The axis is chosen once, by the larger movement after leaving a 4 px zone, and then kept
        // until Shift or the button is released. A tie locks horizontally.
        if (! axisLocked && (std::abs (X - pressPos.x) > 4.0f * s || std::abs (Y - pressPos.y) > 4.0f * s))
        {
            axisLocked = true;
            lockHorizontal = std::abs (X - pressPos.x) >= std::abs (Y - pressPos.y);
        }
        snapGuide = ! axisLocked ? 0 : lockHorizontal ? 1 : 2;
        if (snapGuide == 1)
            w = 0.0;
        else if (snapGuide == 2)
            u = upright;
    }
    // When the press itself made or grabbed the handles, Alt may still be down from that press, so
    // it doesn't break the pair.
    const bool breaks = e.mods.isAltDown() && ! handlesFromPress;
    if (pullHandles)
    {
        p.broken = false;
        // Whichever way the mouse goes, the handle on that side follows it. Pulling to u = -0.1, w
        // = 0.3 gives an out handle of (0.1, -0.3) and an in handle of (-0.1, 0.3), right under
        // the mouse.
        p.handleOutX = juce::jmin (std::abs (u), 0.25);
        p.handleOutY = u >= 0.0 ? w : -w;
        p.handleInX = -p.handleOutX;
        p.handleInY = -p.handleOutY;
    }
    else if (handleDrag > 0)
    {
        if (breaks)
            p.broken = true;
        // The out handle can't point back in time nor reach further than a quarter of the curve;
        // the in handle has the mirrored limits.
        p.handleOutX = juce::jlimit (0.0, 0.25, u);
        p.handleOutY = w;
        if (! p.broken)
        {
            p.handleInX = -p.handleOutX;
            p.handleInY = -p.handleOutY;
        }
    }
    else
    {
        if (breaks)
            p.broken = true;
        p.handleInX = juce::jlimit (-0.25, 0.0, u);
        p.handleInY = w;
        if (! p.broken)
        {
            p.handleOutX = -p.handleInX;
            p.handleOutY = -p.handleInY;
        }
    }
    movedSincePress = true;
}

void WaveformCanvas::dragPoint (const juce::MouseEvent& e)
{
    double l = (double) e.position.x / getWidth();
    double v = juce::jlimit (rangeMin, rangeMax, valueAt (e.position.y));
    if (e.mods.isShiftDown())
    {
        // With 8 rows over -1 to 1 the step is 0.25, so 0.3 snaps to 0.25. The minimum of 1 avoids
        // dividing by a zero row or column count.
        const double step = (rangeMax - rangeMin) / juce::jmax (1, gridRows);
        v = juce::jlimit (rangeMin, rangeMax, rangeMin + std::round ((v - rangeMin) / step) * step);
        const double c = juce::jmax (1, gridColumns);
        l = juce::jlimit (0.0, 1.0, std::round (l * c) / c);
    }
    const int last = (int) points.size() - 1;
    auto& p = points[(size_t) selectedIndex];
    if (selectedIndex == 0 || selectedIndex == last)
    {
        p.pitch = v;
        if (linkEnds && last > 0)
            points[(size_t) (selectedIndex == 0 ? last : 0)].pitch = v;
    }
    else
    {
        // An interior point stays 0.005 away from its neighbours, so a drag needs no new sort and
        // selectedIndex keeps its meaning: between 0.25 and 0.5 it can move from 0.255 to 0.495.
        const double lo = points[(size_t) selectedIndex - 1].time + 0.005, hi = points[(size_t) selectedIndex + 1].time - 0.005;
        p.pitch = v;
        p.time = l < lo ? lo : juce::jmin (hi, l);
    }
}

void WaveformCanvas::mouseUp (const juce::MouseEvent&)
{
    cancelHold();
    pullHandles = false;
    if (handlesFromPress && ! movedSincePress && selectionValid())
    {
        // A middle or Alt click that pulled nothing takes the point's handles away.
        auto& p = points[(size_t) selectedIndex];
        p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
        repaint();
        if (onChange)
            onChange();
    }
    dragActive = false;
    handleDrag = 0;
    handlesFromPress = false;
    axisLocked = false;
    if (snapGuide != 0)
    {
        snapGuide = 0;
        repaint();
    }
}

void WaveformCanvas::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! selectionValid())
        return;
    auto& p = points[(size_t) selectedIndex];
    // The toolkit sends the double-click after the button came up, so the press's grab is what
    // says whether a handle end was double-clicked.
    if (lastPressHandle != 0 && hasHandles (p) && e.position.getDistanceFrom (handleEnd (p, lastPressHandle)) <= 8.0f * scale())
    {
        // Double-clicking one handle removes just that one; the pair is broken so the other stays.
        cancelHold();
        p.broken = true;
        if (lastPressHandle > 0)
            p.handleOutX = p.handleOutY = 0.0;
        else
            p.handleInX = p.handleInY = 0.0;
        dragActive = false;
        handleDrag = 0;
        lastPressHandle = 0;
    }
    else if (hasHandles (p))
        p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
    else
    {
        // A point without handles gets a level pair, each 8 % of the curve long.
        p.handleInX = -0.08;
        p.handleInY = 0.0;
        p.handleOutX = 0.08;
        p.handleOutY = 0.0;
    }
    repaint();
    if (onChange)
        onChange();
}

juce::Colour defaultPointColour()
{
    return juce::Colour (0xfffbbf24);
}
} // namespace glimmerkey::dialogs
