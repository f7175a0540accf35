#include "model/ArrangementFlattener.h"

#include "model/NoteSequence.h"

#include <algorithm>
#include <unordered_map>

namespace glimmerkey::model
{
namespace
{
constexpr int maxPassesPerClip = 512;
constexpr double margin = 1e-9;

/** One note of the output before it is copied: where it comes from and where it plays. Placing
    every note first and copying afterwards sizes the output once, so no note is copied twice. */
struct Placement
{
    const NoteData* source;
    double start;
    double curveOrigin; ///< when `beginsBeforeOffset`: its unclipped start
    double soundEnd;    ///< when `cutAtPassEnd`
    int id;
    bool beginsBeforeOffset;
    bool cutAtPassEnd;
};

void placeClip (const ArrangementClip& clip, ArrangementPattern& pattern, ArrangementIdMap& idMap, const std::vector<NoteData>& notes,
                std::vector<Placement>& out, int maxNotes)
{
    const double span = pattern.passSpan (clip.loop);

    const double period = std::max (span - clip.patternOffset, 0.0625);
    const double clipEnd = clip.start + clip.length;

    for (int pass = 0; pass < maxPassesPerClip; ++pass)
    {
        const double passStart = pass * period + clip.start;
        if (passStart >= clipEnd - margin)
            break;
        const double passEnd = std::min (clipEnd, passStart + period);
        if (passEnd - passStart <= margin)
            break;
        if (clip.loop > 0 && pass >= clip.loop)
            break;

        const double passLength = passEnd - passStart;
        for (const auto& note : notes)
        {
            const double rel = note.startBeat - clip.patternOffset;
            if (rel >= passLength - margin || rel + note.lengthBeats <= margin)
                continue;
            if ((int) out.size() >= maxNotes)
                return;

            Placement placed { &note, passStart + rel, 0.0, passEnd, 0, rel < -margin, false };
            if (placed.beginsBeforeOffset)
            {
                placed.start = passStart;
                placed.curveOrigin = passStart + rel;
            }
            placed.cutAtPassEnd = placed.start + note.lengthBeats > passEnd + margin;
            placed.id = idMap.idFor (clip.id, pass, note.id);
            out.push_back (placed);
        }
    }
}
} // namespace

int flattenArrangement (ArrangementIdMap& idMap, Arrangement& arrangement, NoteSequence& target, bool triggerClips, int maxNotes)
{
    std::vector<Placement> placements;
    placements.reserve (256);
    // Each pattern's notes are copied once per flatten, however many clips play it.
    std::unordered_map<int, std::vector<NoteData>> patternNotes;

    idMap.beginPass (triggerClips ? ArrangementIdMap::triggerClips : ArrangementIdMap::noteClips);

    for (const auto& track : arrangement.tracks())
    {
        if (track.mute)
            continue;

        for (const auto& clip : track.clips)
        {
            if (clip.muted || (clip.kind == 1) != triggerClips)
                continue;

            auto* pattern = arrangement.findPattern (clip.patternId);
            if (pattern == nullptr || pattern->sequence() == nullptr)
                continue;

            auto [cached, isNew] = patternNotes.try_emplace (pattern->id);
            if (isNew)
            {
                const auto& model = pattern->sequence();
                const std::lock_guard<std::mutex> lock (model->mutex());
                model->copyNotesLocked (cached->second);
            }
            placeClip (clip, *pattern, idMap, cached->second, placements, maxNotes);
        }
    }

    idMap.endPass();

    std::vector<NoteData> out;
    out.reserve (placements.size());
    for (const auto& placed : placements)
    {
        auto& copy = out.emplace_back (*placed.source);
        copy.startBeat = placed.start;
        if (placed.beginsBeforeOffset)
            copy.curveOriginBeat = placed.curveOrigin;
        if (placed.cutAtPassEnd)
            copy.soundEndBeat = placed.soundEnd;
        copy.id = placed.id;
    }

    const auto& tracks = arrangement.tracks();
    if (! tracks.empty() && ! tracks.front().clips.empty())
    {
        if (auto* pattern = arrangement.findPattern (tracks.front().clips.front().patternId); pattern != nullptr && pattern->sequence() != nullptr)
        {
            std::vector<CCAutomationLane> lanes;
            pattern->sequence()->copyCCLanes (lanes);
            target.setCCLanes (std::move (lanes));
        }
    }

    const int count = (int) out.size();
    target.replaceAllNotes (std::move (out));
    return count;
}
} // namespace glimmerkey::model
