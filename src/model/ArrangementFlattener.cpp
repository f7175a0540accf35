#include "model/ArrangementFlattener.h"

#include "model/NoteSequence.h"

#include <algorithm>
#include <iterator>

namespace glimmerkey::model
{
namespace
{
constexpr int maxPassesPerClip = 512;
constexpr double margin = 1e-9;

/** Writes the flattened notes over the target's list from its start: a note assigned over one that
    is there already reuses its curves' storage, so a steady rebuild allocates nothing. */
class NoteWriter
{
public:
    NoteWriter (NoteSequence::NoteList& list, int limit) : out (list), maxNotes ((size_t) std::max (limit, 0)) {}

    bool isFull() const noexcept { return written >= maxNotes; }

    NoteData& write (const NoteData& source)
    {
        if (written < out.size())
        {
            auto& slot = out[written++];
            slot = source;
            return slot;
        }
        auto& added = out.emplace_back (source);
        ++written;
        return added;
    }

    /** Drops what is left of the previous list. */
    void finish() { out.resize (written); }

private:
    NoteSequence::NoteList& out;
    size_t written = 0;
    size_t maxNotes;
};

/** Calls `place (note, pass, passStart, passEnd, rel)` for every note the clip plays, in order;
    stops when it returns false. `rel` is the note's start in its pass (before any clipping). */
template <typename Place>
void forEachPlacement (const ArrangementClip& clip, double span, const NoteSequence::NoteList& notes, Place&& place)
{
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
            if (! place (note, pass, passStart, passEnd, rel))
                return;
        }
    }
}

/** A clip that plays, with the span of one of its passes (found before any mutex is held: finding
    it may lock the pattern's sequence). */
struct ClipToPlay
{
    const ArrangementClip* clip;
    ArrangementPattern* pattern;
    double span;
};

/** The clips that play, and how many notes they write (at most maxNotes), so that the output
    is sized once: growing a list of this size step by step costs more than counting it. */
std::vector<ClipToPlay> findClipsToPlay (Arrangement& arrangement, bool triggerClips, size_t maxNotes, size_t& noteCount)
{
    std::vector<ClipToPlay> found;
    noteCount = 0;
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
            const double span = pattern->passSpan (clip.loop);
            found.push_back ({ &clip, pattern, span });

            const auto& model = pattern->sequence();
            const std::lock_guard<std::mutex> lock (model->mutex());
            forEachPlacement (clip, span, model->notesLocked(), [&] (const NoteData&, int, double, double, double) {
                return ++noteCount < maxNotes;
            });
        }
    }
    noteCount = std::min (noteCount, maxNotes);
    return found;
}

void placeClip (const ArrangementClip& clip, double span, ArrangementIdMap& idMap, const NoteSequence::NoteList& notes, NoteWriter& out)
{
    forEachPlacement (clip, span, notes, [&] (const NoteData& note, int pass, double passStart, double passEnd, double rel) {
        if (out.isFull())
            return false;

        const int id = idMap.idFor (clip.id, pass, note.id);
        auto& copy = out.write (note);
        copy.startBeat = passStart + rel;
        if (rel < -margin)
        {
            copy.startBeat = passStart;
            copy.curveOriginBeat = passStart + rel;
        }
        if (copy.startBeat + note.lengthBeats > passEnd + margin)
            copy.soundEndBeat = passEnd;
        copy.id = id;
        return true;
    });
}

/** Plays the clips into `out`, reading each pattern's notes under its mutex (one at a time). */
void placeClips (const std::vector<ClipToPlay>& clips, ArrangementIdMap& idMap, const NoteSequence& target,
                 const NoteSequence::NoteList& targetNotes, NoteWriter& out)
{
    for (const auto& [clip, pattern, span] : clips)
    {
        if (out.isFull())
            return;

        const auto& model = pattern->sequence();
        if (model.get() == &target)
        {
            // The target's mutex is held already; its notes as they were before the rewrite.
            placeClip (*clip, span, idMap, targetNotes, out);
            continue;
        }
        const std::lock_guard<std::mutex> lock (model->mutex());
        placeClip (*clip, span, idMap, model->notesLocked(), out);
    }
}

/** Sizes the list for `count` notes: grown once, or moved to a smaller block when it is far too big. */
void reserveFor (NoteSequence::NoteList& notes, size_t count)
{
    if (notes.capacity() > 2 * count + 1024)
    {
        NoteSequence::NoteList smaller;
        smaller.reserve (count);
        const auto kept = std::min (notes.size(), count);
        std::move (notes.begin(), notes.begin() + (std::ptrdiff_t) kept, std::back_inserter (smaller));
        notes.swap (smaller);
    }
    notes.reserve (count);
}

bool playsItsOwnNotes (const std::vector<ClipToPlay>& clips, const NoteSequence& target)
{
    return std::any_of (clips.begin(), clips.end(), [&target] (const ClipToPlay& c) { return c.pattern->sequence().get() == &target; });
}
} // namespace

int flattenArrangement (ArrangementIdMap& idMap, Arrangement& arrangement, NoteSequence& target, bool triggerClips, int maxNotes)
{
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

    size_t expected = 0;
    const auto clips = findClipsToPlay (arrangement, triggerClips, (size_t) std::max (maxNotes, 0), expected);
    // A target that is itself one of the patterns plays the notes it had before this flatten.
    NoteSequence::NoteList ownNotes;
    if (playsItsOwnNotes (clips, target))
        target.copyNotes (ownNotes);

    int count = 0;
    idMap.beginPass (triggerClips ? ArrangementIdMap::triggerClips : ArrangementIdMap::noteClips);
    // The notes are written straight over the target's list under its mutex (one pattern mutex at
    // a time is taken inside); the target publishes once at the end.
    target.rewriteAllNotes ([&] (NoteSequence::NoteList& notes) {
        reserveFor (notes, expected);
        NoteWriter writer (notes, maxNotes);
        placeClips (clips, idMap, target, ownNotes, writer);
        writer.finish();
        count = (int) notes.size();
    });
    idMap.endPass();
    return count;
}
} // namespace glimmerkey::model
