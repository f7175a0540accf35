/*
 * Places the notes of each active slot's cue window on the local timeline and adds those views to
 * the block's output. A slot with a positive loop length goes through refresh, which caches the
 * indices of overlapping notes, and then emitLooped, which works out ties and the range of passes
 * before handing each note to emitTriggerNote. Other slots go through emitUnlooped, which reads
 * the whole list each block because their window has no end. The tie tables are shared by all
 * slots and refilled for each slot that needs them, so slots must be handled one after another.
 */
#include "processor/triggers/TriggerSlotNotes.h"

#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/PlaybackId.h"
#include "processor/engine/TraceLine.h"
#include "processor/engine/TriggerNoteEmitter.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
namespace
{
constexpr double epsilon = 1e-6;

int keyOf (const model::NoteData& n) noexcept
{
    // The result indexes the 128-entry tie tables, so an out-of-range note number is pulled to the
    // nearest key.
    return std::clamp (n.noteNumber, 0, 127);
}

/** Calls fn (note) for the slot's candidate notes, or for every note when they did not fit. */
template <typename Fn>
void forEachCandidate (const std::vector<int>& indices, bool overflow, const model::PublishedNoteList& notes, Fn&& fn)
{
    if (overflow)
    {
        for (const auto& n : notes)
            fn (n);
        return;
    }
    for (const int i : indices)
        fn (notes[(std::size_t) i]);
}
} // namespace

void TriggerSlotNotes::prepare (int candidatesPerSlot)
{
    for (auto& c : candidates)
    {
        // Reserving here lets refresh fill the list later without allocating. A negative count
        // reserves nothing.
        c.indices.reserve ((std::size_t) std::max (0, candidatesPerSlot));
        c.valid = false;
    }
}

void TriggerSlotNotes::refresh (Candidates& c, const TriggerSlot& slot, const model::PublishedNoteList& notes,
                                std::uint64_t version) noexcept
{
    // The window values are copies of the slot's own, so exact comparison of the doubles is enough
    // to detect a change.
    if (c.valid && c.list == &notes && c.version == version && c.cueBeat == slot.cueBeat && c.loopLength == slot.loopLength)
        return;

    c.list = &notes;
    c.version = version;
    c.cueBeat = slot.cueBeat;
    c.loopLength = slot.loopLength;
    // Set before the scan so that an overflow is remembered as well, and the failed search is not
    // repeated every block.
    c.valid = true;
    c.overflow = false;
    c.indices.clear();
    const double windowEnd = slot.cueBeat + slot.loopLength;
    for (int i = 0; i < (int) notes.size(); ++i)
    {
        const auto& n = notes[(std::size_t) i];
        // Touching is not overlapping: for a window from 8 to 12, a note ending at 8 or starting
        // at 12 is left out.
        if (! (n.startBeat < windowEnd && n.endBeat() > slot.cueBeat))
            continue;
        // Growing the vector would allocate on the audio thread. A partial list would lose notes,
        // so it is emptied and the overflow flag sends forEachCandidate over the full list.
        if (c.indices.size() >= c.indices.capacity())
        {
            c.overflow = true;
            c.indices.clear();
            return;
        }
        c.indices.push_back (i);
    }
}

void TriggerSlotNotes::emit (const std::array<TriggerSlot, numSlots>& slots, const model::PublishedNoteList& notes,
                             std::uint64_t version, double b0, double b1, const Options& options, ViewNoteSet& out,
                             EngineTraceLog* trace) noexcept
{
    for (int s = 0; s < numSlots; ++s)
    {
        const auto& slot = slots[(std::size_t) s];
        if (! slot.active || slot.startBeat > b0)
            continue;
        if (slot.loopLength > 0.0)
        {
            auto& c = candidates[(std::size_t) s];
            refresh (c, slot, notes, version);
            emitLooped (s, slot, c, notes, b0, b1, options, out, trace);
        }
        else
        {
            emitUnlooped (s, slot, notes, b0, b1, out);
        }
    }
}

void TriggerSlotNotes::emitLooped (int slotIndex, const TriggerSlot& slot, const Candidates& c,
                                   const model::PublishedNoteList& notes, double b0, double b1,
                                   const Options& options, ViewNoteSet& out, EngineTraceLog* trace) noexcept
{
    const double cueBeat = slot.cueBeat;
    const double loopLength = slot.loopLength;
    // A loop-back point at or past the window's end would leave no section: loop the whole window.
    const bool sectionEmpty = loopLength - slot.loopBackOffset <= epsilon;
    const double loopBack = sectionEmpty ? 0.0 : slot.loopBackOffset;
    // With a loop length of 4 and a loop-back offset of 1, the first pass plays 4 beats and each
    // later pass repeats the last 3.
    const double section = loopLength - loopBack;
    const bool ties = options.tieAtLoop && options.loopWhileHeld;

    if (ties)
    {
        keyTied.fill (false);
        keyLoopBackEnd.fill (-1.0);
        // The small step past the loop-back point counts a note that starts there and leaves out
        // one that ends there.
        const double seam = loopBack + epsilon;
        forEachCandidate (c.indices, c.overflow, notes, [&] (const model::NoteData& n) {
            if (n.ghosted || ! (n.startBeat < cueBeat + loopLength && n.endBeat() > cueBeat))
                return;
            const double s = std::max (n.startBeat, cueBeat) - cueBeat;
            // Start and end are measured from the cue, with the part before it cut off. For a cue
            // at 8, a note at 7 lasting 3 beats gives s = 0 and e = 3 - 1 + 0 = 2.
            const double e = n.lengthBeats - std::max (0.0, cueBeat - n.startBeat) + s;
            const auto key = (std::size_t) keyOf (n);
            if (s < loopLength - epsilon && e >= loopLength - epsilon)
                keyTied[key] = true;
            if (s <= seam && seam < e)
                keyLoopBackEnd[key] = std::max (keyLoopBackEnd[key], e);
        });
    }

    // The loop passes that reach into this block, capped so a huge block stays cheap.
    const double firstPassEnd = slot.startBeat + loopLength;
    // First above last makes the pass loop below run zero times unless the block reaches beyond
    // the first pass.
    int firstLoopPass = 1, lastLoopPass = 0;
    if (options.loopWhileHeld && section > epsilon && b1 > firstPassEnd)
    {
        // Pass k starts at firstPassEnd + (k - 1) * section. With firstPassEnd 4, section 3 and a
        // block from 9 to 9.5, the first pass is floor(5 / 3) + 1 = 2, covering 7 to 10, and the
        // uncapped last is ceil(5.5 / 3) + 1 = 3. The lower bound of 1 covers blocks that begin
        // before the first pass ends.
        firstLoopPass = std::max (1, (int) std::floor ((b0 - firstPassEnd) / section) + 1);
        const int uncapped = (int) std::ceil ((b1 - firstPassEnd) / section) + 1;
        lastLoopPass = std::min (uncapped, firstLoopPass + maxExtraPasses);
        if (trace != nullptr && trace->isEnabled())
        {
            TraceLine line;
            line << "TRIG window slot=" << slotIndex << " kStart=" << firstLoopPass << " kEnd=" << lastLoopPass << " kBase=";
            line.fixed (firstPassEnd, 4) << " loopSection=";
            line.fixed (section, 4) << " lbo=";
            line.fixed (slot.loopBackOffset, 4) << " block=[";
            line.fixed (b0, 4) << ",";
            line.fixed (b1, 4) << ")";
            if (uncapped > firstLoopPass + maxExtraPasses)
                line << "  <<< PASS CAP HIT";
            trace->write (line);
        }
    }

    TriggerNoteContext context;
    context.sectionEnd = loopLength;
    context.sectionLength = section;
    context.looping = options.loopWhileHeld;
    context.earliestStart = slot.hitBeat;
    context.slot = slotIndex;
    context.blockStart = b0;
    context.blockEnd = b1;

    forEachCandidate (c.indices, c.overflow, notes, [&] (const model::NoteData& n) {
        // Checked again because an overflowed slot supplies every note. A note with no more than
        // 0.001 beat left after the cue is dropped.
        if (! (n.endBeat() > cueBeat + 0.001 && n.startBeat < cueBeat + loopLength))
            return;
        const auto key = (std::size_t) keyOf (n);
        context.note = &n;
        context.noteStart = std::max (n.startBeat, cueBeat) - cueBeat;
        context.clip = std::max (0.0, cueBeat - n.startBeat);
        context.noteEnd = n.lengthBeats - context.clip + context.noteStart;
        // Without ties the tables may still hold another slot's values, so they are read only when
        // ties are on.
        context.keyTied = ties && keyTied[key];
        context.keyLoopBackEnd = ties ? keyLoopBackEnd[key] : -1.0;

        // Pass 0 plays the window from its beginning; later passes enter at the loop-back offset.
        emitTriggerNote (context, 0, 0.0, slot.startBeat, firstPassEnd, out, trace);
        for (int pass = firstLoopPass; pass <= lastLoopPass; ++pass)
            emitTriggerNote (context, pass, loopBack, (pass - 1) * section + firstPassEnd,
                             pass * section + firstPassEnd, out, trace);
    });
}

void TriggerSlotNotes::emitUnlooped (int slotIndex, const TriggerSlot& slot, const model::PublishedNoteList& notes,
                                     double b0, double b1, ViewNoteSet& out) noexcept
{
    // A cue at 8 started at local beat 20 moves its notes by 12. Notes that began before the cue
    // are moved whole, not clipped.
    const double shift = slot.startBeat - slot.cueBeat;
    for (const auto& n : notes)
    {
        if (! (n.endBeat() > slot.cueBeat + 0.001))
            continue;
        auto view = PlaybackNote::of (n);
        view.start += shift;
        // Only a positive override is an actual position; shifting an unset one could make it look
        // set. The curve origin follows the same rule, with zero counting as set.
        if (view.endOverride > 0.0)
            view.endOverride += shift;
        if (view.curveOrigin >= 0.0)
            view.curveOrigin += shift;
        if (! (view.start < b1 && view.end() > b0))
            continue;
        // The slot index is part of the id because two slots can play the same note at once.
        view.id = PlaybackId::make (n.id, slotIndex, 0);
        out.add (view);
    }
}
} // namespace glimmerkey::processor
