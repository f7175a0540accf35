/*
 * Turns presses, drags and pointer moves on the song overview into scroll and zoom of the roll's
 * view. The overview is either docked as a strip or floating as a popup; press sends each form to
 * its own handler, and both start a NavigationDrag in the gesture slot for anything that goes on
 * after the press. The mapping from pixels to beats and keys rests on the shared helpers area,
 * songBeats and overviewKeys, and frameRect applies it the other way round. A change to one side
 * of that mapping needs the same change in the other, or the frame no longer sits under the
 * pointer.
 */
#include "pianoroll/press/NavigationInput.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollViewport.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/paint/Minimap.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace navigationInput
{
namespace
{
inline constexpr RollGestureKind navigationDragKind { "navigationDrag" };
// All in roll pixels without the UI scale: the unused band at each end of the docked bar, the
// reach of the docked frame's side edges, the reach of the floating frame's edges (inside and
// outside) and the popup's resize corner.
constexpr float insetWidth = 18.0f, edgeGrab = 4.0f, popupMargin = 5.0f, gripSize = 15.0f;

// The order of the values matters: those below top touch only the time axis, and dragFrameEdge
// tests edge < top to leave the rows alone.
enum Edge
{
    none = 0,
    left = 1,
    right = 2,
    top = 3,
    bottom = 4,
    topLeft = 5,
    topRight = 6,
    bottomLeft = 7,
    bottomRight = 8
};

// Asked before the scroll is changed by a jump or a frame drag, and again on each move of a frame
// drag, because playback can start while the button is held.
bool following (const RollContext& context)
{
    return context.state.tool.followMode != 0 && context.state.transport.playing.load();
}

bool floating (const RollContext& context)
{
    return context.state.panels.navFloating;
}

// Docked strip and popup are both measured through this one box, which lets the same drag code
// serve both.
juce::Rectangle<float> area (const RollContext& context)
{
    return context.surface.layout().boundsOf ("navMinimap");
}

// At least one beat, since callers divide by it to get pixels per beat.
double songBeats (const RollContext& context)
{
    return juce::jmax (1.0, (double) context.surface.geometry().contentBeats());
}

// A value that is not finite leaves the scroll as it was. The limit handed to the clamp is what
// remains beyond the view: 64 beats of content with 16 visible give 48.
void setScrollBeat (const RollContext& context, double beat)
{
    auto& view = context.state.view;
    const auto g = context.surface.geometry();
    const float most = g.contentBeats() - g.visibleBeatCount();
    if (std::isfinite (beat))
        view.scrollX = viewport::clampBeatScroll ((float) beat, most,
                                                  viewport::beatScrollSlack (view, context.services.preferences->viewBeforeBarOne));
}

void setScrollRow (const RollContext& context, double row)
{
    if (std::isfinite (row))
        context.state.view.scrollY = context.surface.geometry().clampRowScroll ((float) row);
}

// Call it after navFloating has changed: the header is updated from the new value, and takes the
// docked strip into account only while the bar is visible and not floating.
void headerChanged (const RollContext& context)
{
    auto& panels = context.state.panels;
    context.state.header.update (context.surface.uiScale(), panels.navBarVisible && ! panels.navFloating);
    context.state.layoutStale = true;
}

/** The edge or corner of the frame under a point, within `margin`; `vertical` adds the top and
    bottom edges. */
int edgeAt (juce::Rectangle<float> frame, juce::Point<float> at, float margin, bool vertical)
{
    // Distances are taken to the edge lines, which have no ends here, so callers first check that
    // the point is near the frame. Corners are tried before sides, and left before right: in a
    // frame 4 px wide with a margin of 5 a point inside is near both sides and counts as left.
    const bool l = std::abs (at.x - frame.getX()) <= margin, r = std::abs (at.x - frame.getRight()) <= margin;
    const bool t = vertical && std::abs (at.y - frame.getY()) <= margin;
    const bool b = vertical && std::abs (at.y - frame.getBottom()) <= margin;
    if (l && t) return topLeft;
    if (r && t) return topRight;
    if (l && b) return bottomLeft;
    if (r && b) return bottomRight;
    if (l) return left;
    if (t) return top;
    if (b) return bottom;
    if (r) return right;
    return none;
}

// One drag on the navigation, from press to release. Moving the frame, moving the popup and
// resizing it add the whole distance from the press to the values kept at the start, so a clamped
// move leaves no offset behind when the pointer comes back. Dragging a frame edge instead follows
// the pointer's absolute place in the overview.
class NavigationDrag : public RollGesture
{
public:
    enum class Mode
    {
        frame,
        frameEdge,
        popupMove,
        popupResize
    };
    NavigationDrag (const RollContext& context, Mode m, const RollPress& press, int frameEdge = none)
        : mode (m), edge (frameEdge), down (press.point()), scrollBeat (context.state.view.scrollX),
          scrollRow (context.state.view.scrollY), popup (context.state.navigation.popup)
    {
        // From where the popup is seen (the layout keeps it on screen).
        if (const auto shown = context.surface.layout().boundsOf ("navPopup"); ! shown.isEmpty())
            popup = shown;
    }
    const RollGestureKind& kind() const noexcept override { return navigationDragKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress&) override { context.host.repaintRoll(); }
    // Nothing is put back: scroll, zoom and popup box stay as the last move left them.
    void cancel (const RollContext&) override {}

private:
    void dragFrame (const RollContext& context, const RollPress& press);
    void dragFrameEdge (const RollContext& context, const RollPress& press);
    Mode mode;
    int edge;
    juce::Point<float> down;
    float scrollBeat, scrollRow;
    juce::Rectangle<float> popup;
};

void NavigationDrag::drag (const RollContext& context, const RollPress& press)
{
    // The popup modes come before the playback test, so the popup can be moved and resized while
    // the roll follows playback.
    if (mode == Mode::popupMove || mode == Mode::popupResize)
    {
        auto& bounds = context.state.navigation.popup;
        if (mode == Mode::popupMove)
            bounds.setPosition (popup.getPosition() + (press.point() - down));
        else
            bounds.setSize (juce::jlimit (200.0f, 800.0f, popup.getWidth() + press.x - down.x),
                            juce::jlimit (120.0f, 500.0f, popup.getHeight() + press.y - down.y));
        context.state.layoutStale = true;
        context.host.repaintRoll();
        return;
    }
    if (following (context))
    {
        // Returns right after cancelling, so this move no longer scrolls against the playback.
        context.gestures.cancel (context);
        return;
    }
    if (mode == Mode::frame)
        dragFrame (context, press);
    else
        dragFrameEdge (context, press);
    context.host.repaintRoll();
}

void NavigationDrag::dragFrame (const RollContext& context, const RollPress& press)
{
    const auto a = area (context);
    if (a.getWidth() <= 0.0f)
        return;
    // Over an overview 640 px wide for 64 beats one beat is 10 px, so a drag 50 px to the right
    // scrolls 5 beats on.
    setScrollBeat (context, scrollBeat + (press.x - down.x) / (a.getWidth() / songBeats (context)));
    if (floating (context) && a.getHeight() > 10.0f)
    {
        // With keys 36 to 95 shown over 120 px a key is 2 px high, so 10 px down is 5 keys down.
        // Folded rows are not evenly spaced in pitch while the overview is, so there the step is
        // taken in pitch and turned back into a row.
        const auto [lo, hi] = overviewKeys (context);
        const double dy = (press.y - down.y) / (a.getHeight() / (double) (hi - lo + 1));
        const auto g = context.surface.geometry();
        if (g.isFolded())
            setScrollRow (context, g.pitchToRowPosition (g.rowPositionToPitch (scrollRow) - dy));
        else
            setScrollRow (context, scrollRow + dy);
    }
}

void NavigationDrag::dragFrameEdge (const RollContext& context, const RollPress& press)
{
    const auto a = area (context);
    if (a.getWidth() <= 0.0f)
        return;
    auto& view = context.state.view;
    // Taken once before anything is written, so both axes work from the view as it was before this
    // move.
    const auto g = context.surface.geometry();
    const double timeline = songBeats (context);
    // The pointer's beat, held within the song when the drag leaves the overview.
    const double b = timeline * juce::jlimit (0.0, 1.0, (double) ((press.x - a.getX()) / a.getWidth()));
    const float maxZoom = (float) juce::jmax (timeline, 128.0);
    // Zoom 1 shows the whole timeline: 64 beats with a span of 8 give zoom 8.
    const auto zoomTo = [&] (double span) { view.zoomX = juce::jlimit (1.0f, maxZoom, (float) (timeline / span)); };
    if (edge == left || edge == topLeft || edge == bottomLeft)
    {
        // The view's right end stays put: a view of beats 16 to 32 whose left edge goes to 24
        // keeps its end and spans 8. A span of 2 beats or less is ignored, so the edge stops there
        // instead of crossing the other one.
        const double span = (g.scrollBeats() + g.visibleBeatCount()) - b;
        if (span > 2.0)
        {
            view.scrollX = (float) b;
            zoomTo (span);
        }
    }
    else if (edge == right || edge == topRight || edge == bottomRight)
    {
        // Here the scroll stays and only the span changes.
        const double span = b - g.scrollBeats();
        if (span > 2.0)
            zoomTo (span);
    }
    // The docked strip spans its full height and has no rows to drag, so only the floating popup
    // goes on from here.
    if (edge < top || ! floating (context) || a.getHeight() <= 0.0f)
        return;
    const auto [lo, hi] = overviewKeys (context);
    // The pointer's row, counted down from key 127. With keys 36 to 95 over 120 px, a point 20 px
    // down is 10 keys below 95, so 10 + 32 gives row 42, which is pitch 85.
    double r = (press.y - a.getY()) / (a.getHeight() / (double) (hi - lo + 1)) + (127 - hi);
    if (g.isFolded())
        r = g.pitchToRowPosition (127.0 - r);
    r = juce::jmax (0.0, r);
    const double bottomRow = g.scrollRows() + g.visibleRowCount();
    if (edge == top || edge == topLeft || edge == topRight)
    {
        // The bottom row stays put, and spans outside 4 to 128 rows are ignored. The zoom is
        // written first because setScrollRow fetches the geometry again for its clamp. A span of
        // 32 rows gives zoom 4.
        const double span = bottomRow - r;
        if (span > 4.0 && span < 128.0)
        {
            view.zoomY = juce::jlimit (0.5f, 42.0f, (float) (128.0 / span));
            setScrollRow (context, r);
        }
    }
    else
    {
        const double span = r - g.scrollRows();
        if (span > 4.0 && span < 128.0)
            view.zoomY = juce::jlimit (0.5f, 42.0f, (float) (128.0 / span));
    }
}

// Puts the point in the middle of the view: half of 64 beats with 16 visible scrolls to 24. The
// ends are held by setScrollBeat.
void jumpTo (const RollContext& context, double fraction)
{
    const auto g = context.surface.geometry();
    setScrollBeat (context, songBeats (context) * fraction - g.visibleBeatCount() / 2.0);
}

bool pressDocked (const RollContext& context, const RollPress& press)
{
    const auto& layout = context.surface.layout();
    const auto at = press.point();
    if (! layout.navStrip.toFloat().contains (at))
        return false;
    // The targets are tried from the corner to the bar and the first hit ends the press, so the
    // frame is grabbed before the bar behind it can jump.
    if (layout.boundsOf ("navCorner").contains (at))
    {
        context.state.panels.navFloating = true;
        headerChanged (context);
        // Read only after headerChanged has updated the header. The popup opens 8 px inside the
        // note grid's top right corner, at the width it last had.
        const auto grid = context.surface.geometry().noteGridArea();
        auto& popup = context.state.navigation.popup;
        popup.setPosition (grid.getRight() - popup.getWidth() - 8.0f, grid.getY() + 8.0f);
        return true;
    }
    if (layout.boundsOf ("navArrowLeft").contains (at) || layout.boundsOf ("navArrowRight").contains (at))
    {
        viewport::scrollByBeats (context, layout.boundsOf ("navArrowLeft").contains (at) ? -4.0f : 4.0f);
        return true;
    }
    const auto frame = frameRect (context);
    if (frame.contains (at))
    {
        if (following (context))
            return true;
        // A frame from x 100 to 160 is stretched up to 104 and from 156 on, and moved in between.
        // A frame 8 px wide or less has no middle left, so it can only be stretched.
        const int edge = press.x <= frame.getX() + edgeGrab ? left : press.x < frame.getRight() - edgeGrab ? none : right;
        context.gestures.begin (context, std::make_unique<NavigationDrag> (context, edge == none ? NavigationDrag::Mode::frame
                                                                                                  : NavigationDrag::Mode::frameEdge,
                                                                           press, edge));
        return true;
    }
    const auto bar = layout.boundsOf ("navBar");
    if (bar.contains (at))
    {
        // The insets do not count: in a bar 636 px wide a press 318 px in is (318 - 18) / 600,
        // half the song. Presses on the insets themselves go to the start or the end.
        if (! following (context))
            jumpTo (context, juce::jlimit (0.0f, 1.0f, (press.x - (bar.getX() + insetWidth)) / (bar.getWidth() - 2.0f * insetWidth)));
        return true;
    }
    return false;
}

bool pressFloating (const RollContext& context, const RollPress& press)
{
    const auto& layout = context.surface.layout();
    const auto at = press.point();
    if (layout.boundsOf ("navDock").contains (at))
    {
        context.state.panels.navFloating = false;
        headerChanged (context);
        return true;
    }
    const auto frame = frameRect (context);
    // Tried before the minimap, so an edge lying on the minimap's border can still be grabbed from
    // up to 5 px outside it.
    if (frame.expanded (popupMargin).contains (at))
    {
        if (following (context))
            return true;
        const int edge = edgeAt (frame, at, popupMargin, true);
        context.gestures.begin (context, std::make_unique<NavigationDrag> (context, edge == none ? NavigationDrag::Mode::frame
                                                                                                  : NavigationDrag::Mode::frameEdge,
                                                                           press, edge));
        return true;
    }
    const auto minimap = area (context);
    const auto popup = layout.boundsOf ("navPopup");
    if (! minimap.contains (at))
    {
        const float s = context.surface.uiScale();
        // Written out so that the right and bottom border lines count as inside, which
        // Rectangle::contains would refuse. A press elsewhere on the popup is taken even when it
        // starts no drag.
        if (! (at.x >= popup.getX() && at.x <= popup.getRight() && at.y >= popup.getY() && at.y <= popup.getBottom()))
            return false;
        // The title band grows with the UI scale, while the resize corner keeps its 15 px.
        if (at.y <= popup.getY() + 22.0f * s)
            context.gestures.begin (context, std::make_unique<NavigationDrag> (context, NavigationDrag::Mode::popupMove, press));
        else if (at.x >= popup.getRight() - gripSize && at.y >= popup.getBottom() - gripSize)
            context.gestures.begin (context, std::make_unique<NavigationDrag> (context, NavigationDrag::Mode::popupResize, press));
        return true;
    }
    if (following (context))
        return true;
    const double fx = (at.x - minimap.getX()) / minimap.getWidth();
    // Turned over, because pitch rises upwards and y downwards. Halfway up with keys 36 to 95 is
    // 36 + 0.5 * 60, pitch 66.
    const double fy = 1.0 - (at.y - minimap.getY()) / minimap.getHeight();
    jumpTo (context, fx);
    const auto [lo, hi] = overviewKeys (context);
    const auto g = context.surface.geometry();
    const double pitch = lo + fy * (hi - lo + 1);
    const double rows = g.visibleRowCount();
    // The view may pass each end by a quarter of its height: 128 rows with 32 visible allow -8 to
    // 104. With only 10 folded rows the limits cross (-8 and -14), and both become -11, which
    // centres the rows; jlimit needs low not above high.
    double low = -rows / 4.0, high = g.rowCount() - rows + rows / 4.0;
    if (low > high)
        low = high = (low + high) / 2.0;
    context.state.view.scrollY = (float) juce::jlimit (low, high, g.pitchToRowPosition (pitch) - rows / 2.0);
    return true;
}
} // namespace

// Empty when the overview has no area. Press and hover both take the frame from here, so what the
// cursor promises matches what a press grabs.
juce::Rectangle<float> frameRect (const RollContext& context)
{
    const auto a = area (context);
    if (a.isEmpty())
        return {};
    const auto g = context.surface.geometry();
    const double sx = a.getWidth() / songBeats (context);
    float top = a.getY(), height = a.getHeight();
    if (floating (context))
    {
        const auto [lo, hi] = overviewKeys (context);
        const float ry = a.getHeight() / (float) (hi - lo + 1);
        const double topPitch = g.rowPositionToPitch (g.scrollRows());
        // Folded rows can skip keys, so the height is the pitch distance between the first and
        // last visible row; unfolded, a row is one key. With hi 95, a top pitch of 85 and 2 px per
        // key the frame starts 20 px down.
        const double rows = g.isFolded() ? topPitch - g.rowPositionToPitch (g.scrollRows() + g.visibleRowCount()) : g.visibleRowCount();
        top = (float) ((hi - topPitch) * ry) + a.getY();
        height = (float) rows * ry;
    }
    // Cut to the overview, since the view can scroll past the song's ends. The visible part may
    // therefore be smaller than the view.
    return juce::Rectangle<float> ((float) (g.scrollBeats() * sx) + a.getX(), top, (float) (g.visibleBeatCount() * sx), height)
        .getIntersection (a);
}

std::pair<int, int> overviewKeys (const RollContext& context)
{
    // The keys the popup's minimap shows: the notes' span with its room, two keys more each side.
    const auto keys = minimapPitchRange (context.model.notes(), context.surface.geometry());
    // Held to the keys 0 to 127: a low of 3 gives 1, anything below gives 0. Both ends are
    // included, hence the hi - lo + 1 wherever callers count keys.
    return { keys.low >= 3 ? keys.low - 2 : 0, juce::jmin (127, keys.high + 2) };
}

bool press (const RollContext& context, const RollPress& press)
{
    const auto& panels = context.state.panels;
    if (! panels.navBarVisible)
        return false;
    // The repaint for both forms is done here once, so the two handlers only change state and
    // report whether they took the press.
    const bool taken = panels.navFloating ? pressFloating (context, press) : pressDocked (context, press);
    if (taken)
        context.host.repaintRoll();
    return taken;
}

bool hover (const RollContext& context, const RollPress& pointer)
{
    const auto& panels = context.state.panels;
    const auto& layout = context.surface.layout();
    const auto at = pointer.point();
    // -1 is the left arrow, 1 the right and 0 neither. The old value is kept so that a repaint is
    // asked for only when it changes.
    auto& hovered = context.state.navigation.hoveredArrow;
    const int before = hovered;
    bool handled = false;
    if (panels.navBarVisible && panels.navFloating && layout.boundsOf ("navPopup").contains (at))
    {
        const auto frame = frameRect (context);
        const auto popup = layout.boundsOf ("navPopup");
        auto cursor = juce::MouseCursor::NormalCursor;
        if (area (context).contains (at))
        {
            cursor = juce::MouseCursor::PointingHandCursor;
            if (frame.expanded (popupMargin).contains (at))
            {
                // The same edge test and margin as in pressFloating; change them together.
                switch (edgeAt (frame, at, popupMargin, true))
                {
                    case topLeft: cursor = juce::MouseCursor::TopLeftCornerResizeCursor; break;
                    case bottomRight: cursor = juce::MouseCursor::BottomRightCornerResizeCursor; break;
                    case topRight: cursor = juce::MouseCursor::TopRightCornerResizeCursor; break;
                    case bottomLeft: cursor = juce::MouseCursor::BottomLeftCornerResizeCursor; break;
                    case left: case right: cursor = juce::MouseCursor::LeftRightResizeCursor; break;
                    case top: case bottom: cursor = juce::MouseCursor::UpDownResizeCursor; break;
                    default: cursor = juce::MouseCursor::DraggingHandCursor; break;
                }
            }
        }
        // Comes last, so the resize corner wins where it overlaps the minimap.
        if (at.x >= popup.getRight() - gripSize && at.y >= popup.getBottom() - gripSize)
            cursor = juce::MouseCursor::BottomRightCornerResizeCursor;
        context.host.setRollCursor (cursor);
        // The arrows belong to the docked strip, so none is lit over the popup.
        hovered = 0;
        handled = true;
    }
    else if (panels.navBarVisible && ! panels.navFloating && layout.navStrip.toFloat().contains (at))
    {
        const auto leftArrow = layout.boundsOf ("navArrowLeft"), rightArrow = layout.boundsOf ("navArrowRight");
        hovered = leftArrow.contains (at) ? -1 : rightArrow.contains (at) ? 1 : 0;
        const auto frame = frameRect (context);
        if (frame.contains (at))
            context.host.setRollCursor (std::abs (at.x - frame.getX()) <= edgeGrab || std::abs (at.x - frame.getRight()) <= edgeGrab
                                            ? juce::MouseCursor::LeftRightResizeCursor
                                            : juce::MouseCursor::DraggingHandCursor);
        else if (layout.boundsOf ("navCorner").contains (at) || (at.x >= leftArrow.getRight() && at.x < rightArrow.getX()))
            context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
        handled = true;
    }
    if (hovered != before)
        context.host.repaintRoll();
    return handled;
}
} // namespace navigationInput
} // namespace glimmerkey::pianoroll
