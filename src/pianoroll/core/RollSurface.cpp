/*
 * Holds the inputs of the roll's geometry and caches the layout built from it. A call to layout()
 * computes the geometry, gathers the sources into a context and compares a key of the current
 * values with the key of the last build; the steps run only when the keys differ or the stale flag
 * is set. That flag lives in the shared RollState, so code that holds the state can ask for a
 * rebuild too.
 */
#include "pianoroll/core/RollSurface.h"

#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
RollSurface::RollSurface (RollState& s) : state (s)
{
    steps.add ("areas", layoutRollAreas);
}

void RollSurface::setSize (int width, int height) noexcept
{
    inputs.width = juce::jmax (0, width);
    inputs.height = juce::jmax (0, height);
}

void RollSurface::setUiScale (float scale) noexcept
{
    // Zero, negative, infinite and NaN scales become 1, while 0.1 becomes 0.25 and 20 becomes 8.
    inputs.uiScale = std::isfinite (scale) && scale > 0.0f ? juce::jlimit (0.25f, 8.0f, scale) : 1.0f;
}

void RollSurface::setFolded (const FoldedRows& rows) noexcept
{
    foldedRows = rows;
    // The layout key holds only the row count, so replacing one fold with another of equal size
    // could go unnoticed without this flag.
    state.layoutStale = true;
}

RollGeometry RollSurface::geometry() const noexcept
{
    return RollGeometry (state, foldedRows, inputs);
}

void RollSurface::setSources (const RollModelSync* sync, const prefs::Preferences* prefs, const prefs::ShortcutRegistry* keys) noexcept
{
    model = sync;
    preferences = prefs;
    shortcuts = keys;
    state.layoutStale = true;
}

const RollLayout& RollSurface::layout()
{
    const auto g = geometry();
    RollLayoutContext context { state, g };
    if (model != nullptr)
    {
        context.notes = &model->notes();
        context.notesVersion = model->copiedVersion();
    }
    context.preferences = preferences;
    context.shortcuts = shortcuts;
    auto key = keyNow();
    // The digest needs the finished context, which keyNow does not have, so it is added here
    // before the comparison.
    key.inputs = steps.inputsDigest (context);
    if (state.layoutStale || ! (key == builtKey))
    {
        steps.run (context, built);
        builtKey = key;
        state.layoutStale = false;
    }
    return built;
}

void RollSurface::invalidateLayout() noexcept
{
    state.layoutStale = true;
}

// A field added to LayoutKey must be compared here as well, or a change in it alone would not
// cause a rebuild.
bool RollSurface::LayoutKey::operator== (const LayoutKey& o) const noexcept
{
    return width == o.width && height == o.height && keys == o.keys && header == o.header && beats == o.beats
           && band == o.band && panel == o.panel && rows == o.rows && scale == o.scale && zoomX == o.zoomX
           && zoomY == o.zoomY && scrollX == o.scrollX && scrollY == o.scrollY && progress == o.progress
           && inputs == o.inputs;
}

RollSurface::LayoutKey RollSurface::keyNow() const noexcept
{
    LayoutKey k;
    k.width = inputs.width;
    k.height = inputs.height;
    k.keys = state.header.keyboardWidth;
    k.header = state.header.headerHeight;
    k.beats = state.view.contentBeats;
    k.band = state.panels.expression.bandHeight;
    k.panel = state.panels.expression.height;
    k.rows = foldedRows.isActive() ? foldedRows.size() : 128;
    k.scale = inputs.uiScale;
    k.zoomX = state.view.zoomX;
    k.zoomY = state.view.zoomY;
    k.scrollX = state.view.scrollX;
    k.scrollY = state.view.scrollY;
    k.progress = state.panels.expression.progress;
    return k;
}
} // namespace glimmerkey::pianoroll
