/*
 * Each frame passes through one state switch. feedFrame moves the sample clock, then processFrame
 * publishes the panel readings, applies a pending reset and works out the level and confidence
 * gates. The branch then depends on noteNow: below zero, idleFrame gathers an attack until
 * noteOnFromAttack or voicelessStart sounds a note; otherwise the frame goes to the releasing or
 * sustained path. releaseNote puts noteNow back to -1. The attack counters, pitch history and
 * level ring carry over between frames, so frames must arrive in order and one at a time.
 */
#include "voice/engine/VoiceEngine.h"

#include "theory/TheoryMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::voice
{
VoiceEngine::VoiceEngine() = default;

void VoiceEngine::feedFrame (const Frame& frame, int64_t analysedSamples) noexcept
{
    setSampleClock (analysedSamples);
    processFrame (frame);
}

void VoiceEngine::armTriggerGuard() noexcept
{
    // Cleared before arming, so a result left from an earlier measurement can't be taken for the
    // new one.
    detector.guardResultMs.store (-1.0f);
    detector.armGuardMeasurement();
}

float VoiceEngine::takeTriggerGuardResult() noexcept
{
    // While no result has come, the value is only read, never written.
    if (detector.guardResultMs.load() == -1.0f)
        return -1.0f;
    // Reading and clearing in one step hands each result out once.
    return detector.guardResultMs.exchange (-1.0f);
}

void VoiceEngine::prepare (double sampleRate, int hop, double range, MidiOut midiOut)
{
    midi.setCallback (std::move (midiOut));
    bendRange = range > 0.0 ? range : 48.0;
    hopSamples = std::max (1, hop);
    // 256 samples at 44100 Hz give about 5.8 ms. Every time setting is turned into frames through
    // this value, and the floor of 1 keeps a zero rate from dividing by zero.
    hopMs = hopSamples * 1000.0 / std::max (sampleRate, 1.0);
    noteNow.store (-1);
    framesSinceNoteOn = -1;
    silentCount = 0;
    expression.setSmoothed (routeLoud, 0.0f);
    eventLog.clear();
    feedbackSuspected.store (false);
    feedbackLatched.store (false);
    restartFeedbackWatch();
}

//==============================================================================
void VoiceEngine::bookkeeping (const Frame& frame) noexcept
{
    timbreCopy.publish (frame.timbre);
    classId.store (frame.classId, std::memory_order_relaxed);
    classMargin.store (frame.classMargin, std::memory_order_relaxed);
    // A negative value means the frame has no reading, so the last good one stays on show.
    if (frame.classFrontness >= 0.0f)
        classFrontness.store (frame.classFrontness, std::memory_order_relaxed);
    if (frame.classOpenness >= 0.0f)
        classOpenness.store (frame.classOpenness, std::memory_order_relaxed);

    // Frames reach the detector only while triggers play or are being taught, but its tick runs on
    // every frame.
    if (settings.triggersActive.load (std::memory_order_relaxed) || settings.triggerTeaching.load (std::memory_order_relaxed))
        detector.detect (frame);
    detector.tick();
}

void VoiceEngine::watchRange (const Frame& frame) noexcept
{
    // Written as a negated test so that a NaN pitch is turned away too.
    if (! (frame.pitch > 12.0f && frame.pitch < 127.0f && frame.confidence > 0.55f))
        return;
    const float low = lowestPitchHeard.load (std::memory_order_relaxed);
    // Zero stands for nothing heard since the panel last took the value, so the first pitch must
    // replace it; a plain minimum would stay at 0.
    if (low == 0.0f || low > frame.pitch)
        lowestPitchHeard.store (frame.pitch, std::memory_order_relaxed);
    highestPitchHeard.store (std::max (highestPitchHeard.load (std::memory_order_relaxed), frame.pitch), std::memory_order_relaxed);

    // Half a semitone of tolerance on both sides: with a top of 84, a pitch of 84.4 still counts
    // as inside and 84.6 as above.
    int candidate = 0;
    if (frame.pitch > settings.pitchRangeHigh.load (std::memory_order_relaxed) + 0.5f)
        candidate = 1;
    else if (frame.pitch < settings.pitchRangeLow.load (std::memory_order_relaxed) - 0.5f)
        candidate = -1;
    if (candidate == 0)
    {
        outOfRangeCount = 0;
        rangeDirection.store (0, std::memory_order_relaxed);
        return;
    }
    // The warning needs a fourth outside frame, while a single inside frame clears it at once.
    // Frames too unsure to judge return earlier and leave the count alone.
    if (++outOfRangeCount > 3)
        rangeDirection.store (candidate, std::memory_order_relaxed);
}

void VoiceEngine::handleResetRequest() noexcept
{
    // The flag is raised on another thread and taken here, so the note and attack state change
    // only between frames.
    if (! resetRequest.exchange (false))
        return;
    releaseNote (1024);
    detector.reset();
    reentry = false;
    renoteConfirm = 0;
    jumpCandidate = 0.0;
    attackCounter = 0;
    voicelessConfirm = 0;
}

void VoiceEngine::processFrame (const Frame& frame) noexcept
{
    bookkeeping (frame);
    watchRange (frame);
    handleResetRequest();

    // Stored before the note logic runs, because velocityFor looks back through this ring and
    // expects the newest entry to be the current frame.
    levelRing[(size_t) (levelCount % (int) levelRing.size())] = frame.peak;
    ++levelCount;
    f1Hz.store (frame.f1Hz, std::memory_order_relaxed);
    f2Hz.store (frame.f2Hz, std::memory_order_relaxed);
    brightnessNow.store (frame.brightness, std::memory_order_relaxed);
    resonanceNow.store (frame.formantClarity, std::memory_order_relaxed);
    rawPitch.store (frame.pitch, std::memory_order_relaxed);

    // With no MIDI output the readings and the trace still follow the voice, but no note state
    // moves.
    if (! midi.connected())
    {
        writeTrace (frame);
        return;
    }
    expression.tickRouteReleases();

    const float sensitivity = settings.sensitivity.load (std::memory_order_relaxed);
    const float gateOn = settings.gateOn.load (std::memory_order_relaxed);
    const float gateOff = settings.gateOff.load (std::memory_order_relaxed);
    Gates gates;
    // Starting asks for more than holding, so a note doesn't flicker at the threshold. At a
    // sensitivity of 0.45, a confidence of 0.3 can't start a note but does hold one, since the
    // hold limit is about 0.25.
    gates.start = frame.confidence > sensitivity && frame.peak > gateOn && frame.pitch > 20.0f;
    gates.hold = frame.confidence > 0.55f * sensitivity && frame.peak > gateOff && frame.pitch > 20.0f;
    // With this setting a sounding note lives on level alone, so a moment of lost pitch or
    // confidence doesn't release it.
    gates.sustained = gates.hold
                      || (settings.offOnGateOffOnly.load (std::memory_order_relaxed) && noteNow.load() >= 0 && frame.peak > gateOff);

    // Read after the reset was handled, so a frame that ends a note is already treated as idle.
    if (noteNow.load (std::memory_order_relaxed) < 0)
        idleFrame (frame, gates);
    else if (! gates.sustained)
        releasingFrame (frame);
    else
        sustainedFrame (frame, gates);
    writeTrace (frame);
}

void VoiceEngine::writeTrace (const Frame& frame) noexcept
{
    // The second trace is what the note is bent to (the corrected, median-smoothed pitch), which
    // the panel's rolls draw as the corrected trace beside the sung one.
    const float shift = (float) settings.shift();
    // An unpitched frame stays at 0 instead of showing the bare shift, and the idle marker of -1
    // is drawn as 0.
    trace.add (frame.pitch > 0.0f ? frame.pitch + shift : 0.0f, std::max (displaySmoothed.load (std::memory_order_relaxed), 0.0f),
               noteNow.load (std::memory_order_relaxed));
}

//==============================================================================
void VoiceEngine::writeIdleTrace() noexcept
{
    displayPitch.store (-1.0f, std::memory_order_relaxed);
    displaySmoothed.store (-1.0f, std::memory_order_relaxed);
    displayTarget.store (-1, std::memory_order_relaxed);
}

// Returns true when the frame has been used up, either by starting a note or by waiting for
// confirmation; idleFrame then skips the pitched attack.
bool VoiceEngine::voicelessStart (const Frame& frame) noexcept
{
    const float loud = expression.levelToLoudness (frame.rms);
    const float noisy = ExpressionRoutes::noiseAmount (frame.noise, frame.confidence);
    // Both loudness and noisiness are needed: 0.5 times 0.4 gives 0.2 and fails, 0.5 times 0.5
    // gives 0.25 and passes.
    if (loud * noisy <= 0.22f)
        return false;
    // The first such frame only counts, the second starts the note. idleFrame clears the count
    // once the level falls under the release gate.
    if (++voicelessConfirm < 2)
        return true;

    voicelessConfirm = 0;
    const int shift = settings.shift();
    // x is in sung pitch, without the shift. With a shift of 12 and a last note of 72, x is 60 and
    // the note comes out as 72 again. Before any note the tracked pitch is used, or else 48.
    const double x = lastNotePlayed >= 0 ? (double) (lastNotePlayed - shift) : (tracked > 20.0 ? tracked : 48.0);
    const int note = std::clamp (theory::roundToInt32 (shift + x), 0, 127);
    currentBend = settings.bendPolicy.load (std::memory_order_relaxed) == 1 ? 0.0 : shift + x - note;
    // The bend goes out before the note-on, so the note begins in tune instead of sliding from the
    // old bend.
    sendPitchBend (currentBend);
    const int velocity = std::clamp ((int) (loud * 90.0f + 25.0f), 25, 127);
    lastVelocity = velocity;
    sendNoteOn (note, velocity);
    // peakIndex counts from 1024 samples before the clock, so an index of 600 places the event 424
    // samples back.
    eventLog.add (sampleClock - (1024 - frame.peakIndex), VoiceEventLog::noteOn);
    noteNow.store (note);
    lastNotePlayed = note;
    silentCount = 0;
    startNoteRoutes (std::max (0.25f, loud), std::clamp (frame.brightness, 0.0f, 1.0f), std::clamp (loud * noisy, 0.0f, 1.0f));
    tracked = output = x;
    jumpCandidate = 0.0;
    framesSinceNoteOn = 0;
    levelPeak = frame.rms;
    dipFlag = false;
    attackCounter = 0;
    voicelessPending = true;
    voicelessConfirm = 0;
    restartFeedbackWatch();
    return true;
}

int VoiceEngine::attackWindowFrames() const noexcept
{
    const int mode = settings.noteEntryMode.load (std::memory_order_relaxed);
    const double ms = mode == 1 ? 46.0 : mode == 2 ? 93.0 : mode == 3 ? 14.0 : 6.0 + 17.0 * settings.breathGuard.load (std::memory_order_relaxed);
    // At a 5.8 ms hop, 46 ms rounds to 8 frames, while 14 ms rounds to 2 and is raised to 3. The
    // upper limit matches the 64 entries of pitchHistory.
    return std::clamp ((int) std::lround (ms / std::max (hopMs, 0.5)), 3, 64);
}

double VoiceEngine::onsetPitchMedian (int attackFrames) const noexcept
{
    int count = std::min ({ attackFrames, 64, historyCount });
    // Outside Instant mode only the newest third counts, with at least 3 frames: a 16-frame window
    // uses its last 5, so a scoop at the start of the note carries no weight.
    if (settings.noteEntryMode.load (std::memory_order_relaxed) != 0)
        count = std::min (count, std::max (3, count / 3));
    if (count <= 0)
        return 0.0;
    std::array<double, 64> values {};
    for (int i = 0; i < count; ++i)
        values[(size_t) i] = pitchHistory[(size_t) ((historyCount - 1 - i) % 64)];
    std::sort (values.begin(), values.begin() + count);
    // For an even count this is the upper of the two middle values.
    return values[(size_t) (count / 2)];
}

int VoiceEngine::velocityFor (const Frame& frame) const noexcept
{
    // The attack sums must still be intact here; noteOnFromAttack clears them only after this
    // call.
    const float mean = attackCount > 0 ? (float) (attackSum / attackCount) : attackPeak;
    const float base = expression.levelToLoudness (0.65f * attackPeak + 0.35f * mean);
    float v = base;
    const int source = settings.velSource.load (std::memory_order_relaxed);
    if (source > 0)
    {
        // Attack speed is measured as the number of frames since the level was last at or below a
        // quarter of the attack's peak. If none of the last 15 frames was that quiet, 15 stands,
        // which reads as a slow attack.
        const float floorLevel = 0.25f * std::max (attackPeak, 0.0001f);
        int j = 15;
        for (int k = 1; k <= 15; ++k)
        {
            const int back = levelCount - k; // k = 1 is this frame
            if (back >= 0 && levelRing[(size_t) (back % 16)] <= floorLevel)
            {
                j = k;
                break;
            }
        }
        const double rise = std::max (j * std::max (hopMs, 0.5), 6.0);
        // A logarithmic scale from 12 ms (1.0) to 150 ms (0.0). Five frames of 5.8 ms make 29 ms,
        // which gives about 0.65 and, by attack speed alone, a velocity of 91.
        const float speed = (float) std::clamp (1.0 - (std::log (rise) - std::log (12.0)) / (std::log (150.0) - std::log (12.0)), 0.0, 1.0);
        v = source == 1 ? speed : (base + speed) / 2.0f;
    }
    return std::clamp ((int) (v * 102.0f + 25.0f), 25, 127);
}

// Moves a pitch by one octave, or else two, if that lands inside the range. With 36 to 84, 90
// becomes 78 and 100 becomes 76; a pitch that neither shift brings inside is returned unchanged.
double VoiceEngine::foldIntoRange (double pitch) const noexcept
{
    const double low = settings.pitchRangeLow.load (std::memory_order_relaxed) - 0.5;
    const double high = settings.pitchRangeHigh.load (std::memory_order_relaxed) + 0.5;
    auto inside = [low, high] (double p) { return p > low && p < high; };
    if (pitch > high)
    {
        if (inside (pitch - 12.0))
            return pitch - 12.0;
        if (inside (pitch - 24.0))
            return pitch - 24.0;
    }
    else if (pitch < low)
    {
        if (inside (pitch + 12.0))
            return pitch + 12.0;
        if (inside (pitch + 24.0))
            return pitch + 24.0;
    }
    return pitch;
}

void VoiceEngine::idleFrame (const Frame& frame, const Gates& gates) noexcept
{
    writeIdleTrace();
    // Counts down on every idle frame, even on those that return early below.
    if (retrigGuard > 0)
        --retrigGuard;
    if (postReleaseQuiet > 0)
    {
        --postReleaseQuiet;
        attackCounter = 0;
        return;
    }
    if (detector.voiceHoldOff() > 0)
    {
        detector.consumeHoldOff();
        attackCounter = 0;
        voicelessConfirm = 0;
        return;
    }

    const float gateOn = settings.gateOn.load (std::memory_order_relaxed);
    const float sensitivity = settings.sensitivity.load (std::memory_order_relaxed);
    // A loud voiceless sound (a hiss, a plosive) may start a note on the last pitch sung.
    if (settings.noiseStartsNotes.load (std::memory_order_relaxed) && frame.peak > gateOn && frame.confidence < 0.35f
        && voicelessStart (frame))
        return;
    if (frame.peak < settings.gateOff.load (std::memory_order_relaxed))
        voicelessConfirm = 0;

    // Breath guard raises the confidence needed by up to a fifth, from 0.45 to 0.54 at full guard.
    // One frame that fails throws the gathered attack away, so an attack is an unbroken run.
    if (! (gates.start && frame.confidence > sensitivity * (1.0f + 0.2f * settings.breathGuard.load (std::memory_order_relaxed))))
    {
        attackCounter = 0;
        attackPeak = 0.0f;
        attackSum = 0.0;
        attackCount = 0;
        return;
    }

    attackPeak = std::max (attackPeak, frame.rms);
    attackSum += frame.rms;
    ++attackCount;
    pitchHistory[(size_t) (historyCount % 64)] = frame.pitch;
    ++historyCount;

    // During the guard the levels and pitches above are still gathered, but the attack counter
    // stands still, so the full window is counted after the guard ends.
    if (retrigGuard > 0)
        return;

    const int mode = settings.noteEntryMode.load (std::memory_order_relaxed);
    const bool staccato = mode == 3;
    const int attackFrames = attackWindowFrames();
    const float spread = mode == 0 ? 1.6f - 1.2f * settings.breathGuard.load (std::memory_order_relaxed) : staccato ? 0.35f : 0.6f;
    const int lookahead = (int) std::ceil (settings.velLookaheadMs.load (std::memory_order_relaxed) / std::max (hopMs, 0.5));
    // Kept from the first counted frame, since the note-on is logged at that frame's peak and not
    // at the later moment of decision.
    if (attackCounter == 0)
        attackPeakIndex = frame.peakIndex;
    // Staccato ignores the velocity lookahead; the other modes wait for whichever is longer.
    const int required = staccato ? attackFrames : std::max (attackFrames, lookahead);
    if (++attackCounter < required)
        return;

    const int span = std::min ({ attackFrames, 64, historyCount });
    double low = 1e9, high = -1e9;
    for (int i = 0; i < span; ++i)
    {
        const double p = pitchHistory[(size_t) ((historyCount - 1 - i) % 64)];
        low = std::min (low, p);
        high = std::max (high, p);
    }
    // An unsteady pitch delays the note. Staccato stops waiting after about 90 ms, 16 retries at a
    // 5.8 ms hop, and plays what it has; the other modes wait until the pitch settles.
    if (high - low > spread && (! staccato || stabilityRetries < (int) std::lround (90.0 / std::max (hopMs, 0.5))))
    {
        ++stabilityRetries;
        // Set one short of the window, so the test runs again on the next good frame unless the
        // lookahead is longer.
        attackCounter = attackFrames - 1;
        return;
    }
    noteOnFromAttack (frame, attackFrames);
}

void VoiceEngine::noteOnFromAttack (const Frame& frame, int attackFrames) noexcept
{
    stabilityRetries = 0;
    const int shift = settings.shift();
    const double onset = onsetPitchMedian (attackFrames);
    const auto tuned = correction.tuneOnset (onset, shift);
    const int note = tuned.note;

    previewBend = 0.0;
    const bool staccato = settings.noteEntryMode.load (std::memory_order_relaxed) == 3;
    // The bend carries what the whole note number can't: a tuned pitch of 60.3 on note 60 bends by
    // 0.3. Staccato and plain notes start unbent.
    currentBend = staccato || settings.bendPolicy.load (std::memory_order_relaxed) == 1 ? 0.0 : tuned.tuned - note;
    sendPitchBend (currentBend);

    const int velocity = velocityFor (frame);
    lastVelocity = velocity;
    sendNoteOn (note, velocity);
    lastNotePlayed = note;
    voicelessPending = false;
    // Goes back to the peak of the first attack frame: with a counter of 3, a hop of 256 and a
    // peak index of 700, that is 512 + 324 = 836 samples.
    eventLog.add (sampleClock - ((int64_t) std::max (0, attackCounter - 1) * hopSamples + (1024 - attackPeakIndex)),
                  reentry ? VoiceEventLog::noteOnReplacing : VoiceEventLog::noteOn);
    reentry = false;
    noteNow.store (note);
    silentCount = 0;

    startNoteRoutes (std::max (0.3f, expression.levelToLoudness (frame.rms)), std::clamp (frame.brightness, 0.0f, 1.0f), 0.0f);
    levelPeak = frame.rms;
    dipFlag = false;

    // Tracking starts from the sung onset, not the corrected pitch.
    tracked = output = foldIntoRange (onset);
    framesSinceNoteOn = 0;
    jumpCandidate = 0.0;
    attackPeak = 0.0f;
    attackSum = 0.0;
    attackCount = 0;
    restartFeedbackWatch();
}

void VoiceEngine::startNoteRoutes (float loud, float open, float noise) noexcept
{
    expression.setSmoothed (routeLoud, loud);
    expression.setSmoothed (routeOpen, open);
    expression.setSmoothed (routeNoise, noise);
    expression.forceResend();
}

//==============================================================================
void VoiceEngine::releaseNote (int64_t samplesAgo) noexcept
{
    // Taking the note and marking none in one step makes a second call harmless: it finds -1 and
    // sends nothing. The attack state is cleared either way.
    const int note = noteNow.exchange (-1);
    attackCounter = 0;
    voicelessPending = false;
    voicelessConfirm = 0;
    if (note < 0 || ! midi.connected())
        return;
    // 40 ms at a 5.8 ms hop blocks new attacks for 7 idle frames.
    retrigGuard = (int) std::lround (settings.retrigGuardMs.load (std::memory_order_relaxed) / std::max (hopMs, 0.5));
    sendNoteOff (note);
    // Centres the pitch wheel on channel 16, after the note-off so that the held note doesn't
    // jump.
    midi.sendDirect (VoiceMidiSender::raw (0xEF, 0x00, 0x40));
    eventLog.add (sampleClock - samplesAgo, VoiceEventLog::noteOff);
    reentry = false;
    expression.startReleases (hopMs);
    silentCount = 0;
}

void VoiceEngine::sendNoteOn (int note, int velocity) noexcept
{
    // The floor of 25 also keeps out velocity 0, which MIDI receivers treat as a note-off.
    midi.send (VoiceMidiSender::raw (0x9F, std::clamp (note, 0, 127), std::clamp (velocity, 25, 127)));
}

void VoiceEngine::sendNoteOff (int note) noexcept
{
    // Always sent: muting in the middle of a note must not leave it hanging at the synth.
    midi.sendDirect (VoiceMidiSender::raw (0x8F, std::clamp (note, 0, 127), 0));
}

void VoiceEngine::sendPitchBend (double semitones) noexcept
{
    // Leaves before lastBendSent changes, so a muted bend is not recorded as sent.
    if (settings.notesMuted.load (std::memory_order_relaxed))
        return;
    // The centre is 8192. With a range of 48, one semitone adds 171 and gives 8363, sent as low
    // part 43 and high part 65. A full upward bend would reach 16384 and is held at 16383.
    const int value = std::clamp (theory::roundToInt32 (semitones / bendRange * 8192.0) + 8192, 0, 16383);
    lastBendSent = value;
    midi.send (VoiceMidiSender::raw (0xEF, value & 0x7f, (value >> 7) & 0x7f));
}

void VoiceEngine::bendToward (double target) noexcept
{
    // Moves at most 1.5 semitones a call, so going from 0 to 4 takes three calls: 1.5, 3, 4.
    currentBend += std::clamp (target - currentBend, -1.5, 1.5);
    const int value = std::clamp (theory::roundToInt32 (currentBend / bendRange * 8192.0) + 8192, 0, 16383);
    // Changes under 3 steps, about 2 cents at a range of 48, aren't sent. currentBend keeps them,
    // so slow drifts add up until they are.
    if (std::abs (value - lastBendSent) < 3)
        return;
    lastBendSent = value;
    midi.sendDirect (VoiceMidiSender::raw (0xEF, value & 0x7f, (value >> 7) & 0x7f));
}
} // namespace glimmerkey::voice
