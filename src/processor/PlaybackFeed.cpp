/*
 * Selects the notes to play and fills the playlist and trigger models from the arrangement or the
 * bound pattern. Each update sets the playback flags first, then compares the target, the
 * arrangement's changed flag and the recorded pattern versions with the last rebuild, and returns
 * early when they all match. A rebuild records the versions again and clears the changed flag, so
 * the next update compares against it. Collecting notes for export takes the same decisions but
 * writes into temporary models.
 */
#include "processor/PlaybackFeed.h"

#include "model/ArrangementFlattener.h"
#include "model/NoteSequence.h"

namespace glimmerkey::processor
{
using namespace model;

PlaybackFeed::PlaybackFeed (NoteSequence& mainModel, Arrangement& arr)
    : main (mainModel), arrangement (arr), playlist (std::make_unique<NoteSequence>()), triggers (std::make_unique<NoteSequence>())
{
}

PlaybackFeed::~PlaybackFeed() = default;

// A null pattern counts as the main model, so callers fall back to it. A pattern that owns its
// sequence never does.
bool PlaybackFeed::patternUsesMainModel (const ArrangementPattern* pattern) const noexcept
{
    return pattern == nullptr || (! pattern->ownsSequence() && pattern->sequence().get() == &main);
}

bool PlaybackFeed::isSingleClipArrangement()
{
    return processor::isSingleClipArrangement (arrangement, main);
}

bool isSingleClipArrangement (Arrangement& arrangement, const NoteSequence& main)
{
    const ArrangementClip* single = nullptr;
    int count = 0;
    for (const auto& track : arrangement.tracks())
    {
        if (track.mute)
            continue;
        for (const auto& clip : track.clips)
        {
            // Muted clips count too: one audible and one muted clip on unmuted tracks already make
            // two.
            if (++count > 1)
                return false;
            single = &clip;
        }
    }

    if (single == nullptr)
        return true;

    // A lone muted clip fails here because the arrangement is then silent while the main model
    // would sound.
    if (single->muted || single->kind == 1 || single->start != 0.0 || single->patternOffset != 0.0 || single->loop != 1)
        return false;

    // The main model can stand in only for a clip that plays the main model, all of it.
    auto* pattern = arrangement.findPattern (single->patternId);
    if (pattern == nullptr || pattern->sequence().get() != &main)
        return false;

    // The extent has to be refreshed before lastNoteEnd() is read. The tolerance absorbs rounding:
    // a clip of length 16 still covers a note ending at 16.0000000005.
    pattern->refreshNoteExtent();
    return single->length >= pattern->lastNoteEnd() - 1e-9;
}

bool PlaybackFeed::versionsUnchanged() const
{
    for (const auto& pattern : arrangement.patterns())
    {
        const auto found = patternVersions.find (pattern->id);
        const auto& model = pattern->sequence();
        // A pattern with no recorded version counts as changed, so a newly added one forces a
        // rebuild.
        if (found == patternVersions.end() || model == nullptr || found->second != model->version())
            return false;
    }
    return true;
}

void PlaybackFeed::copyBoundPattern (ArrangementPattern& pattern)
{
    std::vector<NoteData> notes;
    std::vector<CCAutomationLane> lanes;
    {
        const auto& model = pattern.sequence();
        const std::lock_guard<std::mutex> lock (model->mutex());
        model->copyNotesLocked (notes);
    }
    pattern.sequence()->copyCCLanes (lanes);

    flattenIds.beginPass (ArrangementIdMap::boundPattern);
    // Mapping through flattenIds gives a note the same playback id on each rebuild. The -1 stands
    // where no clip is involved.
    for (auto& note : notes)
        note.id = flattenIds.idFor (-1, pattern.id, note.id);
    flattenIds.endPass();

    playlist->replaceAllNotes (notes);
    playlist->setCCLanes (std::move (lanes));
    triggers->clearNotes();
}

void PlaybackFeed::updatePlaylistPlayback()
{
    const bool single = isSingleClipArrangement();

    if (! playlistPlaybackOn || single)
    {
        if (triggerNotesPresent.exchange (false))
            triggers->clearNotes();
    }

    // Stays -2 only on the paths that return early. Storing -2 in lastFeedTarget there makes the
    // next switch to the playlist or a bound pattern rebuild, even if nothing was edited
    // meanwhile.
    int target = -2;
    ArrangementPattern* bound = nullptr;
    if (playlistPlaybackOn)
    {
        playFromPlaylistModel.exchange (! single);
        if (single)
        {
            lastFeedTarget = -2;
            return;
        }
        target = -1;
    }
    else
    {
        bound = arrangement.findPattern (boundPatternId.load());
        if (bound == nullptr || bound->sequence() == nullptr || patternUsesMainModel (bound))
        {
            playFromPlaylistModel.exchange (false);
            lastFeedTarget = -2;
            return;
        }
        playFromPlaylistModel.exchange (true);
        target = bound->id;
    }

    if (target == lastFeedTarget && ! arrangement.isChanged() && versionsUnchanged())
        return;

    lastFeedTarget = target;
    ++rebuilds;

    // Remains 0 for a bound pattern, whose copy empties the trigger model.
    int triggerCount = 0;
    if (target == -1)
    {
        flattenArrangement (flattenIds, arrangement, *playlist, false);
        triggerCount = flattenArrangement (flattenIds, arrangement, *triggers, true);
    }
    else
    {
        copyBoundPattern (*bound);
    }

    triggerNotesPresent.exchange (triggerCount > 0);

    patternVersions.clear();
    for (const auto& pattern : arrangement.patterns())
        if (pattern->sequence() != nullptr)
            patternVersions[pattern->id] = pattern->sequence()->version();
    arrangement.setChanged (false);
}

void PlaybackFeed::collectPlaybackNotes (std::vector<NoteData>& out)
{
    if (playlistPlaybackOn && ! isSingleClipArrangement())
    {
        // A scratch model and id map of its own leave the playing models and their note ids
        // untouched.
        NoteSequence scratch;
        ArrangementIdMap ids;
        flattenArrangement (ids, arrangement, scratch, false);
        scratch.copyNotes (out);
        return;
    }

    // With the playlist off, export what plays: the bound pattern when it has a model of its own.
    if (! playlistPlaybackOn)
    {
        auto* bound = arrangement.findPattern (boundPatternId.load());
        if (bound != nullptr && bound->sequence() != nullptr && ! patternUsesMainModel (bound))
        {
            bound->sequence()->copyNotes (out);
            return;
        }
    }

    main.copyNotes (out);
}
} // namespace glimmerkey::processor
