// The input chain's cuts over the audio card's spectrum: the response the curve draws, which
// filters show, where their handles sit, and a handle dragged on the card moving its cut-off.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "views/voice/VoicePanelPainter.h"
#include "views/voice/cards/SpectrumFilterOverlay.h"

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
    EXPECT_NEAR (p.input.lowCut.getValue(), recorder.chain.hpfHz.load(), 1e-3);
    // As far as LOW CUT goes: the knob can show every value a drag sets.
    const int at = (int) spectrumfilter::xOfHz (r, recorder.chain.hpfHz.load());
    bench.drag ({ at, y }, { (int) spectrumfilter::xOfHz (r, 2000.0), y });
    EXPECT_FLOAT_EQ (recorder.chain.hpfHz.load(), (float) p.input.lowCut.getMaximum());
    // A press away from the handles leaves the cuts alone.
    const float before = recorder.chain.hpfHz.load();
    bench.drag ({ (int) spectrumfilter::xOfHz (r, 5000.0), y }, { (int) spectrumfilter::xOfHz (r, 9000.0), y });
    EXPECT_FLOAT_EQ (recorder.chain.hpfHz.load(), before);
    EXPECT_FLOAT_EQ (recorder.chain.lpfHz.load(), 0.0f);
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
