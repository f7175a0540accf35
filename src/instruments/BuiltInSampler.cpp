/*
 * Plays one sound file across a bank of MIDI-driven voices. A file is decoded into a Zone, which
 * is published under zoneLock; renderBlock claims the published zone, lends it to the voices for
 * the block, and renders them between MIDI events. A published zone is not altered: the setters
 * publish a changed copy. Background loads run on one worker thread and are tracked by the ticket
 * in `expected`; a later load, an unload or a direct load replaces or clears it, and the older job
 * then drops its result.
 */
#include "instruments/BuiltInSampler.h"

#include "platform/CheckedAudioReader.h"
#include "instruments/SoftClipOutput.h"
#include "instruments/sampler/RootNoteDetector.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>
#include <new>

using glimmerkey::instruments::SamplerVoice;

namespace
{
/** The output gain's glide per sample (1 - 0.995 in single precision). */
constexpr float gainGlide = 1.0f - 0.995f;

/** How much of a file is read at once: a background load looks between two reads whether a
    later one has taken over. */
constexpr int samplerDecodeChunkFrames = 1 << 16;

/** Decodes a sound file into a fresh zone with default settings; null when it cannot be decoded
    or held, or when `givenUp` says so between two reads (the error is then empty). Only the
    channels the sampler plays (the first two) are kept. */
std::shared_ptr<BuiltInSampler::Zone> decodeZone (const juce::File& file, juce::String& error,
                                                  const std::function<bool()>& givenUp = {})
{
    using glimmerkey::platform::CheckedAudioReader;
    auto opened = CheckedAudioReader::open (file);
    if (opened.fault == CheckedAudioReader::Fault::notAudio)
        error = "not an audio file the sampler can read";
    else
        error = CheckedAudioReader::describe (opened.fault);
    if (opened.reader == nullptr)
        return nullptr;
    const std::unique_ptr<juce::AudioFormatReader> reader = std::move (opened.reader);
    const juce::int64 frames = reader->lengthInSamples;
    const int channels = juce::jmin (2, (int) reader->numChannels);
    const double rate = reader->sampleRate;
    // Each check from here on has its reason put in error first, so a bare null return reports it.
    error = "the file holds no audio";
    if (frames <= 0 || channels <= 0 || ! (rate > 0.0) || ! std::isfinite (rate))
        return nullptr;
    error = "the sample is over 1 GB decoded";
    // The int limit comes first because buffer sizes and zone positions are int; it also keeps the
    // byte product within 64 bits. Ten million stereo frames, for example, count as 80,000,000
    // bytes.
    if (frames > std::numeric_limits<int>::max() || frames * channels * (juce::int64) sizeof (float) > BuiltInSampler::maxDecodedBytes)
        return nullptr;
    // This text covers the allocations below, and it is still in error after a successful decode,
    // so callers must go by the returned zone.
    error = "out of memory";

    try
    {
        auto buffer = std::make_shared<juce::AudioBuffer<float>> (channels, (int) frames);
        for (juce::int64 at = 0; at < frames; at += samplerDecodeChunkFrames)
        {
            if (givenUp && givenUp())
            {
                error = {};
                return nullptr;
            }
            const int count = (int) juce::jmin<juce::int64> (samplerDecodeChunkFrames, frames - at);
            if (! reader->read (buffer.get(), (int) at, count, at, true, channels > 1))
            {
                error = "not an audio file the sampler can read";
                return nullptr;
            }
        }
        auto zone = std::make_shared<BuiltInSampler::Zone>();
        // left and right point into this buffer; holding it in the zone, and in each copy of the
        // zone, keeps them valid.
        zone->buffer = buffer;
        zone->left = buffer->getReadPointer (0);
        zone->right = channels > 1 ? buffer->getReadPointer (1) : nullptr;
        // This is the file's own channel count, so a six-channel file gives 6 although two are
        // kept.
        zone->numChannels = juce::jmax (1, (int) reader->numChannels);
        zone->length = (int) frames;
        zone->sampleRate = rate;
        zone->name = file.getFileNameWithoutExtension();
        zone->filePath = file.getFullPathName();
        zone->loopStart = 0;
        zone->loopEnd = zone->length;
        zone->rootNote = glimmerkey::instruments::RootNoteDetector::detect (zone->left, zone->length, rate);
        return zone;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// The zone edits, as every setter and a restored sketch's settings apply them.
void samplerZoneLoopRange (BuiltInSampler::Zone& z, int start, int end)
{
    // The start is clamped first and the end is built on it, so a range holds at least one frame:
    // in 1000 frames, 1200 to 1300 becomes 999 to 1000, and 500 to 100 becomes 500 to 501. This
    // relies on length being at least 1, which decodeZone ensures.
    z.loopStart = juce::jlimit (0, z.length - 1, start);
    z.loopEnd = juce::jmax (z.loopStart + 1, juce::jmin (end, z.length));
}

void samplerZonePlayRange (BuiltInSampler::Zone& z, int start, int end)
{
    z.playStart = juce::jlimit (0, z.length - 1, start);
    z.playEnd = juce::jmax (z.playStart + 1, juce::jmin (end, z.length));
}

void samplerZoneCrossfade (BuiltInSampler::Zone& z, int samples)
{
    // The fade may take at most half the loop: 1000 to 5000 allows 2000 samples, and with looping
    // off it becomes 0.
    const int loopLength = (z.loopMode != 0 && z.loopStart < z.loopEnd) ? z.loopEnd - z.loopStart : 0;
    z.crossfade = juce::jlimit (0, loopLength / 2, samples);
}

void samplerZoneSettings (BuiltInSampler::Zone& z, const BuiltInSampler::SoundSettings& s)
{
    // Loop mode and range must be set before the crossfade, whose limit depends on them. An empty
    // range (start not below end) or a negative crossfade leaves the zone's own value.
    z.rootNote = s.rootNote;
    z.loopMode = s.loopMode;
    if (s.loopStart < s.loopEnd)
        samplerZoneLoopRange (z, s.loopStart, s.loopEnd);
    if (s.playStart < s.playEnd)
        samplerZonePlayRange (z, s.playStart, s.playEnd);
    if (s.crossfade >= 0)
        samplerZoneCrossfade (z, s.crossfade);
    z.rebuildCrossfade();
}
} // namespace

BuiltInSampler::BuiltInSampler()
{
    for (auto& v : voices)
        v = std::make_unique<SamplerVoice> (params);
    // -1 marks a voice without a channel 1 note; 0 would not do, as it is a valid note number.
    polyNotes.fill (-1);
}

BuiltInSampler::~BuiltInSampler()
{
    if (decodeThread == nullptr)
        return;
    {
        // The decoding job gives up at its next read.
        const std::lock_guard<std::mutex> lock (zoneLock);
        // Clearing expected makes givenUp true. The lock has to be released before the wait below,
        // because the job takes it too and the two would block each other.
        expected.reset();
    }
    // -1 waits without a time limit, as the job uses this object until it ends.
    decodeThread->removeAllJobs (true, -1);
}

void BuiltInSampler::prepare (double rate, int)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    for (auto& v : voices)
        v->prepare (sampleRate);
}

void BuiltInSampler::setBendRanges (int mpeRange, int monoRange, bool monoMode)
{
    memberBendRange = juce::jlimit (1, 96, mpeRange);
    channelOneBendRange = juce::jlimit (1, 96, monoRange);
    useChannelOneBendRange = monoMode;
}

void BuiltInSampler::setLevel (float db)
{
    levelDb = db;
    // -20 dB gives 0.1, and -59 dB or less mutes. Only the target changes here; renderBlock glides
    // towards it.
    targetGain = db <= -59.0f ? 0.0f : std::pow (10.0f, db / 20.0f);
}

//==================================================================================================
void BuiltInSampler::publish (std::shared_ptr<const Zone> zone)
{
    // Called with zoneLock held.
    sampleLoaded = zone != nullptr;
    zones.publish (std::move (zone));
}

// Decodes on the calling thread, outside zoneLock, and returns once done. A failure leaves the
// current sound and a pending background load untouched.
bool BuiltInSampler::loadSample (const juce::File& file, juce::String* error)
{
    juce::String reason = "file not found";
    const auto fail = [&] {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return fail();
    // The path is taken only once the file decodes, so a save never names a file other than the
    // one that sounds.
    auto zone = decodeZone (file, reason);
    if (zone == nullptr)
        return fail();
    const std::lock_guard<std::mutex> lock (zoneLock);
    expected.reset(); // the sound chosen now wins over one still decoding
    publish (std::move (zone));
    return true;
}

void BuiltInSampler::unloadSample()
{
    const std::lock_guard<std::mutex> lock (zoneLock);
    expected.reset();
    publish (nullptr);
}

void BuiltInSampler::loadSampleInBackground (const juce::File& file, const SoundSettings& settings,
                                             std::function<void (const juce::String&)> done)
{
    juce::uint64 ticket = 0;
    {
        const std::lock_guard<std::mutex> lock (zoneLock);
        // Tickets only grow. If load 1 is decoding when load 2 arrives, expected holds 2 and job 1
        // gives up.
        ticket = ++lastTicket;
        ExpectedSound sound;
        sound.ticket = ticket;
        auto& v = sound.values;
        v.filePath = file.getFullPathName();
        v.rootNote = settings.rootNote;
        v.loopMode = settings.loopMode;
        v.loopStart = settings.loopStart;
        v.loopEnd = settings.loopEnd;
        v.playStart = settings.playStart;
        v.playEnd = settings.playEnd;
        if (settings.crossfade >= 0)
            v.crossfade = settings.crossfade;
        expected = sound;
        publish (nullptr);
    }
    if (decodeThread == nullptr)
        decodeThread = std::make_unique<juce::ThreadPool> (1);
    decodeThread->addJob ([this, ticket, file, settings, done = std::move (done)] { decodeExpected (ticket, file, settings, done); });
}

void BuiltInSampler::decodeExpected (juce::uint64 ticket, const juce::File& file, const SoundSettings& settings,
                                     const std::function<void (const juce::String&)>& done)
{
    // Takes zoneLock, which is not recursive, so it must not be called with the lock held.
    const auto givenUp = [this, ticket] {
        const std::lock_guard<std::mutex> lock (zoneLock);
        return ! expected.has_value() || expected->ticket != ticket;
    };
    juce::String problem;
    std::shared_ptr<Zone> zone;
    if (! givenUp())
        zone = decodeZone (file, problem, givenUp);
    if (zone != nullptr)
    {
        // The zone is still private to this job, so it can be changed in place before it is
        // published.
        samplerZoneSettings (*zone, settings);
        problem = {};
    }
    {
        const std::lock_guard<std::mutex> lock (zoneLock);
        // Asked again under the lock that covers publishing, because another load or an unload may
        // have come after the last givenUp.
        if (expected.has_value() && expected->ticket == ticket)
        {
            expected.reset();
            publish (std::move (zone)); // none when it did not decode: the sampler stays empty
        }
        else
        {
            problem = {}; // a later load, or another sound, took over
        }
    }
    // Runs on the decode thread with the lock released, so done may call methods that take it. An
    // empty text means either loaded or overtaken.
    if (done)
        done (problem);
}

bool BuiltInSampler::isLoadingInBackground() const
{
    const std::lock_guard<std::mutex> lock (zoneLock);
    return expected.has_value();
}

juce::String BuiltInSampler::getFilePath() const { return zoneValues().filePath; }

void BuiltInSampler::reclaimRetired()
{
    const std::lock_guard<std::mutex> lock (zoneLock);
    zones.reclaim();
}

std::size_t BuiltInSampler::retiredZoneCount() const
{
    const std::lock_guard<std::mutex> lock (zoneLock);
    return zones.retiredCount();
}

std::shared_ptr<const BuiltInSampler::Zone> BuiltInSampler::currentZone() const
{
    const std::lock_guard<std::mutex> lock (zoneLock);
    return zones.currentData();
}

BuiltInSampler::ZoneValues BuiltInSampler::zoneValues() const
{
    std::shared_ptr<const Zone> zone;
    {
        const std::lock_guard<std::mutex> lock (zoneLock);
        if (expected.has_value())
            return expected->values; // a save while a sketch's sound decodes still names it
        zone = zones.currentData();
    }
    ZoneValues v;
    if (zone == nullptr)
        return v;
    v.filePath = zone->filePath;
    v.rootNote = zone->rootNote;
    v.loopMode = zone->loopMode;
    v.loopStart = zone->loopStart;
    v.loopEnd = zone->loopEnd;
    v.playStart = zone->playStart;
    // A playEnd of 0 stands for the end of the sample and is reported as the full length.
    v.playEnd = zone->playEnd > 0 ? zone->playEnd : zone->length;
    v.crossfade = zone->crossfade;
    return v;
}

int BuiltInSampler::findZeroCrossing (int position) const
{
    const auto zone = currentZone();
    return zone != nullptr ? zone->findZeroCrossing (position) : position;
}

// The audio thread may be reading the current zone, so the change is made on a copy and published;
// the sample buffer itself is shared, not copied. change runs under zoneLock and must not call a
// method that takes it. Without a zone nothing happens.
template <typename Change>
void BuiltInSampler::editZone (Change change)
{
    const std::lock_guard<std::mutex> lock (zoneLock);
    const auto& current = zones.currentData();
    if (current == nullptr)
        return;
    auto copy = std::make_shared<Zone> (*current);
    change (*copy);
    publish (std::move (copy));
}

void BuiltInSampler::setRootNote (int note)
{
    editZone ([note] (Zone& z) { z.rootNote = note; });
}

void BuiltInSampler::setLoopMode (int mode)
{
    editZone ([mode] (Zone& z) {
        z.loopMode = mode;
        z.rebuildCrossfade();
    });
}

void BuiltInSampler::setLoopRange (int start, int end)
{
    editZone ([start, end] (Zone& z) {
        samplerZoneLoopRange (z, start, end);
        z.rebuildCrossfade();
    });
}

void BuiltInSampler::setPlayRange (int start, int end)
{
    editZone ([start, end] (Zone& z) { samplerZonePlayRange (z, start, end); });
}

// With looping off the value is stored as 0, so set the loop mode and range first.
void BuiltInSampler::setLoopCrossfade (int samples)
{
    editZone ([samples] (Zone& z) {
        samplerZoneCrossfade (z, samples);
        z.rebuildCrossfade();
    });
}

//==================================================================================================
void BuiltInSampler::handleMidi (const juce::uint8* data, int size)
{
    if (size < 1 || data[0] >= 0xf0 || data[0] < 0x80)
        return;
    const int channel = (data[0] & 0x0f) + 1;
    const int type = data[0] & 0xf0;
    // Missing data bytes count as 0, so a note-on without a velocity acts as a note-off.
    const int d1 = size > 1 ? data[1] & 0x7f : 0;
    const int d2 = size > 2 ? data[2] & 0x7f : 0;
    const bool noteOn = type == 0x90 && d2 > 0;
    const bool noteOff = type == 0x80 || (type == 0x90 && d2 == 0);

    const auto releaseVoice = [] (SamplerVoice& v) {
        v.pressureSeen = v.slideSeen = false;
        if (v.isActive())
            v.release (false);
    };
    const auto soundOff = [] (SamplerVoice& v) {
        if (v.isActive())
            v.release (true);
        else
            v.silence();
    };
    const auto controller = [&] (SamplerVoice& v) {
        if (type == 0xd0)
        {
            v.pressure = d1 / 127.0;
            v.pressureSeen = true;
        }
        else if (type == 0xb0 && d1 == 74)
        {
            v.slide = d2 / 127.0;
            v.slideSeen = true;
        }
        else if (type == 0xb0 && d1 == 10)
        {
            v.pan = d2 / 127.0;
        }
    };
    // The 14-bit wheel centres on 8192: bytes 0 and 64 give 0, 0 and 0 give -1, and 127 and 127
    // give just under 1.
    const double wheel = type == 0xe0 ? ((d1 | (d2 << 7)) - 8192) / 8192.0 : 0.0;

    if (channel >= 2)
    {
        // Channel 2 maps to voice 0 and channel 15 to voice 13; channel 16 has its own index.
        const int index = channel == 16 ? channel16Voice : channel - 2;
        auto& v = *voices[(std::size_t) index];
        if (noteOn)
        {
            // The voice may have held a channel 1 note. Forgetting it keeps that note's later
            // note-off from releasing this one.
            if (index < polyVoices)
                polyNotes[(std::size_t) index] = -1;
            v.noteOn (d1, d2);
        }
        else if (noteOff || (type == 0xb0 && d1 == 123))
            releaseVoice (v);
        else if (type == 0xb0 && d1 == 120)
            soundOff (v);
        else if (type == 0xe0)
            v.bend = wheel * memberBendRange.load();
        else
            controller (v);
        return;
    }

    // Channel 1: polyphonic over the first fourteen voices.
    if (noteOn)
    {
        int chosen = -1;
        for (int i = polyVoices - 1; i >= 0 && chosen < 0; --i)
            if (! voices[(std::size_t) i]->isActive())
                chosen = i;
        // With none idle, an active voice is taken in turn; the counter advances with each note,
        // even when an idle voice was found.
        if (chosen < 0)
            chosen = roundRobin % polyVoices;
        roundRobin = (roundRobin + 1) % polyVoices;
        auto& v = *voices[(std::size_t) chosen];
        v.noteOn (d1, d2);
        // The voice may last have served another channel, so it is given channel 1's current
        // wheel.
        v.bend = channelOneBend;
        polyNotes[(std::size_t) chosen] = d1;
        return;
    }
    // The last wheel and pressure of channel 1 are kept for the notes that start later.
    if (type == 0xe0)
        channelOneBend = wheel * (useChannelOneBendRange.load() ? channelOneBendRange.load() : memberBendRange.load());
    else if (type == 0xd0)
        channelOnePressure = d1 / 127.0;
    for (int i = 0; i < polyVoices; ++i)
    {
        auto& v = *voices[(std::size_t) i];
        auto& held = polyNotes[(std::size_t) i];
        if (noteOff)
        {
            // There is no early exit: if the note was struck twice, both voices are released.
            if (held == d1)
            {
                releaseVoice (v);
                held = -1;
            }
            continue;
        }
        // The voice has no channel 1 note, though it may be sounding for another channel, which
        // channel 1 must not touch.
        if (held < 0)
            continue;
        if (type == 0xe0)
            v.bend = channelOneBend;
        else if (type == 0xb0 && (d1 == 123 || d1 == 120))
        {
            if (d1 == 123)
                releaseVoice (v);
            else
                soundOff (v);
            held = -1;
        }
        else
            controller (v);
    }
}

void BuiltInSampler::renderVoices (float* left, float* right, int start, int end)
{
    if (end <= start)
        return;
    for (auto& v : voices)
        if (v->isActive())
            v->render (left + start, right + start, end - start);
}

void BuiltInSampler::renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
{
    if (! audio.hasBeenCleared())
        audio.clear();
    renders.fetch_add (1);
    const auto claim = zones.claim();
    // The voices get a bare pointer that is good only while claim lives.
    for (auto& v : voices)
        v->setZone (claim.get());
    const int numSamples = audio.getNumSamples();
    if (audio.getNumChannels() < 2 || numSamples <= 0)
        return;

    auto* left = audio.getWritePointer (0);
    auto* right = audio.getWritePointer (1);
    int position = 0;
    for (const auto metadata : midi)
    {
        // Keeps events in order and inside the block: with 512 samples, position 600 becomes 512
        // and acts from the next block on.
        const int at = juce::jlimit (position, numSamples, metadata.samplePosition);
        renderVoices (left, right, position, at);
        position = at;
        handleMidi (metadata.data, metadata.numBytes);
    }
    renderVoices (left, right, position, numSamples);
    glimmerkey::instruments::SoftClipOutput::apply (audio, currentGain, targetGain.load(), gainGlide);
    // Cleared before claim ends, since the zone may be released after that.
    for (auto& v : voices)
        v->setZone (nullptr);
}
