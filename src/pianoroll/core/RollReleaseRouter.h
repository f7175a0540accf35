#pragma once

#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/RollPress.h"

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What a release step decided. */
enum class ReleaseOutcome
{
    goOn,     ///< not this step's: the next one is tried
    thenTail, ///< the release is this step's: the common tail runs, then it ends
    done      ///< the release is this step's and ends at once (no tail)
};

/** The mouse release: ordered named steps, each ending what its gesture or panel left armed
    (clearing the flags it consumes, so a release never commits twice), the first that claims the
    release ending the chain; then the common tail: the smart-copy group upkeep after an edit and
    the note-offs of the notes the drag held. The gesture in progress (RollGestureSlot) commits in
    the "activeGesture" step. Folders bind their steps by name. */
class RollReleaseRouter
{
public:
    using Step = std::function<ReleaseOutcome (const RollContext&, const RollPress&)>;

    RollReleaseRouter();

    bool bind (const char* name, Step step) { return entries.bind (name, std::move (step)); }
    bool isBound (const char* name) const noexcept { return entries.isBound (name); }

    /** Runs the chain; the name of the step that claimed the release, or nullptr when none did
        (the tail has run either way unless a step said `done`). */
    const char* dispatch (const RollContext& context, const RollPress& release) const;
    std::vector<const char*> names() const { return entries.names(); }

private:
    NamedSteps<Step> entries;
};

/** The release's common tail: the smart-copy upkeep of the primary note once the sketch changed,
    and the note-offs of the notes the drag held. */
void releaseTail (const RollContext& context);

/** Sends a note-off and a centred pitch bend for every note a drag or audition holds (channels
    held to 1..16) and forgets them; true when there was any and a processor took them. */
bool sendHeldNoteOffs (const RollContext& context);
} // namespace glimmerkey::pianoroll
