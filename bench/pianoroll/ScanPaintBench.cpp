// The scan layers' painting at 1920 x 1080: a three-minute recording in view as the coarse picture
// of the whole analysis, as the fine picture of the view, and the "Scan Audio" card over the roll.
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "prefs/Preferences.h"
#include "pianoroll/scan/SpectrogramLayerPainting.h"
#include "pianoroll/support/RollPaintBench.h"
#include "spectral/ScanLayerSet.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <thread>

namespace glimmerkey::benchscan
{
namespace
{
// Writes a synthetic melody to disk, has a scan layer analyse it, and times how long the result
// takes to paint. The three spectrogram benchmarks share one scene type, whose constructor waits
// for the analysis and paints once, so neither cost falls inside a timed loop. The two scrolling
// ones move the view and lay it out again with the clock paused. The card and panel benchmarks
// need no recording and fill in their state by hand.
constexpr double rate = 22050.0;

/** Three minutes of a melody with harmonics, one note per half second. */
juce::File writeRecording (const juce::File& file, double seconds)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), rate, 1, 16, {}, 0));
    // The writer deletes the stream it was made with, so ownership is given up here; otherwise the
    // stream would be deleted twice.
    out.release();
    const int n = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (1, n);
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // Integer division gives the step number: 11025 samples per step, so steps 0 to 4 play 55,
        // 60, 65, 70 and, as 20 % 19 is 1, 56. Notes stay within 55 to 73.
        const int note = 55 + (i / (int) (rate / 2)) * 5 % 19;
        // The phase is accumulated rather than computed from i, so the wave stays continuous where
        // the note changes; a jump there would add a broadband click to the spectrum.
        phase += 2.0 * juce::MathConstants<double>::pi * 440.0 * std::pow (2.0, (note - 69) / 12.0) / rate;
        // The three partials sum to at most 0.52, so the 16-bit file cannot clip.
        buffer.setSample (0, i, (float) (0.3 * std::sin (phase) + 0.15 * std::sin (2 * phase) + 0.07 * std::sin (3 * phase)));
    }
    writer->writeFromAudioSampleBuffer (buffer, 0, n);
    return file;
}

// Member order matters: the context is made from the graphics, which draws into the frame, so each
// must exist before the next. Destruction runs in reverse, so the folder outlives the layers that
// were given a file in it.
struct ScanScene
{
    test::TempFolder folder;
    spectral::ScanLayerSet layers;
    test::RollPaintBench paint { 1920, 1080 };
    pianoroll::SpectrogramPaintState spectrogram;
    juce::Image frame { juce::Image::ARGB, 1920, 1080, true };
    std::unique_ptr<juce::Graphics> graphics = std::make_unique<juce::Graphics> (frame);
    pianoroll::RollPaintContext context = paint.context (*graphics);

    explicit ScanScene (bool fine)
    {
        const auto file = writeRecording ((folder / "three minutes.wav"), 180.0);
        auto* layer = layers.addLayer (file.getFullPathName(), "Recording", 0, false, false);
        auto& a = *layer->analyzer;
        a.fineViewEnabled = fine;
        a.spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
        // The coarse picture has to exist before going on, because the fine wait below reads its
        // generation.
        while (a.isAnalysing() || a.colourImage() == nullptr)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        // The whole recording (360 beats) in view.
        paint.state.view.zoomX = (float) paint.geometry().contentBeats() / 360.0f;
        paint.scrollTo (0.0, 90.0);
        context.scanLayers = &layers;
        pianoroll::spectrogramPainting::draw (context, spectrogram);
        // Repaints between sleeps until the fine picture comes from the same snapshot as the
        // coarse one. The sleeps add up to at most 2000 x 10 ms, or 20 seconds, after which the
        // scene goes on with what it has.
        if (fine)
            for (int i = 0; i < 2000 && (a.fineImage() == nullptr || a.fineImage()->snapshotGeneration != a.colourImage()->snapshotGeneration); ++i)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
                pianoroll::spectrogramPainting::draw (context, spectrogram);
            }
    }
};

void BM_SpectrogramLayerPaint (benchmark::State& state)
{
    // The library may call this function several times while settling on an iteration count, and
    // each call writes and analyses the recording anew.
    ScanScene scene (state.range (0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::spectrogramPainting::draw (scene.context, scene.spectrogram));
    // Shows whether the fine picture really took part in the last paint, which the argument alone
    // does not prove.
    state.counters["fineLayers"] = scene.spectrogram.lastFineLayers;
}
BENCHMARK (BM_SpectrogramLayerPaint)->Arg (0)->Arg (1)->ArgNames ({ "fine" })->Unit (benchmark::kMillisecond);

/** The coarse picture while the view scrolls a pixel or so per frame. */
void BM_SpectrogramLayerPaintScrolling (benchmark::State& state)
{
    ScanScene scene (false);
    int frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Alternates between 0 and 0.25 beats; with 360 beats across at most 1920 pixels, that is
        // up to about 1.3 pixels.
        scene.paint.state.view.scrollX = (float) (frame++ % 2) * 0.25f;
        scene.paint.render(); // lays out the moved view
        state.ResumeTiming();
        benchmark::DoNotOptimize (pianoroll::spectrogramPainting::draw (scene.context, scene.spectrogram));
    }
}
BENCHMARK (BM_SpectrogramLayerPaintScrolling)->Unit (benchmark::kMillisecond);

/** A fast scroll: each frame moves the view by a tenth of its width, left and right in turn. */
void BM_SpectrogramLayerPaintFastScroll (benchmark::State& state)
{
    ScanScene scene (false);
    int frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // 36 of the 360 beats in view is the tenth; alternating with 0 keeps the position bounded
        // however many iterations run.
        scene.paint.state.view.scrollX = (float) (frame++ % 2) * 36.0f;
        scene.paint.render();
        state.ResumeTiming();
        benchmark::DoNotOptimize (pianoroll::spectrogramPainting::draw (scene.context, scene.spectrogram));
    }
}
BENCHMARK (BM_SpectrogramLayerPaintFastScroll)->Unit (benchmark::kMillisecond);

void BM_ScanAudioCardPaint (benchmark::State& state)
{
    test::RollPaintBench paint { 1920, 1080 };
    juce::Image frame (juce::Image::ARGB, 1920, 1080, true);
    juce::Graphics g (frame);
    auto context = paint.context (g);
    pianoroll::ScanAudioCardState card;
    card.open = true;
    card.file.path = "/music/take 90bpm.wav";
    // A flat row of 600 peaks stands for the waveform, so no audio has to be decoded first.
    card.file.peaks.assign (600, 0.5f);
    card.file.durationSeconds = 180.0;
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::scanAudioCard::paint (context, card));
}
BENCHMARK (BM_ScanAudioCardPaint)->Unit (benchmark::kMillisecond);
/** The scan panel with eight layers, on its LAYERS, LOOK and EXTRACT tabs. */
void BM_ScanPanelPaint (benchmark::State& state)
{
    test::RollPaintBench paint { 1920, 1080 };
    juce::Image frame (juce::Image::ARGB, 1920, 1080, true);
    juce::Graphics g (frame);
    spectral::ScanLayerSet layers;
    for (int i = 0; i < spectral::ScanLayerSet::maxLayers; ++i)
        layers.addLayer ("/nowhere/take.wav", "Take " + juce::String (i), 0, false, false);
    auto context = paint.context (g);
    context.scanLayers = &layers;
    // The preferences are one shared instance and the value outlasts this run, so each run sets
    // its own tab before painting.
    prefs::Preferences::instance().scanPanelTab = (int) state.range (0);
    pianoroll::ScanPanelState panel;
    pianoroll::ScanExtractionSession extraction;
    for (auto _ : state)
        benchmark::DoNotOptimize (pianoroll::scanPanel::paint (context, panel, extraction));
}
BENCHMARK (BM_ScanPanelPaint)->Arg (0)->Arg (1)->Arg (4)->ArgNames ({ "tab" })->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey::benchscan
