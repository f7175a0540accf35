#include "pianoroll/core/RollState.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "pianoroll/scan/SpectrogramLayerPainting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace glimmerkey;
namespace painting = glimmerkey::pianoroll::spectrogramPainting;

namespace
{
/** A roll with `count` analysed layers of one second of 440 Hz (its second half at another
    frequency when one is given), from beat 0 at 120 BPM. */
struct PaintedLayers : test::ScanRoll
{
    explicit PaintedLayers (int count = 1, test::RollBench::Options options = { 1200, 800 }, double secondHalfHz = 0.0)
        : test::ScanRoll (options)
    {
        const auto file = test::writeScanTone ((folder / "a440.wav"), 440.0, 1.0, 22050.0, 1, secondHalfHz);
        for (int i = 0; i < count; ++i)
        {
            auto* layer = layers.addLayer (file.getFullPathName(), "A" + juce::String (i), 0, false, false);
            layer->analyzer->spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
        }
        for (const auto& layer : layers.layers())
            ready = ready && waitForPicture (*layer->analyzer);
        bench.showAround (0.0, 69.0);
    }
    bool ready = true;
    pianoroll::SpectrogramPaintState& paintState()
    {
        return bench.roll().registries().folderStates.get<pianoroll::SpectrogramPaintState>();
    }
    juce::Colour pixelAt (const juce::Image& picture, double beat, double pitch)
    {
        const auto p = bench.pointAt (beat, pitch);
        return picture.getPixelAt (p.x, p.y);
    }
};
} // namespace

TEST (SpectrogramLayerPainting, TheLayerShowsOverItsSpanAtItsPitchAndNowhereElse)
{
    PaintedLayers t;
    ASSERT_TRUE (t.ready);
    const int id = t.layers.activeLayerId();
    const auto shown = t.bench.render();
    EXPECT_TRUE (t.bench.paintReport().contains ("drawSpectrogramLayerUnder"));
    t.layers.setLayerVisible (id, false);
    const auto hidden = t.bench.render();
    EXPECT_NE (t.pixelAt (shown, 0.5, 69.0), t.pixelAt (hidden, 0.5, 69.0)) << "the tone's row inside the span";
    EXPECT_EQ (t.pixelAt (shown, 6.0, 69.0), t.pixelAt (hidden, 6.0, 69.0)) << "past the layer's end";
    EXPECT_EQ (t.layers.activeLayer()->analyzer->fineImage(), nullptr) << "a hidden layer drops its fine pictures";

    // A repaint of the unmoved view comes from the stretched picture kept from the last one.
    t.layers.setLayerVisible (id, true);
    t.layers.activeLayer()->analyzer->fineViewEnabled = false;
    const auto direct = t.bench.render();
    const auto cached = t.bench.render();
    const auto grid = t.bench.geometry().noteGridArea().toNearestInt();
    int differing = 0;
    for (int y = grid.getY(); y < grid.getBottom(); y += 3)
        for (int x = grid.getX(); x < grid.getRight(); x += 3)
            differing += direct.getPixelAt (x, y) != cached.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    t.layers.activeLayer()->analyzer->fineViewEnabled = true;

    // The time grip of the active layer sits at the layer's start.
    t.layers.setLayerVisible (id, true);
    t.bench.render();
    const auto grip = t.paintState().gripRect;
    ASSERT_FALSE (grip.isEmpty());
    const auto start = t.layers.activeLayer()->analyzer->colourImage()->spanStartBeat;
    EXPECT_NEAR (grip.getCentreX(), t.bench.geometry().beatToX (start), 1.0);

    // Dragging it previews the layer shifted, drawn with the guide line; the model is not touched.
    auto& st = t.paintState();
    st.timeDragActive = true;
    st.timeDragBeats = 4.0;
    const auto dragged = t.bench.render();
    EXPECT_NEAR (t.paintState().gripRect.getCentreX(), t.bench.geometry().beatToX (start + 4.0), 1.0);
    EXPECT_NE (t.pixelAt (dragged, 4.5, 69.0), t.pixelAt (hidden, 4.5, 69.0));
    st.timeDragActive = false;
}

TEST (SpectrogramLayerPainting, AScrolledViewLooksAsAFreshPaintOfTheSameView)
{
    // The tone steps from A4 to E5 at beat 1: what a scroll brings in differs from what it takes away.
    PaintedLayers t (1, { 700, 450 }, 659.26);
    ASSERT_TRUE (t.ready);
    t.layers.activeLayer()->analyzer->fineViewEnabled = false;
    const auto grid = t.bench.geometry().noteGridArea().toNearestInt();
    // The picture is sampled without smoothing, stepping from where each run of pixels starts: a
    // pixel may take the colour of the frame or the bin beside it, which the fresh paint shows in
    // the pixel beside it. Anything else (a strip left stale, a turned ring read back wrong) is
    // another colour.
    const auto wrong = [&] (const juce::Image& scrolled, const juce::Image& fresh) {
        const auto apart = [] (juce::Colour a, juce::Colour b) {
            return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
        };
        int n = 0;
        for (int y = grid.getY(); y < grid.getBottom(); ++y)
            for (int x = grid.getX(); x < grid.getRight(); ++x)
            {
                const auto a = scrolled.getPixelAt (x, y);
                bool matched = false;
                for (int dy = -1; dy <= 1 && ! matched; ++dy)
                    for (int dx = -1; dx <= 1 && ! matched; ++dx)
                        matched = grid.contains (x + dx, y + dy) && apart (a, fresh.getPixelAt (x + dx, y + dy)) <= 12;
                n += matched ? 0 : 1;
            }
        return n;
    };
    t.bench.render();
    // Small and large moves, left and right, up and down, and both at once; each frame is
    // compared with the same view painted from nothing.
    // Then zoomed in, the tone's start in view and the tone running past the grid's right edge;
    // last moved on by small steps across the step to E5: the columns coming in from the right
    // show E5 where the ring still holds the A4 that left on the left.
    const struct
    {
        double beat, pitch;
        float zoom;
    } views[] = { { -0.3, 69.0, 1 }, { -0.25, 69.0, 1 }, { 0.4, 69.0, 1 }, { 0.4, 72.0, 1 }, { -0.1, 66.0, 1 }, { 3.0, 60.0, 1 }, { -0.2, 69.5, 1 },
                  { -0.08, 69.0, 12 }, { -0.06, 69.0, 12 }, { 0.02, 69.0, 12 }, { -0.01, 69.5, 12 }, { 0.05, 68.0, 12 },
                  { 0.3, 72.5, 30 }, { 0.34, 72.5, 30 }, { 0.4, 72.5, 30 }, { 0.43, 72.5, 30 }, { 0.41, 72.5, 30 } };
    const float zoom = t.bench.state().view.zoomX;
    for (const auto& v : views)
    {
        t.bench.state().view.zoomX = zoom * v.zoom;
        t.bench.showAround (v.beat, v.pitch);
        const auto scrolled = t.bench.render();
        t.paintState().coarseCaches.clear();
        const auto fresh = t.bench.render();
        EXPECT_EQ (wrong (scrolled, fresh), 0) << "beat " << v.beat << ", pitch " << v.pitch;
    }
}

TEST (SpectrogramLayerPainting, TheDisplayBandClipsEveryLayerToItsRows)
{
    PaintedLayers t;
    ASSERT_TRUE (t.ready);
    auto& range = pianoroll::scanPanel::stateOf (t.bench.roll().context()).range;
    const int id = t.layers.activeLayerId();
    t.layers.setLayerVisible (id, false);
    const auto hidden = t.bench.render();
    t.layers.setLayerVisible (id, true);

    range.lowHz = 1000.0;
    range.highHz = 2000.0;
    EXPECT_EQ (t.pixelAt (t.bench.render(), 0.5, 69.0), t.pixelAt (hidden, 0.5, 69.0)) << "440 Hz lies outside 1-2 kHz";
    range.lowHz = 200.0;
    range.highHz = 800.0;
    EXPECT_NE (t.pixelAt (t.bench.render(), 0.5, 69.0), t.pixelAt (hidden, 0.5, 69.0));

    // 200..800 Hz at A440: the band's edges are the centres of pitches 79.35 and 55.35.
    EXPECT_NEAR (painting::pitchOfHz (800.0, 440.0, 0), 79.35, 0.01);
    EXPECT_NEAR (painting::pitchOfHz (200.0, 440.0, 0), 55.35, 0.01);
    EXPECT_NEAR (painting::pitchOfHz (200.0, 440.0, 1), 67.35, 0.01);
    EXPECT_TRUE (std::isfinite (painting::pitchOfHz (200.0, 0.0, 0))) << "a zero reference pitch is held at 1 Hz";
}

TEST (SpectrogramLayerPainting, SoloAndThePixelBudgetDecideWhatIsDrawnAndRefined)
{
    // A grid of about 2750 x 2400 pixels: the active layer and one other get fine pictures.
    PaintedLayers t (3, { 2800, 2530 });
    ASSERT_TRUE (t.ready);
    t.bench.render();
    const auto& view = t.paintState().lastViewport;
    const auto pixels = (std::int64_t) view.width * view.height;
    ASSERT_GT (3 * pixels, (std::int64_t) 1 << 24);
    ASSERT_LE (2 * pixels, (std::int64_t) 1 << 24);
    EXPECT_EQ (t.paintState().lastDrawnLayers, 3);
    EXPECT_EQ (t.paintState().lastFineLayers, 2);

    const int soloId = t.layers.layers()[1]->id;
    t.layers.setLayerSolo (soloId, true);
    t.bench.render();
    EXPECT_EQ (t.paintState().lastDrawnLayers, 1);
    for (const auto& layer : t.layers.layers())
    {
        if (layer->id != soloId)
        {
            EXPECT_EQ (layer->analyzer->fineImage(), nullptr) << "excluded by solo: caches reset";
        }
    }
}

TEST (SpectrogramLayerPainting, NoLayersOrAFlatRollDrawNothing)
{
    test::ScanRoll roll;
    roll.bench.render();
    auto& st = roll.bench.roll().registries().folderStates.get<pianoroll::SpectrogramPaintState>();
    EXPECT_TRUE (st.gripRect.isEmpty());
    EXPECT_EQ (st.lastDrawnLayers, 0);
    // A layer still analysing (no picture yet) is passed over.
    roll.layers.addLayer ("/nowhere/take.wav", "Take", 0, false, false);
    roll.bench.render();
    EXPECT_EQ (st.lastDrawnLayers, 0);
    EXPECT_TRUE (st.gripRect.isEmpty());
}
