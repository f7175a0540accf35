// One live-preview step of the quantize and groove dialogs through the roll, over 5,000 selected
// notes: the settings change, the snapshot goes back, the engine runs, the notes are written by
// id in one publish and the roll's copy is synced.
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "engines/QuantizeEngine.h"
#include "model/NoteData.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "pianoroll/tidy/QuantizeSession.h"

#include "CurvedSketch.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace glimmerkey;

namespace
{
/** `count` curved notes played a little off the grid, every one selected in the roll. */
struct PlayedSketch
{
    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll;

    explicit PlayedSketch (int count)
    {
        auto notes = bench::curvedNotes (count, 0.2);
        for (std::size_t i = 0; i < notes.size(); ++i)
            notes[i].startBeat += 0.013 * (double) ((i * 7) % 5) - 0.02;
        for (auto& n : notes)
            n.startBeat = std::max (0.0, n.startBeat);
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        roll = std::make_unique<PianoRollEditor> (&sequence);
        roll->setBounds (0, 0, 1920, 1080);
        for (const auto& n : sequence.copyNotes())
            roll->state.selection.notes.insert (n.id);
    }
};

void BM_QuantizePreviewStep (benchmark::State& state)
{
    PlayedSketch sketch ((int) state.range (0));
    auto* dialog = pianoroll::quantizeSession::open (sketch.roll->editSessions(), sketch.roll->context());
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    float strength = 0.0f;
    for (auto _ : state)
    {
        strength = strength > 0.9f ? 0.1f : strength + 0.1f;
        dialog->settings.startStrength = strength;
        dialog->onChange (dialog->settings);
        sketch.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_QuantizePreviewStep)->Arg (5000)->Unit (benchmark::kMillisecond);

void BM_GroovePreviewStep (benchmark::State& state)
{
    PlayedSketch sketch ((int) state.range (0));
    auto* dialog = pianoroll::grooveSession::open (sketch.roll->editSessions(), sketch.roll->context());
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    float swing = 0.0f;
    for (auto _ : state)
    {
        swing = swing > 1.2f ? 0.1f : swing + 0.1f;
        dialog->settings.swing = swing;
        dialog->onChange (dialog->settings);
        sketch.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_GroovePreviewStep)->Arg (5000)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The engine alone over the same notes: how much of the preview step is the quantize itself. */
void BM_QuantizeEngineOnly (benchmark::State& state)
{
    PlayedSketch sketch ((int) state.range (0));
    const auto notes = sketch.sequence.copyNotes();
    engines::QuantizeSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize (engines::quantizeNotes (notes, settings, 120.0, 1u));
}
BENCHMARK (BM_QuantizeEngineOnly)->Arg (5000)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The scoop search alone over 20,000 sung notes (a scoop into the pitch, then a wobble), each at
    the limit a tempo of 120 gives a beat-long note: what the start pass of every quantize preview
    spends on them. */
void BM_QuantizeScoopSearch (benchmark::State& state)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 20000; ++i)
    {
        model::NoteData n;
        n.startBeat = i * 0.5;
        n.lengthBeats = 1.0;
        const double depth = i % 2 == 0 ? -1.5 : 2.0, arrives = 0.05 + 0.01 * (i % 40);
        for (int k = 0; k <= (int) state.range (0); ++k)
        {
            const double t = (double) k / (double) state.range (0);
            const double scoop = t < arrives ? depth * (1.0 - t / arrives) : 0.0;
            n.pitchPoints.push_back ({ t, scoop + 0.03 * std::sin (t * 50.0 + i), -0.005, 0.0, 0.005, 0.0, false, false });
        }
        notes.push_back (std::move (n));
    }
    for (auto _ : state)
        for (const auto& n : notes)
            benchmark::DoNotOptimize (engines::findScoopArrival (n, 0.32));
}
BENCHMARK (BM_QuantizeScoopSearch)->Arg (12)->Arg (200)->Unit (benchmark::kMillisecond);
} // namespace
