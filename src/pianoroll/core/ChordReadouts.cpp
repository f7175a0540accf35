/*
 * Builds the two chord readouts from the roll's live state. The held one gathers pitches from
 * three sources into a single sorted list without duplicates; the playhead one passes the model's
 * notes and the playhead beat straight on. Both refresh the key spelling from the current scale
 * and keep it in scope while the theory code makes the text.
 */
#include "pianoroll/core/ChordReadouts.h"

#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/OutputPitch.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingTransport.h"
#include "theory/ChordNaming.h"
#include "theory/PlayheadReadout.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
juce::String heldChordText (const RollContext& context)
{
    auto* feeds = processor::feedsFacet (context.services.processor);
    auto* transport = processor::transportFacet (context.services.processor);
    if (feeds == nullptr || context.state.tool.playbackMode == 1)
        return {};
    std::vector<int> pitches;
    // A pitch held in two sources counts once, and anything outside 0..127 is dropped.
    const auto add = [&pitches] (int pitch) {
        if (pitch >= 0 && pitch <= 127 && std::find (pitches.begin(), pitches.end(), pitch) == pitches.end())
            pitches.push_back (pitch);
    };
    const auto held = feeds->heldInputKeys();
    for (int word = 0; word < 2; ++word)
    {
        // Bit b of word w stands for pitch w * 64 + b: bit 3 of word 1 is 67.
        const auto bits = held.words[(size_t) word];
        for (int b = 0; b < 64; ++b)
            if ((bits >> b) & 1u)
                add (word * 64 + b);
    }
    for (int key : context.state.audition.computerKeysHeld)
        add (key);
    const double units = bendUnitsPerSemitone (transport->pitchBendRange());
    for (const auto& voice : context.state.audition.voices)
    {
        // A negative lastBend counts as the centre, 8192. The voice is read at its bent pitch:
        // with 4096 units per semitone, a bend of 12288 on key 60 adds 61.
        const int bend = voice.lastBend >= 0 ? voice.lastBend : 8192;
        add ((int) juce::jlimit (0.0, 127.0, std::round ((bend - 8192) / units + voice.key)));
    }
    if (pitches.empty())
        return {};
    std::sort (pitches.begin(), pitches.end());
    const auto spelling = context.spelling.refresh (context.state.scale);
    // The chord's root and slash bass are spelled in the key, as the note names are.
    const theory::ScopedKeySpelling spelled (spelling);
    return theory::heldNotesReadout (pitches, [spelling] (int pitch) { return spellNoteName (spelling, pitch, -1); });
}

juce::String playheadChordText (const RollContext& context)
{
    if (! context.state.transport.playing.load())
        return {};
    const theory::ScopedKeySpelling spelled (context.spelling.refresh (context.state.scale));
    return theory::playheadReadoutShared (context.model.notes().pointers(), context.state.transport.playheadBeat.load());
}
} // namespace glimmerkey::pianoroll
