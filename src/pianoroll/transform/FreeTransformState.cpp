/*
 * Holds the arithmetic of the transform mesh: a grid of nodes in beats and pitch, addressed by
 * fractions u and v from 0 to 1 across the original box. Slices divide the box into cells, and a
 * position is mapped by finding its cell and blending that cell's corners, or its four edge curves
 * when some node is curved. The inverse mapping searches the cells numerically. Adding or removing
 * a slice rebuilds the grid by sampling the old mesh, which must stay intact until the new one is
 * complete. Mesh steps are full copies of the grid, kept in a bounded list for undo.
 */
#include "pianoroll/transform/FreeTransformState.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
using Point = FreeTransformState::Point;

Point lerpPoint (Point a, Point b, double t) noexcept { return a + (b - a) * t; }

Point cubicPoint (Point p0, Point p1, Point p2, Point p3, double t) noexcept
{
    const double s = 1.0 - t;
    return p0 * (s * s * s) + p1 * (3.0 * s * s * t) + p2 * (3.0 * s * t * t) + p3 * (t * t * t);
}

/** The cell index of a position: how many slices lie strictly below it. */
int cellOf (const std::vector<double>& slices, double position) noexcept
{
    // A position exactly on a slice belongs to the cell before it: with slices 0.25 and 0.5,
    // position 0.5 gives cell 1. Positions outside 0 to 1 fall into the first or last cell, so the
    // mapping extends past the borders.
    int i = 0;
    for (const double s : slices)
        if (position > s)
            ++i;
    return i;
}

double linePosition (const std::vector<double>& slices, int index) noexcept
{
    if (index <= 0)
        return 0.0;
    if (index > (int) slices.size())
        return 1.0;
    return slices[(size_t) index - 1];
}

bool sameHandles (const FreeTransformState::NodeHandles& a, const FreeTransformState::NodeHandles& b) noexcept
{
    if (a.curved != b.curved)
        return false;
    // Offsets stored in a node that isn't curved have no effect on its edges, so two straight
    // nodes are equal whatever they hold.
    if (! a.curved)
        return true;
    return a.hIn == b.hIn && a.hOut == b.hOut && a.vIn == b.vIn && a.vOut == b.vOut && a.hBroken == b.hBroken
           && a.vBroken == b.vBroken;
}

/** The four control points of a mesh edge from A to B (see FreeTransformState::edgePoint). */
struct EdgeControls
{
    Point p0, p1, p2, p3;
};

EdgeControls edgeControls (Point a, const FreeTransformState::NodeHandles& ha, Point b,
                           const FreeTransformState::NodeHandles& hb, bool horizontal) noexcept
{
    // A straight end places its control point a third of the way along the chord. With both ends
    // straight, an edge from 0 to 3 has controls 0, 1, 2 and 3, and the cubic becomes an even
    // straight line.
    const Point third = (b - a) / 3.0;
    EdgeControls c;
    c.p0 = a;
    c.p3 = b;
    // Handles are offsets from their node, so moving a node carries its curve along. An edge
    // leaves its first node by the out handle and reaches its second by the in handle.
    c.p1 = ha.curved ? a + (horizontal ? ha.hOut : ha.vOut) : a + third;
    c.p2 = hb.curved ? b + (horizontal ? hb.hIn : hb.vIn) : b - third;
    return c;
}
} // namespace

FreeTransformState::Point& handleRef (FreeTransformState::NodeHandles& h, int index) noexcept
{
    switch (index)
    {
        case FreeTransformState::handleHOut: return h.hOut;
        case FreeTransformState::handleHIn: return h.hIn;
        case FreeTransformState::handleVOut: return h.vOut;
        default: return h.vIn;
    }
}

FreeTransformState::Point handleOf (const FreeTransformState::NodeHandles& h, int index) noexcept
{
    // The cast only lets one switch serve both functions. The result is copied out and nothing is
    // written through the reference, so the const handles stay unchanged.
    return handleRef (const_cast<FreeTransformState::NodeHandles&> (h), index);
}

// Guards the unchecked node access in mapPointWith: the node and handle lists must both match the
// grid the slices describe. It has to be asked again whenever slices or nodes were set separately.
bool FreeTransformState::meshUsable() const noexcept
{
    const auto count = (size_t) cols() * (size_t) rows();
    return ! nodes.empty() && nodes.size() == count && handles.size() == count;
}

double FreeTransformState::columnPosition (int col) const noexcept { return linePosition (columnSlices, col); }
double FreeTransformState::rowPosition (int row) const noexcept { return linePosition (rowSlices, row); }

bool FreeTransformState::validNode (int col, int row) const noexcept
{
    return col >= 0 && row >= 0 && col < cols() && row < rows() && (size_t) nodeIndex (col, row) < nodes.size();
}

Point FreeTransformState::node (int col, int row) const noexcept
{
    return validNode (col, row) ? nodes[(size_t) nodeIndex (col, row)] : Point();
}

bool FreeTransformState::anyCurved() const noexcept
{
    return std::any_of (handles.begin(), handles.end(), [] (const NodeHandles& h) { return h.curved; });
}

// Starts a mesh that changes nothing: four corners on the box and no slices. Nodes are stored row
// by row with the column running fastest, so the order here is low left, low right, high left,
// high right.
void FreeTransformState::setCornerMesh (double beatFrom, double beatTo, double pitchFrom, double pitchTo)
{
    x0 = beatFrom;
    x1 = beatTo;
    y0 = pitchFrom;
    y1 = pitchTo;
    columnSlices.clear();
    rowSlices.clear();
    nodes = { { x0, y0 }, { x1, y0 }, { x0, y1 }, { x1, y1 } };
    handles.assign (4, NodeHandles());
}

Point FreeTransformState::edgePoint (int col, int row, bool horizontal, double t) const noexcept
{
    const int nextCol = horizontal ? col + 1 : col;
    const int nextRow = horizontal ? row : row + 1;
    // On the last column or row there is no further node, so the edge shrinks to its starting
    // node.
    if (! validNode (col, row) || ! validNode (nextCol, nextRow))
        return node (col, row);
    const auto c = edgeControls (node (col, row), handlesAt (col, row), node (nextCol, nextRow),
                                 handlesAt (nextCol, nextRow), horizontal);
    return cubicPoint (c.p0, c.p1, c.p2, c.p3, t);
}

FreeTransformState::NodeHandles FreeTransformState::handlesAt (int col, int row) const noexcept
{
    if (col < 0 || row < 0 || col >= cols() || row >= rows())
        return {};
    const auto index = (size_t) nodeIndex (col, row);
    return index < handles.size() ? handles[index] : NodeHandles();
}

Point FreeTransformState::handlePosition (int col, int row, int handle) const noexcept
{
    return node (col, row) + handleOf (handlesAt (col, row), handle);
}

Point FreeTransformState::mapPoint (double u, double v) const noexcept
{
    // This scans the handles on every call. Code that maps many points through one mesh can ask
    // anyCurved once and pass the answer to mapPointWith.
    return mapPointWith (u, v, anyCurved());
}

Point FreeTransformState::mapPointWith (double u, double v, bool curved) const noexcept
{
    // Without a usable grid the plain box is mapped in proportion, and the floor of 1e-6 keeps an
    // empty box from collapsing to one point.
    if (! meshUsable())
        return { x0 + std::max (x1 - x0, 1e-6) * u, y0 + std::max (y1 - y0, 1e-6) * v };
    const int i = cellOf (columnSlices, u), j = cellOf (rowSlices, v);
    const double ui = columnPosition (i), uk = columnPosition (i + 1);
    const double vj = rowPosition (j), vk = rowPosition (j + 1);
    // These are the fractions inside the cell. With one column slice at 0.5, u = 0.75 falls in
    // cell 1 between 0.5 and 1, so s is 0.5.
    const double s = (u - ui) / std::max (uk - ui, 1e-9);
    const double t = (v - vj) / std::max (vk - vj, 1e-9);
    // The cell's corners exist: i < cols - 1 and j < rows - 1 by the cell search.
    const auto at = [this] (int c, int r) { return nodes[(size_t) (c + r * cols())]; };
    const Point n00 = at (i, j), n10 = at (i + 1, j), n01 = at (i, j + 1), n11 = at (i + 1, j + 1);
    const Point bilinear = n00 * ((1 - t) * (1 - s)) + n10 * ((1 - t) * s) + n01 * (t * (1 - s)) + n11 * (t * s);
    if (! curved)
        return bilinear;
    // Blending the upper and lower edges and blending the left and right edges each account for
    // the corners once, so the bilinear part is subtracted to avoid counting it twice. Along a
    // cell's border the result is exactly that border's curve, so neighbouring cells meet without
    // a gap.
    return edgePoint (i, j, true, s) * (1 - t) + edgePoint (i, j + 1, true, s) * t + edgePoint (i, j, false, t) * (1 - s)
           + edgePoint (i + 1, j, false, t) * s - bilinear;
}

// Finds the u and v that map to a beat and pitch. The curved mapping has no simple inverse, so
// Newton's method runs in each cell from its centre. On failure it returns false and leaves u and
// v untouched.
bool FreeTransformState::unmapPoint (double beat, double pitch, double& u, double& v) const noexcept
{
    if (! meshUsable())
    {
        u = (beat - x0) / std::max (x1 - x0, 1e-6);
        v = (pitch - y0) / std::max (y1 - y0, 1e-6);
        return true;
    }
    constexpr double step = 1e-4;
    double bestError = 1e300;
    bool found = false;
    for (int j = 0; j < rows() - 1; ++j)
    {
        for (int i = 0; i < cols() - 1; ++i)
        {
            const double ua = columnPosition (i), ub = columnPosition (i + 1);
            const double va = rowPosition (j), vb = rowPosition (j + 1);
            double cu = (ua + ub) * 0.5, cv = (va + vb) * 0.5;
            for (int n = 0; n < 12; ++n)
            {
                // The slopes are forward differences: each pass maps the current guess and two
                // neighbours 1e-4 away, one in u and one in v.
                const Point s = mapPoint (cu, cv);
                const Point su = mapPoint (cu + step, cv);
                const Point sv = mapPoint (cu, cv + step);
                const double xu = (su.x - s.x) / step, yu = (su.y - s.y) / step;
                const double xv = (sv.x - s.x) / step, yv = (sv.y - s.y) / step;
                const double det = xu * yv - xv * yu;
                // A near-zero determinant means the mesh is squashed flat here and the step would
                // blow up. Written as a negated comparison, the test also stops on NaN.
                if (! (std::abs (det) >= 1e-12))
                    break;
                const double ex = s.x - beat, ey = s.y - pitch;
                cu -= (yv * ex - xv * ey) / det;
                cv -= (-yu * ex + xu * ey) / det;
            }
            // A guess that wandered out of its cell is dropped, because the neighbouring cell runs
            // its own search. The margin of 0.001 keeps positions on a shared line from being lost
            // by both, and NaN fails here too.
            if (! (cu >= ua - 0.001 && cu <= ub + 0.001 && cv >= va - 0.001 && cv <= vb + 0.001))
                continue;
            const Point s = mapPoint (cu, cv);
            const double error = std::abs (s.x - beat) + std::abs (s.y - pitch);
            // A folded mesh can cover one position with several cells, so the closest result wins,
            // and on an exact tie the earlier cell does.
            if (error < bestError)
            {
                bestError = error;
                u = cu;
                v = cv;
                found = true;
            }
        }
    }
    return found;
}

void FreeTransformState::addSlice (bool vertical, double position)
{
    if (! std::isfinite (position))
        return;
    // New slices stay off the borders, so a request at 0.005 becomes 0.02. One within 0.01 of an
    // existing slice is ignored: with a slice at 0.5, asking for 0.505 changes nothing. This keeps
    // cells from becoming too thin to divide by.
    const double p = juce::jlimit (0.02, 0.98, position);
    const auto& list = vertical ? columnSlices : rowSlices;
    for (const double s : list)
        if (std::abs (s - p) < 0.01)
            return;
    auto newColumns = columnSlices, newRows = rowSlices;
    (vertical ? newColumns : newRows).push_back (p);
    std::sort (newColumns.begin(), newColumns.end());
    std::sort (newRows.begin(), newRows.end());
    reslice (newColumns, newRows);
}

// Here k counts slices, not lines, so the borders are not included. An index outside the list
// leaves the mesh alone.
void FreeTransformState::removeSlice (bool vertical, int k)
{
    auto newColumns = columnSlices, newRows = rowSlices;
    auto& list = vertical ? newColumns : newRows;
    if (k < 0 || k >= (int) list.size())
        return;
    list.erase (list.begin() + k);
    reslice (newColumns, newRows);
}

// Rebuilds the grid for new slice lists while keeping the warp's shape as far as the remaining
// lines allow. All sampling reads this object, so the new grid grows in `next` and is moved over
// only at the end.
void FreeTransformState::reslice (const std::vector<double>& newColumnSlices, const std::vector<double>& newRowSlices)
{
    FreeTransformState next;
    next.columnSlices = newColumnSlices;
    next.rowSlices = newRowSlices;
    const int nc = next.cols(), nr = next.rows();
    next.nodes.assign ((size_t) nc * (size_t) nr, Point());
    next.handles.assign ((size_t) nc * (size_t) nr, NodeHandles());

    auto matchLines = [] (const FreeTransformState& from, bool columns, const std::vector<double>& positions) {
        std::vector<int> match;
        const int oldCount = columns ? from.cols() : from.rows();
        for (const double p : positions)
        {
            int found = -1;
            // Lines are matched by position, not by index, since adding or removing a slice shifts
            // the indices behind it. The borders lie at exactly 0 and 1 and therefore always
            // match.
            for (int k = 0; k < oldCount && found < 0; ++k)
                if (std::abs ((columns ? from.columnPosition (k) : from.rowPosition (k)) - p) <= 1e-9)
                    found = k;
            match.push_back (found);
        }
        return match;
    };
    std::vector<double> newU, newV;
    for (int c = 0; c < nc; ++c)
        newU.push_back (next.columnPosition (c));
    for (int r = 0; r < nr; ++r)
        newV.push_back (next.rowPosition (r));
    const auto oldCol = matchLines (*this, true, newU);
    const auto oldRow = matchLines (*this, false, newV);

    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c)
        {
            const auto index = (size_t) next.nodeIndex (c, r);
            // Each node is put where the old mesh sent its position, so a new line first lies on
            // the existing surface. Handles are copied only where both lines existed before.
            next.nodes[index] = mapPoint (newU[(size_t) c], newV[(size_t) r]);
            if (oldCol[(size_t) c] >= 0 && oldRow[(size_t) r] >= 0)
                next.handles[index] = handlesAt (oldCol[(size_t) c], oldRow[(size_t) r]);
        }

    // A new line through curved edges splits each edge's cubic where it crosses, so the edge keeps
    // its shape: the new node takes the split's handles and its neighbours' handles shorten.
    auto splitEdges = [&] (bool columns) {
        const int lineCount = columns ? nc : nr, crossCount = columns ? nr : nc;
        const auto& lineMatch = columns ? oldCol : oldRow;
        const auto& crossMatch = columns ? oldRow : oldCol;
        const auto& positions = columns ? newU : newV;
        for (int line = 0; line < lineCount; ++line)
        {
            if (lineMatch[(size_t) line] >= 0)
                continue;
            const double at = positions[(size_t) line];
            const int cell = cellOf (columns ? columnSlices : rowSlices, at);
            const double b = columns ? columnPosition (cell) : rowPosition (cell);
            const double a = columns ? columnPosition (cell + 1) : rowPosition (cell + 1);
            // The fraction along the old edge at which the new line cuts it. A line at 0.25 in an
            // old cell from 0 to 0.5 gives 0.5.
            const double t = (at - b) / std::max (a - b, 1e-9);
            for (int cross = 0; cross < crossCount; ++cross)
            {
                const int oldCross = crossMatch[(size_t) cross];
                // Only old lines carry edges of the old mesh, so where two new lines cross there
                // is no cubic to split.
                if (oldCross < 0)
                    continue;
                const int ac = columns ? cell : oldCross, ar = columns ? oldCross : cell;
                const int bc = columns ? cell + 1 : oldCross, br = columns ? oldCross : cell + 1;
                const auto ha = handlesAt (ac, ar), hb = handlesAt (bc, br);
                // An edge straight at both ends needs no handles, as the sampled node already lies
                // on its chord.
                if (! ha.curved && ! hb.curved)
                    continue;
                const auto e = edgeControls (node (ac, ar), ha, node (bc, br), hb, columns);
                // Repeated interpolation (de Casteljau) splits the cubic in two. In one dimension
                // with controls 0, 1, 2, 3 and t = 0.5, p012 is 1, p123 is 2 and the split is 1.5,
                // so the new handles are -0.5 and 0.5. The split falls on the node sampled above.
                const Point p01 = lerpPoint (e.p0, e.p1, t), p12 = lerpPoint (e.p1, e.p2, t), p23 = lerpPoint (e.p2, e.p3, t);
                const Point p012 = lerpPoint (p01, p12, t), p123 = lerpPoint (p12, p23, t);
                const Point split = lerpPoint (p012, p123, t);
                const int c = columns ? line : cross, r = columns ? cross : line;
                auto& h = next.handles[(size_t) next.nodeIndex (c, r)];
                h.curved = true;
                if (columns)
                {
                    h.hIn = p012 - split;
                    h.hOut = p123 - split;
                    // The handles across the split edge have no cubic of their own to come from,
                    // so they are blended from the two old end nodes.
                    h.vIn = lerpPoint (ha.vIn, hb.vIn, t);
                    h.vOut = lerpPoint (ha.vOut, hb.vOut, t);
                }
                else
                {
                    h.vIn = p012 - split;
                    h.vOut = p123 - split;
                    h.hIn = lerpPoint (ha.hIn, hb.hIn, t);
                    h.hOut = lerpPoint (ha.hOut, hb.hOut, t);
                }
                const int lc = columns ? c - 1 : c, lr = columns ? r : r - 1;
                const int rc = columns ? c + 1 : c, rr = columns ? r : r + 1;
                // The neighbours now span shorter edges, so their handles toward the new node
                // shrink: at t = 0.5 a handle keeps half its length. Straight neighbours are left
                // as they are.
                if (next.validNode (lc, lr))
                    if (auto& left = next.handles[(size_t) next.nodeIndex (lc, lr)]; left.curved)
                        (columns ? left.hOut : left.vOut) = p01 - e.p0;
                if (next.validNode (rc, rr))
                    if (auto& right = next.handles[(size_t) next.nodeIndex (rc, rr)]; right.curved)
                        (columns ? right.hIn : right.vIn) = p23 - e.p3;
            }
        }
    };
    splitEdges (true);
    splitEdges (false);

    // Only the grid itself is taken over. The box, mode, snap settings, selected points and undo
    // stacks of this object stay, since `next` holds nothing but defaults for them.
    columnSlices = std::move (next.columnSlices);
    rowSlices = std::move (next.rowSlices);
    nodes = std::move (next.nodes);
    handles = std::move (next.handles);
    // Line numbers may have shifted, so an old grab or hover could now mean a different node.
    selectedCol = selectedRow = -1;
    hoverCol = hoverRow = -1;
    hoverColumnLine = hoverRowLine = -1;
}

FreeTransformState::MeshStep FreeTransformState::snapshot() const
{
    // The box, selected points and snap settings are left out, so undoing a mesh step does not
    // change them.
    return { columnSlices, rowSlices, nodes, handles, mode };
}

bool FreeTransformState::equalsStep (const MeshStep& step) const noexcept
{
    // The handle lists must be equally long before the loop below may index both. Positions are
    // compared exactly, with no tolerance.
    if (step.columnSlices != columnSlices || step.rowSlices != rowSlices || step.nodes != nodes || step.mode != mode
        || step.handles.size() != handles.size())
        return false;
    for (size_t i = 0; i < handles.size(); ++i)
        if (! sameHandles (handles[i], step.handles[i]))
            return false;
    return true;
}

// Grabs and hovers are not cleared here, so the caller must do it, as the restored grid may have
// other dimensions.
void FreeTransformState::restoreStep (const MeshStep& step)
{
    columnSlices = step.columnSlices;
    rowSlices = step.rowSlices;
    nodes = step.nodes;
    handles = step.handles;
    mode = step.mode;
}

// Call this before changing the mesh, since it stores the state to return to. Beyond maxMeshSteps
// the oldest step is lost. The redo stack is not touched, so code that begins a new edit clears it
// separately.
void FreeTransformState::pushMeshStep()
{
    undoSteps.push_back (snapshot());
    if ((int) undoSteps.size() > maxMeshSteps)
        undoSteps.erase (undoSteps.begin());
}

void FreeTransformState::reset()
{
    // Everything returns to its defaults, including the undo stacks and the selected points,
    // except the mode and the two snap settings, which carry over to the next transform.
    FreeTransformState fresh;
    fresh.mode = mode;
    fresh.snapTime = snapTime;
    fresh.snapPitch = snapPitch;
    *this = std::move (fresh);
}
} // namespace glimmerkey::pianoroll
