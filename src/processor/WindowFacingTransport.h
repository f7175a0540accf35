#pragma once

#include "model/NoteData.h"
#include "voice/triggers/TriggerSample.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::processor
{
class BeatTickReader;
struct TransportRange;
struct RouteSourceValues;

/** The window's view of time and what sounds: the transport and the host's, the processor's own
    play head, previews and the pending merge of an open generator dialog, played cues, solo,
    and the sounds the window starts (clicks, one-shots, the test tone). Message thread; what the
    audio thread writes is read through atomics inside the parts returned. */
class WindowFacingTransport
{
public:
    using NoteList = std::vector<model::NoteData>;

    virtual ~WindowFacingTransport() = default;

    /** The playback range and cycle region as the window last set them. */
    virtual TransportRange transportRange() const noexcept = 0;
    /** Nothing happens when the values are unchanged. */
    virtual void setPlaybackRange (double start, double end) noexcept = 0;
    virtual void setCycleRegion (bool on, double start, double end) noexcept = 0;
    virtual void setTimeSignature (int numerator, int denominator) noexcept = 0;
    /** What the host's play head reported at the last block (the stand-alone app's never
        reports a position): each call loads its own value, in sequential order. */
    virtual bool hostPlaying() const noexcept = 0;
    virtual double hostPpq() const noexcept = 0;
    virtual double hostTempo() const noexcept = 0;
    /** Packed as model::packTimeSignature packs it; 0 when the host gave none. */
    virtual std::int32_t hostTimeSignature() const noexcept = 0;
    virtual bool hostPositionReported() const noexcept = 0;
    /** Whether the host reported a position, then where its cursor stands, read in that order:
        the video clock takes both at once. */
    struct HostCursor
    {
        bool reported = false;
        double ppq = 0.0;
    };
    virtual HostCursor hostCursor() const noexcept = 0;
    /** The tempo the last block ran at, as the window shows and follows it. */
    virtual double windowTempo() const noexcept = 0;
    /** The beat the last playback started from (-1 for a cue start), published when a block
        starts playing; read relaxed, for the line the roll draws there. */
    virtual double playbackStartBeat() const noexcept = 0;
    /** Offline renders (under the render lock): the play head the instrument and its effects see.
        The render's instrument callbacks keep it for the whole render, so it is handed out as the
        framework's read-only play head; the render moves it with the calls below. */
    virtual juce::AudioPlayHead& renderPlayHead() noexcept = 0;
    /** Puts the render play head at `beat` at `tempo`, playing or not. */
    virtual void moveRenderPlayHead (double tempo, double beat, bool playing) noexcept = 0;
    /** Stops the render play head where it stands. */
    virtual void stopRenderPlayHead() noexcept = 0;
    /** The bend range in use by the output mode. */
    virtual int pitchBendRange() const noexcept = 0;
    virtual std::pair<int, int> timeSignature() const noexcept = 0;

    /** The processor's own playback: whether it plays, and the beat it has reached. */
    virtual bool localPlaying() const noexcept = 0;
    virtual double localPosition() const noexcept = 0;
    /** Whether a preview plays; whether the one that plays is `owner`'s (0 the editor's audition,
        1 the roll's stamp and chord audition); and the beat it started from. */
    virtual bool previewActive() const noexcept = 0;
    virtual bool previewActiveFor (int owner) const noexcept = 0;
    virtual double previewStartBeat() const noexcept = 0;
    /** Moves the end of the preview that plays: its notes were swapped for a longer or shorter set. */
    virtual void setPreviewEnd (double endBeat) noexcept = 0;
    virtual bool startPreview (const NoteList& notes, double startBeat, double lengthBeats, bool loop, int owner) = 0;
    /** Owner -1 stops any preview; see GlimmerkeyAudioProcessor::stopPreview for the answer. */
    virtual int stopPreview (int owner) = 0;
    virtual void endPreview() = 0;
    virtual void toggleLocalPlayback (double beat) = 0;
    /** Pending notes of an open generator dialog, merged with the sketch for audition. */
    virtual void setPendingNotes (const NoteList& notes) = 0;
    virtual void refreshPendingMerge() = 0;
    virtual void clearPendingNotes() = 0;
    virtual bool isPendingMergeActive() const noexcept = 0;
    virtual void requestPanic() noexcept = 0;
    virtual void requestStop() noexcept = 0;

    /** Whether played keys started the playback that runs now. */
    virtual bool cuesStartedPlayback() const noexcept = 0;
    /** A cue slot (0..7) as the audio thread last published it: only `active` while it is not. */
    struct PlayedCue
    {
        bool active = false;
        int cue = -1;
        double hitBeat = 0.0, cueBeat = 0.0, loopLength = -1.0, loopBackOffset = 0.0;
        int colourIndex = 0;
    };
    virtual PlayedCue playedCue (int slot) const noexcept = 0;
    /** The values the modulation routes' sources hold now. */
    virtual RouteSourceValues cueRouteInputs() const noexcept = 0;
    /** Route learn: armed, the next source moved on the triggering channel is kept for
        takeLearnedCueRoute. Cancelling also forgets a source heard but not yet taken. */
    virtual bool cueRouteLearnArmed() const noexcept = 0;
    virtual void armCueRouteLearn() noexcept = 0;
    virtual void cancelCueRouteLearn() noexcept = 0;
    /** The source kind learned (-1: none) with its controller in `controller`; taken once. */
    virtual int takeLearnedCueRoute (int& controller) noexcept = 0;
    /** The number of soloed notes for playback; `markChanged` asks the engine to resynchronise. */
    virtual void setSoloCount (int count, bool markChanged) = 0;
    virtual int getSoloCount() const noexcept = 0;
    /** The roll is moving or resizing notes in time: while set, a sounding note whose start or end
        the drag changes keeps its voice instead of being cut; cleared when the drag ends. */
    virtual void setNoteTimingEdit (bool editing) noexcept = 0;

    /** The voices the engine sounds now (the polyphony warning, the performance figures). */
    virtual int activeVoiceCount() const noexcept = 0;
    /** The metronome's MIDI click on each beat during playback (saved with the state). */
    virtual bool metronomeEnabled() const noexcept = 0;
    virtual void setMetronomeEnabled (bool on) noexcept = 0;
    /** The channel (1..16) and note the MIDI click sends. */
    struct MetronomeClick
    {
        int channel = 16;
        int note = 69;
    };
    virtual MetronomeClick metronomeClick() const noexcept = 0;
    virtual void setMetronomeClick (MetronomeClick click) noexcept = 0;
    /** Starts an audio click now, the accented (downbeat) one or the normal one: the count-in. */
    virtual void startMetronomeClick (bool accent) noexcept = 0;
    /** Each beat as the header shows it, stamped with when it is heard (the audio thread writes it). */
    virtual const BeatTickReader& metronomeBeats() const noexcept = 0;
    /** Puts `sample` on drum pad 0..7, which the voice analysis's percussive triggers start. */
    virtual void setOneShotSample (int pad, const juce::AudioBuffer<float>& sample) = 0;
    /** Reads the file for drum pad 0..7 away from the caller and puts it on the pad once decoded
        (a kit or a window opening with long samples returns at once); a later load or sample for
        the pad wins. Empty, or why the file is refused before anything is read (a pipe or a
        device, missing, too large), the pad then unchanged. `done` runs on the decoding thread. */
    virtual juce::String loadOneShotSample (int pad, const juce::String& path, voice::TriggerSampleLoaded done) = 0;
    /** Plays `sample` once at full gain beside whatever sounds, from a buffer of its own: the pads keep theirs. */
    virtual void auditionSample (const juce::AudioBuffer<float>& sample) = 0;
    /** Plays the calibration test tone for `samples` samples (the audio thread mixes it in). */
    virtual void startTestTone (int samples) noexcept = 0;
};
} // namespace glimmerkey::processor
