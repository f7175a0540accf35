// A Brush stroke over a scan with TRACE on guides the tracer: the found line becomes one note with a
// pitch curve in one undo step; a changed scan drops the trace with a warning. The tracer reads the
// scan panel's settings, and a trace shows the brush.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollPanelState.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/scan/ScanBrushTrace.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "prefs/ThemeStore.h"
#include "spectral/SpectralAnalyzer.h"
#include "spectral/SpectralColourRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

/** How far a pixel moved from its colour in another picture, all channels together. */
int colourChange (const juce::Image& a, const juce::Image& b, int x, int y)
{
    const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
    return std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
}

/** With GK_SCREENSHOTS set to a folder, the picture is written there for a reviewer. */
void writeTracePicture (const juce::Image& image, const char* file)
{
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile (file));
        if (out.openedOk())
        {
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }
}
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

TEST (ScanBrushTrace, ThePreviewGlowsAlongTheHandleCurvesOfWhatWasFound)
{
    TraceRoll t;
    ASSERT_TRUE (t.ready);
    auto& bench = t.bench;
    bench.pressOnGrid (0.5, 69.3);
    bench.dragTo (2.5, 69.0, juce::ModifierKeys::leftButtonModifier, 6);
    ASSERT_TRUE (t.state().active);

    // What the tracer found, held still: a flat line on 60 and a line from 64 that leaves its
    // start straight upwards and reaches 67 level (a curve a straight segment would cut across).
    spectral::TracedNote flat;
    flat.note = 60;
    flat.startBeat = 1.0;
    flat.lengthBeats = 2.0;
    flat.points = { { 0.0, 0.0 }, { 1.0, 0.0 } };
    spectral::TracedNote bend = flat;
    bend.note = 64;
    bend.points = { { 0.0, 0.0, false, 0.0, 3.0, 0.0, 0.0 }, { 1.0, 3.0, true, 0.0, 0.0, -0.5, 0.0 } };
    const auto rendered = [&] (std::vector<spectral::TracedNote> notes, float phase) {
        t.state().notes = std::move (notes);
        t.state().pulsePhase = phase;
        return bench.render();
    };
    const float rise = juce::MathConstants<float>::halfPi;
    const auto without = rendered ({}, rise);
    const auto bright = rendered ({ flat, bend }, rise);
    const auto dim = rendered ({ flat, bend }, -rise);
    writeTracePicture (bright, "trace-preview.png");
    EXPECT_TRUE (bench.paintReport().contains ("drawTracePreview"));

    const auto& geometry = bench.roll().surface().geometry();
    const float row = geometry.rowHeight();
    ASSERT_GT (row, 8.0f);
    {
        // The strokes close up: the glow, the line and the core around the found notes.
        const auto area = juce::Rectangle<int>::leftTopRightBottom ((int) geometry.beatToX (0.8), (int) geometry.noteRowToY (68),
                                                                    (int) geometry.beatToX (3.2), (int) geometry.noteRowToY (59));
        const auto close = bright.getClippedImage (area);
        writeTracePicture (close.rescaled (close.getWidth() * 4, close.getHeight() * 4, juce::Graphics::lowResamplingQuality),
                           "trace-preview-close.png");
    }

    // Across the flat line: a core in the accent, a glow beyond a plain 3 px line's reach that breathes.
    const int x = (int) geometry.beatToX (2.0);
    const float centre = geometry.noteRowToY (60) + row / 2.0f;
    const int core = (int) std::floor (centre), glow = (int) std::ceil (centre + 1.5f);
    const auto accent = bench.roll().context().services.themes->accent();
    const auto coreColour = bright.getPixelAt (x, core);
    EXPECT_LT (std::abs (coreColour.getRed() - accent.getRed()) + std::abs (coreColour.getGreen() - accent.getGreen())
                   + std::abs (coreColour.getBlue() - accent.getBlue()),
               60)
        << coreColour.toDisplayString (true) << " against the accent " << accent.toDisplayString (true);
    EXPECT_GT (colourChange (bright, without, x, glow), 12) << "the wide glow reaches past the core";
    EXPECT_GT (colourChange (bright, without, x, glow), colourChange (dim, without, x, glow) + 4) << "the glow pulses";
    EXPECT_EQ (colourChange (bright, without, x, (int) (centre + 5.0f)), 0) << "nothing beyond the glow";

    // A quarter across the bend the handle curve is near 67 already; a straight segment would be below 65.
    const int bx = (int) geometry.beatToX (1.5);
    int brightest = -1, most = 0;
    for (int y = (int) geometry.noteRowToY (68); y < (int) geometry.noteRowToY (63); ++y)
        if (const int change = colourChange (bright, without, bx, y); change > most)
        {
            most = change;
            brightest = y;
        }
    const float expected = geometry.noteRowToY (64) + row / 2.0f - 2.48f * row;
    EXPECT_NEAR ((float) brightest, expected, row * 0.5f);
}

TEST (ScanBrushTrace, TheTracerReadsThePanelsSettingsAndKeepsItsFindWhileTheAnalysisIsNotReady)
{
    TraceRoll t;
    ASSERT_TRUE (t.ready);
    auto& bench = t.bench;
    // The panel's tracer gives the notes it finds the velocity its settings ask for.
    t.panel().traceSettings.minVelocity = t.panel().traceSettings.maxVelocity = 33;
    bench.pressOnGrid (0.5, 69.3);
    bench.dragTo (4.5, 68.8, juce::ModifierKeys::leftButtonModifier, 12);
    ASSERT_FALSE (t.state().notes.empty());
    for (const auto& n : t.state().notes)
        EXPECT_EQ (n.velocity, 33);
    bench.release();
    ASSERT_EQ (bench.sequence().noteCount(), 1);
    EXPECT_EQ (bench.sequence().copyNotes().front().velocity, 33);
    bench.typeKey ("Ctrl+Z");

    t.panel().traceSettings = {};
    bench.pressOnGrid (0.5, 69.3);
    bench.dragTo (3.0, 69.0, juce::ModifierKeys::leftButtonModifier, 8);
    const auto found = t.state().notes;
    ASSERT_FALSE (found.empty());
    // The scan's picture loses the analysis behind it (as while a new analysis is on its way):
    // the path grows, what was found stays.
    auto& picture = const_cast<spectral::SpectralColourSnapshot&> (*t.state().snapshot);
    const auto analysis = picture.source;
    picture.source = std::make_shared<spectral::SpectralAnalysisSnapshot>();
    const auto pathBefore = t.state().path.size();
    bench.dragTo (4.5, 68.8, juce::ModifierKeys::leftButtonModifier, 8);
    EXPECT_GT (t.state().path.size(), pathBefore);
    EXPECT_EQ (t.state().notes.size(), found.size());
    picture.source = analysis;
    bench.release();
    EXPECT_EQ (bench.sequence().noteCount(), 1);
}

TEST (ScanBrushTrace, ATraceShowsTheBrushAndItsReleaseTheToolsCursor)
{
    TraceRoll t;
    ASSERT_TRUE (t.ready);
    auto& bench = t.bench;
    const auto& context = bench.roll().context();
    auto& cursors = bench.roll().registries().folderStates.get<pianoroll::RollCursors>();
    const auto brushAt = [&] (double pitch) {
        return cursors.brushColourCursor (pianoroll::rollcursors::brushColourForPitch (context, (int) pitch));
    };
    for (const int tool : { pianoroll::toolBrush, pianoroll::toolPencil })
    {
        SCOPED_TRACE (tool == pianoroll::toolBrush ? "Brush" : "Pencil");
        bench.state().tool.tool = tool;
        bench.roll().setMouseCursor (juce::MouseCursor::NormalCursor); // as a tool chosen by key, before any move
        bench.pressOnGrid (0.5, 69.3);
        ASSERT_TRUE (t.state().active);
        EXPECT_EQ (bench.roll().getMouseCursor(), brushAt (69.0));
        bench.dragTo (3.0, 69.0, juce::ModifierKeys::leftButtonModifier, 8);
        bench.release();
        const auto after = tool == pianoroll::toolBrush ? brushAt (69.0) : cursors.toolCursor (tool, context.services.themes->currentNoteColour());
        EXPECT_EQ (bench.roll().getMouseCursor(), after);
        bench.typeKey ("Ctrl+Z"); // the traced note goes: the next press traces again
    }
}
