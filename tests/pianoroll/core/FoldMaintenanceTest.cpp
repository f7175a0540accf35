// Folding the keyboard to the scale: the rows the notes use (a bend's end included) stay, turning
// folding off keeps the pitch at the grid's centre where it was, and an image overlay (drawn over
// the plain rows) unfolds the keys from the next paint until it is hidden.

#include "model/NoteSequence.h"
#include "pianoroll/core/FoldedRows.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/support/RollBench.h"
#include "spectral/ScanLayerSet.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// Scans the rows as they stand now, so a changed scale or overlay shows here only after a model
// sync or a paint has rebuilt them.
bool showsRow (RollBench& bench, int pitch)
{
    const auto& rows = bench.roll().surface().folded();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.pitchOfRow (i) == pitch)
            return true;
    return false;
}

// Root 0 with mode 0 is C major. The highlight stays on whichever way `on` goes, so two calls
// differ in folding alone. The sync at the end brings the rows up to date at once, which lets
// callers check them without painting first.
void foldToCMajor (RollBench& bench, bool on)
{
    auto& scale = bench.state().scale;
    scale.highlight = true;
    scale.root = 0;
    scale.mode = 0;
    scale.fold = on;
    bench.roll().syncModelSnapshot();
}
} // namespace

TEST (FoldMaintenance, TheRowsInUseStayIncludingWhereABendEnds)
{
    RollBench bench;
    const int bent = bench.addNote (64, 1.0, 2.0);
    // Point times are fractions of the note's length and pitches are semitones from its number, so
    // `end` puts the bend at 64 + 2 = 66 as the note stops. `start` keeps its defaults.
    glimmerkey::model::PitchPoint start, end;
    end.time = 1.0;
    end.pitch = 2.0;
    bench.sequence().setPitchPoints (bent, { start, end });
    foldToCMajor (bench, true);
    ASSERT_TRUE (bench.roll().surface().folded().isActive());
    EXPECT_TRUE (showsRow (bench, 64));
    EXPECT_TRUE (showsRow (bench, 66)) << "F sharp: where the bend ends";
    EXPECT_FALSE (showsRow (bench, 68)) << "outside the scale and unused";
    // F has no note on it and stays because C major contains it.
    EXPECT_TRUE (showsRow (bench, 65));
}

TEST (FoldMaintenance, TurningFoldingOffKeepsTheCentrePitchAtTheCentre)
{
    RollBench bench;
    bench.addNote (60, 0.0, 1.0);
    bench.showAround (0.0, 67.0);
    foldToCMajor (bench, true);
    ASSERT_TRUE (bench.roll().surface().folded().isActive());
    // Asks the geometry again on each call, so both readings use the layout of their moment.
    const auto centreY = [&] { return bench.geometry().noteGridArea().getCentreY(); };
    const double folded = bench.geometry().yToPitch (centreY());
    foldToCMajor (bench, false);
    EXPECT_FALSE (bench.roll().surface().folded().isActive());
    // A semitone of leeway, since folded and plain rows need not line up exactly at the centre.
    EXPECT_NEAR (bench.geometry().yToPitch (centreY()), folded, 1.0);
}

TEST (FoldMaintenance, AnImageOverlayUnfoldsTheKeysFromTheNextPaintUntilItIsHidden)
{
    RollBench bench;
    bench.addNote (60, 0.0, 1.0);
    foldToCMajor (bench, true);
    ASSERT_TRUE (bench.roll().surface().folded().isActive());
    // Only the flag is set, with no model sync, so the paint alone has to notice the overlay.
    bench.state().overlays.image.shown = true;
    bench.render();
    EXPECT_FALSE (bench.roll().surface().folded().isActive());
    bench.state().overlays.image.shown = false;
    bench.render();
    EXPECT_TRUE (bench.roll().surface().folded().isActive());
}

TEST (FoldMaintenance, AScanLayerUnfoldsTheKeysWhetherItsPanelIsShownOrNot)
{
    // Declared before the bench and so destroyed after it, because the roll is handed a pointer to
    // this set.
    glimmerkey::spectral::ScanLayerSet layers;
    RollBench bench;
    RollServices services;
    services.clock = &bench.clock();
    services.scanLayers = &layers;
    bench.roll().linkServices (services);
    bench.addNote (60, 0.0, 1.0);
    foldToCMajor (bench, true);
    ASSERT_TRUE (bench.roll().surface().folded().isActive());

    const auto* layer = layers.addLayer ("/nowhere/take.wav", "Take", 0, false, false); // nothing to analyse
    ASSERT_NE (layer, nullptr);
    // With the panel hidden, the layer itself is the only thing left that can unfold the keys.
    bench.state().panels.scanPanelShown = false;
    bench.render();
    EXPECT_FALSE (bench.roll().surface().folded().isActive()) << "the spectrogram needs every row";
    layers.removeLayer (layer->id);
    bench.render();
    EXPECT_TRUE (bench.roll().surface().folded().isActive()) << "without a layer the keys fold again";
}
