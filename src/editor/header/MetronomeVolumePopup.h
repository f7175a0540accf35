#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::editor
{
/** The metronome button's call-out: the MIDI note and channel of the click, each on a stepper;
    every step is reported at once. */
class MetronomeVolumePopup : public juce::Component
{
public:
    struct MidiClick
    {
        int channel = 16; ///< 1..16
        int note = 69;    ///< 0..120
    };

    /** Sized once, at the UI scale of `preferences` when it opens. */
    MetronomeVolumePopup (MidiClick initial, const prefs::Preferences& preferences);

    MidiClick midiClick;
    std::function<void (const MidiClick&)> onMidiClickChanged;
    std::array<juce::Rectangle<float>, 2> minusButtons, plusButtons, valueAreas;

    /** `which` 0 the note (0..120), 1 the channel (1..16). */
    void stepMidiClick (int which, int delta);
    /** The note as the stepper shows it: sharps, middle C (60) in octave 4. */
    static juce::String noteName (int note);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}

private:
    void drawStepper (juce::Graphics& g, int which, juce::Rectangle<float> r, const juce::String& value);
    float s = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeVolumePopup)
};
} // namespace glimmerkey::editor
