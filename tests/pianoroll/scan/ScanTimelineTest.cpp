// The scrollable timeline reaches past an analysed scan layer that runs beyond the last note.
#include "pianoroll/PianoRollEditor.h"
#include "spectral/SpectralAnalysisSnapshot.h"
#include "spectral/SpectralAnalyzer.h"
#include "ScanRollFixture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (ScanTimeline, TheTimelineRunsToTheEndOfAScannedLayer)
{
    test::ScanRoll r;
    r.bench.addNote (60, 0.0, 1.0);
    const int before = r.bench.roll().songEndBeat();
    ASSERT_LT (before, 100);

    // Two seconds at 120 bpm, placed at beat 200: four beats of spectrogram far past the note.
    const auto file = test::writeScanTone (r.folder / "late.wav", 440.0, 2.0);
    auto* layer = r.layers.addLayer (file.getFullPathName(), "late", 0, false, false);
    ASSERT_NE (layer, nullptr);
    layer->analyzer->spectralAnalysisStart (file.getFullPathName(), 120.0, 200.0);
    ASSERT_TRUE (r.waitForPicture (*layer->analyzer));
    const auto analysis = layer->analyzer->analysisSnapshot();
    ASSERT_NE (analysis, nullptr);
    ASSERT_GT (analysis->spanEndBeat, 203.0);

    EXPECT_GE (r.bench.roll().songEndBeat(), (int) std::ceil (analysis->spanEndBeat));
    EXPECT_GE (r.bench.roll().scrollEndBeat(), (float) analysis->spanEndBeat);
    // Painted, the roll's timeline grows to hold it.
    r.bench.render();
    EXPECT_GE (r.bench.state().view.contentBeats, (int) std::ceil (analysis->spanEndBeat));

    // A layer that holds no analysis yet adds nothing.
    test::ScanRoll empty;
    empty.bench.addNote (60, 0.0, 1.0);
    empty.layers.addLayer (file.getFullPathName(), "not yet", 0, false, false);
    EXPECT_EQ (empty.bench.roll().songEndBeat(), before);
}
