#include "views/voice/VoiceSurfaceKeys.h"

#include "views/voice/PaintKeyHasher.h"
#include "views/voice/cards/LevelMeterPaint.h"
#include "views/voice/cards/PitchRollPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glimmerkey::views
{
namespace
{
void hashRollStyle (PaintKeyHasher& h, const pitchroll::Style& s)
{
    h.value (s.span);
    h.value (s.labels);
    h.value (s.corrected);
    h.value (s.hideSilent);
    h.value (s.plainNotes);
    h.value (s.scaleMask);
    h.value (s.root);
    h.value (s.trustedLow);
    h.value (s.trustedHigh);
    h.value (s.rangeDirection);
    h.colour (s.accent);
}

/** The waveform with the gate's marks: the samples, and the gate's events where they fall in the
    window the waveform shows (the clock moving on under silence with no event in view moves
    nothing; an event at the window's first sample is still drawn, one before it only sets
    whether the gate was open). */
void hashWaveform (PaintKeyHasher& h, const VoicePanelView& view, float gateOn, float gateOff)
{
    h.array (view.wave.data(), view.wave.size());
    const int64_t start = view.waveNow - (int64_t) view.wave.size();
    h.value (view.gateOpenNow);
    h.value (view.gateEventCount);
    for (int i = 0; i < view.gateEventCount; ++i)
    {
        const auto& e = view.gateEvents[(size_t) i];
        h.value (std::max<int64_t> (e.time - start, -1));
        h.value (e.time >= start ? e.kind : -1);
    }
    h.value (gateOn);
    h.value (gateOff);
}
} // namespace

std::size_t VoiceSurfaceKeys::waveBox (juce::Rectangle<int> box, const VoicePanelView& view, float gateOn, float gateOff)
{
    PaintKeyHasher h;
    h.rect (box);
    h.value (view.layoutScale);
    h.colour (view.accent);
    hashWaveform (h, view, gateOn, gateOff);
    return h.key;
}

VoiceSurfaceKeys VoiceSurfaceKeys::of (const VoicePanelLayout& l, const VoicePanelView& view, const VoicePaintInputs& in, juce::Colour accent,
                                       float rollCentre)
{
    VoiceSurfaceKeys k;
    {
        PaintKeyHasher h;
        for (auto r : { l.status, l.micFileSwitch, l.monitorPill, l.recordPill })
            h.rect (r);
        h.value (view.layoutScale);
        h.value (view.sideChainActive);
        h.value (view.sendActive);
        h.colour (view.statusColour);
        h.text (view.status);
        h.value (view.fileMode);
        h.value (in.monitorOn);
        h.value (in.recordOn);
        h.colour (accent);
        k.keys[header] = h.key;
    }
    {
        PaintKeyHasher h;
        h.rect (l.dropZone);
        h.value (view.fileName.isNotEmpty());
        h.value (in.playFraction);
        h.array (view.filePeaks.data(), view.filePeaks.size());
        h.value (view.fileViewStart);
        h.value (view.fileViewEnd);
        h.value (view.fileLoop.getStart());
        h.value (view.fileLoop.getEnd());
        k.keys[dropZone] = h.key;
    }
    {
        PaintKeyHasher h;
        for (const auto& r : l.cardRects)
            h.rect (r);
        for (const auto& r : l.cardInner)
            h.rect (r);
        for (const auto& r : l.cardDividers)
            h.rect (r);
        h.rect (l.grip);
        h.value (view.layoutScale);
        h.colour (accent);
        h.value (view.activeTab);
        // The cards' titles: the level while input arrives and the pitch now.
        const float level = view.level > 0.00001f ? std::max (20.0f * std::log10 (view.level), -100.0f) : -100.0f;
        const bool heard = view.inputArriving() && level > -99.0f;
        h.value (heard ? juce::roundToInt (level) : 1000);
        h.value (view.currentPitch);
        // The audio card: the waveform with the gate's marks, or the spectrum with the cuts.
        h.value (view.audioSpectrum);
        if (view.audioSpectrum)
        {
            h.array (view.wave.data(), view.wave.size());
            h.array (view.spectrumNow.data(), view.spectrumNow.size());
            h.value (view.hoverSpectrumBand);
            if (view.hoverSpectrumBand >= 0)
                h.array (view.spectrum.data(), view.spectrum.size());
            h.value (in.lowCutHz);
            h.value (in.highCutHz);
            h.value (in.inputRate);
        }
        else
            hashWaveform (h, view, in.gateOn, in.gateOff);
        // The pitch card: the wheel, or the roll of the histories around its centre.
        h.value (view.pitchWheel);
        h.value (view.wheelNeedle);
        hashRollStyle (h, in.roll);
        h.array (view.inputPitch.data(), view.inputPitch.size());
        h.array (view.pitch.data(), view.pitch.size());
        h.array (view.target.data(), view.target.size());
        h.value (view.pitchWrite);
        h.value (rollCentre);
        h.value (view.dividerHover);
        h.value (view.dividerDrag);
        h.value (view.gripActive);
        k.keys[cards] = h.key;
    }
    {
        PaintKeyHasher h;
        // What the meter shows of the levels: where they fall on its -60..0 dB bar, the held
        // peak's readout and whether the clip light is on (a held peak decaying below the bar's
        // floor, or a clip light counting down, shows nothing new).
        h.rect (l.meter);
        h.value (levelmeter::toDb (view.level));
        h.value (levelmeter::toDb (view.levelHold));
        const auto [readout, readoutColour] = VoicePanelPainter::meterReadout (view.levelHold);
        h.text (readout);
        h.colour (readoutColour);
        h.value (view.clipTicks > 0);
        h.value (in.gateOn);
        h.value (in.gateOff);
        h.value (view.draggedThreshold);
        h.value (view.meterPointer.x);
        h.value (view.meterPointer.y);
        h.value (view.layoutScale);
        h.colour (accent);
        k.keys[meter] = h.key;
    }
    return k;
}

} // namespace glimmerkey::views
