#pragma once

#include "views/voice/KeyDetection.h"
#include "views/voice/VoiceTabParts.h"
#include "views/voice/cards/TuneRollBox.h"

namespace glimmerkey::views
{
/** TUNE: key and scale, correction presets and the five correction knobs, the trusted range,
    "Keep notes in key" and the tune bind. */
class VoiceTuneTab : public VoiceTab
{
public:
    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    /** The rows above the pitch roll and 240 of roll. */
    int neededHeight() override { return 240 + 50 + 24 + 11 + 8 + 8 + 3; }
    std::vector<juce::Component*> controls() override;
    /** Clears the preset's name once a knob moved away from it. */
    void tick() override;

    /** The pitch classes allowed by scale combo id 1..8 on `root` (bit k = pitch class k). */
    static int scaleMask (int scaleId, int root);
    /** Writes the key and scale choice into the window state and the engine's scale mask. */
    void applyKeyAndScale();
    /** The key and scale boxes for a stored choice (`scaleSel`, as a voice preset keeps it) and
        the engine's targets it set: "Roll" for 1; otherwise the scale it names and the key whose
        scale gives those targets (the key shown before, when it does or no key does). */
    static void showStoredKey (VoiceEditorState& state, int scaleMask);
    void applyPreset (int id);
    /** Keeps LOW and HIGH at least 3 semitones apart, moving the other one. */
    void setRange (bool low, double note);
    static juce::String noteName (double note);

    /** DETECT: starts listening (switching live input on when it is off) or stops and ranks. */
    void toggleKeyDetection();
    /** The timer's step while listening: the engine's raw pitch and sounding note. */
    void listenStep();
    /** Sets the key and scale combos to proposed key `index` and says so. */
    void applyKeyCandidate (int index);

    juce::Label keyCaption, bindCaption, presetCaption;
    juce::ComboBox key, scale, preset, bind;
    VoiceKnob smooth { "SMOOTH" }, autoTune { "AUTO-TUNE" }, retune { "RETUNE" }, flex { "FLEX" }, humanize { "HUMANIZE" };
    VoiceKnob low { "LOW" }, high { "HIGH" };
    juce::TextButton learn, detect;
    KeyDetector keyDetector;
    KeyResultStrip keyResults { keyDetector };
    juce::ToggleButton keepInKey;
    /** The large pitch roll under the controls. */
    TuneRollBox rollBox;

private:
    VoicePanelContext* ctx = nullptr;
    bool keyDetectTurnedInputOn = false;
};
} // namespace glimmerkey::views
