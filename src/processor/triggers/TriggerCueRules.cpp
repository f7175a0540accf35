/*
 * Decides which cue a key starts and how long the stretch belonging to that cue is. Explicit ends
 * and loop lengths on a cue win, and only without them is a window computed from the notes. The
 * functions keep no state between calls, and unusable bar lengths, positions and indices fall back
 * to fixed values.
 */
#include "processor/triggers/TriggerCueRules.h"

#include "theory/TheoryMath.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor::TriggerCueRules
{
namespace
{
double safeBar (double beatsPerBar) noexcept
{
    return std::isfinite (beatsPerBar) && beatsPerBar > 0.0 ? beatsPerBar : 4.0;
}

constexpr double longestWindow = 64.0;
} // namespace

double noteEnd (const model::NoteData& note) noexcept
{
    return note.soundEndBeat > 0.0 ? note.soundEndBeat : note.startBeat + note.lengthBeats;
}

int chooseCue (const PublishedTriggerCues& cues, int key, int triggerNote) noexcept
{
    // The published count may be larger than the array, so it is limited before it serves as a
    // loop bound.
    const int count = (int) std::min<std::uint64_t> (cues.count, PublishedTriggerCues::maxCues);
    if (count == 0)
        return (triggerNote >= 0 && triggerNote != key) ? -1 : 0;

    // Two passes let a cue for a specific key win even when an any-key cue stands before it in the
    // list.
    for (int i = 0; i < count; ++i)
    {
        const auto& cue = cues.cues[(std::size_t) i];
        if (! cue.enabled || cue.anyKey)
            continue;
        if (cue.allOctaves ? theory::pitchClassOf (key) == theory::pitchClassOf (cue.note) : key == cue.note)
            return i;
    }
    for (int i = 0; i < count; ++i)
        if (cues.cues[(std::size_t) i].enabled && cues.cues[(std::size_t) i].anyKey)
            return i;
    return -1;
}

const PublishedCue& cueAt (const PublishedTriggerCues& cues, int index) noexcept
{
    static const PublishedCue defaultCue {};
    if (index >= 0 && (std::uint64_t) index < cues.count && index < PublishedTriggerCues::maxCues)
        return cues.cues[(std::size_t) index];
    return defaultCue;
}

double syncGridBeats (int sync, double beatsPerBar) noexcept
{
    const double bar = safeBar (beatsPerBar);
    switch (sync)
    {
        case 1: return 2.0;
        case 2: return bar;
        case 3: return 2.0 * bar;
        case 4: return 4.0 * bar;
        case 5: return 8.0 * bar;
        case 6: return 16.0 * bar;
        case 7: return 32.0 * bar;
        default: return 0.0;
    }
}

double syncPhase (double grid, double position) noexcept
{
    if (! (grid > 0.0) || ! std::isfinite (position))
        return 0.0;
    double phase = std::fmod (position, grid);
    // fmod keeps the sign of the position: with a grid of 4, position -1 gives -1 and becomes 3.
    if (phase < 0.0)
        phase += grid;
    // With a grid of 4, position 7.95 has phase 3.95 and counts as an early hit on the line, so 0;
    // position 7.5 keeps 3.5.
    return grid - phase < 0.1 ? 0.0 : phase;
}

double computedWindowLength (const NoteList& notes, double beat, double beatsPerBar, bool onlyNotesStartingWithin) noexcept
{
    const double bar = safeBar (beatsPerBar);
    double furthest = beat + bar;
    for (const auto& n : notes)
    {
        if (onlyNotesStartingWithin && ! (n.startBeat < beat + longestWindow))
            continue;
        const double end = noteEnd (n);
        if (end > beat)
            furthest = std::max (furthest, end);
    }
    furthest = std::min (furthest, beat + longestWindow);
    // From beat 0 in bars of 4, a furthest end of 9 gives 2.25 bars, rounded up to 12 beats. The
    // 1e-9 stops rounding noise from adding a bar. Rounding follows the 64-beat limit, so bars of
    // 3 can reach 66.
    return std::ceil ((furthest - beat) / bar - 1e-9) * bar;
}

double slotLoopLength (const PublishedCue& cue, const NoteList& notes, double beatsPerBar) noexcept
{
    if (cue.endBeat > cue.beat)
        return cue.endBeat - cue.beat;
    if (cue.loopDur > 0.0)
        return cue.loopDur;
    return computedWindowLength (notes, cue.beat, beatsPerBar, true);
}

double slotLoopBackOffset (const PublishedCue& cue) noexcept
{
    return cue.loopBack >= 0.0 && cue.loopBack > cue.beat ? cue.loopBack - cue.beat : 0.0;
}

Window monoWindow (const PublishedCue& cue, const NoteList& notes, double beatsPerBar) noexcept
{
    Window w;
    w.start = cue.beat;
    // The loop duration comes before the end here, the reverse of slotLoopLength: with beat 4, end
    // 8 and duration 2, this window ends at 6, while a slot loops for 4 beats.
    if (cue.loopDur > 0.0)
        w.end = cue.beat + cue.loopDur;
    else if (cue.endBeat > cue.beat)
        w.end = cue.endBeat;
    else
        w.end = cue.beat + computedWindowLength (notes, cue.beat, beatsPerBar, false);
    return w;
}
} // namespace glimmerkey::processor::TriggerCueRules
