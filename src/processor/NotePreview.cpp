/*
 * Puts the notes to audition into the preview sequence and runs the local play head over them,
 * through atomics it shares with playback. startPreview ends whatever runs locally, fills the
 * sequence and the range, and sets playing last. The stopping methods clear playing and raise
 * stopRequested only if the head was running, then clear active.
 */
#include "processor/NotePreview.h"

#include "platform/AppFolders.h"
#include "platform/CheckedFileOutput.h"

namespace glimmerkey::processor
{

namespace
{
juce::String beatText (double beat)
{
    return juce::String (beat, 2);
}

const char* flag (bool b)
{
    return b ? "1" : "0";
}
} // namespace

NotePreview::NotePreview (model::NoteSequence& previewSequence, LocalPlayback& local, PreviewState& preview,
                          const std::atomic<bool>& hostPlaying)
    : sequence (previewSequence), localPlayback (local), state (preview), hostIsPlaying (hostPlaying)
{
}

bool NotePreview::startPreview (const model::NoteSequence::NoteList& notes, double startBeat, double lengthBeats,
                                bool loop, int owner)
{
    // This line is written before the tests below, so a refused start is logged too.
    if (owner == 0)
        writePreviewBreadcrumb ("startPreview: notes=" + juce::String ((int) notes.size()) + " first="
                                + (notes.empty() ? juce::String ("-") : juce::String (notes.front().noteNumber))
                                + " start=" + beatText (startBeat) + " len=" + beatText (lengthBeats)
                                + " | before: active=" + flag (state.active.load()) + " local="
                                + flag (localPlayback.playing.load()) + " host=" + flag (hostIsPlaying.load())
                                + " beat=" + beatText (localPlayback.position.load())
                                + " pendingStop=" + flag (localPlayback.stopRequested.load()));

    // A refusal leaves a running preview as it is. Mute blocks only a fresh start, not the
    // replacement of a preview still marked active.
    if (notes.empty() || hostIsPlaying.load() || (state.muted.load() && ! state.active.load()))
        return false;

    if (state.active.load())
        stopPreview (-1);
    else if (localPlayback.playing.exchange (false))
        localPlayback.stopRequested.store (true);

    snapshotVersion.store (0);
    model::NoteSequence::NoteList copies (notes);
    for (auto& note : copies)
    {
        note.groupId = 0;
        note.ghosted = false;
        note.solo = true;
    }
    sequence.setNotesWithNewIds (copies);

    state.startBeat.store (startBeat);
    // The range is at least a quarter beat long: length 0 at beat 8 ends at 8.25.
    state.endBeat.store (startBeat + juce::jmax (lengthBeats, 0.25));
    state.loop.store (loop);
    state.owner.store (owner);
    state.generation.fetch_add (1);
    state.active.store (true);
    localPlayback.mode.store (0);
    localPlayback.position.store (startBeat);
    // Playing is set last, so a thread that sees it true finds the range, owner and position
    // already in place.
    localPlayback.playing.store (true);

    if (owner == 0)
        writePreviewBreadcrumb ("startPreview: STARTED, previewSeq notes=" + juce::String (sequence.noteCount())
                                + " gen=" + juce::String ((juce::int64) sequence.version()));
    return true;
}

// Returns 0 when nothing is active. If another owner's preview runs, it goes on and that owner's
// number is returned. After a stop the result is 1 if an earlier stop request was still pending,
// else 0.
int NotePreview::stopPreview (int owner)
{
    if (! state.active.load())
        return 0;
    const int running = state.owner.load();
    if (owner >= 0 && owner != running)
        return running;
    if (running == 0)
        writePreviewBreadcrumb (juce::String ("stopPreview: active=1 local=") + flag (localPlayback.playing.load()));

    int result = 0;
    if (localPlayback.playing.exchange (false))
        result = localPlayback.stopRequested.exchange (true) ? 1 : 0;
    state.active.store (false);
    return result;
}

void NotePreview::endPreview()
{
    if (localPlayback.playing.exchange (false))
        localPlayback.stopRequested.store (true);
    state.active.store (false);
}

void NotePreview::toggleLocalPlayback (double beat)
{
    if (localPlayback.playing.exchange (false))
    {
        // A running preview uses the same play head, so stopping the head ends the preview as
        // well.
        state.active.store (false);
        localPlayback.stopRequested.store (true);
        return;
    }
    localPlayback.mode.store (0);
    localPlayback.resumePosition.store (beat);
    localPlayback.position.store (beat);
    localPlayback.playing.store (true);
}

void NotePreview::setPreviewsMuted (bool muted)
{
    // The exchange makes only the change from off to on end a preview; muting again does nothing
    // more.
    if (muted && ! state.muted.exchange (true))
        endPreview();
    state.muted.store (muted);
}

void NotePreview::writePreviewBreadcrumb (const juce::String& text)
{
    const auto file = platform::AppFolders::userData().getChildFile ("plugin_load_breadcrumbs.log");
    auto line = juce::Time::getCurrentTime().formatted ("%H:%M:%S") + text + "\n";
    // Line ends are first reduced to LF, so a CR LF already in the text does not become CR CR LF.
    platform::CheckedFileOutput::appendText (file, line.replace ("\r\n", "\n").replace ("\n", "\r\n"));
}

} // namespace glimmerkey::processor
