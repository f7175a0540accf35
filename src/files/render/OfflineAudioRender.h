#pragma once

#include "files/AudioRenderSettings.h"
#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <vector>

namespace glimmerkey::files
{
/** Renders the notes through an instrument into a stereo WAV or FLAC file, block by block, as fast
    as the instrument allows: a private playback engine makes each block's MIDI exactly as the
    audio thread would, the instrument callback turns it into audio, and the writer stores it.
    A cancel flag is read before and after every block; a cancelled or failed render releases the
    instrument's voices and deletes its file. Any thread except the audio thread (it allocates). */
struct OfflineAudioRender
{
    /** Renders one block of audio from the block's MIDI. May throw: the render then fails. */
    using InstrumentCallback = std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)>;

    /** `renderOfflineAudio`: true when the file was written whole (normalising, when asked for,
        never changes the answer: its failure keeps the file as rendered, and says so in the
        settings' problem). A write that fails (a full disk) fails the render. */
    static bool render (const juce::File& file, const InstrumentCallback& instrument, const std::vector<model::NoteData>& notes,
                        const AudioRenderSettings& settings, const std::atomic<bool>* cancel);

    /** Frames the file holds: (tail + range in seconds) x rate, truncated. */
    static juce::int64 totalFrames (const AudioRenderSettings& settings) noexcept;

    /** Scales a written file to a peak of -1 dBFS in place (through a "_norm" sibling); true when
        it is scaled or needed no scaling, false when a step failed (the render then stays as
        written). */
    static bool normalise (const juce::File& file, float peak, const AudioRenderSettings& settings);

    /** "24-bit 48kHz WAV, normalized", "32-bit float 44.1kHz WAV, dry (no FX)". */
    static juce::String describe (const AudioRenderSettings& settings);
    /** The instrument's name, a blank and the time "%H:%M". */
    static juce::String label (const juce::String& instrumentName, juce::Time now);

    /** Where export renders go (this user's own temporary folder), created when missing. */
    static juce::File audioExportFolder();
    /** A new export render file: "Glimmerkey_render_<date>_<time>_<8 hex>.wav" or ".flac". Renders
        in the folder older than `maxAgeMs` are deleted first. */
    static juce::File makeExportRenderFile (bool flac, juce::int64 maxAgeMs = 7LL * 24 * 3600 * 1000);
    /** A new scan render file, "scan-render-<date>-<time>-<8 hex>.wav", in the scan layers' own
        folder of renders; none when that folder cannot be made safely. */
    static juce::File makeScanRenderFile();
};
} // namespace glimmerkey::files
