// A Brush stroke over a scan with TRACE on guides the tracer: the found line becomes one note with a
// pitch curve in one undo step; a changed scan drops the trace with a warning.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollPanelState.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/scan/ScanBrushTrace.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "spectral/SpectralAnalyzer.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
namespace trace = glimmerkey::pianoroll::scanTrace;

namespace
{
spectral::TracedNote record (int note, double start, double length, std::vector<std::pair<double, double>> points)
{
    spectral::TracedNote r;
    r.note = note;
    r.startBeat = start;
    r.lengthBeats = length;
    r.velocity = 90;
    for (auto [t, v] : points)
        r.points.push_back ({ t, v, true, 0.1, 0.1, -0.1, -0.1 });
    return r;
}

/** A roll over a three-second A4 tone, analysed, the Brush tool chosen and TRACE on. */
struct TraceRoll : test::ScanRoll
{
    spectral::ScanLayer* layer = nullptr;
    bool ready = false;

    TraceRoll()
    {
        const auto file = test::writeScanTone (folder / "a4.wav", 440.0, 3.0);
        layer = layers.addLayer (file.getFullPathName(), "A4", 0, false, false);
        layer->analyzer->spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
        ready = waitForPicture (*layer->analyzer);
        bench.state().tool.tool = pianoroll::toolBrush;
        bench.showAround (0.0, 69.0);
        panel().traceEnabled = true;
    }
    pianoroll::ScanPanelState& panel() { return bench.roll().registries().folderStates.get<pianoroll::ScanPanelState>(); }
    pianoroll::ScanTraceState& state() { return bench.roll().registries().folderStates.get<pianoroll::ScanTraceState>(); }
};
} // namespace

TEST (ScanBrushTrace, RecordsMergeIntoOneNoteThinnedAndPulledToTheGrid)
{
    test::ScanRoll t;
    const auto& context = t.bench.roll().context();
    EXPECT_FALSE (trace::noteFromTrace (context, {}, 0.0f, 0.0f).has_value());

    // Out of order on purpose: the earliest record names the note and the velocity.
    const std::vector<spectral::TracedNote> records { record (62, 2.1, 1.0, { { 0.0, 0.0 }, { 1.0, 0.0 } }),
                                                      record (60, 1.1, 1.0, { { 0.0, 0.0 }, { 0.5, 0.02 }, { 1.0, 0.5 } }) };
    const auto plain = trace::noteFromTrace (context, records, 0.0f, 0.0f);
    ASSERT_TRUE (plain.has_value());
    EXPECT_EQ (plain->noteNumber, 60);
    EXPECT_DOUBLE_EQ (plain->startBeat, 1.1);
    EXPECT_DOUBLE_EQ (plain->lengthBeats, 2.0);
    EXPECT_EQ (plain->velocity, 90);
    ASSERT_EQ (plain->pitchPoints.size(), 5u);
    const double times[] = { 0.0, 0.25, 0.5, 0.5, 1.0 }, pitches[] = { 0.0, 0.02, 0.5, 2.0, 2.0 };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR (plain->pitchPoints[i].time, times[i], 1e-9) << i;
        EXPECT_NEAR (plain->pitchPoints[i].pitch, pitches[i], 1e-9) << i;
        EXPECT_EQ (plain->pitchPoints[i].handleOutX, 0.0) << "handles are dropped";
    }
    EXPECT_DOUBLE_EQ (plain->pressurePoints.front().value, 1.0);

    // Smoothing 0.15: a point within 0.3 semitones of the line through its kept neighbours goes.
    const auto smooth = trace::noteFromTrace (context, records, 0.15f, 0.0f);
    ASSERT_EQ (smooth->pitchPoints.size(), 4u);
    EXPECT_NEAR (smooth->pitchPoints[1].pitch, 0.5, 1e-9);

    // Full quantize with the grid's snapping: start and end land on the grid; half way between.
    const auto snapped = trace::noteFromTrace (context, records, 0.0f, 1.0f);
    const auto half = trace::noteFromTrace (context, records, 0.0f, 0.5f);
    const double gridStart = snapped->startBeat, gridEnd = snapped->startBeat + snapped->lengthBeats;
    EXPECT_NEAR (gridStart * 4.0, std::round (gridStart * 4.0), 1e-9) << gridStart;
    EXPECT_NEAR (gridEnd * 4.0, std::round (gridEnd * 4.0), 1e-9) << gridEnd;
    EXPECT_NEAR (half->startBeat, (1.1 + gridStart) / 2.0, 1e-9);
}

TEST (ScanBrushTrace, AStrokeAlongTheToneBecomesOneNoteOnItInOneUndoStep)
{
    TraceRoll t;
    ASSERT_TRUE (t.ready);
    auto& bench = t.bench;
    EXPECT_TRUE (trace::isPointOverScan (bench.roll().context(), (float) bench.pointAt (1.0, 69.0).x, (float) bench.pointAt (1.0, 69.0).y));
    bench.pressOnGrid (0.5, 69.3);
    EXPECT_TRUE (t.state().active);
    bench.dragTo (4.5, 68.8, juce::ModifierKeys::leftButtonModifier, 12);
    EXPECT_FALSE (t.state().notes.empty()) << "the tracer found the tone along the path";
    bench.render();
    EXPECT_TRUE (bench.paintReport().contains ("drawTracePreview"));
    bench.release();
    EXPECT_FALSE (t.state().active);
    ASSERT_EQ (bench.sequence().noteCount(), 1);
    EXPECT_EQ (bench.undoDepth(), 1);
    const auto made = bench.sequence().copyNotes().front();
    EXPECT_NEAR (made.noteNumber + (made.pitchPoints.empty() ? 0.0 : made.pitchPoints.front().pitch), 69.0, 0.6);
    EXPECT_EQ (bench.state().selection.notes.size(), 1u);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.sequence().noteCount(), 0);
}

TEST (ScanBrushTrace, CtrlOrTraceOffPaintsAndAChangedScanDropsTheTrace)
{
    TraceRoll t;
    ASSERT_TRUE (t.ready);
    auto& bench = t.bench;
    t.panel().traceEnabled = false;
    bench.pressOnGrid (0.5, 69.0);
    EXPECT_FALSE (t.state().active); // a plain brush stroke
    bench.release();

    t.panel().traceEnabled = true;
    bench.pressOnGrid (0.5, 69.0, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (t.state().active); // Ctrl: the brush's own selection box
    bench.release();

    bench.pressOnGrid (0.5, 69.0);
    ASSERT_TRUE (t.state().active);
    bench.dragTo (1.5, 69.0);
    // Another scan becomes the current one under the stroke.
    const auto file = test::writeScanTone (t.folder / "e5.wav", 659.3, 2.0);
    auto* other = t.layers.addLayer (file.getFullPathName(), "E5", 0, false, false);
    other->analyzer->spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
    ASSERT_TRUE (test::ScanRoll::waitForPicture (*other->analyzer));
    ASSERT_TRUE (t.layers.setActiveLayer (other->id));
    const int before = bench.sequence().noteCount();
    bench.dragTo (3.0, 69.0);
    EXPECT_FALSE (t.state().active);
    EXPECT_EQ (bench.state().panels.warning.title, "Scan changed");
    bench.release();
    EXPECT_EQ (bench.sequence().noteCount(), before);
}

TEST (ScanBrushTrace, ThePencilTracesTooUnlessItsBoxSelectionModifierIsHeld)
{
    TraceRoll t;
    ASSERT_TRUE (t.ready);
    auto& bench = t.bench;
    bench.state().tool.tool = pianoroll::toolPencil;
    bench.pressOnGrid (0.5, 69.0, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (t.state().active);
    EXPECT_TRUE (bench.state().overlays.band.active) << "Ctrl: the Pencil's box selection";
    bench.release();

    bench.pressOnGrid (0.5, 69.3);
    EXPECT_TRUE (t.state().active) << "a trace, not a new note";
    EXPECT_EQ (bench.sequence().noteCount(), 0);
    bench.dragTo (4.5, 68.8, juce::ModifierKeys::leftButtonModifier, 12);
    bench.release();
    EXPECT_FALSE (t.state().active);
    EXPECT_EQ (bench.sequence().noteCount(), 1);
    EXPECT_EQ (bench.undoDepth(), 1);
}
