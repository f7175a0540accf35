/*
 * Hands over one note in plain fields guarded by learnPending: offer() fills them before setting
 * the flag, and takePending() reads them before clearing it.
 */
#include "model/TriggerCueLearnMailbox.h"

namespace glimmerkey::model
{
bool TriggerCueLearnMailbox::offer (int cueIndex, int note, int extra, std::uint64_t learnGen) noexcept
{
    if (learnPending.load (std::memory_order_acquire))
        return false;

    pendingCueIndex = cueIndex;
    pendingNote = note;
    pendingThird = extra;
    pendingGeneration = learnGen;
    learnPending.store (true, std::memory_order_release);
    return true;
}

void TriggerCueLearnMailbox::arm (int cueIndex) noexcept
{
    // A note offered under generation 5 is stale once this makes it 6, even if the same cue is
    // armed again.
    generation.fetch_add (1);
    armedCue.store (cueIndex);
}

std::optional<TriggerCueLearnMailbox::LearnedNote> TriggerCueLearnMailbox::takePending (int cueCount) noexcept
{
    if (! learnPending.load (std::memory_order_acquire))
        return std::nullopt;

    std::optional<LearnedNote> result;
    const int cue = pendingCueIndex;
    const int note = pendingNote;
    if (pendingGeneration == generation.load() && cue == armedCue.load() && cue >= 0 && cue < cueCount
        && note >= 0 && note <= 127)
    {
        result = LearnedNote { cue, note };
        armedCue.exchange (-1);
    }

    // Cleared last, for rejected notes too, since offer() may overwrite the pending fields from
    // here on.
    learnPending.store (false, std::memory_order_release);
    return result;
}
} // namespace glimmerkey::model
