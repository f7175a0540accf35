// The input chain's cuts over the audio card's spectrum: the response the curve draws, which
// filters show, where their handles sit, and a handle dragged on the card moving its cut-off.
#include "VoicePanelFixture.h"
#include "prefs/ThemeStore.h"

#include "support/ComponentBench.h"
#include "views/voice/VoicePanelPainter.h"
#include "views/voice/VoicePanelTimer.h"
#include "views/voice/cards/SpectrumFilterOverlay.h"

#include <cmath>

using namespace glimmerkey;
using namespace glimmerkey::views;

namespace
{
struct VoiceSpectrumCuts : test::VoicePanelFixture
{
};
} // namespace

TEST (VoiceSpectrumFilter, ResponseAxisAndWhichCutsShow)
{
    using namespace spectrumfilter;
    struct Case
    {
        double fc, f;
        bool highPass;
        double expected, tolerance;
    } cases[] = {
        { 100.0, 100.0, true, 0.7071, 0.001 },   // -3 dB at the cut-off
        { 4000.0, 4000.0, false, 0.7071, 0.001 },
        { 100.0, 5000.0, true, 1.0, 0.01 },      // far above a low cut: untouched
        { 4000.0, 100.0, false, 1.0, 0.01 },     // far below a high cut: untouched
        { 1000.0, 100.0, true, 0.01, 0.002 },    // a decade below a low cut: -40 dB
    };
    for (const auto& c : cases)
        EXPECT_NEAR (biquadMagnitude (c.fc, c.f, 48000.0, c.highPass), c.expected, c.tolerance) << c.fc << " " << c.f;

    EXPECT_FALSE (lowCutShown (0.0));   // off
    EXPECT_FALSE (lowCutShown (25.0));  // below where the chain applies it
    EXPECT_TRUE (lowCutShown (30.0));
    EXPECT_FALSE (highCutShown (0.0, 48000.0));
    EXPECT_TRUE (highCutShown (16000.0, 48000.0));
    EXPECT_FALSE (highCutShown (16000.0, 32000.0)); // above 0.45 x the rate

    const juce::Rectangle<float> r (10.0f, 0.0f, 404.0f, 60.0f);
    EXPECT_FLOAT_EQ (xOfHz (r, 60.0), 10.0f);
    EXPECT_FLOAT_EQ (xOfHz (r, 14000.0), 414.0f);
    EXPECT_FLOAT_EQ (xOfHz (r, 20.0), 10.0f);
    EXPECT_NEAR (hzAtX (r, 10.0f), 60.0, 1e-9);
    EXPECT_NEAR (hzAtX (r, 414.0f), 14000.0, 1e-3);
    EXPECT_NEAR (hzAtX (r, 212.0f), std::sqrt (60.0 * 14000.0), 1e-3);
    EXPECT_NEAR (hzAtX (r, xOfHz (r, 123.0)), 123.0, 1e-3); // taking a handle does not move it

    const auto h = handles (r, 100.0, 0.0, 48000.0, 1.0f);
    EXPECT_TRUE (h.highCut.isEmpty());
    EXPECT_EQ (h.lowCut.getWidth(), 10);
    const int x = (int) xOfHz (r, 100.0);
    EXPECT_EQ (handleAt (r, 100.0, 0.0, 48000.0, 1.0f, { x + 8, 30 }), 1);
    EXPECT_EQ (handleAt (r, 100.0, 0.0, 48000.0, 1.0f, { x + 10, 30 }), 0);
    EXPECT_EQ (handleAt (r, 100.0, 8000.0, 48000.0, 1.0f, { (int) xOfHz (r, 8000.0), 30 }), 2);
}

TEST_F (VoiceSpectrumCuts, AHandleDraggedOnTheSpectrumMovesItsCutAndTheKnobFollows)
{
    recorder.start (48000.0, false);
    recorder.chain.hpfHz = 80.0f;
    recorder.chain.lpfHz = 0.0f; // high cut off: no handle
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabInput);
    p.setVisible (true);
    test::ComponentBench bench (p);
    bench.click (p.lastLayout().freqButton.getCentre());
    ASSERT_TRUE (p.viewState().audioSpectrum);
    p.tick();
    const auto r = VoiceDisplayCards::audioBody (p.lastLayout());
    const int y = (int) r.getCentreY();
    const int x = (int) spectrumfilter::xOfHz (r, 80.0);

    // The handle is drawn where the cut is.
    const auto handle = test::ComponentBench::pixel (bench.render(), { x, (int) r.getY() + 3 });
    EXPECT_GT (handle.getRed(), 180);
    EXPECT_GT (handle.getGreen(), 130);
    EXPECT_LT (handle.getBlue(), 60);

    bench.drag ({ x, y }, { (int) spectrumfilter::xOfHz (r, 150.0), y });
    EXPECT_NEAR (recorder.chain.hpfHz.load(), 150.0f, 0.03f * 150.0f); // within a pixel of the axis
    EXPECT_NEAR (p.input.lowCut.getValue(), recorder.chain.hpfHz.load(), 0.5); // the knob on its 1 Hz steps
    // The handle goes past the knob's 200 Hz, up to 800 Hz; the knob stands at its end meanwhile.
    int at = (int) spectrumfilter::xOfHz (r, recorder.chain.hpfHz.load());
    bench.drag ({ at, y }, { (int) spectrumfilter::xOfHz (r, 500.0), y });
    EXPECT_NEAR (recorder.chain.hpfHz.load(), 500.0f, 0.03f * 500.0f);
    EXPECT_DOUBLE_EQ (p.input.lowCut.getValue(), p.input.lowCut.getMaximum());
    at = (int) spectrumfilter::xOfHz (r, recorder.chain.hpfHz.load());
    bench.drag ({ at, y }, { (int) spectrumfilter::xOfHz (r, 2000.0), y });
    EXPECT_FLOAT_EQ (recorder.chain.hpfHz.load(), 800.0f);
    // A press away from the handles leaves the cuts alone.
    const float before = recorder.chain.hpfHz.load();
    bench.drag ({ (int) spectrumfilter::xOfHz (r, 5000.0), y }, { (int) spectrumfilter::xOfHz (r, 9000.0), y });
    EXPECT_FLOAT_EQ (recorder.chain.hpfHz.load(), before);
    EXPECT_FLOAT_EQ (recorder.chain.lpfHz.load(), 0.0f);
}

TEST_F (VoiceSpectrumCuts, TheHighCutHandleSetsTheFrequencyItIsDroppedAtNotTheKnobsStep)
{
    recorder.start (48000.0, false);
    recorder.chain.hpfHz = 0.0f;
    recorder.chain.lpfHz = 8000.0f;
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabInput);
    p.setVisible (true);
    test::ComponentBench bench (p);
    bench.click (p.lastLayout().freqButton.getCentre());
    ASSERT_TRUE (p.viewState().audioSpectrum);
    const auto r = VoiceDisplayCards::audioBody (p.lastLayout());
    const int y = (int) r.getCentreY();

    // Dropped between two of the knob's 50 Hz steps, the cut is where the handle is.
    const int to = (int) spectrumfilter::xOfHz (r, 3333.0);
    bench.drag ({ (int) spectrumfilter::xOfHz (r, 8000.0), y }, { to, y });
    const float dropped = (float) spectrumfilter::hzAtX (r, (float) to);
    ASSERT_GT (std::fmod (dropped, 50.0f), 1.0f) << "pick a drop point off the knob's steps";
    EXPECT_FLOAT_EQ (recorder.chain.lpfHz.load(), dropped);
    EXPECT_NEAR (p.input.highCut.getValue(), dropped, 25.0); // the knob shows its nearest step

    // Far to the left it stops at 1 kHz.
    bench.drag ({ to, y }, { (int) r.getX() + 1, y });
    EXPECT_FLOAT_EQ (recorder.chain.lpfHz.load(), 1000.0f);
}

TEST_F (VoiceSpectrumCuts, APressOnAWaveformSetsTheGateOfItsHalfAtThatHeight)
{
    const juce::Rectangle<float> box (0.0f, 10.0f, 200.0f, 104.0f); // centre 62, 50 px to full scale
    EXPECT_NEAR (VoiceDisplayCards::gateLevelAt (box, 37.0f), 0.5f, 1e-6);
    EXPECT_NEAR (VoiceDisplayCards::gateLevelAt (box, 87.0f), 0.5f, 1e-6); // mirrored below the line
    EXPECT_FLOAT_EQ (VoiceDisplayCards::gateLevelAt (box, 62.0f), 0.00025f);
    EXPECT_FLOAT_EQ (VoiceDisplayCards::gateLevelAt (box, 0.0f), 0.9f);

    state.gateSame = true; // NOTE OFF follows NOTE ON from its knob, but not from this drag
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabInput);
    p.setVisible (true);
    auto& s = engine.settings;
    s.gateOff = 0.01f;
    test::ComponentBench bench (p);
    const auto body = VoiceDisplayCards::audioBody (p.lastLayout());
    const int left = (int) body.getX() + 20, right = (int) body.getRight() - 20;
    const float quarter = body.getHeight() * 0.1f; // about -14 dB, inside NOTE ON's range
    bench.drag ({ left, (int) body.getCentreY() }, { left, (int) (body.getCentreY() - quarter) });
    const float expectedOn = VoiceDisplayCards::gateLevelAt (body, (float) (int) (body.getCentreY() - quarter));
    EXPECT_NEAR (s.gateOn.load(), expectedOn, 1e-4);
    EXPECT_NEAR (p.input.noteOn.getValue(), 20.0 * std::log10 (expectedOn), 0.26); // on the knob's half-dB steps
    EXPECT_FLOAT_EQ (s.gateOff.load(), 0.01f) << "the link does not follow a waveform drag";
    bench.click ({ right, (int) (body.getCentreY() + quarter * 0.5f) });
    EXPECT_NEAR (s.gateOff.load(), VoiceDisplayCards::gateLevelAt (body, (float) (int) (body.getCentreY() + quarter * 0.5f)), 1e-4);

    // TRACK: its own waveform box takes the press; the audio card does not.
    p.selectTab (VoiceSettingsComponent::tabTrack);
    auto& wave = p.track.waveBox;
    ASSERT_TRUE (wave.isVisible());
    ASSERT_FALSE (wave.getBounds().isEmpty());
    test::ComponentBench waveBench (wave);
    waveBench.click ({ 10, 4 });
    EXPECT_NEAR (s.gateOn.load(), VoiceDisplayCards::gateLevelAt (wave.getLocalBounds().toFloat(), 4.0f), 1e-4);
}

TEST (VoiceSpectrumHover, TheBandUnderThePointerAndWhatItsReadoutSays)
{
    const juce::Rectangle<float> r (10.0f, 0.0f, 400.0f, 60.0f); // 10 px a band
    EXPECT_EQ (VoiceDisplayCards::spectrumBandAt (r, { 10.0f, 30.0f }), 0);
    EXPECT_EQ (VoiceDisplayCards::spectrumBandAt (r, { 25.0f, 30.0f }), 1);
    EXPECT_EQ (VoiceDisplayCards::spectrumBandAt (r, { 409.9f, 30.0f }), 39);
    EXPECT_EQ (VoiceDisplayCards::spectrumBandAt (r, { 9.0f, 30.0f }), -1);
    EXPECT_EQ (VoiceDisplayCards::spectrumBandAt (r, { 50.0f, 61.0f }), -1);
    EXPECT_EQ (VoiceDisplayCards::spectrumReadout (0, -23.44f), "64 Hz   -23.4 dB");   // sqrt (60 x 68.3)
    EXPECT_EQ (VoiceDisplayCards::spectrumReadout (39, -40.0f), "13.08 kHz   -40.0 dB");
}

TEST_F (VoiceSpectrumCuts, HoveringTheSpectrumLightsItsBandAndLeavingClearsIt)
{
    auto& p = open();
    p.setVisible (true);
    test::ComponentBench bench (p);
    bench.click (p.lastLayout().freqButton.getCentre());
    const auto r = VoiceDisplayCards::audioBody (p.lastLayout());
    bench.mouseMove ({ (int) r.getX() + 1, (int) r.getCentreY() });
    EXPECT_EQ (p.viewState().hoverSpectrumBand, 0);
    bench.mouseMove (p.lastLayout().status.getCentre());
    EXPECT_EQ (p.viewState().hoverSpectrumBand, -1);
    p.showSpectrumView (false);
    bench.mouseMove ({ (int) r.getX() + 1, (int) r.getCentreY() });
    EXPECT_EQ (p.viewState().hoverSpectrumBand, -1) << "the waveform has no bands";
}

TEST (VoiceSpectrumBands, BandsReadTheirPeakBinInDecibelsAndSmoothTheDecibels)
{
    // Which bins a band reads: narrow low bands take the single bin they start in, and a rate
    // too low for the top bands leaves them the last bin.
    struct Case
    {
        int band;
        double rate;
        int start, end;
    } cases[] = {
        { 0, 48000.0, 1, 2 },      // 60..68.8 Hz: bin 1 only
        { 1, 48000.0, 1, 2 },      // the lowest bands share bin 1
        { 39, 48000.0, 260, 298 }, // 12.2..14 kHz
        { 39, 8000.0, 511, 512 },  // above Nyquist: the last bin
        { 20, 44100.0, 21, 24 },   // 916 Hz .. 1.05 kHz
    };
    for (const auto& c : cases)
    {
        const auto bins = VoicePanelTimer::spectrumBandBins (c.band, c.rate);
        EXPECT_EQ (bins.getStart(), c.start) << c.band << " at " << c.rate;
        EXPECT_EQ (bins.getEnd(), c.end) << c.band << " at " << c.rate;
    }

    // A tone centred on bin 22 at 48 kHz (1031.25 Hz) with amplitude 0.0125 peaks at -20 dB: the
    // normalised window doubles it to 0.0125 x 512, and a band reads 1/64 of a bin.
    VoicePanelTimer timer;
    VoicePanelView view;
    view.wave.resize (4096);
    for (size_t i = 0; i < view.wave.size(); ++i)
        view.wave[i] = 0.0125f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 22.0 * (double) i / 1024.0);
    int toneBand = -1;
    for (int b = 0; b < VoicePanelView::spectrumBands && toneBand < 0; ++b)
        if (VoicePanelTimer::spectrumBandBins (b, 48000.0).contains (22))
            toneBand = b;
    ASSERT_GE (toneBand, 0);

    timer.spectrumStep (view, 48000.0);
    EXPECT_NEAR (view.spectrumNow[(size_t) toneBand], -20.0f, 0.1f); // the bar: this step's level
    EXPECT_NEAR (view.spectrum[(size_t) toneBand], -6.0f, 0.05f);   // the readout ramps up from 0 dB
    EXPECT_FLOAT_EQ (view.spectrumNow[35], -70.0f);                  // nothing up there: the floor
    EXPECT_FLOAT_EQ (view.spectrum[35], -21.0f);
    timer.spectrumStep (view, 48000.0);
    EXPECT_NEAR (view.spectrum[(size_t) toneBand], -10.2f, 0.05f);   // 30 % of the way each step, in dB
    EXPECT_FLOAT_EQ (view.spectrum[35], -35.7f);
}

TEST_F (VoiceSpectrumCuts, TheBarsStandAsHighAsTheirDecibels)
{
    auto& p = open();
    p.setVisible (true);
    VoicePanelView view;
    view.wave.assign (2048, 0.0f);
    view.audioSpectrum = true;
    view.spectrumNow[10] = -35.0f; // half height
    view.spectrum[10] = -12.34f;   // the readout's value, not the bar's
    view.accent = prefs::ThemeStore::instance().accent(); // the panel hands its painter the skin's accent
    juce::Image image (juce::Image::ARGB, p.getWidth(), p.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        VoiceDisplayCards::paint (g, p.lastLayout(), view, {});
    }
    const auto body = VoiceDisplayCards::audioBody (p.lastLayout());
    const float bw = body.getWidth() / 40.0f;
    const auto litIn = [&] (int band) {
        const int x = (int) (body.getX() + ((float) band + 0.5f) * bw);
        int lit = 0;
        for (int y = (int) body.getY(); y < (int) body.getBottom(); ++y)
            lit += image.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;
        return lit;
    };
    EXPECT_NEAR ((float) litIn (10), body.getHeight() * 0.5f, 2.0f);
    EXPECT_EQ (litIn (5), 0) << "a band at the floor has no bar";
}
