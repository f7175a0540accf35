#pragma once

#include "model/NoteSequence.h"
#include "processor/LocalPlayback.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace glimmerkey::processor
{

/** Plays a handful of notes through the normal playback path while the host stands still: the
    notes go into the preview sequence and the local play head starts at their start. Owner 0 is
    the editor's audition (which leaves breadcrumb lines), owner 1 the piano roll's. */
class NotePreview
{
public:
    NotePreview (model::NoteSequence& previewSequence, LocalPlayback& local, PreviewState& preview,
                 const std::atomic<bool>& hostPlaying);

    /** Message thread. False when there are no notes, the host plays, or previews are muted. */
    bool startPreview (const model::NoteSequence::NoteList& notes, double startBeat, double lengthBeats, bool loop, int owner);
    /** Message thread. Owner -1 stops any preview. See the header of the processor for the result. */
    int stopPreview (int owner);
    /** The stop step alone, with no owner test and no log line. */
    void endPreview();
    /** Stops the local play head when it runs, else starts it at the beat. */
    void toggleLocalPlayback (double beat);
    /** Switching the mute on stops a running preview. */
    void setPreviewsMuted (bool muted);

    /** The version the block path waits for before it resynchronises the engine (0 none). */
    std::atomic<uint64_t> snapshotVersion { 0 };

    /** Appends "%H:%M:%S" + text to the load-breadcrumb log, with CR LF line ends. */
    static void writePreviewBreadcrumb (const juce::String& text);

private:
    model::NoteSequence& sequence;
    LocalPlayback& localPlayback;
    PreviewState& state;
    const std::atomic<bool>& hostIsPlaying;
};

} // namespace glimmerkey::processor
