#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The free transform's mesh and its interaction state, kept by the transform folder.

    The mesh lies over the transformed notes' bounding box in content space (x an absolute beat,
    y a pitch in semitones, an integer pitch being the centre of its key row). Mesh coordinates
    (u, v) run 0..1 across the box, u along time and v along pitch. Columns sit at u = 0, the
    column slices and 1, rows likewise; node (col, row) is at index col + row * cols. Message
    thread only. */
struct FreeTransformState
{
    using Point = juce::Point<double>;

    /** Bezier handles of one node, offsets from it in content units. */
    struct NodeHandles
    {
        bool curved = false;
        Point hIn, hOut, vIn, vOut;
        bool hBroken = false, vBroken = false;
    };

    /** Handle indices: 0 hOut, 1 hIn (twins), 2 vOut, 3 vIn (twins). */
    enum HandleIndex
    {
        handleHOut = 0,
        handleHIn = 1,
        handleVOut = 2,
        handleVIn = 3
    };

    /** A snapshot of the mesh for the transform's own undo. */
    struct MeshStep
    {
        std::vector<double> columnSlices, rowSlices;
        std::vector<Point> nodes;
        std::vector<NodeHandles> handles;
        int mode = 0;
    };

    /** What lies under a screen point (see hitTestFreeTransformMesh). */
    struct Hit
    {
        int handle = -1;
        int nodeCol = -1, nodeRow = -1;
        int columnLine = -1, rowLine = -1;
        bool rotate = false, inside = false;
        int cornerCol = -1, cornerRow = -1;
        bool hasNode() const noexcept { return nodeCol >= 0 && nodeRow >= 0; }
    };

    static constexpr int maxMeshSteps = 64;

    bool open = false;
    double x0 = 0.0, x1 = 1.0;
    double y0 = 59.5, y1 = 60.5;
    std::vector<double> columnSlices, rowSlices;
    std::vector<Point> nodes;
    std::vector<NodeHandles> handles;
    int selectedCol = -1, selectedRow = -1;
    int mode = 0; ///< 0 move points, 1 refit; survives the end of a transform
    std::vector<MeshStep> undoSteps, redoSteps;
    bool snapTime = false, snapPitch = false;
    std::map<int, std::set<int>> selectedPoints;

    // The gesture in progress
    int dragKind = 0; ///< 0 none, 1 node, 2 column line, 3 row line, 4 rotate, 5 move all, 6 handle
    int dragCol = -1, dragRow = -1;
    int dragHandle = -1;
    NodeHandles pressHandles;
    bool curveFresh = false, clickStraightens = false, pressAlt = false, pressShift = false;
    int hoverHandle = -1;
    int mirrorAxis = -1;
    int mirrorCol = -1, mirrorRow = -1;
    float pressX = 0.0f, pressY = 0.0f;
    std::vector<Point> pressNodes;
    float pivotX = 0.0f, pivotY = 0.0f;
    double startAngle = 0.0;
    double shownAngle = 0.0;

    // Hover and previews
    int hoverCol = -1, hoverRow = -1;
    int hoverColumnLine = -1, hoverRowLine = -1;
    bool hoverRotate = false, hoverInside = false;
    bool slicePreview = false;
    double slicePreviewPos = 0.0;
    bool slicePreviewVertical = true;
    bool crossGuides = false;
    double guideU = 0.5, guideV = 0.5;

    // The command bar's rectangles, as the last paint laid them out (empty while closed)
    juce::Rectangle<float> barRect, movePointsRect, refitRect, snapTimeRect, snapPitchRect, applyRect, cancelRect,
        hintRect, hintCloseRect;

    //==============================================================================
    int cols() const noexcept { return (int) columnSlices.size() + 2; }
    int rows() const noexcept { return (int) rowSlices.size() + 2; }
    /** Whether nodes and handles hold one record per mesh node. */
    bool meshUsable() const noexcept;
    double columnPosition (int col) const noexcept;
    double rowPosition (int row) const noexcept;
    int nodeIndex (int col, int row) const noexcept { return col + row * cols(); }
    bool validNode (int col, int row) const noexcept;
    Point node (int col, int row) const noexcept;
    bool anyCurved() const noexcept;

    /** Opens a fresh 2 x 2 mesh on the box (bounds kept as given). */
    void setCornerMesh (double beatFrom, double beatTo, double pitchFrom, double pitchTo);

    /** Mesh coordinates to content (bilinear, or Coons patches once any node is curved). */
    Point mapPoint (double u, double v) const noexcept;
    /** mapPoint with anyCurved() given (a warp asks it once for all its samples). */
    Point mapPointWith (double u, double v, bool curved) const noexcept;
    /** Content to mesh coordinates by Newton steps per cell; false when no cell accepts it. */
    bool unmapPoint (double beat, double pitch, double& u, double& v) const noexcept;
    /** The point at t on the edge from node (col, row) to its right (horizontal) or upper neighbour. */
    Point edgePoint (int col, int row, bool horizontal, double t) const noexcept;
    /** The node's handles, or an all-zero record outside the list. */
    NodeHandles handlesAt (int col, int row) const noexcept;
    /** The content point of a handle's end (handle index as HandleIndex). */
    Point handlePosition (int col, int row, int handle) const noexcept;

    void addSlice (bool vertical, double position);
    void removeSlice (bool vertical, int k);
    /** Rebuilds nodes and handles for new slice lists, keeping the warped surface. */
    void reslice (const std::vector<double>& newColumnSlices, const std::vector<double>& newRowSlices);

    MeshStep snapshot() const;
    bool equalsStep (const MeshStep& step) const noexcept;
    void restoreStep (const MeshStep& step);
    /** Records the mesh before a change (the oldest step goes beyond 64). */
    void pushMeshStep();

    /** Ends a transform: everything but the mode and the snap toggles back to closed. */
    void reset();
};

/** Handle i of a record by index (0 hOut, 1 hIn, 2 vOut, 3 vIn). */
FreeTransformState::Point& handleRef (FreeTransformState::NodeHandles& h, int index) noexcept;
FreeTransformState::Point handleOf (const FreeTransformState::NodeHandles& h, int index) noexcept;
} // namespace glimmerkey::pianoroll
