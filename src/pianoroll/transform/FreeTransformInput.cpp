/*
 * Turns hovers, presses, drags and releases over the roll into edits of one shared
 * FreeTransformState, whose nodes are held as beats and pitches while hits are measured in screen
 * pixels. A press finds what was hit, stores the starting nodes and sets dragKind; drags work from
 * that start and reapply the transform; the release settles the undo history and clears the drag
 * fields. A handler returns false to leave the event to the roll and true to keep it.
 * MeshScreenMapping converts between the two spaces, for the hit tests as well as the drags.
 */
#include "pianoroll/transform/FreeTransformInput.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/transform/FreeTransformSession.h"
#include "pianoroll/transform/TransformStates.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
using Point = FreeTransformState::Point;
using Hit = FreeTransformState::Hit;
using Cursor = juce::MouseCursor::StandardCursorType;

float pixelDistance (juce::Point<float> a, juce::Point<float> b) noexcept { return a.getDistanceFrom (b); }

juce::Point<float> screenOf (const MeshScreenMapping& m, const FreeTransformState& s, int col, int row)
{
    return m.toScreen (s.node (col, row));
}

/** The edge's cubic as a path segment from its first node (the outline and the painters use it). */
void appendEdge (juce::Path& path, const FreeTransformState& s, const MeshScreenMapping& m, int col, int row,
                 bool horizontal, bool reverse)
{
    const int nc = horizontal ? col + 1 : col, nr = horizontal ? row : row + 1;
    const auto a = s.node (col, row), b = s.node (nc, nr);
    const auto ha = s.handlesAt (col, row), hb = s.handlesAt (nc, nr);
    // A node without handles gets its control point a third of the way along the chord, so an edge
    // with two plain ends is drawn exactly straight: from beat 0 to beat 3 the control points sit
    // at beats 1 and 2.
    const Point third = (b - a) / 3.0;
    const Point p1 = ha.curved ? a + (horizontal ? ha.hOut : ha.vOut) : a + third;
    const Point p2 = hb.curved ? b + (horizontal ? hb.hIn : hb.vIn) : b - third;
    // Reversed, the same cubic runs from b back to a, so the control points swap places. The path
    // must already stand at the end the segment starts from, since only the remaining three points
    // are added.
    if (reverse)
        path.cubicTo (m.toScreen (p2), m.toScreen (p1), m.toScreen (a));
    else
        path.cubicTo (m.toScreen (p1), m.toScreen (p2), m.toScreen (b));
}

// Walks the border as one loop: along row 0, up the last column, back along the last row and down
// column 0. The last two runs are reversed so that each edge starts where the one before it ended;
// otherwise the shape would not enclose the mesh and the inside test would fail.
juce::Path meshOutline (const FreeTransformState& s, const MeshScreenMapping& m)
{
    juce::Path path;
    const int lastCol = s.cols() - 1, lastRow = s.rows() - 1;
    path.startNewSubPath (screenOf (m, s, 0, 0));
    for (int c = 0; c < lastCol; ++c)
        appendEdge (path, s, m, c, 0, true, false);
    for (int r = 0; r < lastRow; ++r)
        appendEdge (path, s, m, lastCol, r, false, false);
    for (int c = lastCol - 1; c >= 0; --c)
        appendEdge (path, s, m, c, lastRow, true, true);
    for (int r = lastRow - 1; r >= 0; --r)
        appendEdge (path, s, m, 0, r, false, true);
    path.closeSubPath();
    return path;
}

bool isCtrl (const juce::ModifierKeys& m) noexcept { return m.isCtrlDown() || m.isCommandDown(); }

/** A dragged content point as the snap toggles (inverted by Ctrl) and the roll's grid say: the
    beat lands on the grid, the pitch on a key row's centre. */
Point snapDragged (const RollContext& context, Point p, const juce::ModifierKeys& mods)
{
    const auto& mesh = freeTransformOf (context);
    // Comparing with != makes Ctrl invert the toggle: snapping happens with the toggle on and Ctrl
    // up, or with the toggle off and Ctrl down. Both axes are decided separately, though the one
    // key inverts both.
    if (mesh.snapTime != isCtrl (mods))
        p.x = snapBeat (context, p.x, false);
    if (mesh.snapPitch != isCtrl (mods))
        p.y = std::round (p.y);
    return p;
}

/** A dragged node, snapped: the beat as snapDragged, the pitch by whole semitones from where the
    node was pressed. A one-row note's box has its nodes on the row's edges (half pitches), so
    rounding them onto row centres would warp every move by half a semitone. */
Point snapNodeDrag (const RollContext& context, Point p, Point pressed, const juce::ModifierKeys& mods)
{
    const auto& mesh = freeTransformOf (context);
    const auto snapped = snapDragged (context, p, mods);
    // Only the distance moved is rounded. A node pressed at pitch 59.5 and pulled to 60.8 has
    // moved 1.3, which rounds to 1, so it lands on 60.5 and stays on a row edge.
    if (mesh.snapPitch != isCtrl (mods))
        return { snapped.x, pressed.y + std::round (p.y - pressed.y) };
    return snapped;
}

/** The Alt previews and clicks snap only with Shift, the pitch only with the roll's pitch snap. */
Point snapWithShift (const RollContext& context, Point p, const juce::ModifierKeys& mods)
{
    if (! mods.isShiftDown())
        return p;
    p.x = snapBeat (context, p.x, false);
    if (context.state.grid.pitchSnap)
        p.y = std::round (p.y);
    return p;
}

juce::String ctrlText (const FreeTransformState& mesh)
{
    return mesh.snapTime || mesh.snapPitch ? "Ctrl: no snap" : "Ctrl: snap";
}

juce::String shiftSuffix (const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() ? "  (snapped)" : "  |  Shift: snap";
}

// The ruler is the band of header height directly above the note grid, starting at the grid's left
// edge. The grid's top line itself already belongs to the grid, so a point is never in both.
bool inRuler (const RollContext& context, const RollPress& p)
{
    const auto grid = context.surface.geometry().noteGridArea();
    return p.y < grid.getY() && p.y >= grid.getY() - (float) context.surface.geometry().headerHeight() && p.x >= grid.getX();
}

void setCursor (const RollContext& context, Cursor cursor) { context.host.setRollCursor (cursor); }

// Changes and saves in one go. Without preferences the change is not run at all, so callers must
// update the mesh's own copy of a setting themselves.
void savePrefs (const RollContext& context, const std::function<void (prefs::Preferences&)>& change)
{
    if (auto* p = context.services.preferences)
    {
        change (*p);
        p->save();
    }
}

// Keeps where the press happened and a copy of the nodes. Node, line, move and rotation drags
// compute from this copy instead of adding up steps, so snapping does not accumulate and taking
// the pointer back also takes the change back.
void recordPress (FreeTransformState& mesh, const RollPress& press)
{
    mesh.pressX = press.x;
    mesh.pressY = press.y;
    mesh.pressNodes = mesh.nodes;
}

/** Default handles that leave the node's edges as they are: a third of the way to each neighbour. */
FreeTransformState::NodeHandles defaultHandles (const FreeTransformState& mesh, int col, int row)
{
    const Point n = mesh.node (col, row);
    const bool hasRight = col + 1 < mesh.cols(), hasLeft = col > 0;
    const bool hasUp = row + 1 < mesh.rows(), hasDown = row > 0;
    const Point right = hasRight ? (mesh.node (col + 1, row) - n) / 3.0 : Point();
    // A border node has no neighbour on one side, so that handle is the opposite one negated. In
    // column 0 at beat 4 with the next node at beat 7, hOut is +1 beat and hIn is -1, which keeps
    // the pair in line.
    const Point left = hasLeft ? (mesh.node (col - 1, row) - n) / 3.0 : -right;
    const Point up = hasUp ? (mesh.node (col, row + 1) - n) / 3.0 : Point();
    const Point down = hasDown ? (mesh.node (col, row - 1) - n) / 3.0 : -up;
    FreeTransformState::NodeHandles h;
    h.curved = true;
    h.hOut = hasRight ? right : -left;
    h.hIn = left;
    h.vOut = hasUp ? up : -down;
    h.vIn = down;
    return h;
}

// Puts one node back to its place at the press. A node outside the mesh, or one the stored copy
// does not reach, is left as it is.
void restoreFromPress (FreeTransformState& mesh, int col, int row)
{
    if (mesh.validNode (col, row) && (size_t) mesh.nodeIndex (col, row) < mesh.pressNodes.size())
        mesh.nodes[(size_t) mesh.nodeIndex (col, row)] = mesh.pressNodes[(size_t) mesh.nodeIndex (col, row)];
}

// Does the same for a whole column or row; dragMany needs it to undo a mirrored line once Shift is
// let go.
void restoreLine (FreeTransformState& mesh, bool column, int line)
{
    const int count = column ? mesh.rows() : mesh.cols();
    for (int k = 0; k < count; ++k)
        restoreFromPress (mesh, column ? line : k, column ? k : line);
}

// Moves the pressed node and, with Shift, its partner across the mesh. Both positions are taken
// from pressNodes, so the copy must still match the mesh in size; if it does not, the drag does
// nothing.
void dragNode (const RollContext& context, FreeTransformState& mesh, const MeshScreenMapping& screen, const RollPress& drag)
{
    const int col = mesh.dragCol, row = mesh.dragRow;
    if (! mesh.validNode (col, row) || mesh.pressNodes.size() != mesh.nodes.size())
        return;
    const auto index = (size_t) mesh.nodeIndex (col, row);
    const Point moved = snapNodeDrag (context, screen.toContent (drag.point()), mesh.pressNodes[index], drag.mods);
    mesh.nodes[index] = moved;
    // Taken after snapping, so the partner mirrors the movement the node really made and not the
    // raw pointer movement.
    const Point delta = moved - mesh.pressNodes[index];

    int partnerCol = -1, partnerRow = -1;
    if (drag.mods.isShiftDown())
    {
        const float dx = drag.x - mesh.pressX, dy = drag.y - mesh.pressY;
        // The mirror direction is chosen once, when the pointer is at least 6 pixels from the
        // press on either axis, and then holds until the drag ends. Without that, a wobbling hand
        // would keep switching partners. Sideways wins a tie.
        if (mesh.mirrorAxis < 0 && (std::abs (dx) >= 6.0f || std::abs (dy) >= 6.0f))
            mesh.mirrorAxis = std::abs (dx) >= std::abs (dy) ? 0 : 1;
        if (mesh.mirrorAxis == 0)
        {
            // With three columns, column 0 pairs with column 2, while column 1 pairs with itself
            // and so counts as having no partner below.
            partnerCol = mesh.cols() - 1 - col;
            partnerRow = row;
        }
        else if (mesh.mirrorAxis == 1)
        {
            partnerCol = col;
            partnerRow = mesh.rows() - 1 - row;
        }
    }
    const bool hasPartner = partnerCol >= 0 && ! (partnerCol == col && partnerRow == row);
    // A node mirrored by an earlier drag event goes back to its pressed place when Shift is
    // released or the partner changes. Otherwise it would stay displaced although nothing pairs
    // with it any more.
    if (mesh.mirrorCol >= 0 && (! hasPartner || mesh.mirrorCol != partnerCol || mesh.mirrorRow != partnerRow))
    {
        restoreFromPress (mesh, mesh.mirrorCol, mesh.mirrorRow);
        mesh.mirrorCol = mesh.mirrorRow = -1;
    }
    if (! hasPartner)
        return;
    mesh.mirrorCol = partnerCol;
    mesh.mirrorRow = partnerRow;
    const auto partner = (size_t) mesh.nodeIndex (partnerCol, partnerRow);
    // Only the component along the mirror axis is negated: a node dragged 1 beat right and 2
    // semitones up sends its sideways partner 1 beat left and also 2 semitones up.
    const Point mirrored = mesh.mirrorAxis == 0 ? Point (-delta.x, delta.y) : Point (delta.x, -delta.y);
    mesh.nodes[partner] = mesh.pressNodes[partner] + mirrored;
}

// Rotates all nodes about the pivot by the angle the pointer has swept since the press. The turn
// is done in pixels and converted back, because beats and pitches have different scales and
// turning them directly would shear the shape.
void dragRotation (const RollContext&, FreeTransformState& mesh, const MeshScreenMapping& screen, const RollPress& drag)
{
    double angle = (double) std::atan2 (drag.y - mesh.pivotY, drag.x - mesh.pivotX) - mesh.startAngle;
    // Shift rounds to multiples of pi / 12, which is 15 degrees: a sweep of 20 degrees gives 20 /
    // 15 = 1.33, rounds to 1 and turns the mesh by 15.
    if (drag.mods.isShiftDown())
        angle = std::round (angle / (juce::MathConstants<double>::pi / 12.0)) * (juce::MathConstants<double>::pi / 12.0);
    mesh.shownAngle = juce::radiansToDegrees (angle);
    const double c = std::cos (angle), s = std::sin (angle);
    for (size_t i = 0; i < mesh.nodes.size() && i < mesh.pressNodes.size(); ++i)
    {
        const auto p = screen.toScreen (mesh.pressNodes[i]);
        const double x = p.x - mesh.pivotX, y = p.y - mesh.pivotY;
        mesh.nodes[i] = screen.toContent ({ (float) (mesh.pivotX + x * c - y * s), (float) (mesh.pivotY + x * s + y * c) });
    }
}

// Drags one bezier handle of the pressed node. Handles are numbered 0 and 1 for the horizontal
// pair and 2 and 3 for the vertical pair, and are stored as offsets from their node, hence the
// subtraction of the node after each conversion.
void dragHandleOf (const RollContext& context, FreeTransformState& mesh, const MeshScreenMapping& screen, const RollPress& drag)
{
    const int col = mesh.dragCol, row = mesh.dragRow;
    if (! mesh.validNode (col, row))
        return;
    const float dx = drag.x - mesh.pressX, dy = drag.y - mesh.pressY;
    if (mesh.curveFresh)
    {
        // A node that was only just curved has no handle in hand yet. The first movement of 4
        // pixels on either axis picks it: right 0, left 1, up 2, down 3, with screen y growing
        // downwards. Until then nothing changes, so the release can still treat the press as a
        // click.
        if (std::abs (dx) < 4.0f && std::abs (dy) < 4.0f)
            return;
        mesh.dragHandle = std::abs (dx) >= std::abs (dy) ? (dx >= 0.0f ? 0 : 1) : (dy <= 0.0f ? 2 : 3);
        mesh.curveFresh = false;
    }
    if (mesh.dragHandle < 0)
        return;
    auto& h = mesh.handles[(size_t) mesh.nodeIndex (col, row)];
    h.curved = true;
    const Point node = mesh.node (col, row);
    const auto nodeScreen = screen.toScreen (node);
    if (drag.mods.isShiftDown())
    {
        // Shift turns and scales all four handles together, measured from pressHandles in pixels
        // so that the angle is the one seen on screen. A grabbed handle that was 20 pixels long
        // and is now 40 doubles all four; their broken flags stay as they were.
        const auto grabbed = screen.toScreen (node + handleOf (mesh.pressHandles, mesh.dragHandle)) - nodeScreen;
        const auto now = drag.point() - nodeScreen;
        const float grabbedLength = grabbed.getDistanceFromOrigin(), nowLength = now.getDistanceFromOrigin();
        // A handle or pointer lying on the node has no direction, and a zero grabbed length would
        // divide by zero below, so such a moment is skipped and the last shape stays.
        if (grabbedLength <= 1e-6f || nowLength <= 1e-6f)
            return;
        const float scale = nowLength / grabbedLength;
        const float turn = std::atan2 (now.y, now.x) - std::atan2 (grabbed.y, grabbed.x);
        const float c = std::cos (turn), s = std::sin (turn);
        for (int k = 0; k < 4; ++k)
        {
            const auto v = screen.toScreen (node + handleOf (mesh.pressHandles, k)) - nodeScreen;
            const juce::Point<float> turned { (v.x * c - v.y * s) * scale, (v.x * s + v.y * c) * scale };
            handleRef (h, k) = screen.toContent (nodeScreen + turned) - node;
        }
        return;
    }
    // The handle's tip is snapped first and the node subtracted afterwards, so it is the tip that
    // lands on the grid, even when the node itself is off it.
    const Point grabbed = snapDragged (context, screen.toContent (drag.point()), drag.mods) - node;
    handleRef (h, mesh.dragHandle) = grabbed;
    // Flipping the lowest bit gives the other handle of the pair: 0 and 1 swap, as do 2 and 3.
    const int twin = mesh.dragHandle ^ 1;
    bool& broken = mesh.dragHandle < 2 ? h.hBroken : h.vBroken;
    // Alt breaks the pair only when the press was on an existing handle. An Alt press that has
    // just curved the node sets clickStraightens, and there the two handles must go on mirroring
    // each other. Once broken, a pair stays so in later drags and its twin is left alone.
    if (mesh.pressAlt && ! mesh.clickStraightens)
        broken = true;
    else if (! broken)
        handleRef (h, twin) = -grabbed;
}

// Moves several nodes by one common offset: the whole mesh for kind 5, one column for kind 2 and
// one row for kind 3. With Shift, a line's opposite line moves in mirror image.
void dragMany (const RollContext& context, FreeTransformState& mesh, const MeshScreenMapping& screen, const RollPress& drag)
{
    if (mesh.pressNodes.size() != mesh.nodes.size())
        return;
    Point delta = screen.toContent (drag.point()) - screen.toContent ({ mesh.pressX, mesh.pressY });
    auto moves = [&] (int col, int row) {
        return mesh.dragKind == 5 || (mesh.dragKind == 2 && col == mesh.dragCol) || (mesh.dragKind == 3 && row == mesh.dragRow);
    };
    // The moving node nearest the press lands on the snap; the others keep their distance to it.
    int nearest = -1;
    float best = 1e30f;
    // Snapping each node by itself would bend the shape, so a single reference node is chosen by
    // its pixel distance to the press. The strict comparison keeps the first one found on a tie.
    for (int r = 0; r < mesh.rows(); ++r)
        for (int c = 0; c < mesh.cols(); ++c)
            if (moves (c, r))
            {
                const auto index = (size_t) mesh.nodeIndex (c, r);
                const float d = pixelDistance (screen.toScreen (mesh.pressNodes[index]), { mesh.pressX, mesh.pressY });
                if (d < best)
                {
                    best = d;
                    nearest = (int) index;
                }
            }
    if (nearest >= 0)
    {
        const Point from = mesh.pressNodes[(size_t) nearest];
        // Snaps where the reference node would land and turns the result back into an offset. A
        // node at beat 1.25 pulled by 0.6 aims at 1.85; if that snaps to 2, all the moving nodes
        // shift by 0.75 beats.
        delta = snapNodeDrag (context, from + delta, from, drag.mods) - from;
    }
    for (int r = 0; r < mesh.rows(); ++r)
        for (int c = 0; c < mesh.cols(); ++c)
            if (moves (c, r))
                mesh.nodes[(size_t) mesh.nodeIndex (c, r)] = mesh.pressNodes[(size_t) mesh.nodeIndex (c, r)] + delta;
    if (mesh.dragKind == 5)
        return;
    const bool column = mesh.dragKind == 2;
    const int line = column ? mesh.dragCol : mesh.dragRow;
    // Lines pair from the outside in: of four columns, 0 goes with 3 and 1 with 2. The middle line
    // of an odd count is its own mirror and moves alone.
    const int mirror = column ? mesh.cols() - 1 - line : mesh.rows() - 1 - line;
    // Remembers the mirrored line, so the first drag event without Shift can restore it to its
    // pressed place and then forget it.
    int& recorded = column ? mesh.mirrorCol : mesh.mirrorRow;
    if (drag.mods.isShiftDown() && mirror != line)
    {
        const Point mirrored = column ? Point (-delta.x, delta.y) : Point (delta.x, -delta.y);
        const int count = column ? mesh.rows() : mesh.cols();
        for (int k = 0; k < count; ++k)
        {
            const auto index = (size_t) (column ? mesh.nodeIndex (mirror, k) : mesh.nodeIndex (k, mirror));
            mesh.nodes[index] = mesh.pressNodes[index] + mirrored;
        }
        recorded = mirror;
    }
    else if (recorded >= 0)
    {
        restoreLine (mesh, column, recorded);
        recorded = -1;
    }
}

// Gives an empty text for a point on the bar but on none of its buttons; the hover then leaves the
// previous help text standing.
juce::String barHint (const FreeTransformState& mesh, juce::Point<float> p)
{
    if (mesh.applyRect.contains (p))
        return "Apply the transform (Enter)";
    if (mesh.cancelRect.contains (p))
        return "Cancel and restore (Esc)";
    if (mesh.movePointsRect.contains (p))
        return "Move points: existing pitch points ride the mesh (exact for scale/rotate)";
    if (mesh.refitRect.contains (p))
        return "Refit: resample the curve through the warp with the fewest points that match";
    if (mesh.snapTimeRect.contains (p))
        return "Snap TIME: nodes and handles land on the beat grid (Ctrl while dragging inverts)";
    if (mesh.snapPitchRect.contains (p))
        return "Snap PITCH: nodes and handles land on pitch centres (Ctrl while dragging inverts)";
    return {};
}

// Only lines between the borders are slices that can be removed. The first and last column and row
// hold the mesh together, and a line of -1 means no hit, so neither counts.
bool interiorLine (const FreeTransformState& mesh, const Hit& hit)
{
    return (hit.columnLine > 0 && hit.columnLine < mesh.cols() - 1) || (hit.rowLine > 0 && hit.rowLine < mesh.rows() - 1);
}
} // namespace

MeshScreenMapping meshScreenMapping (const RollGeometry& geometry)
{
    // Both functions keep their own copy of the geometry, so one mapping stays consistent for as
    // long as it is held, but it does not follow later scrolling or zooming; the handlers here
    // build a new one for each event.
    const RollGeometry g = geometry;
    const float half = g.rowHeight() * 0.5f;
    // The half row added on the way to the screen is taken off on the way back, which keeps the
    // two functions inverse to each other. With rows 20 pixels high the shift is 10.
    return { [g, half] (Point p) { return juce::Point<float> (g.beatToX (p.x), g.pitchToY (p.y) + half); },
             [g, half] (juce::Point<float> s) { return Point (g.xToBeat (s.x), g.yToPitch (s.y - half)); } };
}

float distanceToSegment (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b) noexcept
{
    const auto ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Two equal ends leave no direction to project on and would divide by zero, so the distance to
    // that one point is returned.
    if (lengthSquared <= 0.0f)
        return pixelDistance (p, a);
    // Clamping keeps the nearest point on the segment. For a = (0, 0), b = (10, 0) and p = (15,
    // 4), t would be 1.5 and becomes 1, so the distance is measured to b and is about 6.4.
    const float t = juce::jlimit (0.0f, 1.0f, ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared);
    return pixelDistance (p, a + ab * t);
}

// An edge with two plain ends is measured as one segment. If either end is curved, the edge is cut
// into 24 short chords and the nearest counts, so the result is a close approximation of the
// curve's distance.
float meshEdgeScreenDistance (const FreeTransformState& s, const MeshScreenMapping& m, int col, int row, bool horizontal,
                              juce::Point<float> point)
{
    const int nc = horizontal ? col + 1 : col, nr = horizontal ? row : row + 1;
    if (! s.handlesAt (col, row).curved && ! s.handlesAt (nc, nr).curved)
        return distanceToSegment (point, screenOf (m, s, col, row), screenOf (m, s, nc, nr));
    float best = 1e30f;
    auto previous = m.toScreen (s.edgePoint (col, row, horizontal, 0.0));
    for (int i = 1; i <= 24; ++i)
    {
        const auto next = m.toScreen (s.edgePoint (col, row, horizontal, i / 24.0));
        best = std::min (best, distanceToSegment (point, previous, next));
        previous = next;
    }
    return best;
}

// Tests in order of priority: the selected node's handles, then nodes, then lines, then the
// rotation zone. A hit on a handle or node returns at once, so hit.inside is left unset there,
// while a line hit can carry it as well.
Hit hitTestFreeTransformMesh (const FreeTransformState& s, const MeshScreenMapping& m, float x, float y)
{
    Hit hit;
    if (! s.meshUsable())
        return hit;
    const juce::Point<float> p { x, y };
    if (s.validNode (s.selectedCol, s.selectedRow) && s.handlesAt (s.selectedCol, s.selectedRow).curved)
    {
        float best = 8.0f;
        for (int k = 0; k < 4; ++k)
        {
            const float d = pixelDistance (p, m.toScreen (s.handlePosition (s.selectedCol, s.selectedRow, k)));
            // The first part lets a handle exactly 8 pixels away count; the second makes a later
            // handle win only when it is strictly nearer.
            if (d <= best && (hit.handle < 0 || d < best))
            {
                best = d;
                hit.handle = k;
            }
        }
        if (hit.handle >= 0)
            return hit;
    }
    const int lastCol = s.cols() - 1, lastRow = s.rows() - 1;
    float bestNode = 1e30f;
    for (int r = 0; r < s.rows(); ++r)
        for (int c = 0; c < s.cols(); ++c)
        {
            const bool corner = (c == 0 || c == lastCol) && (r == 0 || r == lastRow);
            const float d = pixelDistance (p, screenOf (m, s, c, r));
            // Corners catch from 9 pixels and other nodes from 8. The nearest node within reach
            // wins, not the first.
            if (d <= (corner ? 9.0f : 8.0f) && d < bestNode)
            {
                bestNode = d;
                hit.nodeCol = c;
                hit.nodeRow = r;
            }
        }
    if (hit.hasNode())
        return hit;
    hit.inside = meshOutline (s, m).contains (p);
    float bestLine = 5.0f;
    bool found = false;
    for (int c = 0; c < s.cols(); ++c)
        for (int r = 0; r < lastRow; ++r)
        {
            const float d = meshEdgeScreenDistance (s, m, c, r, false, p);
            if (d <= 5.0f && (! found || d < bestLine))
            {
                found = true;
                bestLine = d;
                hit.columnLine = c;
                hit.rowLine = -1;
            }
        }
    for (int r = 0; r < s.rows(); ++r)
        for (int c = 0; c < lastCol; ++c)
        {
            const float d = meshEdgeScreenDistance (s, m, c, r, true, p);
            // Rows are tested after columns and replace a column hit only when strictly nearer.
            // Clearing the other index keeps at most one line in the result, which the callers' if
            // chains rely on.
            if (d <= 5.0f && (! found || d < bestLine))
            {
                found = true;
                bestLine = d;
                hit.rowLine = r;
                hit.columnLine = -1;
            }
        }
    // Rotation is offered only outside the mesh and away from its lines, in a ring of 9 to 26
    // pixels around a corner. The inner limit continues where the corner node's own catch radius
    // ends.
    if (! found && ! hit.inside)
    {
        const int corners[4][2] = { { 0, 0 }, { lastCol, 0 }, { lastCol, lastRow }, { 0, lastRow } };
        for (const auto& corner : corners)
        {
            const float d = pixelDistance (p, screenOf (m, s, corner[0], corner[1]));
            if (d >= 9.0f && d <= 26.0f)
            {
                hit.rotate = true;
                hit.cornerCol = corner[0];
                hit.cornerRow = corner[1];
                break;
            }
        }
    }
    return hit;
}

void hitTestFreeTransformBorders (const FreeTransformState& s, const MeshScreenMapping& m, float x, float y, Hit& hit)
{
    if (hit.hasNode() || hit.columnLine >= 0 || hit.rowLine >= 0 || ! s.meshUsable())
        return;
    const juce::Point<float> p { x, y };
    const int lastCol = s.cols() - 1, lastRow = s.rows() - 1;
    float best = 16.0f;
    for (const int c : { 0, lastCol })
        for (int r = 0; r < lastRow; ++r)
        {
            const float d = meshEdgeScreenDistance (s, m, c, r, false, p);
            if (d <= best)
            {
                best = d;
                hit.columnLine = c;
                hit.rowLine = -1;
            }
        }
    for (const int r : { 0, lastRow })
        for (int c = 0; c < lastCol; ++c)
        {
            const float d = meshEdgeScreenDistance (s, m, c, r, true, p);
            if (d <= best)
            {
                best = d;
                hit.rowLine = r;
                hit.columnLine = -1;
            }
        }
}

namespace freetransform
{
// Refreshes the hover fields, cursor and help text. The order of the branches follows that of the
// press: bar and hint, ruler, handle, then the Alt actions before the plain ones, so the text
// announces what a press there would do.
bool freeTransformHover (const RollContext& context, const RollPress& pointer)
{
    auto& mesh = freeTransformOf (context);
    if (! mesh.open)
        return false;
    const auto screen = meshScreenMapping (context.surface.geometry());
    const auto& mods = pointer.mods;
    auto hit = hitTestFreeTransformMesh (mesh, screen, pointer.x, pointer.y);
    if (mods.isAltDown() && hit.handle < 0)
        hitTestFreeTransformBorders (mesh, screen, pointer.x, pointer.y, hit);
    mesh.hoverHandle = hit.handle;
    mesh.hoverCol = hit.nodeCol;
    mesh.hoverRow = hit.nodeRow;
    mesh.hoverColumnLine = hit.columnLine;
    mesh.hoverRowLine = hit.rowLine;
    mesh.hoverRotate = hit.rotate;
    mesh.hoverInside = hit.inside;
    // Both previews are cleared on each move and set again only by the Alt branches, so none
    // lingers after Alt is released.
    mesh.slicePreview = mesh.crossGuides = false;

    auto& help = context.state.hover.hoverHelp;
    const auto p = pointer.point();
    const bool overHint = ! mesh.hintRect.isEmpty() && mesh.hintRect.contains (p);
    if (mesh.barRect.contains (p) || overHint)
    {
        setCursor (context, juce::MouseCursor::PointingHandCursor);
        if (auto text = barHint (mesh, p); text.isNotEmpty())
            help = text;
    }
    else if (inRuler (context, pointer))
    {
        rollcursors::showRestingCursor (context);
        help = "Ruler: click to move the playhead  |  Enter: apply  |  Esc: cancel";
    }
    else if (hit.handle >= 0)
    {
        setCursor (context, juce::MouseCursor::CrosshairCursor);
        help = "Drag handle: its twin mirrors  |  Alt+drag: break the pair  |  Shift+click: re-link  |  Shift+drag: rotate/scale all four  |  "
               + ctrlText (mesh);
    }
    else
    {
        bool handled = false;
        if (mods.isAltDown())
        {
            handled = true;
            const bool borderColumn = hit.columnLine == 0 || hit.columnLine == mesh.cols() - 1;
            const bool borderRow = hit.rowLine == 0 || hit.rowLine == mesh.rows() - 1;
            double u = 0.5, v = 0.5;
            // The same snapping as in the press handler, so the preview stands where the click
            // will cut.
            const auto at = snapWithShift (context, screen.toContent (p), mods);
            if (hit.hasNode())
            {
                setCursor (context, juce::MouseCursor::CrosshairCursor);
                help = "Alt+drag: curve this node (bezier handles)  |  Alt+click: straighten it  |  middle-drag does the same";
            }
            else if (interiorLine (mesh, hit))
            {
                help = "Alt+click: remove this slice";
            }
            else if ((borderColumn && hit.columnLine >= 0) || (borderRow && hit.rowLine >= 0))
            {
                if (mesh.unmapPoint (at.x, at.y, u, v))
                {
                    mesh.slicePreview = true;
                    // A cut starts from the side it crosses: pointing at a top or bottom border
                    // previews a vertical slice at u, pointing at a left or right border a
                    // horizontal one at v.
                    mesh.slicePreviewVertical = hit.rowLine >= 0;
                    mesh.slicePreviewPos = mesh.slicePreviewVertical ? u : v;
                    help = juce::String (mesh.slicePreviewVertical ? "Alt+click: add a vertical slice here"
                                                                   : "Alt+click: add a horizontal slice here")
                           + shiftSuffix (mods);
                }
            }
            else if (hit.inside)
            {
                if (mesh.unmapPoint (at.x, at.y, u, v))
                {
                    mesh.crossGuides = true;
                    mesh.guideU = u;
                    mesh.guideV = v;
                    help = "Alt+click: add a vertical + horizontal slice here" + shiftSuffix (mods);
                }
            }
            else
            {
                // Alt over empty space or the rotation ring has no action of its own, so the plain
                // texts and cursors below apply.
                handled = false;
            }
        }
        if (! handled)
        {
            if (hit.hasNode())
            {
                setCursor (context, juce::MouseCursor::PointingHandCursor);
                const bool interior = (hit.nodeCol > 0 && hit.nodeCol < mesh.cols() - 1) || (hit.nodeRow > 0 && hit.nodeRow < mesh.rows() - 1);
                help = "Drag node  |  Shift: mirror (sideways pairs across, up/down pairs above/below)  |  Alt+drag: curve, Alt+click: straighten  |  "
                       + ctrlText (mesh) + (interior ? "  |  Right-click / Delete: remove its slices" : "");
            }
            else if (hit.columnLine >= 0 || hit.rowLine >= 0)
            {
                setCursor (context, juce::MouseCursor::UpDownLeftRightResizeCursor);
                help = juce::String ("Drag line  |  Shift: the line across mirrors  |  Alt+click: slice")
                       + (interiorLine (mesh, hit) ? "  |  Right-click: remove this slice" : "");
            }
            else if (hit.rotate)
            {
                setCursor (context, juce::MouseCursor::CrosshairCursor);
                help = "Drag to rotate  |  Shift: 15 degree steps";
            }
            else if (hit.inside)
            {
                setCursor (context, juce::MouseCursor::UpDownLeftRightResizeCursor);
                help = "Drag to move the whole selection  |  Enter: apply  |  Esc: cancel";
            }
            else
            {
                setCursor (context, juce::MouseCursor::NormalCursor);
                help = "Free Transform  |  Enter: apply  |  Esc: cancel  |  Tab: move points / refit";
            }
        }
    }
    context.host.repaintRoll();
    return true;
}

// Works from the top layer down: bar buttons, the rest of the bar, the hint, the ruler, then the
// mesh. What a layer covers must not reach the mesh beneath, so most branches return true even
// when they change nothing.
bool freeTransformMouseDown (const RollContext& context, const RollPress& press)
{
    auto& mesh = freeTransformOf (context);
    if (! mesh.open)
        return false;
    const auto p = press.point();
    const auto& mods = press.mods;
    if (mesh.applyRect.contains (p))
        return freetransform::applyFreeTransform (context), true;
    if (mesh.cancelRect.contains (p))
        return freetransform::cancelFreeTransform (context), true;
    if (mesh.movePointsRect.contains (p) || mesh.refitRect.contains (p))
    {
        // Mode 1 is refit and 0 is moving the points. The transform is applied again at once so
        // that the notes show the chosen mode.
        mesh.mode = mesh.refitRect.contains (p) ? 1 : 0;
        applyFreeTransformLive (context);
        return true;
    }
    if (mesh.snapTimeRect.contains (p) || mesh.snapPitchRect.contains (p))
    {
        const bool time = mesh.snapTimeRect.contains (p);
        bool& toggle = time ? mesh.snapTime : mesh.snapPitch;
        toggle = ! toggle;
        const bool value = toggle;
        savePrefs (context, [time, value] (prefs::Preferences& prefs) {
            (time ? prefs.freeTransformSnapX2 : prefs.freeTransformSnapY2) = value;
        });
        context.host.repaintRoll();
        return true;
    }
    if (mesh.barRect.contains (p))
        return true;
    if (! mesh.hintCloseRect.isEmpty() && mesh.hintCloseRect.contains (p))
    {
        savePrefs (context, [] (prefs::Preferences& prefs) { prefs.shiftScaleHintDismissed2 = true; });
        mesh.hintRect = mesh.hintCloseRect = {};
        context.host.repaintRoll();
        return true;
    }
    if (! mesh.hintRect.isEmpty() && mesh.hintRect.contains (p))
        return true;
    // Left to the roll, so the playhead can still be moved while the mesh is open. A right-click
    // on the ruler goes on and is swallowed below.
    if (inRuler (context, press) && ! mods.isRightButtonDown())
        return false;

    const auto screen = meshScreenMapping (context.surface.geometry());
    auto hit = hitTestFreeTransformMesh (mesh, screen, press.x, press.y);
    const bool inGrid = context.surface.geometry().noteGridArea().contains (p);
    if (mods.isRightButtonDown())
    {
        if (inGrid)
            removeFreeTransformSlices (context, hit.nodeCol, hit.nodeRow, hit.columnLine, hit.rowLine);
        return true;
    }
    if (! inGrid)
        return true;
    if (hit.handle >= 0)
    {
        // The undo step is taken before anything changes; the release compares against it. The
        // handle belongs to the selected node, because the hit test looks at no other node's
        // handles.
        mesh.pushMeshStep();
        recordPress (mesh, press);
        mesh.dragKind = 6;
        mesh.dragCol = mesh.selectedCol;
        mesh.dragRow = mesh.selectedRow;
        mesh.dragHandle = hit.handle;
        mesh.curveFresh = mesh.clickStraightens = false;
        mesh.pressAlt = mods.isAltDown();
        mesh.pressShift = mods.isShiftDown();
        mesh.pressHandles = mesh.handlesAt (mesh.selectedCol, mesh.selectedRow);
        return true;
    }
    if (hit.hasNode() && (mods.isAltDown() || mods.isMiddleButtonDown()))
    {
        // Pressing a node with Alt or the middle button curves it straight away with handles that
        // keep its edges' course. No handle is held yet (-1); the drag picks one by direction, and
        // a release before that makes the node straight again.
        mesh.pushMeshStep();
        const auto handles = defaultHandles (mesh, hit.nodeCol, hit.nodeRow);
        mesh.handles[(size_t) mesh.nodeIndex (hit.nodeCol, hit.nodeRow)] = handles;
        mesh.pressHandles = handles;
        mesh.selectedCol = hit.nodeCol;
        mesh.selectedRow = hit.nodeRow;
        recordPress (mesh, press);
        mesh.dragKind = 6;
        mesh.dragCol = hit.nodeCol;
        mesh.dragRow = hit.nodeRow;
        mesh.dragHandle = -1;
        mesh.curveFresh = mesh.clickStraightens = true;
        mesh.pressAlt = mods.isAltDown();
        mesh.pressShift = mods.isShiftDown();
        applyFreeTransformLive (context);
        return true;
    }
    if (mods.isMiddleButtonDown())
        return false; // the roll's own middle-drag pan
    if (mods.isAltDown())
    {
        hitTestFreeTransformBorders (mesh, screen, press.x, press.y, hit);
        mesh.pushMeshStep();
        if (hit.columnLine > 0 && hit.columnLine < mesh.cols() - 1)
        {
            mesh.removeSlice (true, hit.columnLine - 1);
            applyFreeTransformLive (context);
        }
        else if (hit.rowLine > 0 && hit.rowLine < mesh.rows() - 1)
        {
            mesh.removeSlice (false, hit.rowLine - 1);
            applyFreeTransformLive (context);
        }
        else
        {
            const auto at = snapWithShift (context, screen.toContent (p), mods);
            double u = 0.5, v = 0.5;
            if (mesh.unmapPoint (at.x, at.y, u, v))
            {
                // Compared after the cut, so the transform is reapplied only if the mesh really
                // changed.
                const auto before = mesh.snapshot();
                // A hit on a row line adds a vertical slice and a hit on a column line a
                // horizontal one; inside the mesh one click adds both.
                if (hit.rowLine >= 0)
                    mesh.addSlice (true, u);
                else if (hit.columnLine >= 0)
                    mesh.addSlice (false, v);
                else if (hit.inside)
                {
                    mesh.addSlice (true, u);
                    mesh.addSlice (false, v);
                }
                if (! mesh.equalsStep (before))
                    applyFreeTransformLive (context);
            }
        }
        context.host.repaintRoll();
        return true;
    }
    // All remaining presses share this start: undo step, press copy and a cleared mirror, so that
    // no partner from an earlier drag is restored into this one.
    mesh.pushMeshStep();
    recordPress (mesh, press);
    mesh.mirrorAxis = -1;
    mesh.mirrorCol = mesh.mirrorRow = -1;
    if (hit.hasNode())
    {
        mesh.dragKind = 1;
        mesh.dragCol = mesh.selectedCol = hit.nodeCol;
        mesh.dragRow = mesh.selectedRow = hit.nodeRow;
    }
    else if (hit.columnLine >= 0)
    {
        mesh.dragKind = 2;
        mesh.dragCol = hit.columnLine;
        mesh.dragRow = -1;
        mesh.selectedCol = mesh.selectedRow = -1;
    }
    else if (hit.rowLine >= 0)
    {
        mesh.dragKind = 3;
        mesh.dragRow = hit.rowLine;
        mesh.dragCol = -1;
    }
    else if (hit.rotate)
    {
        mesh.dragKind = 4;
        const int lastCol = mesh.cols() - 1, lastRow = mesh.rows() - 1;
        // The pivot is the average of the four corners on screen, so inner nodes have no influence
        // on it. It stays fixed for the whole drag, and startAngle makes the rotation begin at
        // zero wherever the corner was grabbed.
        const auto pivot = (screenOf (screen, mesh, 0, 0) + screenOf (screen, mesh, lastCol, 0)
                            + screenOf (screen, mesh, lastCol, lastRow) + screenOf (screen, mesh, 0, lastRow))
                           / 4.0f;
        mesh.pivotX = pivot.x;
        mesh.pivotY = pivot.y;
        mesh.startAngle = (double) std::atan2 (mesh.pressY - mesh.pivotY, mesh.pressX - mesh.pivotX);
        mesh.shownAngle = 0.0;
    }
    else
    {
        // A press outside the mesh that hit nothing gets kind 0, which moves nothing in the drag.
        mesh.dragKind = hit.inside ? 5 : 0;
    }
    context.host.repaintRoll();
    return true;
}

bool freeTransformMouseDrag (const RollContext& context, const RollPress& drag)
{
    auto& mesh = freeTransformOf (context);
    if (! mesh.open)
        return false;
    // With no mesh drag running, events go to the roll if one of its own gestures is active, such
    // as one begun by a press this code passed on. Otherwise they are kept.
    if (mesh.dragKind == 0)
        return ! context.gestures.isActive();
    const auto screen = meshScreenMapping (context.surface.geometry());
    switch (mesh.dragKind)
    {
        case 1: dragNode (context, mesh, screen, drag); break;
        case 4: dragRotation (context, mesh, screen, drag); break;
        case 6: dragHandleOf (context, mesh, screen, drag); break;
        default: dragMany (context, mesh, screen, drag); break;
    }
    // Runs after each drag event, so the notes follow the mesh while it is still being pulled.
    applyFreeTransformLive (context);
    return true;
}

bool freeTransformMouseUp (const RollContext& context, const RollPress& release)
{
    auto& mesh = freeTransformOf (context);
    if (! mesh.open)
        return false;
    // The release goes to whoever owns the drag, by the same test as above, and the undo history
    // is not touched for a gesture of the roll.
    if (mesh.dragKind == 0 && context.gestures.isActive())
        return false;
    if (mesh.dragKind == 6 && mesh.validNode (mesh.dragCol, mesh.dragRow))
    {
        const bool click = std::abs (release.x - mesh.pressX) < 4.0f && std::abs (release.y - mesh.pressY) < 4.0f;
        auto& h = mesh.handles[(size_t) mesh.nodeIndex (mesh.dragCol, mesh.dragRow)];
        if (click || (mesh.clickStraightens && mesh.curveFresh))
        {
            if (mesh.clickStraightens)
            {
                // curveFresh still set means no handle was ever picked, so this was a plain click
                // and the node is straightened. A drag that went out and came back has cleared it
                // and keeps its curve.
                if (mesh.curveFresh)
                {
                    h.curved = false;
                    h.hBroken = h.vBroken = false;
                    applyFreeTransformLive (context);
                }
            }
            else if (mesh.pressShift && mesh.dragHandle >= 0 && h.curved)
            {
                // Shift-click links a broken pair again. The pressed handles are put back first,
                // since a tiny movement with Shift held may already have turned or scaled them.
                h = mesh.pressHandles;
                const auto clicked = handleOf (h, mesh.dragHandle);
                const double length = clicked.getDistanceFromOrigin();
                if (length > 1e-9)
                {
                    auto& twin = handleRef (h, mesh.dragHandle ^ 1);
                    const double twinLength = twin.getDistanceFromOrigin();
                    // The twin is pointed the opposite way but keeps its own length: a clicked
                    // offset of (1, 0) and a twin of length 2 give (-2, 0). A clicked handle of no
                    // length gives no direction, and only the flag is cleared.
                    twin = -clicked * (twinLength / length);
                }
                (mesh.dragHandle < 2 ? h.hBroken : h.vBroken) = false;
                applyFreeTransformLive (context);
            }
        }
    }
    // A press that changed nothing leaves the mesh equal to the step it pushed, so that step is
    // dropped and undo gets no empty entry. After a real change the redo steps no longer fit and
    // are cleared.
    if (! mesh.undoSteps.empty() && mesh.equalsStep (mesh.undoSteps.back()))
        mesh.undoSteps.pop_back();
    else
        mesh.redoSteps.clear();
    if (mesh.dragKind == 4)
        mesh.shownAngle = 0.0;
    // Resetting the kind and the press data here keeps the next event from continuing this drag;
    // with pressNodes empty, there is also nothing left to restore from.
    mesh.dragKind = 0;
    mesh.mirrorAxis = -1;
    mesh.mirrorCol = mesh.mirrorRow = -1;
    mesh.dragHandle = -1;
    mesh.curveFresh = mesh.clickStraightens = mesh.pressAlt = mesh.pressShift = false;
    mesh.pressNodes.clear();
    context.host.repaintRoll();
    return true;
}
} // namespace freetransform
} // namespace glimmerkey::pianoroll
