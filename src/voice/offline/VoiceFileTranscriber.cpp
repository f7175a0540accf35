/*
 * Turns audio into notes in two stages: samples are scaled, conditioned and tracked into pitch
 * frames, then a voice engine runs through those frames and its MIDI messages are collected as
 * notes. The entry points for a file, for samples and for frames each hand on to the next.
 * Messages are timed in sample positions; the passes that then correct the notes use pitch and
 * level curves in seconds, taken from the same frames.
 */
#include "voice/offline/VoiceFileTranscriber.h"

#include "voice/analysis/PitchTracker.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/offline/EngineNoteCollector.h"
#include "voice/offline/NoteSegmenter.h"
#include "voice/recorder/AudioFileSource.h"
#include "voice/recorder/ConditioningChain.h"
#include "voice/recorder/InputChainSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace glimmerkey::voice
{
namespace
{
/** Analyses the samples as the live recorder would: the input chain at its defaults, then the tracker. */
std::vector<TrackerFrame> analyse (const float* samples, int64_t count, double rate, float gain, const VoiceFileTranscriber::Options& options)
{
    auto tracker = std::make_unique<PitchTracker>();
    tracker->prepare (rate, options.hopSamples);
    tracker->settings.decimation.store (options.pitchDecimation);
    InputChainSettings chain;
    ConditioningChain conditioning;
    std::vector<TrackerFrame> frames;
    // One frame per hop plus one spare: 48000 samples at a hop of 256 reserve 188. The max keeps a
    // hop of zero from dividing.
    frames.reserve ((size_t) (count / std::max (1, tracker->getHop()) + 1));
    constexpr int blockSize = 2048;
    float block[blockSize];
    for (int64_t start = 0; start < count; start += blockSize)
    {
        const int n = (int) std::min<int64_t> (blockSize, count - start);
        for (int i = 0; i < n; ++i)
            block[i] = samples[start + i] * gain;
        conditioning.processFixedGain (block, n, rate, 1.0f, chain);
        tracker->pushSamples (block, n, frames);
    }
    return frames;
}
} // namespace

VoiceFileTranscriber::Result VoiceFileTranscriber::transcribeFile (const juce::File& file, const Options& options)
{
    Result result;
    if (! file.existsAsFile())
    {
        result.error = "Unreadable audio file";
        return result;
    }
    auto source = std::make_unique<AudioFileSource>();
    if (! source->decode (file, options.analysisRate, result.error))
        return result;
    return transcribeSamples (source->samples(), source->getLength(), options.analysisRate, options);
}

VoiceFileTranscriber::Result VoiceFileTranscriber::transcribeSamples (const float* samples, int64_t count, double rate,
                                                                      const Options& options)
{
    Result result;
    if (samples == nullptr || count <= 0 || ! (rate > 0.0))
    {
        result.error = "Could not decode any audio";
        return result;
    }
    result.seconds = (double) count / rate;

    float peak = 0.0f;
    // A NaN or infinite sample counts as zero here, so it cannot set the gain. With normalisePeak
    // at 0.5, a peak of 0.1 gives a gain of 5; a normalisePeak of zero or below leaves the level
    // as it is.
    for (int64_t i = 0; i < count; ++i)
        peak = std::max (peak, std::isfinite (samples[i]) ? std::abs (samples[i]) : 0.0f);
    // Digital silence stays silent; anything audible is brought to a level the gates expect.
    const float gain = options.normalisePeak > 0.0f && peak > 1e-4f ? options.normalisePeak / peak : 1.0f;
    auto notes = transcribeFrames (analyse (samples, count, rate, gain, options), count, rate, options);
    notes.seconds = result.seconds;
    return notes;
}

VoiceFileTranscriber::Result VoiceFileTranscriber::transcribeFrames (std::vector<TrackerFrame> frames, int64_t count, double rate,
                                                                     const Options& options)
{
    Result result;
    if (! (rate > 0.0))
    {
        result.error = "Could not decode any audio";
        return result;
    }
    result.seconds = (double) count / rate;
    result.frames = std::move (frames);

    auto engine = std::make_unique<VoiceEngine>();
    auto& s = engine->settings;
    s.autoTuneAmount.store (options.autoTune ? 1.0f : 0.0f);
    s.noiseStartsNotes.store (options.noiseStartsNotes);
    s.noteEntryMode.store (options.noteEntryMode);

    EngineNoteCollector collector (rate, options.tempoBpm, options.bendRange);
    struct Pending
    {
        juce::MidiMessage message;
        int64_t at;
    };
    // The engine's callback fires before the frame's log entries are read, so messages wait here
    // until their times are known.
    std::vector<Pending> pending;
    int64_t frameTime = 0;
    engine->prepare (rate, options.hopSamples, options.bendRange,
                     [&pending, &frameTime] (const juce::MidiMessage& m) { pending.push_back ({ m, frameTime }); });

    for (const auto& frame : result.frames)
    {
        const int64_t windowEnd = frame.position + PitchTracker::windowSize;
        frameTime = frame.position + PitchTracker::windowSize / 2; // what a frame measures sits mid-window
        engine->setSampleClock (windowEnd);
        const int loggedBefore = engine->eventLog.total();
        pending.clear();
        engine->processFrame (frame);

        // Notes start and end where the engine placed them in its event log, not where it decided.
        int64_t onAt = frameTime, offAt = frameTime;
        for (int e = loggedBefore; e < engine->eventLog.total(); ++e)
        {
            // The last entry on each side wins, and a time before the start of the audio becomes
            // 0.
            const auto event = engine->eventLog.at (e);
            (event.kind == VoiceEventLog::noteOff ? offAt : onAt) = std::max<int64_t> (0, event.time);
        }
        for (const auto& p : pending)
        {
            const auto& m = p.message;
            // Bends and other messages keep the middle of the frame's window. A note-on decided at
            // sample 9600 but logged at 8000 is collected at 8000.
            const int64_t at = m.isNoteOn() ? onAt : m.isNoteOff() ? offAt : p.at;
            collector.add (m, at);
        }
    }
    // Emptied first, or the last frame's messages would be collected twice. The release then
    // closes a note still sounding at the end, stamped with the full length.
    pending.clear();
    engine->releaseNote (0);
    for (const auto& p : pending)
        collector.add (p.message, count);
    std::vector<NoteSegmenter::PitchSample> track;
    track.reserve (result.frames.size());
    // Unvoiced and doubtful frames are left out, so the track can have gaps.
    for (const auto& f : result.frames)
        if (f.pitch > 0.0f && f.confidence >= 0.5f)
            track.push_back ({ (double) (f.position + PitchTracker::windowSize / 2) / rate, f.pitch });
    // Splitting comes first, so the later passes see one note per settled pitch. At 120 bpm a beat
    // lasts 0.5 s.
    result.notes = NoteSegmenter::split (collector.finish (count), 60.0 / options.tempoBpm, track, {});
    NoteSegmenter::alignOnsets (result.notes, 60.0 / options.tempoBpm, track);
    std::vector<NoteSegmenter::LevelSample> levels;
    levels.reserve (result.frames.size());
    // Unvoiced frames go in too, since a dip between notes may carry no pitch. The floor keeps
    // silence at -180 dB instead of minus infinity.
    for (const auto& f : result.frames)
        levels.push_back ({ (double) (f.position + PitchTracker::windowSize / 2) / rate, 20.0 * std::log10 (std::max (f.rms, 1e-9f)) });
    NoteSegmenter::alignToAttacks (result.notes, 60.0 / options.tempoBpm, levels);
    NoteSegmenter::joinMisreadNotes (result.notes, 60.0 / options.tempoBpm, track);
    NoteSegmenter::followTrack (result.notes, 60.0 / options.tempoBpm, track, {});
    // Comes after the passes that move starts and join notes, so it cuts notes whose bounds are
    // already settled.
    result.notes = NoteSegmenter::splitAtReattacks (result.notes, 60.0 / options.tempoBpm, levels, {});

    if (options.processTakes)
        for (auto& note : result.notes)
            processTake (note, options.takeChain);
    // An empty note list still counts as success.
    result.ok = true;
    return result;
}
} // namespace glimmerkey::voice
