#pragma once

#include "views/voice/VoiceTabParts.h"

#include <cstddef>

namespace glimmerkey::views
{
/** TRACK: how pitch becomes notes: source style, note entry, the onset guards, note timing and
    the two consonant toggles. */
class VoiceTrackTab : public VoiceTab
{
public:
    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    int neededHeight() override { return 132 + 50 + 3 * 24 + 22 + 11 + 10 + 8 + 8 + 6 + 4; }
    std::vector<juce::Component*> controls() override;

    /** Applies Style row `id` (1..5) to the engine; Talk also turns auto-tune off. */
    void applyStyle (int id);
    /** The Note Entry tooltip for the selected mode. */
    juce::String noteEntryTooltip() const;

    juce::Label styleCaption, entryCaption;
    juce::ComboBox style, noteEntry;
    VoiceKnob clarity { "CLARITY" }, breath { "BREATH" }, velWin { "VEL WIN" }, split { "SPLIT" }, release { "RELEASE" };
    juce::ToggleButton holdThroughConsonants, voicelessStarts;
    /** The TRACK tab's waveform box: the live input with the note gate drawn over it, so the gate
        knobs can be set against what the voice does. The panel gives it its drawing. */
    struct WaveBox : juce::Component
    {
        std::function<void (juce::Graphics&, juce::Rectangle<float>)> draw;
        /** A left press or drag at y (box coordinates; on press, whether it is right of centre). */
        std::function<void (float y, bool rightHalf, bool press)> onGateDrag;
        void paint (juce::Graphics& g) override
        {
            if (draw)
                draw (g, getLocalBounds().toFloat());
        }
        /** A middle-button drag across the box, in pixels since the last step (FILE mode scrubs). */
        std::function<void (int pixels)> onScrub;
        void mouseDown (const juce::MouseEvent& e) override
        {
            lastX = e.x;
            if (onGateDrag && e.mods.isLeftButtonDown())
                onGateDrag (e.position.y, e.position.x > (float) getWidth() * 0.5f, true);
        }
        void mouseDrag (const juce::MouseEvent& e) override
        {
            if (onGateDrag && e.mods.isLeftButtonDown())
                onGateDrag (e.position.y, false, false);
            else if (onScrub && e.mods.isMiddleButtonDown())
                onScrub (e.x - lastX);
            lastX = e.x;
        }
        int lastX = 0;
        /** What the box last asked to be painted from (the panel's step repaints it when that moves). */
        std::size_t requestedKey = 0;
    };
    WaveBox waveBox;
    /** Set by the panel: the TUNE tab's AUTO-TUNE knob, which Talk moves to 0. */
    juce::Slider* autoTuneKnob = nullptr;

private:
    VoicePanelContext* ctx = nullptr;
};
} // namespace glimmerkey::views
