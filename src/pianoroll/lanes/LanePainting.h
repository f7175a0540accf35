#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct LanesState;

/** Paints the expression panel: the EXPRESSION bar with its tabs and buttons, the ruler and the
    lane of the selected tab. Lays the bar out first (into `lanes.areas`); changes nothing else. */
juce::Rectangle<int> drawExpressionPanel (const RollPaintContext& c, LanesState& lanes);

/** The lanes, each over the lane area of the roll's geometry. */
void drawVelocityLane (const RollPaintContext& c, const LanesState& lanes);
void drawExpressionCurveLane (const RollPaintContext& c, const LanesState& lanes, int tab);
void drawCcAutomationLane (const RollPaintContext& c, const LanesState& lanes, int laneId);

namespace lanepaint
{
/** The lane's vertical beat lines (shared by the curve and CC lanes). */
void drawTimeGrid (const RollPaintContext& c, juce::Rectangle<float> lane, juce::Colour barColour, float subAlpha);
/** A dashed polyline through the points. */
void strokeDashed (juce::Graphics& g, const juce::Path& path, float thickness = 1.0f);
/** Draws a diamond of radius r at p. */
void drawDiamond (juce::Graphics& g, juce::Point<float> p, float r, juce::Colour fill, juce::Colour outline);
} // namespace lanepaint
} // namespace glimmerkey::pianoroll
