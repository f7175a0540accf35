#pragma once

#include "model/NoteData.h"
#include "processor/engine/PlaybackNotes.h"
#include "processor/triggers/TriggerSlot.h"

#include <array>
#include <cstdint>
#include <vector>

namespace glimmerkey::processor
{
class EngineTraceLog;

/** Turns the active poly trigger slots into the block's merged note views: each slot's cue window
    played once from the slot's start, then (looping while held) its loop section pass after pass,
    at most five loop passes per note and block, with notes tied across the loop seam when asked.

    Each slot keeps the indices of the notes that overlap its window, found again only when the
    played notes or the slot's window change, so a block costs the window's notes, not the sketch's. */
class TriggerSlotNotes
{
public:
    static constexpr int numSlots = 8;
    static constexpr int maxExtraPasses = 4;

    struct Options
    {
        bool loopWhileHeld = true;
        bool tieAtLoop = false;
    };

    /** Message thread: room for `candidatesPerSlot` overlapping notes per slot. A window with more
        notes is scanned in full every block instead. */
    void prepare (int candidatesPerSlot);

    /** Audio thread: appends the notes of every active slot sounding in [b0, b1) to `out`.
        `version` tells one published list from another at the same address. */
    void emit (const std::array<TriggerSlot, numSlots>& slots, const model::PublishedNoteList& notes,
               std::uint64_t version, double b0, double b1, const Options& options, ViewNoteSet& out,
               EngineTraceLog* trace) noexcept;

private:
    struct Candidates
    {
        std::vector<int> indices;
        const model::PublishedNoteList* list = nullptr;
        std::uint64_t version = 0;
        double cueBeat = 0.0, loopLength = 0.0;
        bool valid = false;
        bool overflow = false;
    };

    void refresh (Candidates&, const TriggerSlot&, const model::PublishedNoteList&, std::uint64_t version) noexcept;
    void emitLooped (int slotIndex, const TriggerSlot&, const Candidates&, const model::PublishedNoteList&,
                     double b0, double b1, const Options&, ViewNoteSet& out, EngineTraceLog* trace) noexcept;
    void emitUnlooped (int slotIndex, const TriggerSlot&, const model::PublishedNoteList&, double b0, double b1,
                       ViewNoteSet& out) noexcept;

    std::array<Candidates, numSlots> candidates;
    std::array<bool, 128> keyTied {};
    std::array<double, 128> keyLoopBackEnd {};
};
} // namespace glimmerkey::processor
