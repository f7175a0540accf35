#pragma once

#include "views/voice/VoicePanelContext.h"
#include "views/voice/VoicePanelView.h"

#include <juce_dsp/juce_dsp.h>

namespace glimmerkey::views
{
/** The panel's 30-per-second step: reads what the recorder and the engine publish (atomics and
    the recorder's input copy, never a lock the audio thread takes) into the view state: meter,
    clip light and gain advice, the card histories and spectrum, and the status line. */
class VoicePanelTimer
{
public:
    VoicePanelTimer();

    /** One step; true when the gain advice appeared or went away (the layout changes). */
    bool tick (VoicePanelView& view, VoicePanelContext& ctx);

    /** The gain cut (dB) that brings a clipped peak back under -6 dBFS, limited by how far GAIN
        can still go down (its value + 12), 0 while Auto-Gain runs. */
    static float adviceCutDb (float peak, float gainDb, bool autoGain);
    /** The status line and its colour, by priority. */
    static std::pair<juce::String, juce::Colour> statusFor (const VoicePanelView& view, VoicePanelContext& ctx);

private:
    void spectrumStep (VoicePanelView& view, double sampleRate);

    juce::dsp::FFT fft { 10 };
    juce::dsp::WindowingFunction<float> window { 1024, juce::dsp::WindowingFunction<float>::hann };
    std::vector<float> fftData;
};
} // namespace glimmerkey::views
