#include "pianoroll/lfo/LfoAnchors.h"

#include "model/CurveEvaluation.h"
#include "model/CurveHash.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfo/LaneLfoRefit.h"
#include "voice/takes/LfoRenderer.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace glimmerkey::pianoroll::lfoAnchors
{
namespace
{
/** Below one refitted note per this many notes of the sketch, the notes are looked up by id
    (a copy each) rather than found in a walk of every cell. */
constexpr size_t notesPerLookup = 64;

/** Re-anchors and renders every LFO of `lfos` but `skip` against `points`; false when there is none. */
bool refitLfos (std::vector<model::PitchLfo>& lfos, const std::vector<model::PitchPoint>& points, int skip)
{
    if (lfos.empty())
        return false;
    const auto base = [&points] (double x) { return model::evaluatePitchCurve (points, x); };
    bool changed = false;
    for (int i = 0; i < (int) lfos.size(); ++i)
    {
        if (i == skip)
            continue;
        auto& lfo = lfos[(size_t) i];
        const auto [e, f] = anchoredRange (lfo, points);
        lfo.startTime = e;
        lfo.endTime = f;
        lfo.startPitch = model::evaluatePitchCurve (points, e);
        lfo.endPitch = model::evaluatePitchCurve (points, f);
        lfo.generatedPoints = voice::renderLfoToPitchPoints (lfo, base);
        changed = true;
    }
    return changed;
}

std::uint64_t fingerprintOf (const std::vector<model::PitchPoint>& curve, const std::vector<model::PitchLfo>& lfos) noexcept
{
    model::CurveHash h;
    h.mix (curve);
    for (const auto& lfo : lfos)
    {
        for (const double v : { lfo.startTime, lfo.endTime, lfo.startPitch, lfo.endPitch, (double) lfo.startAnchor,
                                (double) lfo.endAnchor, lfo.cycles, lfo.depth, (double) lfo.tied, (double) lfo.perpendicular,
                                (double) lfo.syncMode, (double) lfo.keepEnd })
            h.mix (v);
        h.mix (lfo.shapePoints);
        h.mix (lfo.depthPoints);
        h.mix (lfo.speedPoints);
        h.mix (lfo.generatedPoints);
    }
    return h.value();
}
} // namespace

bool refit (model::NoteData& note, int skip)
{
    return refitLfos (note.pitchLfos, note.pitchPoints, skip);
}

std::uint64_t fingerprintOf (const model::NoteData& note) noexcept
{
    return fingerprintOf (note.pitchPoints, note.pitchLfos);
}

void refitNotes (model::NoteSequence& sequence, const std::vector<int>& ids, RefitMemory* memory, RefitSkip skip)
{
    // Read from the shared cells and refit into one reused list of LFOs: a note is copied only
    // when its refit differs from what it holds, so a move that leaves every curve as it was
    // copies and writes nothing.
    // A few notes are looked up by id (an edit of one note among many then costs that note, not
    // a walk of the sketch); many are found in one walk of the cells.
    std::unordered_map<int, const model::NoteData*> byId;
    byId.reserve (ids.size());
    for (const int id : ids)
        byId.emplace (id, nullptr);
    model::NoteSequence::SharedNoteCells cells;
    std::vector<model::NoteData> looked;
    if (byId.size() * notesPerLookup < (size_t) sequence.noteCount())
    {
        looked.reserve (byId.size());
        for (auto& [id, note] : byId)
            if (auto found = sequence.findNote (id))
            {
                looked.push_back (std::move (*found));
                note = &looked.back();
            }
    }
    else
    {
        cells = sequence.shareNoteCells();
        if (cells == nullptr)
            return;
        for (const auto& cell : *cells)
            if (cell != nullptr)
                if (const auto found = byId.find (cell->id); found != byId.end() && found->second == nullptr)
                    found->second = cell.get();
    }
    model::NoteSequence::NoteList changed;
    std::vector<model::PitchLfo> lfos;
    for (const int id : ids)
    {
        const auto* current = byId[id];
        if (current == nullptr || current->pitchLfos.empty())
            continue;
        if (memory != nullptr)
            if (const auto known = memory->fingerprints.find (id);
                known != memory->fingerprints.end() && known->second == fingerprintOf (*current))
                continue;
        lfos = current->pitchLfos;
        if (! refitLfos (lfos, current->pitchPoints, id == skip.noteId ? skip.lfoIndex : -1))
            continue;
        if (memory != nullptr)
            memory->fingerprints[id] = fingerprintOf (current->pitchPoints, lfos);
        if (lfos == current->pitchLfos)
            continue;
        auto note = *current;
        note.pitchLfos = std::move (lfos);
        lfos = {};
        changed.push_back (std::move (note));
    }
    sequence.replaceNotes (changed);
}

void reanchorNoteLfos (const RollContext& context, int noteId)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    // The LFO open in the generator is the generator's to render.
    const auto& edit = context.state.curveEdit;
    refitNotes (*sequence, { noteId }, nullptr, { edit.lfoDialogNoteId, edit.lfoDialogIndex });
}

void reanchorNotesLfos (const RollContext& context, const std::vector<int>& noteIds)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr || noteIds.empty())
        return;
    const auto& edit = context.state.curveEdit;
    refitNotes (*sequence, noteIds, nullptr, { edit.lfoDialogNoteId, edit.lfoDialogIndex });
}

void bindHooks (const RollContext& context, RollHooks& hooks)
{
    hooks.reanchorNoteLfos = [&context] (int noteId) { reanchorNoteLfos (context, noteId); };
    hooks.reanchorNotesLfos = [&context] (const std::vector<int>& noteIds) { reanchorNotesLfos (context, noteIds); };
    // The LFOs on expression curves and CC lanes are kept on their curves the same way.
    laneLfoRefit::bindHooks (context, hooks);
}
} // namespace glimmerkey::pianoroll::lfoAnchors
