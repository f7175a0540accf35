#pragma once

#include "model/sequence/UndoHistory.h"

namespace glimmerkey::model
{

/** A sequence's content as it would be without the previews that open dialogs show on it: what
    the undo history records while they are shown.

    A preview is real content (playback plays it) that no undo step may hold: a dialog cancelled
    later would otherwise come back through undo. So while previews are shown, each edit made
    beside them is carried onto this content, note by note: a note (a lane, the groove) the edit
    touched is taken as the edit left it, every other one keeps its content without the preview.
    The edit's undo step then goes from this content before it to this content after it, and
    costs what the edit changed, however many notes the previews rewrote.

    What changes the content between two looks is taken for an edit, unless the one who changed it
    says it was a preview (seeWithoutCarrying). Not thread-safe: the sequence's mutex guards it. */
class ContentWithoutPreviews
{
public:
    bool isFollowing() const noexcept { return following; }

    /** Starts following from `now`, which shows no preview. */
    void start (const UndoSnapshot& now);
    void stop() noexcept;

    /** Carries what changed since the last look into the content (see the class notes). Without
        the memory for it, throws std::bad_alloc with nothing changed. */
    void follow (const UndoSnapshot& now);
    /** `now` was written by a preview: nothing of it is carried. */
    void seeWithoutCarrying (const UndoSnapshot& now) noexcept;

    /** `now` as the history records it: its notes, lanes and groove without the previews. */
    UndoSnapshot recorded (const UndoSnapshot& now) const;

private:
    bool following = false;
    /** The content without the previews, and the content as last looked at. */
    UndoSnapshot content, seen;
};

} // namespace glimmerkey::model
