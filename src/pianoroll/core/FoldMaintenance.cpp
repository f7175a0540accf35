/*
 * Condenses everything the fold depends on into one key and compares it with the last one, so a
 * call with unchanged inputs ends early. A new key builds the rows afresh, and only rows that
 * differ from the surface's reach it, followed by a scroll correction and a repaint.
 */
#include "pianoroll/core/FoldMaintenance.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSurface.h"
#include "spectral/ScanLayerControls.h"
#include "theory/ScaleTable.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Order counts, and since the multiplier is odd, a change in a single mixed value always changes
// the key.
std::uint64_t mix (std::uint64_t h, std::uint64_t v) noexcept
{
    return (h ^ v) * 0x100000001b3ULL;
}
} // namespace

bool FoldMaintenance::update (const RollContext& context)
{
    // Leaves before the key is stored, so the next call after the release still sees the change.
    if (context.host.isMouseButtonDownOnRoll())
        return false;
    const auto& state = context.state;
    // A spectrogram layer is drawn over all 128 rows, shown in its panel or not: it unfolds the keys.
    const auto* scans = context.services.scanLayers;
    const bool anyScanLayer = scans != nullptr && ! scans->layers().empty();
    const bool applies = state.scale.fold && state.scale.highlight && (state.grid.edo < 2 || state.grid.edo == 12)
                         && ! anyScanLayer && ! state.overlays.image.shown;
    const auto& rows = context.model.rowsInUse();
    std::uint64_t key = 0xcbf29ce484222325ULL;
    key = mix (key, applies ? 1 : 0);
    // Without folding the key stays constant, so scale and note edits cause no rebuild.
    if (applies)
    {
        key = mix (key, (std::uint64_t) state.scale.mode);
        key = mix (key, (std::uint64_t) state.scale.root);
        key = mix (key, rows.words[0]);
        key = mix (key, rows.words[1]);
    }
    if (key == lastKey)
        return false;
    lastKey = key;

    // Stays empty when folding does not apply, which restores the plain rows.
    FoldedRows next;
    if (applies)
        next = FoldedRows::forScale (theory::scaleTableMask (juce::jlimit (0, 11, state.scale.mode)), state.scale.root, rows);
    // Different inputs can give the same rows, for example two scales with the same pitches; the
    // scroll is then left alone.
    if (next == context.surface.folded())
        return false;

    // Keep the pitch under the grid's centre where it was.
    const auto before = context.surface.geometry();
    const auto grid = before.noteGridArea();
    // Must be read before setFolded, while the old mapping still applies.
    const double centrePitch = before.yToPitch (grid.getCentreY());
    context.surface.setFolded (next);
    const auto after = context.surface.geometry();
    if (after.rowHeight() > 0.0f)
    {
        // Rows between the header and the grid's centre. With a header of 40, rows of 10 and a
        // centre at 240 that is 20, so a pitch at row position 50 needs a scroll of 30 before
        // clamping.
        const float centreRows = (grid.getCentreY() - (float) after.headerHeight()) / after.rowHeight();
        context.state.view.scrollY = after.clampRowScroll ((float) after.pitchToRowPosition (centrePitch) - centreRows);
    }
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
