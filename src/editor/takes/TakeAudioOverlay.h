#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::voice
{
class TakeAudioFile;
}

namespace glimmerkey::editor
{
struct EditorContext;

/** A voice take's own audio, for the roll's spectrogram overlay: while the voice panel's overlay
    option is on, each take keeps its input as a WAV file in "Voice Takes" under the documents
    folder, and when the file is closed it becomes a scan layer that starts at the take's first
    beat (which also makes it the take row's take). Message thread. */
class TakeAudioOverlay
{
public:
    explicit TakeAudioOverlay (EditorContext& ctx);

    /** The folder the take files go to. */
    static juce::File takeFolder();

    /** A take starts at `beat`: keeps its audio when the overlay option is on. */
    void takeStarted (double beat);
    /** The take ended: its file is finished in the background. */
    void takeEnded();
    /** Tick: says when a take reaches its cap, and turns a closed file into the overlay. */
    void tick();

private:
    voice::TakeAudioFile& file();

    EditorContext& ctx;
    double startBeat = 0.0;
    bool capWarned = false;
};
} // namespace glimmerkey::editor
