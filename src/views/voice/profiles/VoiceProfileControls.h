#pragma once

#include "views/voice/VoiceTabParts.h"
#include "voice/profile/CalibrationStatus.h"

#include <memory>

namespace glimmerkey::voice
{
class CalibrationControls;
}

namespace glimmerkey::views
{
/** The CAL tab's profile controls: the profile selector (five typical voices and the saved
    calibrations), SAVE AS, SCAN and RESET, the formant scale, and the CALIBRATE button with the
    status line under it that follows the calibration wizard or sums up the current profile. They work on the window's
    `VoiceProfileService`; without one they do nothing. */
class VoiceProfileControls
{
public:
    void build (VoiceTabBuild& b, voice::CalibrationControls* calibrator);
    std::vector<juce::Component*> controls();
    /** The panel's timer tick: the wizard's progress, its stall and its result. */
    void tick();

    /** Refills the selector from the profiles folder and selects the current profile's entry. */
    void rebuildProfileMenu();
    /** A selector id: 1..99 a typical voice (above 5 the last), 100 + n the n-th saved profile. */
    void chooseProfile (int id);
    /** SAVE AS: the save chooser in the profiles folder. */
    void saveProfileAs();
    /** What the chooser returned (an empty file when cancelled). */
    void finishSaveProfileAs (const juce::File& chosen);
    /** RESET: a first-run profile, applied and kept; saved profiles stay. */
    void resetCalibration();
    /** CALIBRATE / CANCEL. */
    void toggleCalibration();
    void updateCalibrationStatus();
    /** The typed formant scale: clamped to 0.25..4 into the engine, shown again with two decimals. */
    void commitFormantScale();

    /** After a profile was applied: the other tabs' knobs follow the engine. */
    std::function<void()> onProfileApplied;
    /** Called by RESET before the profile clears (the tab resets what it owns around the row). */
    std::function<void()> onReset;
    /** Tests stand in for the asynchronous save chooser (the initial file in, the chosen file out). */
    std::function<void (const juce::File& initial, std::function<void (const juce::File&)> done)> presentSaveChooser;

    juce::ComboBox selector;
    juce::TextButton saveAs, scan, reset, calibrate;
    juce::Label status;
    juce::TextEditor formantScale;
    juce::StringArray savedNames;

private:
    VoicePanelContext* ctx = nullptr;
    juce::Component* panel = nullptr;
    voice::CalibrationControls* calibrator = nullptr;
    voice::CalibrationStallCounter stall;
    bool wizardWasRunning = false;
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace glimmerkey::views
