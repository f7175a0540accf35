#pragma once

#include "views/voice/VoiceTabParts.h"
#include "views/voice/profiles/VoiceProfileControls.h"

namespace glimmerkey::voice
{
class VoiceCalibrator;
}

namespace glimmerkey::views
{
/** CAL: whose voice the analysis is scaled to (a typical voice or a saved profile), the
    calibration of the singer's vowels, started and left from here, with its progress. */
class VoiceCalTab : public VoiceTab
{
public:
    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    std::vector<juce::Component*> controls() override;
    void tick() override;

    /** Set by the window when the processor's calibrator is at hand. */
    voice::VoiceCalibrator* calibrator = nullptr;
    /** The profile selector, SAVE AS, SCAN, RESET, CALIBRATE and the calibration status. */
    VoiceProfileControls profiles;
    juce::TextButton guidedSetup;
    juce::Label step, instruction;

private:
    VoicePanelContext* ctx = nullptr;
    bool turnedInputOn = false;
};

/** TRIG: the master switch for percussive triggers and how long identity waits after a hit. */
class VoiceTrigTab : public VoiceTab
{
public:
    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    std::vector<juce::Component*> controls() override;

    juce::ToggleButton active;
    juce::ComboBox identitySpeed;
    juce::Label notice;
};
} // namespace glimmerkey::views
