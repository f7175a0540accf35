/*
 * Draws the quick action bar's pictures as vector shapes. Both entry points wrap the target
 * rectangle in an IconBox, set the colour and then place their shapes relative to that box. The
 * small stroke, line, dot and bar helpers take no colour of their own: they draw with whatever
 * colour the Graphics holds at that moment, so the order of setColour and draw calls matters. The
 * colour stays changed on return.
 */
#include "pianoroll/paint/QuickBarIcons.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Turns fractions of a rectangle into pixels: in a 24 by 24 px box at (10, 20), at (0.5, 0.25)
// gives (22, 26). Fractions outside 0..1 are not clamped and land outside the box.
struct IconBox
{
    juce::Rectangle<float> box;
    juce::Point<float> at (float fx, float fy) const noexcept
    {
        return { box.getX() + fx * box.getWidth(), box.getY() + fy * box.getHeight() };
    }
    // Width alone counts as the size, so dots stay round in a box that is not square, while their
    // positions stretch with it.
    float size() const noexcept { return box.getWidth(); }
};

void stroke (juce::Graphics& g, const juce::Path& p, float width, juce::PathStrokeType::JointStyle joint)
{
    g.strokePath (p, juce::PathStrokeType (width, joint, juce::PathStrokeType::rounded));
}

void line (juce::Graphics& g, const IconBox& b, float x0, float y0, float x1, float y1, float width)
{
    juce::Path p;
    p.startNewSubPath (b.at (x0, y0));
    p.lineTo (b.at (x1, y1));
    stroke (g, p, width, juce::PathStrokeType::curved);
}

void polyline (juce::Graphics& g, const IconBox& b, std::initializer_list<juce::Point<float>> points, float width,
               juce::PathStrokeType::JointStyle joint)
{
    juce::Path p;
    // The first point opens the sub-path and the others extend it; an empty list leaves an empty
    // path.
    bool first = true;
    for (const auto& q : points)
    {
        const auto at = b.at (q.x, q.y);
        if (first)
            p.startNewSubPath (at);
        else
            p.lineTo (at);
        first = false;
    }
    stroke (g, p, width, joint);
}

void dot (juce::Graphics& g, const IconBox& b, float fx, float fy, float radius)
{
    // The radius is a fraction too: 0.09 in a 20 px box gives 1.8 px.
    const float r = radius * b.size();
    const auto c = b.at (fx, fy);
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
}

void fillBar (juce::Graphics& g, const IconBox& b, float x0, float y0, float x1, float y1, float corner)
{
    const auto a = b.at (x0, y0), z = b.at (x1, y1);
    g.fillRoundedRectangle (juce::Rectangle<float> (a, z), corner);
}

void drawLfo (juce::Graphics& g, const IconBox& b, juce::Colour colour)
{
    // Control point height for one wave. A cubic whose two controls share a height peaks at three
    // quarters of it, so c = 0.433 makes the curve swing about 0.325 of the box either side of the
    // middle.
    const float c = 0.34f * 1.2734f;
    juce::Path p;
    p.startNewSubPath (b.at (0.1f, 0.5f));
    p.cubicTo (b.at (0.1f + 0.4f * 0.3642f, 0.5f - c), b.at (0.1f + 0.4f * 0.6358f, 0.5f - c), b.at (0.5f, 0.5f));
    p.cubicTo (b.at (0.5f + 0.4f * 0.3642f, 0.5f + c), b.at (0.5f + 0.4f * 0.6358f, 0.5f + c), b.at (0.9f, 0.5f));
    stroke (g, p, 2.3f, juce::PathStrokeType::curved);
    // The centre line is fainter than the wave, so the full colour has to be set again before the
    // end dots.
    g.setColour (colour.withMultipliedAlpha (0.55f));
    line (g, b, 0.1f, 0.5f, 0.9f, 0.5f, 0.9f);
    g.setColour (colour);
    dot (g, b, 0.1f, 0.5f, 0.09f);
    dot (g, b, 0.9f, 0.5f, 0.09f);
}

void drawChop (juce::Graphics& g, const IconBox& b)
{
    // The circles are a sixth of the box wide and placed by their top left corner: starting at
    // 1/12 puts their centres at 1/6 across.
    const float d = b.size() / 6.0f;
    for (const float top : { 0.25f, 0.5833f })
    {
        const auto corner = b.at (1.0f / 12.0f, top);
        g.drawEllipse (corner.x, corner.y, d, d, 1.8f);
    }
    line (g, b, 0.2258f, 0.3925f, 0.3333f, 0.5f, 2.0f);
    line (g, b, 0.5833f, 0.25f, 0.2258f, 0.6075f, 2.0f);
    line (g, b, 0.45f, 0.6167f, 0.5833f, 0.75f, 2.0f);
    line (g, b, 0.5833f, 0.5f, 0.6667f, 0.5f, 2.0f);
    line (g, b, 0.8333f, 0.5f, 0.9167f, 0.5f, 2.0f);
}

void drawArpeggiate (juce::Graphics& g, const IconBox& b)
{
    // Blocks are laid out on a grid of 24 units across the box: at 18 px a unit is 0.75 px and a
    // block measures 3.75 by 3 px.
    const float u = b.size() / 24.0f;
    for (const auto corner : { juce::Point<float> (2.0f, 15.0f), { 9.5f, 9.5f }, { 17.0f, 4.0f } })
        g.fillRoundedRectangle (b.box.getX() + corner.x * u, b.box.getY() + corner.y * u, 5.0f * u, 4.0f * u, 1.2f * u);
}
} // namespace

void drawQuickBarIcon (juce::Graphics& g, int row, juce::Rectangle<float> box, juce::Colour colour)
{
    const IconBox b { box };
    g.setColour (colour);
    switch (row)
    {
        case 0:
            polyline (g, b, { { 0.14f, 0.72f }, { 0.5f, 0.28f }, { 0.86f, 0.28f } }, 2.3f, juce::PathStrokeType::mitered);
            dot (g, b, 0.14f, 0.72f, 0.09f);
            dot (g, b, 0.5f, 0.28f, 0.09f);
            dot (g, b, 0.86f, 0.28f, 0.09f);
            break;
        case 1:
            drawLfo (g, b, colour);
            break;
        case 2:
            line (g, b, 0.625f, 0.208f, 0.875f, 0.208f, 3.0f);
            line (g, b, 0.375f, 0.5f, 0.875f, 0.5f, 3.0f);
            line (g, b, 0.125f, 0.792f, 0.875f, 0.792f, 3.0f);
            break;
        case 3:
            polyline (g, b, { { 0.04f, 0.76f }, { 0.3f, 0.76f }, { 0.7f, 0.24f }, { 0.96f, 0.24f } }, 2.5f,
                      juce::PathStrokeType::curved);
            break;
        case 4:
            drawChop (g, b);
            break;
        case 5:
            for (const float y : { 0.2f, 0.5f, 0.8f })
            {
                line (g, b, 0.16f, 0.5f, 0.84f, y, 2.3f);
                dot (g, b, 0.84f, y, 0.085f);
            }
            // The larger hub dot comes last and covers the point where the three lines meet.
            dot (g, b, 0.16f, 0.5f, 0.105f);
            break;
        case 6:
            drawArpeggiate (g, b);
            break;
        case 7:
            line (g, b, 0.08f, 0.04f, 0.08f, 0.96f, 2.6f);
            fillBar (g, b, 0.26f, 0.12f, 0.94f, 0.4f, 2.0f);
            fillBar (g, b, 0.26f, 0.58f, 0.7f, 0.86f, 2.0f);
            break;
        default:
            break;
    }
}

void drawFlipIcon (juce::Graphics& g, bool vertical, juce::Rectangle<float> box, juce::Colour colour)
{
    const IconBox b { box };
    // Flip coordinates are written on a 256 unit square, so 128 is the middle and both triangle
    // pairs mirror around it.
    const auto at = [&b] (float x, float y) { return b.at (x / 256.0f, y / 256.0f); };
    juce::Path p;
    if (vertical)
    {
        p.addTriangle (at (56, 104), at (216, 104), at (56, 40));
        p.addTriangle (at (56, 152), at (216, 152), at (56, 216));
    }
    else
    {
        p.addTriangle (at (40, 200), at (104, 200), at (104, 40));
        p.addTriangle (at (152, 200), at (216, 200), at (152, 40));
    }
    g.setColour (colour);
    g.fillPath (p);
}
} // namespace glimmerkey::pianoroll
