#pragma once

#include "voice/profile/VoiceProfile.h"
#include "voice/setup/VowelHolds.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

namespace glimmerkey::voice
{
/** The guided setup: measures one singer in three stages - VOLUME (room, quietest and loudest
    note), PITCH (lowest and highest note) and VOWELS (ten short holds) - and writes the results
    into the current voice profile and the live engine. Each stage can be run or redone alone; the
    setup as a whole walks from stage to stage. Message thread only, stepped by the voice panel's
    30 Hz timer; everything outside comes through `Services`. */
class GuidedSetup
{
public:
    static constexpr int stageCount = 3;
    static constexpr int slotsPerStage = 6;
    static constexpr int ringSize = 110;
    static constexpr int pitchTakeTicks = 150;

    enum Stage
    {
        volume = 0,
        pitch,
        vowels
    };

    struct Services
    {
        std::function<VoiceProfile&()> profile;
        std::function<void()> applyProfile, saveCurrentProfile;
        std::function<float()> inputLevel;
        /** The engine's lowest and highest pitch since the last call, each reset to 0 as read. */
        std::function<float()> takeLowestPitch, takeHighestPitch;
        std::function<VowelReading()> readVowel;
        std::function<bool()> voiceInputOn;
        std::function<void (bool)> setVoiceInput;
        /** The Gain control: enabled (not under Auto-Gain), its value, and setting it (notifying). */
        std::function<bool()> gainEnabled;
        std::function<float()> gainDb;
        std::function<void (float)> setGainDb;
        std::function<bool()> gateSame, anchorQuiet;
        /** The engine's note-on and note-off thresholds (linear), Loudness Range (dB), trusted notes. */
        std::function<void (float, float)> setGates, setLoudnessRange, setTrustedRange;
        /** The panel's Gate On, Gate Off and Loudness Range controls, set without notifying. */
        std::function<void (float on, float off, float bottom, float top)> showGateControls;
        std::function<void (const juce::String& title, const juce::String& detail)> banner;
        /** The panel lays itself out again (re-selects its tab). */
        std::function<void()> relayout;
        /** "pitch_calib.log"; not written when its folder is missing. */
        juce::File pitchLog;
        /** A steady clock in milliseconds. A pitch take counts the time each tick stands for, so a
            window that ticks slowly (a busy machine) measures the same take; unset, every tick is
            one frame of the 30 Hz timer. */
        std::function<double()> millisecondClock;
    };

    struct Slot
    {
        std::array<float, ringSize> ring {};
        int count = 0;
        bool done = false;
        float levelDb = 0.0f;
        juce::String resultText;
        void push (float level);
        void clear() { count = 0; }
    };

    explicit GuidedSetup (Services services);
    /** The services of a new panel over a setup that outlived the old one. */
    void rebind (Services newServices) { services = std::move (newServices); }

    //==============================================================================
    // Texts of the stage table
    static juce::String stageLabel (int stage);
    static juce::String stageDescription (int stage);
    static int stageSteps (int stage);
    static juce::String setupStepLabel (int stage, int step);
    static juce::String setupStepInstruction (int stage, int step);
    /** "C5" for 60 (sharp names, octave note / 12); empty outside 0..127. */
    static juce::String noteName (int note);
    static int noteHz (double note);

    //==============================================================================
    /** START GUIDED SETUP / EXIT. */
    void toggleRunning();
    /** Runs the setup when fewer than its three stages are complete (a panel's first look). */
    void startIfIncomplete();
    bool isRunning() const noexcept { return running; }
    /** A click on a stage row. */
    void clickStage (int stage);
    /** A click on a step row of the open stage. */
    void clickStep (int step);
    /** A click on vowel hold circle i. */
    void clickHold (int hold);
    /** REDO of the open stage's current step; CLEAR of the vowel holds. */
    void redoStep();
    void clearHolds();

    void toggleSetupCapture (int step);
    /** Drops a running take or vowel-hold capture without keeping anything of it, and turns live
        input off again when the capture had turned it on (the user left the tab). */
    void abandonCapture();
    /** One timer tick. */
    void tick();
    bool completeSetupStage();
    void applySetupStage (int stage);
    /** Reloads the setup from the profile. */
    void updateFromProfile();
    /** RESET: a first-run setup and a default profile. */
    void resetCalibration();

    float setupStepProgress (int stage) const;
    juce::String stepResultText (int stage, int step) const;
    float stepLevelDb (int stage, int step) const;
    juce::String stageSummaryText (int stage) const;

    //==============================================================================
    // The state the view paints
    int openStage = -1;
    std::array<int, stageCount> currentStep {};
    int captureStage = -1, captureStep = -1;
    std::array<Slot, stageCount * slotsPerStage> slots;
    float measuredLow = 0.0f, measuredHigh = 0.0f;
    std::array<std::array<int, 128>, 2> histogram {};
    std::array<int, 2> pickedNote { -1, -1 };
    int pitchFrames = 0, pitchTicks = 0;
    /** When the running pitch take last ticked (the clock's ms; < 0 before its first tick). */
    double lastPitchTickMs = -1.0;
    juce::String refusal;
    int countdown = 0;
    float liveMarker = 0.0f;

    VowelHoldSet holds;
    std::array<bool, vowelHoldCount> holdShownDone {};
    int selectedHold = 0;
    /** The hold the user last pressed (REDO redoes it), -1 for none. */
    int chosenHold = -1;
    bool holdCaptureArmed = false;
    int lastFinishedHold = -1;
    int holdsOutstandingAtArm = 0;
    int vowelScore = -1;
    juce::String vowelVerdict;
    juce::String holdTextLine;

    bool isCapturing() const noexcept { return captureStage >= 0; }
    Slot& slot (int stage, int step) { return slots[(size_t) (std::clamp (stage, 0, 2) * slotsPerStage + std::clamp (step, 0, 5))]; }
    const Slot& slot (int stage, int step) const { return slots[(size_t) (std::clamp (stage, 0, 2) * slotsPerStage + std::clamp (step, 0, 5))]; }

    /** One tick of the vowel hold capture (level = the input level, linear). */
    void accumulateVowelHold (float level);
    void finishVowelHold (int hold);
    /** Commits the holds into the profile, applies it and scores a full pass. */
    void evaluateVowelCalibration();

private:
    void evaluatePitchTake (int step);
    /** The 30 Hz frames the current tick of a pitch take stands for (1 without a clock). */
    int pitchFramesSinceLastTick();
    void writePitchCalibrationLog();
    void updateStepResult (int stage, int step);
    void startMonitor();
    void stopMonitor();
    int holdsNotDone() const;
    void say (const juce::String& title, const juce::String& detail) const;
    void relayout() const;
    VoiceProfile& profile() const { return services.profile(); }

    Services services;
    bool running = false;
    bool stageWasComplete = false;
    bool setupStartedMonitor = false;
    VowelHoldAccumulator accumulator;
    int settle = 0;
};
} // namespace glimmerkey::voice
