/*
 * Paints the camera path from its stored points without changing them. Places come from
 * camerapath::pointOnScreen, the same mapping the presses use, so a marker is drawn where it can
 * be grabbed. The curve goes down first, then each point in beat order with its handles, marker
 * and label, so later points cover earlier ones. The tool decides how strongly the path shows and
 * whether handles appear.
 */
#include "pianoroll/camera/CameraPathPaint.h"

#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::camerapaint
{
namespace
{
const juce::Colour purple (0xffb36bff);
const juce::Colour amber (0xfffbbf24);

bool hasHandles (const model::AutomationPoint& p) noexcept
{
    // A handle is stored as an offset from its point, so all zeros means there is none. The
    // comparison is exact: the smallest offset counts as a handle.
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

/** Screen positions far outside the view are pulled in to a range the renderer handles; what lies
    there is off screen either way. */
juce::Point<float> bounded (juce::Point<float> p) noexcept
{
    constexpr float limit = 1.0e6f;
    // NaN passes through jlimit unchanged, so coordinates that are not finite are set to 0 before
    // they can reach a juce::Path.
    const auto clampOne = [] (float v) { return std::isfinite (v) ? juce::jlimit (-limit, limit, v) : 0.0f; };
    return { clampOne (p.x), clampOne (p.y) };
}

// Draws the line first and the knob over its end. `to` is the handle's end on screen, not an
// offset.
void drawHandle (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, bool dashed)
{
    g.setColour (juce::Colour (0x80fbbf24));
    const juce::Line<float> line (from, to);
    if (dashed)
    {
        const float lengths[] = { 4.0f, 3.0f };
        g.drawDashedLine (line, lengths, 2, 1.0f);
    }
    else
        g.drawLine (line, 1.0f);
    juce::Path knob;
    // Distance from the knob's centre to each of its four corners, which makes it a diamond 9.1 px
    // wide and high.
    const float d = 4.55f;
    knob.startNewSubPath (to.x, to.y - d);
    knob.lineTo (to.x + d, to.y);
    knob.lineTo (to.x, to.y + d);
    knob.lineTo (to.x - d, to.y);
    knob.closeSubPath();
    g.setColour (juce::Colour (0xe6fbbf24));
    g.fillPath (knob);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.strokePath (knob, juce::PathStrokeType (1.0f));
}
} // namespace

juce::Rectangle<int> paintPath (const RollPaintContext& c, const CameraPathState& path)
{
    // The empty rectangle tells the caller that nothing was drawn.
    if (path.points.empty() || c.state.transport.playing.load() || ! c.geometry.hasGrid())
        return {};
    auto& g = c.g;
    const auto& geo = c.geometry;
    const int tool = c.state.tool.tool;
    const bool editing = tool == toolPoint || tool == toolCamera;
    // With other tools the path stays visible but faint; most alphas below are multiplied by this.
    const float a = editing ? 0.9f : 0.35f;
    // These turn handle offsets in beats and rows into pixels. At 80 px per beat and 16 px per
    // row, an offset of (0.5, 2) lies 40 px to the right and 32 px up; the y is negated because
    // rows count upwards.
    const float P = geo.pixelsPerBeat(), R = geo.rowHeight();
    const auto screen = [&] (const model::AutomationPoint& p) { return bounded (camerapath::pointOnScreen (geo, p)); };

    if (path.points.size() >= 2)
    {
        juce::Path curve;
        curve.startNewSubPath (screen (path.points.front()));
        for (size_t i = 0; i + 1 < path.points.size(); ++i)
        {
            const auto& p = path.points[i];
            const auto& q = path.points[i + 1];
            const auto to = screen (q);
            // A segment is straight only when neither end has a handle. If just one has, the
            // missing handle's offset of 0 puts that control point on its own path point, which
            // the cubic accepts.
            if (! hasHandles (p) && ! hasHandles (q))
            {
                curve.lineTo (to);
                continue;
            }
            const auto from = screen (p);
            // Bounded once more, because adding the offset can carry an already bounded point out
            // of range again.
            const auto c1 = bounded (from + juce::Point<float> ((float) p.handleOutX * P, -(float) p.handleOutY * R));
            const auto c2 = bounded (to + juce::Point<float> ((float) q.handleInX * P, -(float) q.handleInY * R));
            curve.cubicTo (c1, c2, to);
        }
        // The same curve is stroked twice: a wide faint one for the glow, then a narrow one on
        // top. While editing the alphas are 0.27 and 0.9.
        g.setColour (purple.withAlpha (0.3f * a));
        g.strokePath (curve, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved));
        g.setColour (purple.withAlpha (a));
        g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
    }

    const auto font = uikit::uiFont (9.0f);
    for (size_t i = 0; i < path.points.size(); ++i)
    {
        const auto& p = path.points[i];
        const auto at = screen (p);
        // Both indexes are -1 when unset, which matches no point.
        const bool active = (int) i == path.selected || (int) i == path.handlePoint;
        const float r = active ? 7.0f : 5.5f;
        // Drawn before the marker, so the disc covers the start of the handle lines.
        if (editing && hasHandles (p))
        {
            if (p.handleOutX != 0.0 || p.handleOutY != 0.0)
                drawHandle (g, at, bounded (at + juce::Point<float> ((float) p.handleOutX * P, -(float) p.handleOutY * R)), p.broken);
            if (p.handleInX != 0.0 || p.handleInY != 0.0)
                drawHandle (g, at, bounded (at + juce::Point<float> ((float) p.handleInX * P, -(float) p.handleInY * R)), p.broken);
        }
        if (active)
        {
            // A halo reaching 3 px past the marker: 20 px across for the active radius of 7.
            g.setColour (juce::Colour (0x66b36bff));
            g.fillEllipse (at.x - r - 3.0f, at.y - r - 3.0f, 2.0f * r + 6.0f, 2.0f * r + 6.0f);
        }
        g.setColour (active ? amber : purple.withAlpha (a));
        g.fillEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r);
        g.setColour (juce::Colours::white.withAlpha (0.8f * a));
        g.drawEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r, 1.5f);
        // The Camera tool labels each point with its beat; with other tools only an active point
        // has a label.
        if (active || tool == toolCamera)
        {
            g.setColour (juce::Colours::white.withAlpha (0.7f * a));
            g.setFont (font);
            g.drawText (juce::String (p.time, 1) + "b", juce::Rectangle<float> (at.x - 18.0f, at.y - 18.0f, 36.0f, 12.0f),
                        juce::Justification::centred, false);
        }
    }
    // Rounded outwards, so partly covered pixels at the grid's edge are included.
    return geo.noteGridArea().getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll::camerapaint
