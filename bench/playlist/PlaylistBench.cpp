// The playlist's hot paths: painting a full band of clips with miniature notes (it repaints on
// every mouse move over the column and every drag step), one feedback check, and one clip drag
// step that re-flattens a large arrangement.
#include "editor/feedback/FeedbackDetector.h"
#include "editor/playlist/PlaylistView.h"
#include "model/Arrangement.h"
#include "model/ArrangementFlattener.h"
#include "model/NoteSequence.h"
#include "prefs/ThemeStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using namespace glimmerkey;

/** 16 tracks x 64 clips of 16 patterns, each pattern 4 beats with `notesPerPattern` notes, every
    fourth note bent. */
void fillArrangement (model::Arrangement& a, int tracks, int clipsPerTrack, int notesPerPattern)
{
    a.reset (4.0);
    std::vector<int> patterns;
    for (int p = 0; p < 16; ++p)
    {
        auto& pattern = a.addPattern ("P" + juce::String (p), 4.0);
        model::NoteSequence::NoteList notes;
        for (int i = 0; i < notesPerPattern; ++i)
        {
            model::NoteData n;
            n.noteNumber = 48 + (i * 7 + p) % 24;
            n.startBeat = 4.0 * i / notesPerPattern;
            n.lengthBeats = 4.0 / notesPerPattern;
            if (i % 4 == 0)
            {
                model::PitchPoint a0, a1, a2;
                a1.time = 0.5;
                a1.pitch = 1.0;
                a2.time = 1.0;
                a2.pitch = -2.0;
                n.pitchPoints = { a0, a1, a2 };
            }
            notes.push_back (n);
        }
        pattern.sequence()->replaceAllNotes (std::move (notes));
        patterns.push_back (pattern.id);
    }
    while ((int) a.tracks().size() < tracks)
        a.addTrack ("T");
    for (int t = 0; t < tracks; ++t)
        for (int c = 0; c < clipsPerTrack; ++c)
            a.addClip (a.tracks()[(size_t) t], patterns[(size_t) ((t + c) % 16)], 4.0 * c, 4.0);
}

/** A 1920 x 400 band over `a`, zoomed so the 64 clips (256 beats) run across it. */
std::unique_ptr<PlaylistView> bandOver (model::Arrangement& a)
{
    auto view = std::make_unique<PlaylistView> (glimmerkey::prefs::ThemeStore::instance());
    view->setBounds (0, 0, 1920, 400);
    view->setArrangement (&a);
    view->state().pixelsPerBeat = 7.0;
    return view;
}

void paintInto (juce::Image& image, PlaylistView& view)
{
    juce::Graphics g (image);
    view.paintEntireComponent (g, true);
    benchmark::DoNotOptimize (image.getPixelAt (960, 200));
}

void playlistPaint16x64Clips1920x400 (benchmark::State& state)
{
    model::Arrangement a;
    fillArrangement (a, 16, 64, 32);
    auto view = bandOver (a);
    juce::Image image (juce::Image::ARGB, 1920, 400, true, juce::SoftwareImageType());
    for (auto _ : state)
        paintInto (image, *view);
}
BENCHMARK (playlistPaint16x64Clips1920x400)->Unit (benchmark::kMillisecond);

/** The same band scrolled by a pixel each frame: the clips move, their pictures stay. */
void playlistPaintScrolling16x64Clips1920x400 (benchmark::State& state)
{
    model::Arrangement a;
    fillArrangement (a, 16, 64, 32);
    auto view = bandOver (a);
    juce::Image image (juce::Image::ARGB, 1920, 400, true, juce::SoftwareImageType());
    int frame = 0;
    for (auto _ : state)
    {
        view->state().scrollBeat = (frame++ % 64) / 7.0;
        paintInto (image, *view);
    }
}
BENCHMARK (playlistPaintScrolling16x64Clips1920x400)->Unit (benchmark::kMillisecond);

/** The first paint of a new view: every clip picture is drawn before it is stamped. */
void playlistFirstPaint16x64Clips1920x400 (benchmark::State& state)
{
    model::Arrangement a;
    fillArrangement (a, 16, 64, 32);
    juce::Image image (juce::Image::ARGB, 1920, 400, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        state.PauseTiming();
        auto view = bandOver (a);
        state.ResumeTiming();
        paintInto (image, *view);
    }
}
BENCHMARK (playlistFirstPaint16x64Clips1920x400)->Unit (benchmark::kMillisecond);

void feedbackCheck301Lags512Terms (benchmark::State& state)
{
    std::vector<float> voice (editor::FeedbackDetector::ringSize), output (editor::FeedbackDetector::ringSize);
    juce::Random r (3);
    for (size_t i = 0; i < voice.size(); ++i)
    {
        output[i] = r.nextFloat() - 0.5f;
        voice[i] = r.nextFloat() - 0.5f;
    }
    std::uint64_t counter = 100000;
    for (auto _ : state)
        benchmark::DoNotOptimize (editor::FeedbackDetector::bestCorrelation (voice.data(), output.data(), counter++));
}
BENCHMARK (feedbackCheck301Lags512Terms)->Unit (benchmark::kMicrosecond);

void clipDragStepReflattening16kNotes (benchmark::State& state)
{
    // 16 tracks x 32 clips x 32 notes = 16,384 flattened notes; each step moves one clip and
    // flattens again, as a drag step followed by the owner's re-flatten does.
    model::Arrangement a;
    fillArrangement (a, 16, 32, 32);
    model::ArrangementIdMap ids;
    model::NoteSequence target;
    model::flattenArrangement (ids, a, target, false);
    auto& clip = a.tracks()[3].clips[5];
    int step = 0;
    for (auto _ : state)
    {
        clip.start = 20.0 + (step++ & 1);
        a.setChanged();
        benchmark::DoNotOptimize (model::flattenArrangement (ids, a, target, false));
    }
}
BENCHMARK (clipDragStepReflattening16kNotes)->Unit (benchmark::kMillisecond);
} // namespace
