#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/sessions/EditSession.h"
#include "pianoroll/sessions/RollSessions.h"

#include "CurvedSketch.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
/** The first `touched` notes of the sequence, as a session's snapshot. */
model::NoteSequence::NoteList firstNotes (const model::NoteSequence& sequence, int touched)
{
    auto notes = sequence.copyNotes();
    notes.resize ((size_t) std::min<int> (touched, (int) notes.size()));
    return notes;
}

/** A quantize-like preview: every note's start pulled towards the sixteenth grid. */
model::NoteSequence::NoteList pullToGrid (const model::NoteSequence::NoteList& snapshot, double strength)
{
    auto out = snapshot;
    for (auto& n : out)
    {
        const double target = std::round (n.startBeat * 4.0) / 4.0;
        n.startBeat += (target - n.startBeat) * strength + 0.01;
    }
    return out;
}

/** One preview step of a session over 2,000 notes (restore, compute, write back, one publish),
    in a sketch of range(0) notes. */
void BM_EditSessionPreviewStep (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (bench::curvedNotes ((int) state.range (0), 0.5));
    pianoroll::EditSession session (sequence, firstNotes (sequence, 2000));
    double strength = 0.0;
    for (auto _ : state)
    {
        strength = strength > 0.9 ? 0.0 : strength + 0.1;
        session.preview ([strength] (const auto& snapshot) { return pullToGrid (snapshot, strength); }, true);
        sequence.releaseRetiredNotes();
    }
}
BENCHMARK (BM_EditSessionPreviewStep)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);

/** The same step through the roll: the preview, then the roll's copy synced and a repaint asked. */
void BM_RollSessionPreviewStep (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (bench::curvedNotes ((int) state.range (0), 0.5));
    PianoRollEditor roll (&sequence);
    roll.setBounds (0, 0, 1920, 1080);
    auto& sessions = roll.editSessions();
    auto* session = sessions.open ("bench", sequence, [&sequence] { return firstNotes (sequence, 2000); });
    double strength = 0.0;
    for (auto _ : state)
    {
        strength = strength > 0.9 ? 0.0 : strength + 0.1;
        sessions.preview (*session, [strength] (const auto& snapshot) { return pullToGrid (snapshot, strength); }, true);
        sequence.releaseRetiredNotes();
    }
    sessions.cancel (*session);
}
BENCHMARK (BM_RollSessionPreviewStep)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace
