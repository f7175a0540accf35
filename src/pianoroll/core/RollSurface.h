#pragma once

#include "pianoroll/core/FoldedRows.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
}

namespace glimmerkey::pianoroll
{
struct RollState;
class RollModelSync;

/** The roll's surface: its size, UI scale and folded rows, the geometry computed from them and the
    state, and the layout built from both. The geometry is computed afresh on each request (a few
    multiplications), so it never lags behind the state; the layout is rebuilt when the state marks
    it stale or when anything it was built from moved. */
class RollSurface
{
public:
    explicit RollSurface (RollState& state);

    void setSize (int width, int height) noexcept;
    int width() const noexcept { return inputs.width; }
    int height() const noexcept { return inputs.height; }
    /** Any finite positive scale is taken, bounded to 0.25..8 (the preferences keep 0.75..2). */
    void setUiScale (float scale) noexcept;
    float uiScale() const noexcept { return inputs.uiScale; }
    void setInsidePluginHost (bool inside) noexcept { inputs.insidePluginHost = inside; }
    bool insidePluginHost() const noexcept { return inputs.insidePluginHost; }

    const FoldedRows& folded() const noexcept { return foldedRows; }
    void setFolded (const FoldedRows& rows) noexcept;

    RollGeometry geometry() const noexcept;

    /** Where the layout steps read the notes, the preferences and the key bindings from (any may be null). */
    void setSources (const RollModelSync* model, const prefs::Preferences* preferences,
                     const prefs::ShortcutRegistry* shortcuts) noexcept;

    /** The layout, rebuilt first when stale. */
    const RollLayout& layout();
    RollLayoutSteps& layoutSteps() noexcept { return steps; }
    void invalidateLayout() noexcept;

private:
    struct LayoutKey
    {
        int width = -1, height = -1, keys = 0, header = 0, beats = 0, band = 0, panel = 0, rows = 0;
        float scale = 0, zoomX = 0, zoomY = 0, scrollX = 0, scrollY = 0, progress = 0;
        std::uint64_t inputs = 0; ///< the digest of what the registered steps read
        bool operator== (const LayoutKey& o) const noexcept;
    };
    LayoutKey keyNow() const noexcept;

    RollState& state;
    const RollModelSync* model = nullptr;
    const prefs::Preferences* preferences = nullptr;
    const prefs::ShortcutRegistry* shortcuts = nullptr;
    RollGeometry::Inputs inputs;
    FoldedRows foldedRows;
    RollLayout built;
    RollLayoutSteps steps;
    LayoutKey builtKey;
};
} // namespace glimmerkey::pianoroll
