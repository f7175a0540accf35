// Moving the active scan layer along the timeline by its time grip: a live preview while dragged,
// the offset (and a fresh analysis) only at the release, snapped unless Alt when ALIGN's snap
// anchor is on, nothing for a drag back to the start or an Escape.

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "pianoroll/scan/SpectrogramLayerPainting.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
/** A roll over one analysed layer of a second of 440 Hz from beat 0, painted once so that its
    time grip is laid out. */
struct GrippedLayer : test::ScanRoll
{
    GrippedLayer()
    {
        const auto file = test::writeScanTone ((folder / "grip.wav"), 440.0, 1.0, 22050.0, 1, 0.0);
        auto* layer = layers.addLayer (file.getFullPathName(), "Grip", 0, false, false);
        layer->analyzer->spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
        ready = waitForPicture (*layer->analyzer);
        bench.showAround (0.0, 69.0);
        bench.render();
    }
    pianoroll::SpectrogramPaintState& paint() { return bench.roll().registries().folderStates.get<pianoroll::SpectrogramPaintState>(); }
    spectral::SpectralAnalyzer& analyzer() { return *layers.activeLayer()->analyzer; }
    juce::Point<int> grip() { return paint().gripRect.getCentre().roundToInt(); }
    /** Presses the grip and drags it by `beats` (whole pixels), without releasing. */
    double dragGripBy (double beats, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto g = bench.geometry();
        const auto from = grip();
        bench.pressAt (from, mods);
        const int x = (int) std::lround (g.beatToX (g.xToBeat ((float) from.x) + beats));
        bench.dragToPoint ({ x, from.y }, mods);
        return (double) g.xToBeat ((float) x) - g.xToBeat ((float) from.x);
    }
    bool ready = false;
};
} // namespace

TEST (ScanTimeDrag, TheGripMovesTheLayerAtTheReleaseSnappedUnlessAlt)
{
    GrippedLayer t;
    ASSERT_TRUE (t.ready);
    ASSERT_FALSE (t.paint().gripRect.isEmpty());
    t.bench.state().panels.scanAnchorSnap = true;
    const auto& context = t.bench.roll().context();

    const double raw = t.dragGripBy (2.3);
    EXPECT_EQ (t.bench.toast(), "Drag to move the scan (snapping - ALIGN > Snap anchor)");
    EXPECT_TRUE (t.paint().timeDragActive);
    const double snapped = pianoroll::snapBeat (context, raw, false);
    EXPECT_DOUBLE_EQ (t.paint().timeDragBeats, snapped);
    EXPECT_DOUBLE_EQ (t.analyzer().userOffsetBeats.load(), 0.0) << "only a preview while dragged";
    t.bench.release();
    EXPECT_FALSE (t.paint().timeDragActive);
    EXPECT_DOUBLE_EQ (t.analyzer().userOffsetBeats.load(), snapped);
    EXPECT_EQ (t.bench.toast(), "Scan offset " + juce::String (snapped, 2) + " b");
    ASSERT_TRUE (test::ScanRoll::waitForPicture (t.analyzer()));

    // With Alt the layer follows the pointer as it is.
    t.bench.render();
    const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    const double free = t.dragGripBy (0.3, altLeft);
    t.bench.release();
    EXPECT_NEAR (t.analyzer().userOffsetBeats.load(), snapped + free, 1e-9);
}

TEST (ScanTimeDrag, ADragBackToItsStartOrAnEscapeLeavesTheLayerWhereItWas)
{
    GrippedLayer t;
    ASSERT_TRUE (t.ready);
    t.bench.state().panels.scanAnchorSnap = false;
    t.dragGripBy (3.0);
    EXPECT_EQ (t.bench.toast(), "Drag to move the scan (free - ALIGN > Snap anchor)");
    t.bench.typeKey ("Escape");
    EXPECT_FALSE (t.paint().timeDragActive);
    t.bench.release();
    EXPECT_DOUBLE_EQ (t.analyzer().userOffsetBeats.load(), 0.0);

    t.bench.render();
    const auto from = t.grip();
    t.bench.pressAt (from);
    t.bench.dragToPoint (from + juce::Point<int> (40, 0));
    t.bench.dragToPoint (from);
    t.bench.release();
    EXPECT_DOUBLE_EQ (t.analyzer().userOffsetBeats.load(), 0.0);
    EXPECT_EQ (t.bench.toast(), "Drag to move the scan (free - ALIGN > Snap anchor)") << "no offset toast";

    // Off the grip the press goes on to the grid.
    const auto grid = t.bench.pointAt (6.0, 69.0);
    t.paint().timeDragActive = false;
    t.bench.pressAt (grid);
    EXPECT_FALSE (t.paint().timeDragActive);
    t.bench.release();
}
