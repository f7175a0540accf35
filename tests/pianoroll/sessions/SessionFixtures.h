#pragma once

#include "model/NoteSequence.h"
#include "model/sequence/NoteSnapshotReader.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace glimmerkey::test::sessions
{
using NoteList = std::vector<model::NoteData>;

/** A note with something in every curve a preview could disturb: pitch points with handles, a
    pressure curve, a pitch LFO. */
inline model::NoteData curvedNote (int pitch, double start)
{
    model::NoteData n;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = 0.75;
    n.velocity = 90;
    for (int i = 0; i < 4; ++i)
    {
        model::PitchPoint p;
        p.time = i / 3.0;
        p.pitch = 0.25 * i;
        p.handleOutX = 0.05;
        p.handleOutY = 0.1 * i;
        n.pitchPoints.push_back (p);
    }
    n.pressurePoints = { { 0.0, 0.2 }, { 0.5, 0.9 }, { 1.0, 0.4 } };
    model::PitchLfo lfo;
    lfo.startTime = 0.1;
    lfo.endTime = 0.8;
    n.pitchLfos.push_back (lfo);
    return n;
}

/** Selects exactly these notes, the first the primary one. */
inline void selectNotes (const pianoroll::RollContext& context, const std::vector<int>& ids)
{
    auto& selection = context.state.selection;
    selection.clear();
    for (const int id : ids)
        selection.notes.insert (id);
    selection.primaryId = ids.empty() ? -1 : ids.front();
}

/** A sequence of `count` curved notes, returning their ids in order. */
inline std::vector<int> fillCurved (model::NoteSequence& sequence, int count)
{
    NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (curvedNote (60 + i, i * 1.0));
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    std::vector<int> ids;
    for (const auto& n : sequence.copyNotes())
        ids.push_back (n.id);
    return ids;
}

/** The notes of `sequence` whose id is in `ids`, in model order. */
inline NoteList notesWithIds (const model::NoteSequence& sequence, const std::set<int>& ids)
{
    NoteList out;
    for (const auto& n : sequence.copyNotes())
        if (ids.count (n.id) != 0)
            out.push_back (n);
    return out;
}

/** A preview that changes time, velocity and curves of every note it is given by `amount`. */
inline NoteList nudged (const NoteList& notes, double amount)
{
    auto out = notes;
    for (auto& n : out)
    {
        n.startBeat += amount;
        n.velocity = std::clamp (n.velocity + (int) (amount * 10.0), 1, 127);
        if (! n.pitchPoints.empty())
            n.pitchPoints[1].pitch += amount;
        if (! n.pressurePoints.empty())
            n.pressurePoints[0].value = 1.0;
        n.pitchLfos.clear();
    }
    return out;
}

/** What the audio thread would play now, as notes. */
inline NoteList playedNotes (model::NoteSequence& sequence)
{
    model::NoteSnapshotReader reader;
    sequence.readSnapshotForAudio (reader);
    return reader.notes().toVector();
}

/** The note with this id in a list (a copy; a default note with id -1 when absent). */
inline model::NoteData noteIn (const NoteList& notes, int id)
{
    for (const auto& n : notes)
        if (n.id == id)
            return n;
    model::NoteData none;
    none.id = -1;
    return none;
}

/** Opens the groove dialog as the header's Groove pill does and returns its session (over every
    note of the sketch); null when none opened. */
inline pianoroll::RollSessions::Session* openGrooveAsThePillDoes (pianoroll::RollSessions& sessions, const pianoroll::RollContext& context)
{
    const auto& open = context.registries.folderStates.get<pianoroll::HeaderControlsState>().openGrooveDialog;
    if (! open)
        return nullptr;
    open (context);
    return sessions.find (pianoroll::noteEditSessions::grooveKind);
}
/** A roll over four curved notes, its sessions and its context. */
struct RollWithCurvedNotes : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    std::vector<int> ids = fillCurved (sequence, 4);
    NoteList before = sequence.copyNotes();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();

    double startBefore (int id) const { return noteIn (before, id).startBeat; }
};
} // namespace glimmerkey::test::sessions
