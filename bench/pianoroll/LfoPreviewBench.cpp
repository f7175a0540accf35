#include "engines/FactoryLfoShapes.h"
#include "dialogs/lfo/LFODialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/lfogen/LfoTemplates.h"
#include "pianoroll/sessions/RollSessions.h"

#include "CurvedSketch.h"

#include <benchmark/benchmark.h>

using namespace glimmerkey;

namespace
{
/** One live-preview step of the LFO generator with 2,000 notes selected: a depth change renders
    the LFO and the session writes it into the edited note (the roll's copy synced). */
void BM_LfoGeneratorPreviewStep (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (bench::curvedNotes (2000, 2.0));
    PianoRollEditor roll (&sequence);
    roll.setBounds (0, 0, 1920, 1080);
    auto& selection = roll.state.selection;
    for (const auto& n : sequence.copyNotes())
        selection.notes.insert (n.id);
    selection.primaryId = sequence.copyNotes().front().id;
    auto* dialog = pianoroll::lfoSpanSession::openForSelection (roll.editSessions(), roll.context());
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    dialog->cyclesSlider.setValue (16.0, juce::dontSendNotification);
    double depth = 1.0;
    for (auto _ : state)
    {
        depth = depth > 20.0 ? 1.0 : depth + 0.7;
        dialog->depthSlider.setValue (depth, juce::sendNotificationSync);
        sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_LfoGeneratorPreviewStep)->Unit (benchmark::kMillisecond);

/** The LFO rendered onto 2,000 selected notes, each over its whole curve (what Apply gives the
    other selected notes and quick LFO gives every selected note). */
void BM_LfoTemplateOver2000Notes (benchmark::State& state)
{
    const auto notes = bench::curvedNotes (2000, 2.0);
    model::PitchLfo lfo;
    lfo.cycles = 16.0;
    lfo.depth = 2.0;
    lfo.shapePoints = engines::lfoShapeSine();
    for (auto _ : state)
    {
        size_t points = 0;
        for (const auto& n : notes)
            for (const auto& record : pianoroll::lfoTemplates::recordsFor (n, lfo, { { 0, (int) n.pitchPoints.size() - 1 } }))
                points += record.generatedPoints.size();
        benchmark::DoNotOptimize (points);
    }
}
BENCHMARK (BM_LfoTemplateOver2000Notes)->Unit (benchmark::kMillisecond);
} // namespace
