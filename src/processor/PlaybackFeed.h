#pragma once

#include "model/Arrangement.h"
#include "model/ArrangementIdMap.h"
#include "model/NoteData.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::processor
{
/** True when playing `main` directly sounds the same as playing the arrangement (see
    PlaybackFeed::isSingleClipArrangement); the window's header reads it too. */
bool isSingleClipArrangement (model::Arrangement& arrangement, const model::NoteSequence& main);

/** Decides what the processor plays — the main note model, the pattern the editor is bound to,
    or the whole arrangement flattened — and keeps the two extra note models the playback engine
    reads for the last two cases up to date: the playlist model (note clips or the bound pattern)
    and the trigger model (trigger clips). Rebuilds happen only when something changed and keep
    each copied note's playback id from one rebuild to the next.

    Message thread, except the atomics the audio thread reads (playFromPlaylistModel,
    triggerNotesPresent) and the two models' published snapshots. */
class PlaybackFeed
{
public:
    PlaybackFeed (model::NoteSequence& mainModel, model::Arrangement& arrangement);
    /** Builds the playlist into `playlistTarget` (the processor's playlist sequence, which the
        block plays) instead of a model of its own. */
    PlaybackFeed (model::NoteSequence& mainModel, model::Arrangement& arrangement, model::NoteSequence& playlistTarget);
    ~PlaybackFeed();

    /** Chooses the source and rebuilds the extra models when needed. Called from the editor's
        timer and after playlist edits. */
    void updatePlaylistPlayback();

    /** The notes an export, a render or a MIDI file should contain: what is being played. */
    void collectPlaybackNotes (std::vector<model::NoteData>& out);

    /** True when playing the main model directly sounds the same as playing the arrangement: no
        clip at all, or exactly one clip (on an unmuted track) that is unmuted, a note clip at beat
        0 without offset, played once, whose pattern is the main model and which covers its notes. */
    bool isSingleClipArrangement();

    void setPlaylistPlaybackOn (bool on) noexcept { playlistPlaybackOn = on; }
    bool isPlaylistPlaybackOn() const noexcept { return playlistPlaybackOn; }

    void setBoundPatternId (int id) noexcept { boundPatternId.store (id); }
    int getBoundPatternId() const noexcept { return boundPatternId.load(); }

    /** Audio thread: play the playlist model instead of the main model. */
    bool shouldPlayFromPlaylistModel() const noexcept { return playFromPlaylistModel.load(); }
    /** The flag itself, for what must hear the notes the block plays (the pending-notes merge). */
    const std::atomic<bool>& playsFromPlaylistModel() const noexcept { return playFromPlaylistModel; }
    /** Audio thread: the trigger model holds notes. */
    bool hasTriggerNotes() const noexcept { return triggerNotesPresent.load(); }

    model::NoteSequence& playlistModel() noexcept { return *playlist; }
    model::NoteSequence& triggerModel() noexcept { return *triggers; }

    /** What the playlist model was last built from: -2 nothing, -1 the arrangement, else a pattern id. */
    int lastTarget() const noexcept { return lastFeedTarget; }

    /** Number of rebuilds so far (for tests and diagnostics). */
    int rebuildCount() const noexcept { return rebuilds; }

    const model::ArrangementIdMap& idMap() const noexcept { return flattenIds; }

private:
    bool patternUsesMainModel (const model::ArrangementPattern* pattern) const noexcept;
    bool versionsUnchanged() const;
    void copyBoundPattern (model::ArrangementPattern& pattern);

    model::NoteSequence& main;
    model::Arrangement& arrangement;
    std::unique_ptr<model::NoteSequence> ownPlaylist;
    model::NoteSequence* playlist;
    std::unique_ptr<model::NoteSequence> triggers;

    bool playlistPlaybackOn = false;
    std::atomic<int> boundPatternId { 1 };
    std::atomic<bool> playFromPlaylistModel { false };
    std::atomic<bool> triggerNotesPresent { false };
    int lastFeedTarget = -2;
    model::ArrangementIdMap flattenIds;
    std::map<int, std::uint64_t> patternVersions;
    int rebuilds = 0;
};
} // namespace glimmerkey::processor
