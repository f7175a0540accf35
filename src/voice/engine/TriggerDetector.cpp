/*
 * Turns short bursts in the frame peak into pad notes. detect opens a window when the peak passes
 * the threshold, gathers the timbre of the first frames and lets decide score them against the
 * slots until a verdict is due. A fire verdict goes to fireTrigger, which sends the note and
 * starts the guard, note-off and hold-off counts. The window outlasts the verdict until the sound
 * has gone quiet, so a sustained sound does not fire again. phase is -2 while a verdict is pending
 * and -1 otherwise.
 */
#include "voice/engine/TriggerDetector.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
float peakDbOf (float peak) noexcept
{
    // The inner floor avoids the logarithm of zero: 1.0 gives 0 dB, 0.1 gives -20 dB and silence
    // gives -60 dB.
    return std::max (20.0f * std::log10 (std::max (peak, 0.00001f)), -60.0f);
}

double cosine (const float* a, const float* b, const float* w, int n) noexcept
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double weight = w != nullptr ? w[i] : 1.0;
        ab += weight * a[i] * b[i];
        aa += weight * a[i] * a[i];
        bb += weight * b[i] * b[i];
    }
    // The tiny divisor makes an all-zero vector score 0 instead of dividing by zero.
    return ab / std::max (std::sqrt (aa) * std::sqrt (bb), 0.000000001);
}
} // namespace

TriggerDetector::TriggerDetector (const VoiceEngineSettings& s, const VoiceMidiSender& m, const double& hop)
    : settings (s), midi (m), hopMs (hop)
{
}

void TriggerDetector::loadSlots (const std::array<TriggerSlot, maxSlots>& slots, int count)
{
    // Built whole before it is published: the engine takes tables, never single pads.
    SlotTable table;
    for (int i = 0; i < maxSlots; ++i)
        table.slots[(size_t) i] = slots[(size_t) i].sanitised();
    // Loops over the table trust this count, so it must not exceed the array.
    table.count = std::clamp (count, 0, maxSlots);
    publishedSlots.publish (table);
}

void TriggerDetector::takePublishedSlots() noexcept
{
    // Never waits for the message thread: a table still being written is taken next frame.
    const int spare = slotsInUse ^ 1;
    if (publishedSlots.readIfNewer (slotCopies[(size_t) spare], slotsVersion))
        slotsInUse = spare;
}

const TriggerSlot* TriggerDetector::activeSlots (int& count) noexcept
{
    // During a detection the table must not change, because the slot index that decide picks is
    // looked up again in fireTrigger.
    if (! detecting)
        takePublishedSlots();
    const auto& table = slotCopies[(size_t) slotsInUse];
    count = table.count;
    return table.slots.data();
}

void TriggerDetector::armGuardMeasurement() noexcept
{
    // -1 means no onset yet: the first window opened after arming sets the counter to 0, and a
    // later one reads the gap.
    guardCounter.store (-1);
    guardArmed.store (true);
}

float TriggerDetector::threshold (const TriggerSlot* slots, int count) const noexcept
{
    if (settings.triggerTeaching.load (std::memory_order_relaxed))
        return 0.02f;
    if (count <= 0)
        return 0.1f;
    float k = 1.0f;
    for (int i = 0; i < count; ++i)
        if (slots[i].enabled)
        {
            // The gate sits 6 dB under the lowest enabled level: -20 dB gives 0.05, while -30 dB
            // gives 0.016 and is raised to 0.02.
            const float dB = slots[i].levelDb - 6.0f;
            k = std::min (k, dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f));
        }
    return k < 1.0f ? std::clamp (k, 0.02f, 0.1f) : 0.1f;
}

void TriggerDetector::tick() noexcept
{
    for (auto& g : guards)
        if (g > 0)
            --g;
    if (noteCountdown > 0 && --noteCountdown == 0 && soundingNote >= 0)
    {
        // Note-offs ignore the mutes: a mute in the middle of a hit must not leave it hanging.
        midi.sendDirect (VoiceMidiSender::raw (0x8F, soundingNote, 0));
        soundingNote = -1;
    }
}

void TriggerDetector::reset() noexcept
{
    // The note-off has to go out here, since tick sends none once noteCountdown is cleared.
    if (soundingNote >= 0)
        midi.sendDirect (VoiceMidiSender::raw (0x8F, soundingNote, 0));
    soundingNote = -1;
    phase = -1;
    holdOff = 0;
    noteCountdown = 0;
}

void TriggerDetector::detect (const TrackerFrame& frame) noexcept
{
    const bool teaching = settings.triggerTeaching.load (std::memory_order_relaxed);
    // Timbre and brightness come from the same analysis, fast or normal, so that they describe the
    // same sound.
    const auto& v = frame.fastTimbreValid ? frame.fastTimbre : frame.timbre;
    const float b = frame.fastTimbreValid ? frame.envelopeCentroid : frame.brightness;
    int count = 0;
    const auto* slots = activeSlots (count);
    // From here to the end of the frame the table stays the one just taken, fire included.
    detecting = true;
    // The destructor clears the flag on every return path; left set, it would stop new tables from
    // being taken.
    const struct EndOfDetection
    {
        bool& flag;
        ~EndOfDetection() { flag = false; }
    } endOfDetection { detecting };

    if (guardArmed.load (std::memory_order_relaxed) && guardCounter.load (std::memory_order_relaxed) >= 0)
    {
        const int c = guardCounter.load() + 1;
        guardCounter.store (c);
        // The 900th frame without a usable second onset ends the measurement with -2.
        if (c > 899)
        {
            guardResultMs.store (-2.0f);
            guardArmed.store (false);
            guardCounter.store (-1);
        }
    }

    const float t = threshold (slots, count);
    if (! windowOpen)
    {
        if (teaching && lockout > 0)
        {
            --lockout;
            return;
        }
        if (frame.peak <= t)
            return;
        windowOpen = true;
        if (guardArmed.load (std::memory_order_relaxed))
        {
            // A second onset within 3 frames is ignored and the count goes on. At a hop of 5 ms,
            // an onset at count 20 gives 100 ms.
            const int c = guardCounter.load();
            if (c < 0)
                guardCounter.store (0);
            else if (c > 3)
            {
                guardResultMs.store ((float) (c * hopMs));
                guardArmed.store (false);
                guardCounter.store (-1);
            }
        }
        windowPeak = frame.peak;
        brightSum = b;
        brightCount = 1;
        // The onset frame is kept apart because the features take it out of the mean and measure
        // the change from it.
        onsetVector = v;
        sum = v;
        vectorCount = 1;
        highestConfidence = frame.confidence;
        quietCount = 0;
        frozen = false;
        phase = -2;
        framesSinceOnset = 0;
        return;
    }

    windowPeak = std::max (windowPeak, frame.peak);
    const int wait = std::clamp (settings.trigWait.load (std::memory_order_relaxed), 1, 3);
    if (phase == -2 && vectorCount < 4)
    {
        for (size_t i = 0; i < 16; ++i)
            sum[i] += v[i];
        brightSum += b;
        ++vectorCount;
        ++brightCount;
        highestConfidence = std::max (highestConfidence, frame.confidence);
        // The freeze comes at the third vector, or the fourth when the wait is 3. That is the
        // frame on which decide falls due, so taught takes cover the same span as live ones.
        if (vectorCount == (wait == 3 ? 4 : 3))
        {
            for (size_t i = 0; i < 16; ++i)
            {
                frozenMeans[i] = (sum[i] - onsetVector[i]) / (float) (vectorCount - 1);
                frozenDeltas[i] = v[i] - onsetVector[i];
            }
            peakAtFreeze = windowPeak;
            frozenBrightness = brightSum / (float) brightCount;
            frozen = true;
        }
    }

    // Closing needs a much lower peak than opening: with a threshold of 0.1, only frames under
    // 0.035 count as quiet, and a louder one restarts the count.
    const float release = 0.35f * t;
    const bool died = frame.peak < release && quietCount >= 2;
    if (phase == -2 && ! teaching)
        decide (frame, v, slots, count, died);

    if (frame.peak >= release)
    {
        quietCount = 0;
        return;
    }
    if (++quietCount < (teaching ? 8 : 3))
        return;
    if (teaching && vectorCount >= 1)
    {
        Capture c;
        for (size_t i = 0; i < 16; ++i)
        {
            // If nothing was frozen, the mean of the frames gathered so far stands in, onset
            // included, and the deltas stay zero.
            c.means[i] = frozen ? frozenMeans[i] : sum[i] / (float) vectorCount;
            c.deltas[i] = frozen ? frozenDeltas[i] : 0.0f;
        }
        c.windowPeak = windowPeak;
        c.peakAtFreeze = frozen ? peakAtFreeze : windowPeak;
        c.meanBrightness = frozen ? frozenBrightness : (brightCount > 0 ? brightSum / (float) brightCount : 0.5f);
        capture.publish (c);
        // For 40 frames after a take no new window opens in teaching, which keeps its tail from
        // becoming another take.
        lockout = 40;
    }
    windowOpen = false;
    phase = -1;
}

// Scores the sound again on each frame while the verdict is pending. Until the result is due or
// clear enough to come early, only the frame count is kept.
void TriggerDetector::decide (const TrackerFrame& frame, const std::array<float, 16>& v, const TriggerSlot* slots, int count,
                              bool died) noexcept
{
    ++framesSinceOnset;
    std::array<float, TriggerSlot::featureSize> f {};
    for (size_t i = 0; i < 16; ++i)
    {
        // Entries 0..15 hold the mean after the onset, 16..31 the change since the onset and 32
        // the scaled brightness. Templates and weights are compared by position, so they must keep
        // this layout.
        f[i] = vectorCount > 1 ? (sum[i] - onsetVector[i]) / (float) (vectorCount - 1) : sum[i];
        f[16 + i] = v[i] - onsetVector[i];
    }
    const float meanBright = brightCount > 0 ? brightSum / (float) brightCount : 0.5f;
    f[32] = meanBright / 4.0f;
    const float tilt = (f[0] + f[1] + f[2] + f[3] - f[12] - f[13] - f[14] - f[15]) / 4.0f;

    int best = -1;
    float bestMargin = 0.0f, bestSimilarity = 0.0f, runnerUp = -1e9f;
    for (int i = 0; i < count; ++i)
    {
        const auto& slot = slots[i];
        if (! slot.enabled)
            continue;
        // A slot without templates is scored on the first 16 entries alone; otherwise its closest
        // template counts. A negative count leaves -1.
        double s = -1.0;
        if (slot.templateCount == 0)
            s = cosine (f.data(), slot.shape.data(), nullptr, 16);
        else if (slot.templateCount > 0)
            for (int k = 0; k < std::min (slot.templateCount, TriggerSlot::maxTemplates); ++k)
                s = std::max (s, cosine (f.data(), slot.templates[(size_t) k].data(), slot.weights.data(), TriggerSlot::featureSize));
        // Slots compete by their lead over their own floor: 0.80 against a floor of 0.70 beats
        // 0.85 against 0.80.
        const float margin = (float) s - slot.similarityFloor;
        if (best < 0 || margin > bestMargin)
        {
            if (best >= 0)
                runnerUp = std::max (runnerUp, bestMargin);
            best = i;
            bestMargin = margin;
            bestSimilarity = (float) s;
        }
        else
        {
            runnerUp = std::max (runnerUp, margin);
        }
    }

    const float peakDb = peakDbOf (windowPeak);
    int code = fire;
    if (best < 0)
        code = noSlot;
    else
    {
        const auto& slot = slots[best];
        // The first failing check names the code, so the order matters. The -1e8 test skips the
        // ambiguity check when no other enabled slot was scored.
        if (guards[(size_t) best] > 0)
            code = guarded;
        else if (bestMargin < 0.0f)
            code = belowFloor;
        else if (runnerUp > -1e8f && bestMargin - runnerUp < 0.03f)
            code = ambiguous;
        else if (peakDb < slot.levelDb - slot.quietMarginDb)
            code = tooQuiet;
        else if (highestConfidence >= slot.pitchedVeto)
            code = pitched;
        else if (meanBright < slot.brightLow - slot.brightTolerance || meanBright > slot.brightHigh + slot.brightTolerance)
            code = brightnessOut;
        else if (tilt < slot.tiltLow - 0.12f || tilt > slot.tiltHigh + 0.12f)
            code = tiltOut;
        else if (slot.sustainRatio > 0.0f && frame.peak < slot.sustainRatio * windowPeak)
            code = decayed;
        else if (slot.holdBack)
            code = heldBack;
    }

    const int wait = std::clamp (settings.trigWait.load (std::memory_order_relaxed), 1, 3);
    // Waits 1 and 2 both fall due at the second frame after the onset; wait 1 only lowers the
    // minimum for an early fire.
    const bool due = framesSinceOnset >= (wait == 3 ? 3 : 2);
    bool early = false;
    if (code == fire)
    {
        const int minimum = std::max (1, slots[best].minFrames - (wait == 1 ? 1 : 0));
        // An early fire needs a lead of 0.1, or no other slot reaching its floor. With minFrames 2
        // and wait 1 it can come one frame after the onset.
        early = framesSinceOnset >= minimum && (runnerUp < 0.0f || bestMargin - runnerUp >= 0.1f);
    }
    if (! (due || died || early))
        return;

    // This ends scoring for the window, whether the sound fired or was turned down.
    phase = -1;
    Decision d;
    d.bestSimilarity = bestSimilarity;
    d.peakDb = peakDb;
    d.highestConfidence = highestConfidence;
    d.code = code;
    d.meanBrightness = meanBright;
    d.tilt = tilt;
    d.bestSlot = best;
    if (best >= 0)
    {
        const auto& slot = slots[best];
        d.similarityFloor = slot.similarityFloor;
        d.levelDb = slot.levelDb;
        d.brightLow = slot.brightLow;
        d.brightHigh = slot.brightHigh;
        d.tiltLow = slot.tiltLow;
        d.tiltHigh = slot.tiltHigh;
    }
    // Rejections are published too, with the code of the check that stopped them.
    decision.publish (d);
    Features published;
    std::copy (f.begin(), f.begin() + 16, published.means.begin());
    std::copy (f.begin() + 16, f.begin() + 32, published.deltas.begin());
    published.meanBrightness = meanBright;
    published.peakDb = peakDb;
    features.publish (published);
    lastBestSimilarity.store (bestSimilarity);
    if (code == fire)
        fireTrigger (best);
}

void TriggerDetector::fireTrigger (int slotIndex) noexcept
{
    int count = 0;
    const auto* slots = activeSlots (count);
    if (slotIndex < 0 || slotIndex >= count)
        return;
    const auto& slot = slots[slotIndex];
    guards[(size_t) slotIndex] = std::max (slot.guardFrames, 1);

    int velocity = 100;
    if (slot.velocityFromHit)
    {
        const float d = peakDbOf (windowPeak);
        // With level -30, top -6 and headroom 6, a peak of -18 dB gives 18 / 24 = 0.75 and
        // velocity 101. The minimum span of 3 dB prevents a zero or negative divisor.
        const float f = (d + slot.velocityHeadroomDb - slot.levelDb) / std::max (slot.levelTopDb - slot.levelDb, 3.0f);
        velocity = f < 0.0f ? 25 : std::clamp ((int) (std::min (f, 1.0f) * 102.0f + 25.0f), 25, 127);
    }

    // A muted hit still sets its guard, enters the log and starts the hold-off; only the note and
    // the pad's sample are left out.
    const bool muted = settings.triggersMuted.load (std::memory_order_relaxed);
    if (! muted)
    {
        // The previous trigger note ends first, since soundingNote remembers just one and would
        // lose it.
        if (soundingNote >= 0)
            midi.sendDirect (VoiceMidiSender::raw (0x8F, soundingNote, 0));
        // Trigger hits answer to their own mute only: muting the sung notes must leave the pads playing.
        midi.sendDirect (VoiceMidiSender::raw (0x9F, slot.note, velocity));
    }
    const int logIndex = hitLogCount.load (std::memory_order_relaxed);
    // The log is a ring in which hit 257 overwrites the first. The record is written before the
    // count is released, so a reader that sees the new count finds its entry.
    hitLog[(size_t) (logIndex % (int) hitLog.size())].publish ({ settings.hostBeatPosition.load (std::memory_order_relaxed), slot.note, velocity });
    hitLogCount.store (logIndex + 1, std::memory_order_release);
    if (! muted)
    {
        lastHit.publish (slotIndex, velocity, slot.cutSelf);
        soundingNote = slot.note;
    }
    noteCountdown = 7;
    // consumeHoldOff runs this down, not tick.
    holdOff = 14;
    lastFiredSlot.store (slotIndex);
    hitCounter.fetch_add (1);
}
} // namespace glimmerkey::voice
