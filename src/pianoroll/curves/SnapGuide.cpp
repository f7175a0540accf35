/*
 * Keeps one guide position in the roll's per-folder state and draws it over the note grid. Pointer
 * moves go through hover, which picks the snapped or free value for each axis from the tool and
 * modifier keys, and show stores the result and asks for a repaint if it differs. Painting only
 * reads that state and reports the area it drew on.
 */
#include "pianoroll/curves/SnapGuide.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::pianoroll::snapguide
{
namespace
{
SnapGuideState& guideOf (const RollContext& context)
{
    return context.registries.folderStates.get<SnapGuideState>();
}

// Hidden guides are compared by visibility alone, so moving the pointer with no guide up costs no
// repaint.
void show (const RollContext& context, bool visible, float x, float y)
{
    auto& guide = guideOf (context);
    const bool changed = guide.visible != visible || (visible && (guide.x != x || guide.y != y));
    guide.visible = visible;
    guide.x = x;
    guide.y = y;
    // Repainted while shown (it follows the pointer) and once more when it goes.
    if (changed)
        context.host.repaintRoll();
}

float snappedX (const RollContext& context, const RollGeometry& g, float x)
{
    const double beat = snapBeat (context, g.xToBeat (x), false);
    const float snapped = g.beatToX (beat);
    // A beat that can't be placed on screen falls back to the pointer's own x.
    return std::isfinite (snapped) ? snapped : x;
}

float rowCentre (const RollGeometry& g, float y)
{
    // Going through the note number drops the position within the row: in a row 20 px high whose
    // top is at 100, any y gives 110.
    return g.noteRowToY (g.yToNoteNumber (y)) + g.rowHeight() / 2.0f;
}
} // namespace

bool hover (const RollContext& context, const RollPress& move)
{
    const auto g = context.surface.geometry();
    const int tool = context.state.tool.tool;
    const bool inGrid = std::isfinite (move.x) && std::isfinite (move.y) && g.hasGrid() && g.noteGridArea().contains (move.x, move.y)
                        && ! isOverlayOpen (context.state);
    if (! inGrid || (tool != toolPoint && tool != toolCut))
    {
        show (context, false, 0.0f, 0.0f);
        return false;
    }
    const auto& mods = move.mods;
    // For the Point tool the keys act on separate axes: Ctrl snaps x, Alt centres y, and with
    // neither the guide is hidden.
    if (tool == toolPoint)
    {
        const float x = mods.isCtrlDown() ? snappedX (context, g, move.x) : move.x;
        if (mods.isAltDown())
            show (context, true, x, rowCentre (g, move.y));
        else
            show (context, mods.isCtrlDown(), x, move.y);
        return false;
    }
    // For the Cut tool x is snapped unless Alt is held. Shift centres y and shows the guide even
    // with Alt down.
    const float x = mods.isAltDown() ? move.x : snappedX (context, g, move.x);
    if (mods.isShiftDown())
        show (context, true, x, rowCentre (g, move.y));
    else
        show (context, ! mods.isAltDown(), x, move.y);
    return false;
}

void hide (const RollContext& context)
{
    show (context, false, 0.0f, 0.0f);
}

juce::Rectangle<int> paint (const RollPaintContext& c, const SnapGuideState& guide)
{
    const int tool = c.state.tool.tool;
    const auto grid = c.geometry.noteGridArea();
    // The tool and the grid area are tested again because either can change after the last pointer
    // move.
    if (! guide.visible || (tool != toolPoint && tool != toolCut) || ! grid.contains (guide.x, guide.y))
        return {};
    auto& g = c.g;
    const auto accent = c.themes.accent();
    g.setColour (accent.withAlpha (0.45f));
    g.fillRect (juce::Rectangle<float> (std::floor (guide.x), grid.getY(), 1.0f, grid.getHeight()));
    const auto mark = juce::Rectangle<float> (7.0f, 7.0f).withCentre ({ guide.x, guide.y });
    g.setColour (accent.withAlpha (0.9f));
    g.drawEllipse (mark, 1.5f);
    // The ring reaches 4.25 px from its centre (a radius of 3.5 plus half the stroke), so 5 px on
    // each side covers it and the line.
    return juce::Rectangle<float> (guide.x - 5.0f, grid.getY(), 10.0f, grid.getHeight()).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll::snapguide
