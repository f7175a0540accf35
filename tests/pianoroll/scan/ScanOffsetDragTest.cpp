// The active scan layer's grab tab moves the layer in time: snapped to the grid while "Snap anchor"
// is on, the move shown while dragged and applied at the release with its toast; a click or Escape
// leaves the layer where it was.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/scan/SpectrogramLayerPainting.h"
#include "spectral/SpectralAnalyzer.h"
#include "ScanRollFixture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
/** A roll over a two-second A4 tone, analysed and drawn, so its grab tab is known. */
struct OffsetRoll : test::ScanRoll
{
    spectral::ScanLayer* layer = nullptr;
    bool ready = false;

    OffsetRoll()
    {
        const auto file = test::writeScanTone (folder / "a4.wav", 440.0, 2.0);
        layer = layers.addLayer (file.getFullPathName(), "A4", 0, false, false);
        layer->analyzer->spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
        ready = waitForPicture (*layer->analyzer);
        bench.showAround (-1.0, 69.0);
        bench.state().grid.gridSetting = 4; // eighths
        bench.state().panels.scanAnchorSnap = true;
        bench.render();
    }
    pianoroll::SpectrogramPaintState& shown() { return bench.roll().registries().folderStates.get<pianoroll::SpectrogramPaintState>(); }
    juce::Point<int> grip() { return shown().gripRect.getCentre().roundToInt(); }
    int xOf (double beat) { return (int) std::lround (bench.geometry().beatToX (beat)); }
    double offset() { return layer->analyzer->userOffsetBeats.load(); }
};
} // namespace

TEST (ScanOffsetDrag, TheGrabTabMovesTheScanSnappedAndAClickOrEscapeLeavesIt)
{
    OffsetRoll r;
    ASSERT_TRUE (r.ready);
    ASSERT_FALSE (r.shown().gripRect.isEmpty());
    const auto start = r.grip();
    const int ppb = r.xOf (1.0) - r.xOf (0.0);

    r.bench.pressAt (start);
    EXPECT_TRUE (r.bench.toast().startsWith ("Drag to move the scan (snapping")) << r.bench.toast();
    r.bench.release();
    EXPECT_DOUBLE_EQ (r.offset(), 0.0) << "a click moves nothing";

    // 1.3 beats to the right snaps to 1.25 (eighths) while Snap anchor is on.
    r.bench.pressAt (start);
    r.bench.dragToPoint (start + juce::Point<int> { (int) std::lround (1.3 * ppb), 0 });
    EXPECT_TRUE (r.shown().timeDragActive);
    EXPECT_NEAR (r.shown().timeDragBeats, 1.25, 1.0e-9);
    EXPECT_DOUBLE_EQ (r.offset(), 0.0) << "the layer moves at the release";
    r.bench.release();
    EXPECT_FALSE (r.shown().timeDragActive);
    EXPECT_NEAR (r.offset(), 1.25, 1.0e-9);
    EXPECT_EQ (r.bench.toast(), "Scan offset 1.25 b");
    EXPECT_EQ (r.bench.undoDepth(), 0) << "the scan is no part of the sketch";

    // Without Snap anchor the move is free; Escape puts it back.
    r.bench.state().panels.scanAnchorSnap = false;
    ASSERT_TRUE (r.waitForPicture (*r.layer->analyzer));
    r.bench.render();
    const auto moved = r.grip();
    r.bench.pressAt (moved);
    EXPECT_TRUE (r.bench.toast().startsWith ("Drag to move the scan (free")) << r.bench.toast();
    r.bench.dragToPoint (moved + juce::Point<int> { (int) std::lround (0.3 * ppb), 0 });
    EXPECT_GT (r.shown().timeDragBeats, 0.2);
    EXPECT_LT (r.shown().timeDragBeats, 0.4);
    r.bench.typeKey ("Escape");
    EXPECT_FALSE (r.shown().timeDragActive);
    r.bench.release();
    EXPECT_NEAR (r.offset(), 1.25, 1.0e-9);
}

TEST (ScanOffsetDrag, ADragBackOrAPressOffTheTabMovesNothingAndAltFreesTheSnap)
{
    OffsetRoll r;
    ASSERT_TRUE (r.ready);
    const int ppb = r.xOf (1.0) - r.xOf (0.0);

    // A drag that comes back to where it started changes nothing and says nothing of an offset.
    auto start = r.grip();
    r.bench.pressAt (start);
    r.bench.dragToPoint (start + juce::Point<int> { 40, 0 });
    r.bench.dragToPoint (start);
    r.bench.release();
    EXPECT_DOUBLE_EQ (r.offset(), 0.0);
    EXPECT_TRUE (r.bench.toast().startsWith ("Drag to move the scan")) << r.bench.toast();

    // Off the tab the press goes on to the grid: the Pencil draws a note there, the scan stays.
    ASSERT_EQ (r.bench.sequence().noteCount(), 0);
    r.bench.pressAt (r.bench.pointAt (6.0, 69.0));
    r.bench.release();
    EXPECT_EQ (r.bench.sequence().noteCount(), 1);
    EXPECT_DOUBLE_EQ (r.offset(), 0.0);

    // With Alt the layer follows the pointer as it is, though Snap anchor is on.
    r.bench.render();
    start = r.grip();
    const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    r.bench.pressAt (start, altLeft);
    r.bench.dragToPoint (start + juce::Point<int> { (int) std::lround (0.3 * ppb), 0 }, altLeft);
    r.bench.release();
    EXPECT_GT (r.offset(), 0.26);
    EXPECT_LT (r.offset(), 0.36) << "between the eighths' lines";
}
