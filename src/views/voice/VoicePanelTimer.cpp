#include "views/voice/VoicePanelTimer.h"

#include "voice/engine/VoiceEngine.h"
#include "voice/recorder/InputRecorder.h"

namespace glimmerkey::views
{
VoicePanelTimer::VoicePanelTimer()
{
    fftData.assign (2048, 0.0f);
}

float VoicePanelTimer::adviceCutDb (float peak, float gainDb, bool autoGain)
{
    if (autoGain || peak <= 0.0f)
        return 0.0f;
    const float needed = std::max (20.0f * std::log10 (peak) + 6.0f, 0.0f);
    return std::min (needed, gainDb + 12.0f);
}

std::pair<juce::String, juce::Colour> VoicePanelTimer::statusFor (const VoicePanelView& view, VoicePanelContext& ctx)
{
    const juce::String bus = juce::String ("Bus ") + (char) ('A' + juce::jlimit (0, 7, ctx.busIndex()));
    const bool usesBus = ! ctx.standalone && ! view.fileMode;
    if (usesBus && ctx.voiceBusMapped && ! ctx.voiceBusMapped())
        return { "Voice bus unavailable - " + bus + " could not be opened", juce::Colour (0xffef4444) };
    if (usesBus && ctx.voiceBusReaderConflicts && ctx.voiceBusReaderConflicts() > 0)
        return { "Another instance is also reading " + bus + " - give each its own bus", juce::Colour (0xffeab308) };
    if (view.clipTicks > 0)
        return { "CLIPPING - lower GAIN", juce::Colour (0xffef4444) };
    if (view.fileMode)
    {
        if (view.fileName.isEmpty())
            return { "FILE - drop an audio file here or click to choose", juce::Colour (0xff64748b) };
        return { (ctx.recorder.isFilePlaying() ? "Playing " : "Paused ") + view.fileName, juce::Colour (0xff38bdf8) };
    }
    if (! ctx.state.voiceInputEnabled)
        return { "Voice input off", juce::Colour (0xff475569) };
    if (usesBus && ctx.voiceBusWriteCount && ctx.voiceBusWriteCount() == 0)
        return { "Waiting for Glimmerkey Audio Send on " + bus, juce::Colour (0xffeab308) };
    const int note = ctx.engine.currentNote();
    if (note >= 0)
        return { "Note " + juce::MidiMessage::getMidiNoteName (note, true, true, 5), juce::Colour (0xff22c55e) };
    return { "Listening", juce::Colour (0xff38bdf8) };
}

void VoicePanelTimer::spectrumStep (VoicePanelView& view, double sampleRate)
{
    const int n = 1024;
    if ((int) view.wave.size() < n || sampleRate <= 0.0)
        return;
    std::fill (fftData.begin(), fftData.end(), 0.0f);
    std::copy (view.wave.end() - n, view.wave.end(), fftData.begin());
    window.multiplyWithWindowingTable (fftData.data(), (size_t) n);
    fft.performFrequencyOnlyForwardTransform (fftData.data(), true);
    const double lo = 60.0, hi = 14000.0;
    for (int b = 0; b < VoicePanelView::spectrumBands; ++b)
    {
        const double f0 = lo * std::pow (hi / lo, (double) b / VoicePanelView::spectrumBands);
        const double f1 = lo * std::pow (hi / lo, (double) (b + 1) / VoicePanelView::spectrumBands);
        const int k0 = juce::jlimit (1, n / 2 - 1, (int) (f0 / sampleRate * n));
        const int k1 = juce::jlimit (k0, n / 2 - 1, (int) (f1 / sampleRate * n));
        float peak = 0.0f;
        for (int k = k0; k <= k1; ++k)
            peak = std::max (peak, fftData[(size_t) k]);
        const float db = 20.0f * std::log10 (std::max (peak / (float) (n / 4), 1.0e-6f));
        const float v = juce::jlimit (0.0f, 1.0f, (db + 72.0f) / 72.0f);
        auto& band = view.spectrum[(size_t) b];
        band += (v - band) * 0.3f;
    }
}

bool VoicePanelTimer::tick (VoicePanelView& view, VoicePanelContext& ctx)
{
    auto& rec = ctx.recorder;
    auto& eng = ctx.engine;
    ++view.ticks;

    view.level = rec.inputPeak();
    if (view.level >= view.levelHold)
    {
        view.levelHold = view.level;
        view.holdTicks = 45;
    }
    else if (view.holdTicks > 0)
        --view.holdTicks;
    else
        view.levelHold *= 0.96f;

    bool layoutChanged = false;
    if (view.level >= 0.999f)
    {
        view.clipTicks = 60;
        const bool autoGain = rec.chain.autoGain.load();
        view.gainAdviceCutDb = adviceCutDb (view.level, rec.chain.inputGainDb.load(), autoGain);
        view.adviceText = autoGain ? juce::String ("Clipping with Auto-Gain on - lower the source level")
                                   : "Input clipped - lower GAIN by about " + juce::String (juce::roundToInt (view.gainAdviceCutDb)) + " dB";
        layoutChanged = view.gainAdviceTicks == 0;
        view.gainAdviceTicks = 90;
    }
    else
    {
        if (view.clipTicks > 0)
            --view.clipTicks;
        if (view.gainAdviceTicks > 0 && --view.gainAdviceTicks == 0)
            layoutChanged = true;
    }

    rec.copyRecentInput (view.wave, VoicePanelView::waveColumns);
    spectrumStep (view, rec.sampleRate());

    const int w = view.pitchWrite;
    view.pitch[(size_t) w] = std::max (eng.displayPitch.load(), 0.0f);
    view.target[(size_t) w] = eng.currentNote();
    view.pitchWrite = (w + 1) % VoicePanelView::pitchColumns;
    view.vowelF1 = eng.f1Hz.load();
    view.vowelF2 = eng.f2Hz.load();
    if (const float p = eng.displayPitch.load(); p > 0.0f)
    {
        // The needle eases 35 % of the way, the short way round the semitone.
        float cents = (p - std::round (p)) * 100.0f;
        float d = cents - view.needleCents;
        if (d > 50.0f)
            d -= 100.0f;
        else if (d < -50.0f)
            d += 100.0f;
        view.needleCents += 0.35f * d;
    }

    auto [text, colour] = statusFor (view, ctx);
    view.status = text;
    view.statusColour = colour;
    return layoutChanged;
}
} // namespace glimmerkey::views
