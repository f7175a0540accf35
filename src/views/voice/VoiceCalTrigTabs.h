#pragma once

#include "views/voice/VoiceTabParts.h"
#include "views/voice/profiles/VoiceProfileControls.h"
#include "views/voice/setup/GuidedSetupPanel.h"
#include "views/voice/triggers/VoiceTrigTab.h"

#include <memory>

namespace glimmerkey::voice
{
class VoiceCalibrator;
}

namespace glimmerkey::views
{
/** CAL: whose voice the analysis is scaled to (a typical voice or a saved profile) with its
    calibration, and the guided setup of room, levels, range and vowels, started and left from
    here, with its progress. */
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
    /** The guided setup's stages and the round-trip test. */
    std::unique_ptr<GuidedSetupPanel> setup;

private:
    VoicePanelContext* ctx = nullptr;
    bool turnedInputOn = false;
};

} // namespace glimmerkey::views
