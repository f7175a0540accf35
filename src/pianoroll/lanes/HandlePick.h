#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
/** Which Bezier handle of the selected expression points a press grabs. Handles of neighbouring
    points can end close together; the one meant is the one whose point lies beyond it, seen from
    the pointer (the pointer sits on the handle's stem), and then the nearer. */
namespace handlePick
{
inline constexpr float pickRadius = 10.0f;

struct Candidate
{
    int pointIndex = -1;
    bool outHandle = false;
    juce::Point<float> point;  ///< the curve point on screen
    juce::Point<float> handle; ///< the handle's end on screen
};

struct Choice
{
    int pointIndex = -1; ///< -1: no handle is near enough
    bool outHandle = false;
    bool found() const noexcept { return pointIndex >= 0; }
};

/** Scores each candidate whose handle end lies strictly within `radius` of the pointer by
    3 x cos(angle at the handle end between its point and the pointer) - distance, and returns the
    best; an equal score keeps the earlier candidate. */
Choice pick (const std::vector<Candidate>& candidates, juce::Point<float> pointer, float radius = pickRadius);
} // namespace handlePick
} // namespace glimmerkey::pianoroll
