#pragma once

#include "pianoroll/transform/FreeTransformState.h"

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
class RollGeometry;

/** Content space (beat, pitch; an integer pitch at its row's centre) to and from roll pixels. */
struct MeshScreenMapping
{
    std::function<juce::Point<float> (FreeTransformState::Point)> toScreen;
    std::function<FreeTransformState::Point (juce::Point<float>)> toContent;
};
MeshScreenMapping meshScreenMapping (const RollGeometry& geometry);

/** Pixels from a point to a segment. */
float distanceToSegment (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b) noexcept;
/** Pixels from a point to the mesh edge from (col, row) to its right or upper neighbour. */
float meshEdgeScreenDistance (const FreeTransformState& state, const MeshScreenMapping& screen, int col, int row,
                              bool horizontal, juce::Point<float> point);
/** What of the mesh lies under a screen point: a handle of the grabbed node, a node, a line, the
    rotate zone outside a corner, inside the outline. */
FreeTransformState::Hit hitTestFreeTransformMesh (const FreeTransformState& state, const MeshScreenMapping& screen,
                                                  float x, float y);
/** With Alt: the border line within 16 px when the hit found no node and no line. */
void hitTestFreeTransformBorders (const FreeTransformState& state, const MeshScreenMapping& screen, float x, float y,
                                  FreeTransformState::Hit& hit);

namespace freetransform
{
bool freeTransformHover (const RollContext& context, const RollPress& pointer);
bool freeTransformMouseDown (const RollContext& context, const RollPress& press);
bool freeTransformMouseDrag (const RollContext& context, const RollPress& drag);
bool freeTransformMouseUp (const RollContext& context, const RollPress& release);
} // namespace freetransform
} // namespace glimmerkey::pianoroll
