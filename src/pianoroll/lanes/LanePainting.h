#pragma once

#include "pianoroll/paint/PictureBlit.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct LanesState;

/** Paints the expression panel: the EXPRESSION bar with its tabs and buttons, the ruler and the
    lane of the selected tab. Lays the bar out first (into `lanes.areas`); changes nothing else. */
juce::Rectangle<int> drawExpressionPanel (const RollPaintContext& c, LanesState& lanes);

/** The lanes, each over the lane area of the roll's geometry. */
void drawVelocityLane (const RollPaintContext& c, LanesState& lanes);
void drawExpressionCurveLane (const RollPaintContext& c, LanesState& lanes, int tab);
void drawCcAutomationLane (const RollPaintContext& c, const LanesState& lanes, int laneId);

namespace lanepaint
{
/** The colour a note curve is drawn in, by the panel's tab: 1 pressure, 2 slide, 3 pan. */
juce::Colour curveColour (int tab) noexcept;
/** The lane's vertical beat lines (shared by the curve and CC lanes). */
void drawTimeGrid (const RollPaintContext& c, juce::Rectangle<float> lane, juce::Colour barColour, float subAlpha);
/** A dashed polyline through the points. */
void strokeDashed (juce::Graphics& g, const juce::Path& path, float thickness = 1.0f);
/** Draws a diamond of radius r at p. */
void drawDiamond (juce::Graphics& g, juce::Point<float> p, float r, juce::Colour fill, juce::Colour outline);

/** A filled dot with an optional ring drawn once into a small image, then copied for every point
    that looks the same: hundreds of lane points cost hundreds of small copies instead of one
    huge filled and stroked path. The image is drawn again for each quarter-pixel offset it is
    asked for (at most 16), so copies land where the dot itself would. Kept for one paint. */
class DotStamp
{
public:
    DotStamp (float radius, juce::Colour fill, juce::Colour ring, float ringWidth);
    /** Draws the dot centred on p. */
    void draw (juce::Graphics& g, juce::Point<float> p) const;
    bool looksLike (float r, juce::Colour f, juce::Colour rg, float w) const noexcept
    {
        return r == radius && f == fill && rg == ring && w == ringWidth;
    }

private:
    float radius;
    juce::Colour fill, ring;
    float ringWidth;
    int size;
    mutable std::array<juce::Image, 16> images;
    /** Where each image's rows hold anything, for the copy that blends them in without JUCE's
        per-draw edge table. */
    mutable std::array<PictureSpans, 16> spans;
};
} // namespace lanepaint
} // namespace glimmerkey::pianoroll
