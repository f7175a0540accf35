// The pitch roll that the pitch card and the TUNE tab share: its view follows the voice only once
// the voice leaves the middle, its rows show the scale, plain notes show as boxes, and the TUNE
// box zooms with the wheel and says when correction pulls and where to.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"
#include "views/voice/cards/PitchRollPaint.h"
#include "views/voice/cards/TuneRollBox.h"
#include "views/voice/VoicePanelTimer.h"
#include "voice/engine/VoiceEventLog.h"

using namespace glimmerkey;
using namespace glimmerkey::views;

namespace
{
/** A small history: every column sings `sung` (0: silence) over the sounding `note`. */
struct RollHistory
{
    std::array<float, 64> input {}, output {};
    std::array<int, 64> note {};

    explicit RollHistory (float sung = 0.0f, int sounding = -1)
    {
        input.fill (sung);
        output.fill (sung);
        note.fill (sounding);
    }
    pitchroll::Columns columns() const { return { input.data(), output.data(), note.data(), 64, 0 }; }
};

juce::Image renderRoll (const RollHistory& h, const pitchroll::Style& style, float& centre, juce::Rectangle<int> size = { 0, 0, 66, 120 })
{
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff202020));
    pitchroll::paint (g, size.toFloat(), h.columns(), style, centre);
    return image;
}

struct VoiceTuneRoll : test::VoicePanelFixture
{
};
} // namespace

TEST (VoicePitchRoll, TheViewFollowsOnlyOnceTheVoiceLeavesTheMiddle)
{
    struct Case
    {
        const char* what;
        float centre, sung;
        int note;
        bool hideSilent;
        float expected;
    } cases[] = {
        { "the first pitch places the view", -1.0f, 64.0f, 64, false, 64.0f },
        { "within 0.17 of the span it stays", 60.0f, 62.3f, 62, false, 60.0f },
        { "an octave up moves 8 % of what lies past the middle", 60.0f, 72.0f, 72, false, 60.0f + (72.0f - 2.38f - 60.0f) * 0.08f },
        { "an octave down the same the other way", 60.0f, 48.0f, 48, false, 60.0f + (48.0f + 2.38f - 60.0f) * 0.08f },
        { "silence leaves it", 60.0f, 0.0f, -1, false, 60.0f },
        { "a pitch with no note is silence when silence is hidden", 60.0f, 72.0f, -1, true, 60.0f },
        { "... and a pitch when it is not", 60.0f, 72.0f, -1, false, 60.0f + (72.0f - 2.38f - 60.0f) * 0.08f },
    };
    for (const auto& c : cases)
    {
        const RollHistory h (c.sung, c.note);
        EXPECT_NEAR (pitchroll::follow (c.centre, h.columns(), 64, 14.0f, c.hideSilent), c.expected, 1e-4) << c.what;
    }
    // Only the newest voiced column counts.
    RollHistory h (72.0f, 72);
    h.input[63] = 0.0f;
    h.input[62] = 61.0f;
    EXPECT_FLOAT_EQ (pitchroll::follow (60.0f, h.columns(), 64, 14.0f, false), 60.0f);
}

TEST (VoicePitchRoll, RowsShowTheScaleAndPlainNotesShowAsBoxes)
{
    pitchroll::Style style;
    style.span = 12.0f;
    style.scaleMask = 0xab5; // C major
    style.root = 0;
    style.accent = juce::Colour (0xff3b82f6);
    float centre = 60.0f; // rows of 10 px: C4 (60) spans y 55..65, C#4 45..55, B3 65..75
    const auto silent = renderRoll (RollHistory(), style, centre);
    const auto c = test::ComponentBench::pixel (silent, { 30, 60 });
    const auto cSharp = test::ComponentBench::pixel (silent, { 30, 50 });
    const auto b = test::ComponentBench::pixel (silent, { 30, 70 });
    EXPECT_GT (c.getGreen(), b.getGreen()) << "the key's root is tinted green";
    EXPECT_GT (b.getBrightness(), cSharp.getBrightness() + 0.05f) << "a note out of the scale is dark";
    EXPECT_FLOAT_EQ (centre, 60.0f);

    // Plain notes: the sounding note is a box on its row; MPE draws none.
    style.plainNotes = true;
    const RollHistory held (60.2f, 60);
    const auto boxed = renderRoll (held, style, centre);
    const auto inBox = test::ComponentBench::pixel (boxed, { 30, 62 });
    EXPECT_GT (inBox.getBlue(), c.getBlue() + 30);
    style.plainNotes = false;
    const auto bent = renderRoll (held, style, centre);
    EXPECT_LT (test::ComponentBench::pixel (bent, { 30, 62 }).getBlue(), c.getBlue() + 10);
    // The sung trace sits on the pitch (60.2 at y 58) either way.
    EXPECT_GT (test::ComponentBench::pixel (bent, { 30, 58 }).getBrightness(), c.getBrightness() + 0.2f);

    // The trusted range shades what lies outside it.
    style.trustedLow = 59.0f;
    style.trustedHigh = 61.0f;
    const auto ranged = renderRoll (RollHistory(), style, centre);
    const auto redness = [] (juce::Colour p) { return (int) p.getRed() - (int) p.getBlue(); };
    EXPECT_GT (redness (test::ComponentBench::pixel (ranged, { 30, 10 })), redness (test::ComponentBench::pixel (silent, { 30, 10 })));
    EXPECT_EQ (test::ComponentBench::pixel (ranged, { 30, 60 }), c);
}

TEST (VoicePitchRoll, ZoomReadoutAndTargetTexts)
{
    EXPECT_EQ (TuneRollBox::zoomReadout (12.0f), "12 st  (scroll to zoom)");
    EXPECT_EQ (TuneRollBox::zoomReadout (9.6f), "9.6 st  (scroll to zoom)");
    EXPECT_EQ (TuneRollBox::targetText (60), juce::String::fromUTF8 ("\xe2\x86\x92 C4"));
    EXPECT_EQ (TuneRollBox::targetText (70), juce::String::fromUTF8 ("\xe2\x86\x92 A#4"));
    EXPECT_EQ (TuneRollBox::targetText (-1), "");
    EXPECT_FLOAT_EQ (TuneRollBox::zoomedSpan (12.0f, true), 9.6f);
    EXPECT_FLOAT_EQ (TuneRollBox::zoomedSpan (12.0f, false), 15.0f);
    EXPECT_FLOAT_EQ (TuneRollBox::zoomedSpan (3.5f, true), 3.0f);
    EXPECT_FLOAT_EQ (TuneRollBox::zoomedSpan (45.0f, false), 48.0f);
}

TEST_F (VoiceTuneRoll, TheTuneTabShowsTheRollTheWheelZoomsItAndTheBadgeFollowsCorrection)
{
    engine.settings.tuneGate = true;
    engine.settings.autoTuneAmount = 1.0f;
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabTune);
    auto& box = p.tune.rollBox;
    ASSERT_TRUE (box.isVisible());
    ASSERT_GT (box.getHeight(), 100);
    EXPECT_TRUE (p.getLocalBounds().contains (box.getBounds()));

    test::ComponentBench bench (box);
    const auto greenEdge = [&] {
        const auto image = bench.render();
        return test::ComponentBench::countPixels (image, { 0, 0, box.getWidth(), 2 }, [] (juce::Colour c) {
            return c.getGreen() > 150 && c.getRed() < 100 && c.getBlue() < 140;
        });
    };
    EXPECT_GT (greenEdge(), box.getWidth() / 2) << "correction pulls: the box is outlined green";
    engine.settings.tuneGate = false;
    EXPECT_EQ (greenEdge(), 0);

    bench.wheel (box.getLocalBounds().getCentre(), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ (box.span, 9.6f);
    bench.wheel (box.getLocalBounds().getCentre(), 0.0f, -0.5f);
    bench.wheel (box.getLocalBounds().getCentre(), 0.0f, -0.5f);
    EXPECT_FLOAT_EQ (box.span, 15.0f);

    // A sung pitch centres the roll on it once the panel's timer has seen its frames.
    for (int i = 0; i < 3; ++i)
        engine.trace.add (67.0f, 67.0f, 67);
    p.tick();
    bench.render();
    EXPECT_FLOAT_EQ (box.centre, 67.0f);
    EXPECT_FLOAT_EQ (p.viewState().inputPitch[(size_t) ((p.viewState().pitchWrite + 511) % 512)], 67.0f);
}

TEST (VoicePitchRollColumns, EveryAnalysisFrameIsOneColumnAndOnlyTheNewestFit)
{
    voice::VoiceTrace trace;
    VoicePanelView view;
    for (int i = 0; i < 5; ++i)
        trace.add (60.0f + (float) i, 61.0f, i == 4 ? 64 : -1);
    VoicePanelTimer::copyNewFrames (view, trace);
    EXPECT_EQ (view.pitchWrite, 5); // five frames in one tick: five columns
    EXPECT_FLOAT_EQ (view.inputPitch[4], 64.0f);
    EXPECT_FLOAT_EQ (view.pitch[4], 61.0f);
    EXPECT_EQ (view.target[4], 64);
    EXPECT_EQ (view.target[3], -1);
    VoicePanelTimer::copyNewFrames (view, trace); // no new frame: the roll stands still
    EXPECT_EQ (view.pitchWrite, 5);

    // A long stall between ticks: only the newest 512 frames are drawn, in order.
    for (int i = 0; i < 900; ++i)
        trace.add ((float) i, 0.0f, -1);
    VoicePanelTimer::copyNewFrames (view, trace);
    EXPECT_EQ (view.pitchWrite, (5 + 512) % 512);
    EXPECT_FLOAT_EQ (view.inputPitch[(size_t) ((view.pitchWrite + 511) % 512)], 899.0f);
    EXPECT_FLOAT_EQ (view.inputPitch[(size_t) view.pitchWrite], 388.0f); // the oldest shown
    EXPECT_EQ (view.traceRead, 905);

    // A trace that starts again (a fresh engine) is followed from its newest frames.
    voice::VoiceTrace fresh;
    fresh.add (50.0f, 50.0f, 50);
    VoicePanelTimer::copyNewFrames (view, fresh);
    EXPECT_FLOAT_EQ (view.inputPitch[(size_t) ((view.pitchWrite + 511) % 512)], 50.0f);
    EXPECT_EQ (view.traceRead, 1);
}

// The corrected trace of the rolls is the pitch the note is bent to: with correction on, a voice
// sung 30 cents sharp is drawn sharp and its corrected trace sits on the note.
TEST_F (VoiceTuneRoll, TheCorrectedTraceShowsWhereCorrectionPutsTheVoice)
{
    engine.prepare (48000.0, 128, 48.0, [] (const juce::MidiMessage&) {});
    engine.settings.tuneGate = true;
    engine.settings.autoTuneAmount = 1.0f;
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabTune);

    voice::TrackerFrame sung;
    sung.pitch = 60.3f;
    sung.confidence = 0.95f;
    sung.rms = 0.3f;
    sung.peak = 0.42f;
    sung.peakIndex = 1000;
    for (int i = 0; i < 80; ++i)
    {
        sung.position += 128;
        engine.setSampleClock (sung.position + 1024);
        engine.processFrame (sung);
    }
    ASSERT_EQ (engine.currentNote(), 60);
    p.tick();
    const auto& view = p.viewState();
    const auto newest = (size_t) ((view.pitchWrite + VoicePanelView::pitchColumns - 1) % VoicePanelView::pitchColumns);
    EXPECT_FLOAT_EQ (view.inputPitch[newest], 60.3f) << "the sung trace";
    EXPECT_NEAR (view.pitch[newest], 60.0f, 0.02f) << "the corrected trace";
    test::ComponentBench bench (p.tune.rollBox);
    test::writeReviewPicture (bench.render(), "voice-tune-roll-corrected-trace.png");

    engine.settings.autoTuneAmount = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        sung.position += 128;
        engine.setSampleClock (sung.position + 1024);
        engine.processFrame (sung);
    }
    p.tick();
    const auto latest = (size_t) ((view.pitchWrite + VoicePanelView::pitchColumns - 1) % VoicePanelView::pitchColumns);
    EXPECT_NEAR (view.pitch[latest], 60.3f, 0.02f) << "without correction it follows the voice";
}
