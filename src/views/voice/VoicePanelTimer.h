#pragma once


#include "views/voice/VoicePanelContext.h"
#include "views/voice/VoicePanelView.h"
#include "voice/engine/VoiceEventLog.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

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

    /** The gain cut (dB) that brings a clipped peak back under -6 dBFS (at least 3 dB), limited
        by how far GAIN can still go down (its value + 12), 0 while Auto-Gain runs. */
    static float adviceCutDb (float peak, float gainDb, bool autoGain);
    /** What the clipping advice says for a held peak, the GAIN value and Auto-Gain. */
    static juce::String adviceText (float heldPeak, float gainDb, bool autoGain);

    /** The delay from the voice to the synth, leg by leg (milliseconds). */
    struct Latency
    {
        double audioIn = 0, fxRing = 0, analysis = 0, onset = 0, queue = 0, audioOut = 0;
        int onsetFrames = 0;
        double hopMs = 0;
        double total() const { return fxRing + audioIn + analysis + onset + queue + audioOut; }
    };
    /** `onsetFrames`: the frames the engine's note entry watches (`VoiceEngine::attackWindowFrames`). */
    static Latency latency (double rate, int block, bool hosted, double hopMs, int onsetFrames, double velLookaheadMs, double queueMs);
    /** "Delay  ~N ms", with the buffer advice when a leg is above 12 ms. */
    static juce::String delayLine (const Latency& l);
    static juce::String delayTooltip (const Latency& l, bool hosted);
    /** The delay from a hit to its trigger leaving: the detector's short window and the frames the
        pad's TYPE needs to be told apart (2 for hi-hat and click or with the fastest wait, else 3;
        3 without a pad) in place of the tracker's analysis and onset. `padType` -1: no pad. */
    struct TriggerLatency
    {
        double analysis = 0, identity = 0, total = 0;
        int identityFrames = 3;
    };
    static TriggerLatency triggerLatency (const Latency& l, double rate, int padType, int trigWait);
    /** "Trigger delay  ~N ms   (hover for the sources)", with the buffer advice above 12 ms. */
    static juce::String triggerDelayLine (const Latency& l, const TriggerLatency& t);
    static juce::String triggerDelayTooltip (const Latency& l, const TriggerLatency& t, int padType, bool hosted);
    /** The received-to-expected sample ratio of the voice stream, measured over spans of more
        than 400 ms (0 until measured). */
    struct RateCheck
    {
        double lastMs = -1.0;
        int64_t lastSamples = 0;
        double ratio = 0.0;
    };
    static void stepRateCheck (RateCheck& check, double nowMs, int64_t received, double streamRate);
    /** The tooltip's paragraphs on a stream whose rate differs from the host's, or that arrives
        faster or slower than its rate says (another send feeding the same instance). */
    static juce::String rateNotices (double streamRate, double hostRate, double ratio, bool analysing);
    /** Milliseconds for the rate check (a test may set its own clock). */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    /** A route switched off because another one sends to its destination. */
    struct RouteSwitchOff
    {
        int off = -1, kept = -1;
    };
    /** Of every two switched-on routes on one destination, switches the one that is not `selected`
        off (the later one when neither is), in one pass; returns each switch-off in order. */
    static std::vector<RouteSwitchOff> resolveRouteConflicts (VoicePanelContext& ctx, int selected);
    /** The status line and its colour, by priority. */
    static std::pair<juce::String, juce::Colour> statusFor (const VoicePanelView& view, VoicePanelContext& ctx);
    /** The wheel needle eased 35 % of the way toward `pitch`'s place in the octave, the short
        way round; it starts where the first pitch is. */
    static float easeWheelNeedle (float needle, float pitch);
    /** Copies the engine's frames since the last tick into the rolls' columns (the newest 512). */
    static void copyNewFrames (VoicePanelView& view, const voice::VoiceTrace& trace);
    /** The transform bins [start, end) a spectrum band takes its peak from (1,024-point FFT). */
    static juce::Range<int> spectrumBandBins (int band, double sampleRate);
    /** One spectrum step over the newest 1,024 input samples: each band's peak in dB (-70 floor)
        and its smoothed value, eased 30 % of the way. */
    void spectrumStep (VoicePanelView& view, double sampleRate);

private:
    static void sourceFlags (VoicePanelView& view, VoicePanelContext& ctx);

    juce::dsp::FFT fft { 10 };
    juce::dsp::WindowingFunction<float> window { 1024, juce::dsp::WindowingFunction<float>::hann };
    std::vector<float> fftData;
    RateCheck rateCheck;
};
} // namespace glimmerkey::views
