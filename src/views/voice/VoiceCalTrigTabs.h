#pragma once

#include "views/voice/VoiceTabParts.h"
#include "views/voice/profiles/VoiceProfileControls.h"
#include "views/voice/setup/CalTabGeometry.h"
#include "views/voice/setup/GuidedSetupPanel.h"
#include "views/voice/triggers/VoiceTrigTab.h"

#include <memory>

namespace glimmerkey::voice
{
class CalibrationControls;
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
    int neededHeight() override;
    void tick() override;
    /** What the tab's geometry depends on now (the setup's state, the status line, the words of
        the profile row's buttons). */
    CalTabGeometry::Inputs geometryInputs();

    /** Set by the window when the processor's calibrator is at hand. */
    voice::CalibrationControls* calibrator = nullptr;
    /** The profile selector, SAVE AS, SCAN, RESET, CALIBRATE and the calibration status. */
    VoiceProfileControls profiles;
    juce::TextButton guidedSetup;
    juce::Label step, instruction;
    /** The guided setup's stages and the round-trip test. */
    std::unique_ptr<GuidedSetupPanel> setup;

private:
    /** The guided setup and the profile row as the geometry places them, then the profile's own
        CALIBRATE row, the round-trip test and, while it runs, the calibration's step. */
    int placeBody (juce::Rectangle<int> area, float scale, VoicePanelLayout& layout);
    /** The design height of the rows under the profile row. */
    int extrasHeight() const;

    VoicePanelContext* ctx = nullptr;
    bool turnedInputOn = false;
    int lastBodyWidth = 436;
    float lastScale = 1.0f;
};

} // namespace glimmerkey::views
