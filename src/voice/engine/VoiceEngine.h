#pragma once

#include "voice/analysis/TrackerFrame.h"
#include "voice/engine/ExpressionRoutes.h"
#include "voice/engine/PitchCorrection.h"
#include "voice/engine/TriggerDetector.h"
#include "voice/engine/VoiceEngineDriver.h"
#include "voice/engine/VoiceEngineReadings.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoiceMidiSender.h"
#include "voice/engine/VoicePanelEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace glimmerkey::voice
{
/** Turns the stream of tracker frames into a live, monophonic MIDI performance on channel 16:
    note-on and note-off with velocity, 14-bit pitch bend, the expression routes and the percussive
    trigger hits. It never touches audio.

    `processFrame` runs on the voice-analysis thread only (or on any thread that owns the engine for
    the call, as the offline transcription does). `prepare` and `releaseNote` must not overlap a
    frame: callers remove the recorder's frame callback first, which waits for a running frame.
    Settings are atomic values that the message thread writes at any time. Nothing is allocated per
    frame.

    The window's side holds it through VoiceEngineReadout, VoicePanelEngine and VoiceEngineDriver;
    the class is final, so the processor's and the analysis thread's own calls on it stay direct.
    What it publishes for the panel is VoiceEngineReadings, which it writes in place. */
class VoiceEngine final : public VoiceEngineReadings, public VoicePanelEngine, public VoiceEngineDriver
{
public:
    using Frame = TrackerFrame;
    using MidiOut = VoiceMidiSender::Callback;

    VoiceEngine();

    /** Installs the MIDI-out callback and the frame timing; forgets any sounding note (without a
        note-off: release it first). A bend range of 0 or below means 48. */
    void prepare (double sampleRate, int hopSamples, double bendRange, MidiOut midiOut) override;
    /** The whole per-frame algorithm. */
    void processFrame (const Frame& frame) noexcept;
    /** Ends the sounding note, placing the note-off `samplesAgo` before the sample clock. */
    void releaseNote (int64_t samplesAgo) noexcept override;
    /** The sounding note, -1 when none. */
    int currentNote() const noexcept override { return noteNow.load(); }
    /** The sample position of the frame about to be processed (the recorder's analysed samples). */
    void setSampleClock (int64_t samples) noexcept { sampleClock = samples; }
    /** The audio thread's output reset: ends the voice and trigger notes at the next frame. */
    void requestReset() noexcept override { resetRequest.store (true); }

    double getHopMs() const noexcept override { return hopMs; }
    /** How many frames the note entry watches before it commits to a note: the Note Entry mode's
        onset time (Instant: from the breath guard) over the hop, 3..64. */
    int attackWindowFrames() const noexcept override;
    int getHopSamples() const noexcept { return hopSamples; }
    double getBendRange() const noexcept { return bendRange; }

    VoiceEngineSettings settings;
    ExpressionRoutes& routes() noexcept { return expression; }
    TriggerDetector& triggers() noexcept { return detector; }
    PitchCorrection& pitchCorrection() noexcept { return correction; }

    //==============================================================================
    // The window's side (VoiceEngineReadout, VoicePanelEngine, VoiceEngineDriver)
    const VoiceEngineSettings& liveSettings() const noexcept override { return settings; }
    VoiceEngineSettings& liveSettings() noexcept override { return settings; }
    const VoiceEngineReadings& readings() const noexcept override { return *this; }
    const RoutePanelMeters& routeMeters() const noexcept override { return expression; }
    const TriggerDetector& triggerReadings() const noexcept override { return detector; }
    void storeRouteCurve (int kind, const float* points, int count) noexcept override { expression.curves[(size_t) kind].store (points, count); }
    float takeLowestPitchHeard() noexcept override { return lowestPitchHeard.exchange (0.0f); }
    float takeHighestPitchHeard() noexcept override { return highestPitchHeard.exchange (0.0f); }
    void loadTriggerSlots (const std::array<TriggerSlot, TriggerDetector::maxSlots>& slots, int count) override { detector.loadSlots (slots, count); }
    void armTriggerGuard() noexcept override;
    float takeTriggerGuardResult() noexcept override;
    void feedFrame (const Frame& frame, int64_t analysedSamples) noexcept override;


private:
    struct Gates
    {
        bool start = false, hold = false, sustained = false;
    };

    // Idle and attack (VoiceEngine.cpp)
    void idleFrame (const Frame& frame, const Gates& gates) noexcept;
    bool voicelessStart (const Frame& frame) noexcept;
    void noteOnFromAttack (const Frame& frame, int attackFrames) noexcept;
    double onsetPitchMedian (int attackFrames) const noexcept;
    int velocityFor (const Frame& frame) const noexcept;
    double foldIntoRange (double pitch) const noexcept;

    // A sounding note (VoiceEngineSounding.cpp)
    void releasingFrame (const Frame& frame) noexcept;
    void sustainedFrame (const Frame& frame, const Gates& gates) noexcept;
    bool trackPitch (const Frame& frame, double& w) noexcept;
    bool handleBend (const Frame& frame, double s, double& z) noexcept;
    bool plainNoteSwitch (const Frame& frame, double s) noexcept;
    void retrigger (const Frame& frame) noexcept;
    void watchFeedback (const Frame& frame) noexcept;
    void restartFeedbackWatch() noexcept;

    // Shared helpers
    void bookkeeping (const Frame& frame) noexcept;
    void watchRange (const Frame& frame) noexcept;
    void handleResetRequest() noexcept;
    void sendNoteOn (int note, int velocity) noexcept;
    void sendNoteOff (int note) noexcept;
    void sendPitchBend (double semitones) noexcept;
    void bendToward (double target) noexcept;
    void startNoteRoutes (float loud, float open, float noise) noexcept;
    void writeIdleTrace() noexcept;
    /** One entry of the panel's pitch trace per frame, whichever way the frame went. */
    void writeTrace (const Frame& frame) noexcept;

    VoiceMidiSender midi { settings };
    PitchCorrection correction { settings };
    ExpressionRoutes expression { settings, midi };
    double hopMs = 5.8;
    TriggerDetector detector { settings, midi, hopMs };

    int hopSamples = 256;
    double bendRange = 48.0;
    int64_t sampleClock = 0;
    std::atomic<int> noteNow { -1 };
    std::atomic<bool> resetRequest { false };

    // Attack
    int attackCounter = 0;
    int attackPeakIndex = 0;
    float attackPeak = 0.0f;
    double attackSum = 0.0;
    int attackCount = 0;
    std::array<double, 64> pitchHistory {};
    int historyCount = 0;
    int stabilityRetries = 0;
    std::array<float, 16> levelRing {};
    int levelCount = 0;

    // Countdowns, frames
    int retrigGuard = 0;
    int postReleaseQuiet = 0;

    // The sounding note
    double tracked = 0.0, output = 0.0, jumpCandidate = 0.0;
    int framesSinceNoteOn = -1;
    int silentCount = 0;
    float levelPeak = 0.0f, dipMinimum = 0.0f;
    bool dipFlag = false;
    int slewCount = 0;
    double currentBend = 0.0;
    int lastBendSent = -999;
    double previewBend = 0.0;
    int lastVelocity = 100;
    bool reentry = false;
    int renoteConfirm = 0;
    double freeBeats = 0.0;
    int64_t lastBeatStep = INT64_MIN;

    // Voiceless starts
    int voicelessConfirm = 0;
    bool voicelessPending = false;
    int lastNotePlayed = -1;

    // Range and feedback watches
    int outOfRangeCount = 0;
    int feedbackFrames = 0;
    double feedbackLow = 0.0, feedbackHigh = 0.0, feedbackConfidence = 0.0;
};
} // namespace glimmerkey::voice
