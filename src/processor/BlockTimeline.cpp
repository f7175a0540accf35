/*
 * Turns the host's play head or the local one into the span of beats a block covers. A host
 * transport reading feeds advance, which picks the source, folds the position into the loops,
 * moves the local position on and publishes playback starts. finishBlock has to follow advance for
 * the same block, because it finds a wrap by comparing the block's start with the local position
 * advance left behind. State shared with other threads goes through atomics.
 */
#include "processor/BlockTimeline.h"
#include "model/TimeSignature.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{

// NaN, infinity, zero and negatives give 120; other values are held to 1 to 999, so 0.5 becomes 1.
double HostTransportReader::usableTempo (double bpm) noexcept
{
    return std::isfinite (bpm) && bpm > 0.0 ? std::clamp (bpm, 1.0, 999.0) : 120.0;
}

HostTransport HostTransportReader::read (juce::AudioPlayHead* playHead, double ownTempo) noexcept
{
    HostTransport t;
    // Once a host has reported a tempo, it outlasts blocks without one; the program's own tempo
    // counts only before that.
    t.tempo = tempoReported ? lastTempo : usableTempo (ownTempo);
    if (playHead != nullptr)
    {
        if (const auto position = playHead->getPosition())
        {
            if (const auto ppq = position->getPpqPosition(); ppq && std::isfinite (*ppq))
            {
                t.hasPosition = true;
                t.ppq = *ppq;
                lastHostPpq.store (*ppq, std::memory_order_relaxed);
                hostPositionReported.store (true, std::memory_order_relaxed);
            }
            if (const auto bpm = position->getBpm(); bpm && std::isfinite (*bpm) && *bpm > 0.0)
            {
                t.tempo = lastTempo = *bpm;
                tempoReported = true;
            }
            t.playing = position->getIsPlaying();
            // The limits let both numbers share one positive int: 6/8 packs to 6 * 65536 + 8 =
            // 393224.
            if (const auto sig = position->getTimeSignature(); sig && sig->numerator > 0 && sig->numerator < 0x8000
                                                               && sig->denominator > 0 && sig->denominator < 0x10000)
                t.timeSignature = (sig->numerator << 16) | sig->denominator;
        }
    }
    // Without a beat position there is nothing to follow, so the transport counts as stopped even
    // if the host says it plays.
    if (! t.hasPosition)
        t.playing = false;

    hostTempo.store (t.tempo, std::memory_order_relaxed);
    hostPpq.store (t.ppq, std::memory_order_relaxed);
    hostPlaying.store (t.playing, std::memory_order_relaxed);
    hostTimeSignature.store (t.timeSignature, std::memory_order_relaxed);
    return t;
}

BlockTimeline::BlockTimeline (LocalPlayback& local, PreviewState& preview) : localPlayback (local), previewState (preview) {}

double BlockTimeline::beatsPerBar (int numerator, int denominator) noexcept
{
    return model::beatsPerBar (numerator, denominator);
}

// The cycle takes precedence over the range. Positions before the end pass unchanged, even those
// before the start: with a cycle of 4 to 8, beat 10 becomes 6 and beat 2 stays 2.
double BlockTimeline::wrapIntoLoops (double p, const Settings& s) const noexcept
{
    const auto& r = s.range;
    if (r.cycleOn && r.cycleEnd > r.cycleStart)
        return p >= r.cycleEnd ? std::fmod (p - r.cycleStart, r.cycleEnd - r.cycleStart) + r.cycleStart : p;

    // A start less than one beat before the end is ignored, and the loop runs from 0.
    const double start = (r.end > 0.0 && r.start <= r.end - 1.0) ? std::max (0.0, r.start) : 0.0;
    const double length = r.end - start;
    // A loopCount of zero or less repeats endlessly. With a range of 0 to 8 and a count of 3,
    // positions wrap below beat 24 and run on unwrapped from there; a count of 1 never wraps.
    if (r.end > 0.0 && length > 1e-9 && p >= r.end
        && (s.loopCount <= 0.0 || (s.loopCount > 1.0 && p < (s.loopCount - 1.0) * length + r.end)))
        return std::fmod (p - start, length) + start;
    return p;
}

BlockTimeline::Block BlockTimeline::advance (const HostTransport& host, const Settings& s, int numSamples,
                                             double sampleRate, int previewGeneration) noexcept
{
    Block block;

    if (s.triggerPlayback)
    {
        block.playing = localPlayback.playing.load();
        block.start = localPlayback.position.load();
    }
    else
    {
        double p = host.ppq - model::barOffsetBeats (s.numerator, s.denominator, s.loopStartBar);
        if (! std::isfinite (p))
            p = 0.0;
        if (p >= 0.0)
            p = wrapIntoLoops (p, s);

        if (! host.playing && localPlayback.playing.load())
        {
            block.playing = true;
            block.start = localPlayback.position.load();
        }
        else
        {
            block.playing = host.playing;
            block.start = p;
            // A playing host takes over from local playback. The exchange makes this happen once,
            // and the start is published here because the flag left by local playback can hide it
            // from the check further down.
            if (localPlayback.playing.exchange (false))
            {
                previewState.active.store (false);
                localPlayback.stopRequested.store (true);
                playbackStartBeat.store (p);
                playbackStartCounter.fetch_add (1, std::memory_order_release);
            }
        }
    }

    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    // 512 samples at 48000 Hz and 120 BPM make about 0.0213 beats.
    block.length = numSamples / rate * host.tempo / 60.0;
    if (! std::isfinite (block.length) || block.length < 0.0)
        block.length = 0.0;

    if (localPlayback.playing.load() && (s.triggerPlayback || ! host.playing)
        && ! (s.triggerPlayback && localPlayback.mode.load() == 1))
    {
        double next = block.start + block.length;
        const auto& r = s.range;
        if (previewState.active.load())
        {
            const double from = previewState.startBeat.load(), to = previewState.endBeat.load();
            if (to - from > 1e-9 && next >= to)
            {
                // A preview from 2 to 4 that reaches 4.01 goes on at 2.01.
                if (previewState.loop.load())
                    next = std::fmod (next - from, to - from) + from;
                else if (previewState.generation.load() == previewGeneration)
                {
                    // A generation other than the caller's means another preview has begun, which
                    // must not be stopped. The exchange lets only one party end the preview.
                    bool expected = true;
                    if (previewState.active.compare_exchange_strong (expected, false))
                    {
                        localPlayback.playing.store (false);
                        localPlayback.stopRequested.store (true);
                    }
                }
            }
        }
        else if (r.cycleOn && r.cycleEnd > r.cycleStart)
        {
            if (next >= r.cycleEnd)
                next = std::fmod (next - r.cycleStart, r.cycleEnd - r.cycleStart) + r.cycleStart;
        }
        else if (r.end > 0.0 && next >= r.end)
        {
            // Local playback repeats the range whatever loopCount says.
            const double start = (r.start <= r.end - 1.0) ? std::max (0.0, r.start) : 0.0;
            const double length = r.end - start;
            next = length > 1e-9 ? std::fmod (next - start, length) + start : start;
        }
        // Zero unless a wrap moved the position back; going from 8.01 to 0.01 gives 8. Shifts add
        // up while pending.
        const double moved = block.start + block.length - next;
        if (s.triggerPlayback && moved > 0.0)
            pendingSlotShift.store (pendingSlotShift.load() + moved);
        localPlayback.position.store (next);
    }

    // Only the change from stopped to playing counts as a start, and a preview of owner 1 is left
    // out.
    if (block.playing && ! wasPlayingFlag && ! (previewState.active.load() && previewState.owner.load() == 1))
    {
        playbackStartBeat.store (localPlayback.playing.load() && localPlayback.mode.load() == 1 ? -1.0 : block.start);
        // The beat is stored before the counter's release, so a reader that acquires the new count
        // also sees its beat.
        playbackStartCounter.fetch_add (1, std::memory_order_release);
    }
    wasPlayingFlag = block.playing;

    windowTempo.store (host.tempo, std::memory_order_relaxed);
    windowPosition.store (block.start, std::memory_order_relaxed);
    windowPlaying.store (block.playing, std::memory_order_relaxed);
    return block;
}

void BlockTimeline::finishBlock (const Block& block, const Settings& s, int lastStateIndex) noexcept
{
    const bool localWrapped = localPlayback.playing.load() && block.start > localPlayback.position.load() + 1e-9;
    // lastPlayedStart is -1 after a stopped block, so starting again at an earlier beat is no
    // jump.
    const bool hostJumped = lastPlayedStart >= 0.0 && lastPlayedStart > block.start + 1e-9;
    jumpedFlag = block.playing && (localWrapped || hostJumped);
    barLineFlag = false;

    const double bar = beatsPerBar (s.numerator, s.denominator);
    if (block.playing && lastStateIndex >= 1 && bar > 0.0)
    {
        const double end = block.start + block.length;
        // True when the block ends on a bar line or the next block, if equally long, would cross
        // one. With 4-beat bars and 0.5-beat blocks, an end at 3.75 qualifies and one at 3.5 does
        // not; the following block then ends on 4 exactly.
        barLineFlag = std::abs (end / bar - std::round (end / bar)) < 1e-6
                      || std::floor ((block.length + end) / bar - 1e-9) > std::floor (end / bar - 1e-9);
    }
    lastPlayedStart = block.playing ? block.start : -1.0;
}

bool BlockTimeline::playHeadRunning (const Block& block, int numSamples, double sampleRate) noexcept
{
    if (block.playing)
    {
        hostPlayHeadTail = 0;
        tailArmed = true;
        return true;
    }
    if (tailArmed)
    {
        // After a stop the play head still counts as running for four seconds of samples, once per
        // stop: 192000 at 48000 Hz, or 375 blocks of 512.
        hostPlayHeadTail = 4 * (int) std::max (8000.0, sampleRate);
        tailArmed = false;
    }
    const bool running = hostPlayHeadTail > 0;
    hostPlayHeadTail = std::max (0, hostPlayHeadTail - std::max (0, numSamples));
    return running;
}

} // namespace glimmerkey::processor
