/*
 * Changes the one pitch LFO that the roll state holds open, found afresh by note id and LFO index
 * on each call. The store, flip and lock functions run through editOpenLfo, which alters the
 * record, re-anchors the note's LFOs, and then syncs and repaints the roll. The two write
 * functions serve a drag instead: they go straight to the sequence inside the caller's open
 * transaction and leave syncing and repainting to the caller.
 */
#include "pianoroll/lfo/LfoInPlaceEdits.h"

#include "engines/FactoryLfoShapes.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"

namespace glimmerkey::pianoroll::lfoInPlace
{
namespace
{
const char* const lockTexts[] = {
    "START - the wave leaves the start cleanly",
    "END - the wave arrives cleanly at the end",
    "BOTH - the cycle count is kept (clean at both ends with a whole count)",
};

/** Runs `edit` on the open LFO's record as one undo step; the note's LFOs are re-anchored. */
bool editOpenLfo (const RollContext& context, const std::function<bool (model::PitchLfo&)>& edit, bool toGroup = false)
{
    const auto ref = context.state.lfo.envelopeEdit;
    const bool changed = keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
        auto note = seq.findNote (ref.noteId);
        if (! note || ref.index < 0 || ref.index >= (int) note->pitchLfos.size())
            return false;
        if (! edit (note->pitchLfos[(size_t) ref.index]))
            return false;
        // The order matters: the edited note goes back into the sequence first, so the
        // re-anchoring hook works on the new record, and the smart copies come last so they
        // receive the re-anchored result.
        seq.replaceNote (ref.noteId, *note);
        context.hooks.reanchorNoteLfos (ref.noteId);
        if (toGroup)
            seq.propagateToGroup (ref.noteId); // smart copies of the note follow it
        return true;
    });
    // Runs even when the edit was refused, so the roll's notes and picture match the sequence
    // either way.
    context.model.syncNotes();
    context.host.repaintRoll();
    return changed;
}
} // namespace

// Null when no edit is open, the note is gone or the index lies past its LFOs; noteOut is written
// only on success. The result points into the roll's note list, so don't keep it across a sync.
const model::PitchLfo* openLfo (const RollContext& context, const model::NoteData** noteOut)
{
    const auto ref = context.state.lfo.envelopeEdit;
    if (! ref.isSet())
        return nullptr;
    const auto* note = context.model.notes().findById (ref.noteId);
    if (note == nullptr || ref.index >= (int) note->pitchLfos.size())
        return nullptr;
    if (noteOut != nullptr)
        *noteOut = note;
    return &note->pitchLfos[(size_t) ref.index];
}

int nextSpeedLock (int mode, int lockButton) noexcept
{
    // Stored modes outside 0 to 2 are clamped so that they can index the table.
    mode = mode < 0 ? 0 : (mode > 2 ? 2 : mode);
    // Rows are the current mode, columns the start and end button. From START (0) the end button
    // gives BOTH (2); from BOTH the start button releases the start and gives END (1). Pressing
    // the only lock that is on moves it to the other end, so one lock stays on.
    static constexpr int table[3][2] = { { 1, 2 }, { 2, 0 }, { 1, 0 } };
    return table[mode][lockButton == 0 ? 0 : 1];
}

void toggleSpeedLock (const RollContext& context, int lockButton)
{
    const auto* lfo = openLfo (context);
    if (lfo == nullptr)
        return;
    const int mode = nextSpeedLock (lfo->syncMode, lockButton);
    const int current = lfo->syncMode < 0 ? 0 : (lfo->syncMode > 2 ? 2 : lfo->syncMode);
    if (mode == current)
        return;
    editOpenLfo (
        context,
        [&] (model::PitchLfo& edited) {
            edited.syncMode = mode;
            return true;
        },
        true);
    context.state.hover.hoverHelp = juce::String ("Speed lock: ") + lockTexts[mode];
}

void flipShape (const RollContext& context)
{
    editOpenLfo (context, [] (model::PitchLfo& lfo) {
        // An LFO without shape points gets an explicit, mirrored sine stored here.
        auto shape = lfo.shapePoints.empty() ? engines::lfoShapeSine() : lfo.shapePoints;
        for (auto& p : shape)
        {
            // Handle heights are offsets from their point, so they change sign with it: a point at
            // 0.5 with an out handle of 0.2 becomes -0.5 and -0.2.
            p.pitch = juce::jlimit (-1.0, 1.0, -p.pitch);
            p.handleInY = -p.handleInY;
            p.handleOutY = -p.handleOutY;
        }
        lfo.shapePoints = std::move (shape);
        return true;
    });
}

void storeDepthEnvelope (const RollContext& context, const std::vector<model::PitchPoint>& points)
{
    editOpenLfo (context, [&] (model::PitchLfo& lfo) {
        lfo.depthPoints = points;
        return true;
    });
}

void storeSpeedEnvelope (const RollContext& context, const std::vector<model::PitchPoint>& points)
{
    editOpenLfo (context, [&] (model::PitchLfo& lfo) {
        lfo.speedPoints = points;
        return true;
    });
}

void writeDepthEnvelope (const RollContext& context, const std::vector<model::PitchPoint>& points)
{
    const auto ref = context.state.lfo.envelopeEdit;
    if (auto* seq = context.model.model())
    {
        seq->setPitchLfoDepthEnvelope (ref.noteId, ref.index, points);
        context.hooks.reanchorNoteLfos (ref.noteId);
    }
}

void writeSpeedEnvelope (const RollContext& context, const std::vector<model::PitchPoint>& points)
{
    const auto ref = context.state.lfo.envelopeEdit;
    if (auto* seq = context.model.model())
    {
        seq->setPitchLfoSpeedEnvelope (ref.noteId, ref.index, points);
        context.hooks.reanchorNoteLfos (ref.noteId);
    }
}
} // namespace glimmerkey::pianoroll::lfoInPlace
