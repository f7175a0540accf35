#pragma once

#include <algorithm>
#include <functional>

#include "views/voice/CurvePad.h"
#include "views/voice/VoiceTabParts.h"

namespace glimmerkey::views
{
/** INPUT: gain and cuts, the dynamics curve and its presets, the note gate (NOTE ON, NOTE OFF and
    their link), the level window, the loudness range and its anchor link, and the voice bus. */
class VoiceInputTab : public VoiceTab
{
public:
    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    /** The pad block (280) and the room under and over it. */
    int neededHeight() override { return std::max (2 * 8 + 15 + 3 * 64, 6 + 252 + 22) + 40 + 10 + 8; }
    std::vector<juce::Component*> controls() override;

    /** HIGH CUT's text: "Off" from 19500 Hz, "3.5k" from 1000 Hz, else whole hertz. */
    static juce::String highCutText (double hz);
    /** Loads a dynamics preset (combo id 1..6, clamped) into the pad. */
    void applyCurvePreset (int id);
    /** The loudness range setter QUIET and NOTE ON share (keeps FULL at least 6 dB above). */
    void setQuiet (double q);
    void setFull (double f);
    void noteOnChanged();
    /** QUIET rides NOTE ON (FULL kept 6 dB above), and the meter strip shows the new marks. */
    void anchorQuietToGate (double db);
    /** The panel repaints its meter strip. */
    std::function<void()> onLoudnessAnchored;

    VoiceKnob gain { "GAIN" }, lowCut { "LOW CUT" }, highCut { "HIGH CUT" }, averaging { "AVERAGING" };
    VoiceKnob quiet { "QUIET" }, full { "FULL" };
    VoiceKnob noteOn { "NOTE ON" }, noteOff { "NOTE OFF" };
    CurvePad dynamicsPad;
    juce::ComboBox curvePreset, voiceBus;
    juce::ToggleButton gateLink, anchorLink;

private:
    VoicePanelContext* ctx = nullptr;
};
} // namespace glimmerkey::views
