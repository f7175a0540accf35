#include "pianoroll/engines/SoundingNotes.h"

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/RollNotes.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
std::vector<SoundingPitch> soundingNotesAtPlayhead (const RollNotes& notes, bool playing, double b,
                                                    const HeldInput& input, const NoteIdSet& selection, int primaryId)
{
    std::vector<SoundingPitch> out;
    if (playing)
        for (const auto& n : notes)
            if (! n.ghosted && n.startBeat <= b && b < n.startBeat + n.lengthBeats)
                out.push_back ({ n.noteNumber + n.microPitch + n.pitchAt (b), n.id, b, false });

    if (input.present)
        for (int i = 0; i < 16; ++i)
            if ((input.channelMask >> i) & 1u)
                out.push_back ({ (double) input.pitch[(size_t) i], -1, b, false });

    if (out.empty() && ! playing && (! selection.empty() || primaryId >= 0))
        for (const auto& n : notes)
        {
            const bool chosen = selection.empty() ? n.id == primaryId : selection.contains (n.id);
            if (chosen)
                out.push_back ({ n.noteNumber + n.microPitch + n.pitchAt (n.startBeat), n.id, n.startBeat + n.lengthBeats, true });
        }

    out.erase (std::remove_if (out.begin(), out.end(), [] (const SoundingPitch& s) { return ! std::isfinite (s.pitch); }), out.end());
    std::stable_sort (out.begin(), out.end(), [] (const SoundingPitch& x, const SoundingPitch& y) { return x.pitch < y.pitch; });
    if (out.size() > 8)
        out.resize (8);
    return out;
}
} // namespace glimmerkey::pianoroll
