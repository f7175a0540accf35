#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace glimmerkey::model
{
/** A single-slot mailbox through which the audio thread hands a note it heard to the editor while
    a trigger cue waits to learn its note. The audio thread writes only while nothing is pending;
    the editor reads only while something is. */
class TriggerCueLearnMailbox
{
public:
    struct LearnedNote
    {
        int cueIndex = -1;
        int note = -1;
    };

    /** Audio thread: offers a heard note. False (nothing changed) while an earlier one is pending. */
    bool offer (int cueIndex, int note, int extra, std::uint64_t generation) noexcept;

    /** Editor: arms cue `cueIndex` for learning and starts a new learn request. */
    void arm (int cueIndex) noexcept;

    /** Editor: takes a pending note. It is applied (and returned) only when it belongs to the
        current learn request and to the armed cue, the cue exists and the note is 0..127; the cue
        is then disarmed. The pending slot is cleared in every case. */
    std::optional<LearnedNote> takePending (int cueCount) noexcept;

    bool isPending() const noexcept { return learnPending.load (std::memory_order_acquire); }
    int armedCueIndex() const noexcept { return armedCue.load(); }
    std::uint64_t learnGeneration() const noexcept { return generation.load(); }
    int pendingExtra() const noexcept { return pendingThird; }

private:
    std::atomic<bool> learnPending { false };
    std::atomic<std::uint64_t> generation { 0 };
    std::uint64_t pendingGeneration = 0;
    int pendingCueIndex = -1;
    int pendingNote = -1;
    int pendingThird = 0;
    std::atomic<int> armedCue { -1 };
};
} // namespace glimmerkey::model
