// The voice engine while a note sounds: release, tracking, re-articulation, leaps, bends and the
// plain-note switches.
#include "voice/engine/VoiceEngine.h"

#include "theory/TheoryMath.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
// The inverted limits make the next frame's pitch both the low and the high, whatever it is.
void VoiceEngine::restartFeedbackWatch() noexcept
{
    feedbackFrames = 0;
    feedbackLow = 1e9;
    feedbackHigh = -1e9;
    feedbackConfidence = 0.0;
}

// Judges the pitch in back-to-back windows of about 900 ms, 180 frames at a 5 ms hop. Confidence
// is a running mean that starts each window at 0, so even frames at 1.0 need 42 of them to carry
// it past 0.88.
void VoiceEngine::watchFeedback (const Frame& frame) noexcept
{
    feedbackLow = std::min (feedbackLow, (double) frame.pitch);
    feedbackHigh = std::max (feedbackHigh, (double) frame.pitch);
    feedbackConfidence += (frame.confidence - feedbackConfidence) * 0.05;
    if (++feedbackFrames < (int) (900.0 / std::max (hopMs, 1.0)))
        return;
    // A pitch that does not move by 5 cents for almost a second at near-perfect clarity is far more
    // likely the plug-in's own output coming back than a singer.
    if (feedbackHigh - feedbackLow < 0.05 && feedbackConfidence > 0.88)
    {
        // Nothing here clears either flag: a later window with a moving pitch leaves both as they
        // are.
        feedbackSuspected.store (true);
        feedbackLatched.store (true);
    }
    restartFeedbackWatch();
}

// Makes the current frame the first of a new attack. It sends no note-off, and it overwrites the
// number of the sounding note, so callers send theirs first.
void VoiceEngine::retrigger (const Frame& frame) noexcept
{
    noteNow.store (-1);
    framesSinceNoteOn = -1;
    attackPeakIndex = frame.peakIndex;
    attackCounter = 1;
}

void VoiceEngine::releasingFrame (const Frame& frame) noexcept
{
    displayPitch.store (-1.0f, std::memory_order_relaxed);
    displaySmoothed.store (-1.0f, std::memory_order_relaxed);
    displayTarget.store (-1, std::memory_order_relaxed);
    expression.refreshPanel (frame, tracked, settings.shift());

    // Silence counts as a dip too, so a voice that returns before the release runs out can be
    // re-articulated by sustainedFrame.
    if (dipFlag)
        dipMinimum = std::min (dipMinimum, frame.rms);
    else
    {
        dipFlag = true;
        dipMinimum = frame.rms;
    }

    const float releaseMs = settings.releaseMs.load (std::memory_order_relaxed);
    expression.breatheLoudDown (hopMs, releaseMs);

    ++silentCount;
    // With a 5 ms hop and a release of 60 ms the 12th silent frame only equals the limit; the 13th
    // ends the note. Settings below 10 ms act as 10.
    if (silentCount * hopMs > std::max (releaseMs, 10.0f))
    {
        postReleaseQuiet = (int) (45.0 / std::max (hopMs, 1.0));
        // The note-off goes where the silence began.
        releaseNote ((int64_t) silentCount * hopSamples + 1024);
    }
}

// Decides which pitch this frame plays, in `output`. True means a leap has ended the note and the
// caller must leave the frame there; false means the note goes on, perhaps at the old pitch.
bool VoiceEngine::trackPitch (const Frame& frame, double& w) noexcept
{
    const float sensitivity = settings.sensitivity.load (std::memory_order_relaxed);
    const bool loud = frame.rms >= 0.5f * levelPeak;
    if (w != tracked && frame.confidence < 0.8f * sensitivity)
    {
        output = tracked;
        jumpCandidate = 0.0;
        return false;
    }
    if (std::abs (w - tracked) <= 3.0)
    {
        // A quiet frame may raise the pitch by 0.05 semitone at most; falls are free.
        if (! loud)
            w = std::min (w, tracked + 0.05);
        tracked = output = w;
        jumpCandidate = 0.0;
        return false;
    }
    // A quiet leap upwards is dropped at once. A quiet leap downwards may still become a candidate
    // below, but only a loud frame can confirm it.
    if (w > tracked && ! loud)
    {
        output = tracked;
        jumpCandidate = 0.0;
        return false;
    }
    // A leap needs two agreeing frames in a row, and 0.0 stands for no candidate. From 60, a frame
    // at 67.0 still plays 60; a loud 67.3 after it is accepted with a move of 7.3 semitones.
    if (jumpCandidate != 0.0 && std::abs (w - jumpCandidate) < 1.0 && loud)
    {
        const double moved = std::abs (w - tracked);
        tracked = output = w;
        jumpCandidate = 0.0;
        // Leaps up to the split interval stay inside the sounding note and are left to the bend.
        if (moved > settings.splitInterval.load (std::memory_order_relaxed))
        {
            sendNoteOff (noteNow.load (std::memory_order_relaxed));
            eventLog.add (sampleClock - 1024, VoiceEventLog::noteOff);
            retrigger (frame);
            return true;
        }
        return false;
    }
    // A frame that disagrees with the old candidate replaces it, so a pitch that keeps jumping
    // about never gets confirmed.
    jumpCandidate = w;
    output = tracked;
    return false;
}

// Moves to another key instead of bending. True means the old note has ended, with its successor
// already sounding in legato or left to the next onset otherwise.
bool VoiceEngine::plainNoteSwitch (const Frame& frame, double s) noexcept
{
    const int note = noteNow.load (std::memory_order_relaxed);
    const int candidate = std::clamp (settings.noteSnapKey.load (std::memory_order_relaxed) ? correction.snapToScale (s) : theory::roundToInt32 (s), 0, 127);
    // The 0.2 margin keeps a pitch between two keys from flapping. On note 60, 60.55 stays (0.55
    // against 0.45 + 0.2), while 60.65 passes (0.65 against 0.35 + 0.2) if the cents threshold
    // allows it.
    const bool eligible = frame.peak >= 1.6f * settings.gateOn.load (std::memory_order_relaxed) && candidate != note
                          && std::abs (s - note) > std::abs (s - candidate) + 0.2 && framesSinceNoteOn > 3
                          && std::abs (s - note) >= settings.renoteCents.load (std::memory_order_relaxed) / 100.0;

    bool doSwitch = false;
    const double grid = settings.renoteStepBeats.load (std::memory_order_relaxed);
    if (grid > 0.0)
    {
        double position;
        if (settings.hostPositionValid.load (std::memory_order_relaxed))
            position = settings.hostBeatPosition.load (std::memory_order_relaxed);
        else
        {
            // Without a host position the beats are counted per frame: 0.01 beat for 5 ms at 120
            // bpm.
            freeBeats += std::max (hopMs, 0.5) / 1000.0 * std::max (settings.tempo.load (std::memory_order_relaxed), 20.0) / 60.0;
            position = freeBeats;
        }
        const auto step = (int64_t) std::floor (position / grid);
        doSwitch = framesSinceNoteOn >= 2 && step != lastBeatStep && eligible;
        // Stored whether or not a switch happens, so a grid line crossed by an ineligible frame is
        // used up and the change waits for the next one.
        lastBeatStep = step;
        renoteConfirm = 0;
    }
    else if (eligible)
    {
        doSwitch = ++renoteConfirm >= 2;
    }
    else
    {
        renoteConfirm = 0;
    }
    if (! doSwitch)
        return false;

    renoteConfirm = 0;
    if (settings.renoteLegato.load (std::memory_order_relaxed))
    {
        // The new note starts before the old one ends, so the two overlap. The eligibility test
        // guarantees different keys; otherwise this note-off would end the new note.
        sendNoteOn (candidate, lastVelocity);
        sendNoteOff (note);
        eventLog.add (sampleClock - 1024, VoiceEventLog::noteOnReplacing);
        noteNow.store (candidate);
        lastNotePlayed = candidate;
        framesSinceNoteOn = 0;
    }
    else
    {
        sendNoteOff (note);
        reentry = true;
        noteNow.store (-1);
        framesSinceNoteOn = -1;
    }
    return true;
}

// Sets `z` to the bend to head for, in semitones from the sounding note. True means that note was
// ended or replaced, so the caller must not bend it any more.
bool VoiceEngine::handleBend (const Frame& frame, double s, double& z) noexcept
{
    const int note = noteNow.load (std::memory_order_relaxed);
    const double r = s - note;
    // On a quiet frame the bend stays where it is, so a fading voice does not drag the pitch
    // along.
    z = frame.peak < 1.6f * settings.gateOn.load (std::memory_order_relaxed) ? currentBend : r;

    if (settings.noteEntryMode.load (std::memory_order_relaxed) == 3)
    {
        if (settings.stacPreviewBend.load (std::memory_order_relaxed))
        {
            // The bend follows the voice only during the attack hold, at least 20 ms, and then
            // stays frozen at its last value.
            if (framesSinceNoteOn * std::max (hopMs, 0.5) < std::max (settings.attackHoldMs.load (std::memory_order_relaxed), 20))
                previewBend = std::clamp (r, -2.0, 2.0);
            z = previewBend;
        }
        else
            z = 0.0;
        return false;
    }
    if (settings.bendPolicy.load (std::memory_order_relaxed) == 1)
    {
        z = 0.0;
        return plainNoteSwitch (frame, s);
    }
    if (std::abs (z) > 0.9 * bendRange)
    {
        // The note cannot be bent that far: it ends, and the next onset replaces it.
        sendNoteOff (note);
        reentry = true;
        noteNow.store (-1);
        framesSinceNoteOn = -1;
        return true;
    }
    return false;
}

void VoiceEngine::sustainedFrame (const Frame& frame, const Gates& gates) noexcept
{
    const int note = noteNow.load (std::memory_order_relaxed);
    const int shift = settings.shift();
    const float sensitivity = settings.sensitivity.load (std::memory_order_relaxed);
    silentCount = 0;
    if (framesSinceNoteOn >= 0)
        ++framesSinceNoteOn;

    if (voicelessPending)
    {
        if (gates.hold && frame.confidence > sensitivity)
        {
            if (++voicelessConfirm >= 2)
            {
                voicelessConfirm = 0;
                voicelessPending = false;
                // Set directly, not through trackPitch, because the distance from a guessed pitch
                // is no sung leap.
                tracked = output = frame.pitch;
                // The voiceless start guessed the note; a clearly different sung pitch restarts it.
                if (std::abs (frame.pitch + shift - note) > 1.5)
                {
                    sendNoteOff (note);
                    retrigger (frame);
                    return;
                }
            }
        }
        else
            voicelessConfirm = 0;
    }

    // The peak fades by 0.5 % a frame, halving in about 139 frames, so a gradual decrescendo does
    // not read as a dip.
    levelPeak = std::max (0.995f * levelPeak, frame.rms);

    if (dipFlag)
    {
        dipMinimum = std::min (dipMinimum, frame.rms);
        // With a peak of 0.4 and a dip down to 0.05, the level must pass 0.18; the second limit,
        // 0.125, takes over only for shallower dips.
        if (frame.rms > std::max (0.45f * levelPeak, 2.5f * dipMinimum))
        {
            // The level dipped and came back: a new syllable on the same breath.
            dipFlag = false;
            levelPeak = frame.rms;
            sendNoteOff (note);
            eventLog.add (sampleClock - 1024, VoiceEventLog::noteOff);
            retrigger (frame);
            return;
        }
    }
    else if (frame.rms < 0.3f * levelPeak)
    {
        dipFlag = true;
        dipMinimum = frame.rms;
    }

    double w = frame.pitch;
    if (std::abs (w - tracked) * 1000.0 / std::max (hopMs, 1.0) > settings.styleMaxSlew.load (std::memory_order_relaxed)
        && frame.confidence < settings.styleSolidClarity.load (std::memory_order_relaxed))
    {
        if (++slewCount >= 2)
        {
            // Forgetting the candidate keeps a fast, unclear movement from being confirmed as a
            // leap by its own second frame.
            jumpCandidate = 0.0;
            w = tracked;
        }
    }
    else
        slewCount = 0;

    if (trackPitch (frame, w))
        return;
    watchFeedback (frame);

    const double corrected = correction.correctHeld (output, hopMs);
    const double smoothed = correction.smoothPitchMedian (corrected);
    displayTarget.store (correction.snapToScaleSticky (output) + shift, std::memory_order_relaxed);
    displayPitch.store ((float) (output + shift), std::memory_order_relaxed);
    displaySmoothed.store ((float) (smoothed + shift), std::memory_order_relaxed);

    // The display values above are stored before the onset easing, which alters only the bend.
    double s = smoothed + shift;
    const int holdMs = settings.attackHoldMs.load (std::memory_order_relaxed);
    if (settings.noteEntryMode.load (std::memory_order_relaxed) != 0 && holdMs > 0)
    {
        const double age = framesSinceNoteOn * std::max (hopMs, 0.5);
        if (age < holdMs)
        {
            // The bend eases in from the note's centre; the first half of the hold sits on the note.
            const double a = std::clamp ((age / holdMs - 0.5) * 2.0, 0.0, 1.0);
            // With a hold of 100 ms, an age of 75 ms gives a = 0.5 and puts the target halfway
            // between note and voice.
            const double eased = a * a * (3.0 - 2.0 * a);
            s = (1.0 - eased) * note + eased * s;
        }
    }

    double z = 0.0;
    if (handleBend (frame, s, z))
        return;
    bendToward (z);
    expression.pass (frame, { output, shift, noteNow.load (std::memory_order_relaxed) }, hopMs);
}
} // namespace glimmerkey::voice
