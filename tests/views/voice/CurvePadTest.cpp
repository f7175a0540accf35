// The curve pad's editing rules, and the 33-sample table it publishes into the engine's route
// curve and the window's stored point list, driven by the mouse as a user shapes it.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"
#include "views/voice/CurvePad.h"
#include "voice/engine/VoiceEngineSettings.h"

#include <cmath>

using namespace glimmerkey;
using views::CurvePadModel;
using views::CurvePoint;
using views::VoiceSettingsComponent;

TEST (CurvePadModel, EvaluatesSegmentsWithTheirBends)
{
    CurvePadModel m;
    EXPECT_FLOAT_EQ (m.evaluate (0.3f), 0.3f);
    m.setBend (0, 1.0f); // 0..0.25 with a fourth power
    EXPECT_NEAR (m.evaluate (0.125f), 0.25f * std::pow (0.5f, 4.0f), 1e-6);
    m.setBend (0, -1.0f);
    EXPECT_NEAR (m.evaluate (0.125f), 0.25f * (1.0f - std::pow (0.5f, 4.0f)), 1e-6);
    const auto s = m.samples();
    EXPECT_EQ (s.size(), 33u);
    EXPECT_FLOAT_EQ (s[16], 0.5f);
    EXPECT_FLOAT_EQ (s[32], 1.0f);

    CurvePadModel lonely;
    lonely.adopt ({ { 0.5f, 0.9f, 0.0f } }); // too few points to adopt
    EXPECT_EQ (lonely.points().size(), 5u);
}

TEST (CurvePadModel, EditingKeepsEndsGapsAndTheTwelvePointCap)
{
    CurvePadModel m;
    m.movePoint (0, 0.4f, 0.2f, true); // an end moves only up or down
    EXPECT_FLOAT_EQ (m.points()[0].x, 0.0f);
    EXPECT_FLOAT_EQ (m.points()[0].y, 0.2f);
    m.movePoint (1, 0.9f, 0.5f, true); // pressed against its neighbour at 0.5
    EXPECT_FLOAT_EQ (m.points()[1].x, 0.48f);
    m.movePoint (2, 0.61f, 0.5f, true); // snaps to an eighth
    EXPECT_FLOAT_EQ (m.points()[2].x, 0.625f);
    EXPECT_FALSE (m.removeInner (0));
    EXPECT_FALSE (m.removeInner (4));
    while (m.points().size() < 12)
        ASSERT_GE (m.insert (0.9f, 0.9f), 0);
    EXPECT_EQ (m.insert (0.3f, 0.3f), -1);

    // A stored list is outside input: bad numbers dropped, values clamped, order by x.
    CurvePadModel stored;
    stored.adopt ({ { 1.0f, 2.0f, 0.0f }, { std::nanf (""), 0.1f, 0.0f }, { -1.0f, 0.0f, 5.0f } });
    ASSERT_EQ (stored.points().size(), 2u);
    EXPECT_EQ (stored.points()[0], (CurvePoint { 0.0f, 0.0f, 1.0f }));
    EXPECT_EQ (stored.points()[1], (CurvePoint { 1.0f, 1.0f, 0.0f }));
}

TEST (CurvePad, MouseEditsPublishTheCurveToItsReceiverAndStorage)
{
    views::CurvePad pad;
    pad.setBounds (0, 0, 200, 150);
    std::vector<CurvePoint> stored;
    pad.bindStorage (stored); // an empty list takes the pad's diagonal
    ASSERT_EQ (stored.size(), 5u);
    voice::DoubleBufferedCurve<33> engineCurve;
    int published = 0;
    pad.onCurveChanged = [&] (const float* v, int n) {
        ++published;
        engineCurve.store (v, n);
    };
    test::ComponentBench bench (pad);

    // Drag the middle point up to y = 0.9.
    const auto mid = pad.toScreen (0.5f, 0.5f).roundToInt();
    const auto target = pad.toScreen (0.5f, 0.9f).roundToInt();
    bench.drag (mid, target);
    EXPECT_GT (published, 0);
    EXPECT_NEAR (stored[2].y, 0.9f, 0.01f);
    EXPECT_NEAR (engineCurve.active()[16], 0.9f, 0.01f);

    // Drag the bend handle of the first segment 70 px down: a rising segment bends by +1.
    const auto h = pad.curve().bendHandle (0);
    const auto handle = pad.toScreen (h.x, h.y).roundToInt();
    bench.drag (handle, handle.translated (0, 70), 7);
    EXPECT_NEAR (stored[0].bend, 1.0f, 0.02f);

    // A click off the points moves nothing (the nearest point follows only a drag); a
    // double-click there adds a point; one on a point puts it back on the diagonal.
    const auto before = stored;
    bench.click (pad.toScreen (0.875f, 0.2f).roundToInt());
    EXPECT_EQ (stored, before);
    bench.doubleClick (pad.toScreen (0.875f, 0.2f).roundToInt());
    EXPECT_EQ (stored.size(), 6u);
    bench.doubleClick (pad.toScreen (stored[2].x, stored[2].y).roundToInt());
    EXPECT_NEAR (stored[2].y, stored[2].x, 1e-6);
}

TEST (CurvePad, AStoredShapeWinsOverThePresetAndReachesTheReceiver)
{
    views::CurvePad pad;
    std::vector<CurvePoint> stored { { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } };
    float first = -1.0f;
    pad.onCurveChanged = [&] (const float* v, int) { first = v[0]; };
    pad.setPoints ({ 0, 0.25f, 0.5f, 0.75f, 1 }, { 0, 0.25f, 0.5f, 0.75f, 1 });
    pad.bindStorage (stored);
    EXPECT_FLOAT_EQ (first, 1.0f);
    EXPECT_FLOAT_EQ (pad.evaluate (0.25f), 0.75f);
}

TEST (CurvePadModel, TheCurveReachesALevelWhereItFirstCrossesIt)
{
    CurvePadModel diagonal;
    CurvePadModel low, high;
    low.setFive ({ 0, 0.25f, 0.5f, 0.75f, 1 }, { 0, 0.2f, 0.4f, 0.6f, 0.9f });
    high.setFive ({ 0, 0.25f, 0.5f, 0.75f, 1 }, { 0.2f, 0.4f, 0.6f, 0.8f, 1 });
    struct Case
    {
        const CurvePadModel* curve;
        float level, x;
        const char* name;
    } cases[] = {
        { &diagonal, 0.3f, 0.3f, "inside a step, interpolated" },
        { &diagonal, 0.0f, 0.0f, "a curve starting at the level" },
        { &diagonal, 1.0f, 1.0f, "reached at the very end" },
        { &low, 0.95f, 1.0f, "never reached" },
        { &high, 0.1f, 0.0f, "starting above the level" },
        { &low, 0.75f, 0.875f, "on a later segment" },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.curve->crossing (c.level), c.x, 1e-4f) << c.name;
}

TEST (CurvePad, GateMarkersShowTheirCaptionsAndCrossingsAndACaptionGrabsItsMarker)
{
    views::CurvePad pad;
    pad.showAxisLabels = true;
    pad.setBounds (0, 0, 200, 120);
    float levels[] = { 0.6f, 0.3f };
    std::vector<std::pair<int, float>> moved;
    pad.markerLevel = [&] (int m) { return levels[m]; };
    pad.onMarkerMoved = [&] (int m, float v) { moved.push_back ({ m, v }); };
    test::ComponentBench bench (pad);
    auto image = bench.render();

    // The plot is (12, 0, 188, 100): NOTE ON's caption sits above its line, NOTE OFF's below, both
    // at the right while the lines are clear of the bottom 26 pixels.
    const float y0 = pad.toScreen (0.0f, 0.6f).y, y1 = pad.toScreen (0.0f, 0.3f).y;
    EXPECT_EQ (pad.markerHitBoxes[0], juce::Rectangle<float> (151.0f, y0 - 16.0f, 48.0f, 19.0f));
    EXPECT_EQ (pad.markerHitBoxes[1], juce::Rectangle<float> (151.0f, y1 - 2.0f, 48.0f, 19.0f));
    const auto green = [] (juce::Colour c) { return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40; };
    const auto amber = [] (juce::Colour c) { return c.getRed() > c.getBlue() + 60 && c.getGreen() > c.getBlue() + 40; };
    // Triangles 7 wide from x = 154: NOTE ON's points up above its caption's middle, NOTE OFF's down.
    EXPECT_TRUE (green (image.getPixelAt (157, (int) std::floor (y0 - 6.0f)))) << "NOTE ON's triangle";
    EXPECT_TRUE (amber (image.getPixelAt (157, (int) std::floor (y1 + 7.0f)))) << "NOTE OFF's triangle";

    // Under the pointer a marker lights, and the curve's crossing of its level shows as a dashed line.
    bench.mouseMove ({ 60, juce::roundToInt (y0) + 3 });
    EXPECT_TRUE (pad.markerActive (0));
    EXPECT_FALSE (pad.markerActive (1));
    image = bench.render();
    const int crossX = (int) pad.toScreen (0.6f, 0.0f).x;
    int dashes = 0;
    for (int y = (int) y0 + 3; y < 100; ++y)
        dashes += green (image.getPixelAt (crossX, y)) ? 1 : 0;
    EXPECT_GT (dashes, 8) << "the crossing's dashes run down to the plot's bottom";
    EXPECT_LT (dashes, 100 - (int) y0 - 8) << "with gaps";
    EXPECT_TRUE (green (image.getPixelAt (100, (int) std::floor (y0) - 1))) << "a lit line is 2 pixels thick";

    // A press on a caption grabs its marker even where the curve is near.
    bench.drag (pad.markerHitBoxes[0].getCentre().roundToInt(), { 175, 60 });
    ASSERT_FALSE (moved.empty());
    EXPECT_EQ (moved.back().first, 0);
    EXPECT_NEAR (moved.back().second, pad.fromScreen ({ 175.0f, 60.0f }).y, 0.01f);

    // A marker in the bottom 26 pixels moves its caption to the left; NOTE OFF near the bottom
    // puts its caption above the line.
    levels[1] = 0.02f;
    bench.render();
    const float low = pad.toScreen (0.0f, 0.02f).y;
    EXPECT_EQ (pad.markerHitBoxes[1], juce::Rectangle<float> (13.0f, low - 16.0f, 48.0f, 19.0f));
}

TEST (CurvePad, AHeldValueShowsAsADashedAmberLineAndTheLiveValueAsGuides)
{
    views::CurvePad pad;
    pad.setBounds (0, 0, 160, 109); // the plot: (0, 0, 160, 100)
    bool holding = true;
    pad.holdActive = [&] { return holding; };
    pad.holdLevel = [] { return 0.5f; };
    pad.levelSource = [] { return 0.25f; };
    test::ComponentBench bench (pad);
    const auto amber = [] (juce::Colour c) { return c.getRed() > c.getBlue() + 60 && c.getGreen() > c.getBlue() + 40; };
    const int holdY = (int) pad.toScreen (0.0f, 0.5f).y;
    auto image = bench.render();
    int lit = 0, gaps = 0;
    for (int x = 80; x < 150; ++x)
        (amber (image.getPixelAt (x, holdY)) ? lit : gaps) += 1;
    EXPECT_GT (lit, 20) << "the held value's line";
    EXPECT_GT (gaps, 10) << "dashed";

    holding = false;
    image = bench.render();
    // The live value 0.25 sits at (43, 72); its guide runs in from the plot's left edge, dashed.
    const auto live = pad.toScreen (0.25f, 0.25f);
    const auto grey = [] (juce::Colour c) {
        return c.getBrightness() > 0.15f && std::abs (c.getRed() - c.getGreen()) < 20 && std::abs (c.getGreen() - c.getBlue()) < 20;
    };
    int guide = 0, open = 0;
    for (int x = 4; x < (int) live.x - 3; ++x)
        (grey (image.getPixelAt (x, (int) live.y - 1)) || grey (image.getPixelAt (x, (int) live.y)) ? guide : open) += 1;
    EXPECT_GT (guide, 8) << "a guide from the plot's left edge to the live value";
    EXPECT_GT (open, 4) << "dashed";
    EXPECT_FALSE (amber (image.getPixelAt (130, holdY))) << "no hold line without a hold";
}

namespace
{
struct VoicePanelPads : test::VoicePanelFixture
{
};
} // namespace

TEST_F (VoicePanelPads, PresetsLoadTheDynamicsPadAndShapesOutliveThePanel)
{
    auto& p = open();
    p.input.curvePreset.setSelectedId (3, juce::sendNotificationSync); // S-curve
    EXPECT_EQ (state.curvePreset, 3);
    EXPECT_FLOAT_EQ (state.padCurves[views::padDyn][1].y, 0.1f);
    // The recorder's 65-point dynamics curve follows: 0.25 in reads 0.1 out.
    EXPECT_NEAR (voice::DoubleBufferedCurve<65>::lookup (recorder.chain.inputCurve.active(), 0.25f), 0.1f, 0.01f);

    // A route pad's shape reaches that route's engine curve and survives a rebuild.
    auto& loudPad = p.routes.routeRows[0].pad;
    loudPad.setPoints ({ 0, 0.25f, 0.5f, 0.75f, 1 }, { 0, 0, 0, 0, 1 });
    EXPECT_NEAR (engine.routes().curves[0].lookup (0.5f), 0.0f, 1e-6);
    engine.routes().curves[0].store (std::array<float, 2> { 0.0f, 1.0f }.data(), 2);
    open();
    EXPECT_NEAR (engine.routes().curves[0].lookup (0.5f), 0.0f, 1e-6);
    EXPECT_NEAR (panel->routes.routeRows[0].pad.evaluate (0.5f), 0.0f, 1e-6);
}

TEST_F (VoicePanelPads, ARoutePadShowsItsLiveSignalAndBetweenNotesTheHeldValue)
{
    // LOUD holds its value between voice notes; PUNCH is momentary and shows only the live signal.
    state.routeSlots = { voice::routeLoud, voice::routePunch };
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    p.setVisible (true);
    test::ComponentBench bench (p);
    engine.routes().panelSource[0] = 0.5f;
    engine.routes().panelOutput[0] = 0.75f;
    engine.routes().panelSource[voice::routePunch] = 0.5f;
    engine.routes().panelOutput[voice::routePunch] = 0.75f;
    ASSERT_LT (engine.currentNote(), 0); // no voice note sounds

    const auto amber = [] (juce::Colour c) { return c.getRed() > c.getBlue() + 60 && c.getGreen() > c.getBlue() + 40; };
    const auto amberAlongHold = [&] (const views::CurvePad& pad) {
        const auto image = bench.render();
        const auto at = pad.getBoundsInParent().getPosition();
        const int y = at.y + (int) pad.toScreen (0.0f, 0.75f).y;
        int lit = 0;
        for (int x = at.x + pad.getWidth() / 2; x < at.x + pad.getWidth() - 40; ++x)
            lit += amber (test::ComponentBench::pixel (image, { x, y })) ? 1 : 0;
        return lit;
    };
    auto& loud = p.routes.routeRows[0].pad;
    ASSERT_TRUE (loud.isVisible());
    test::writeReviewPicture (bench.render(), "voice-routes-loud-pad-held-value.png");
    EXPECT_GT (amberAlongHold (loud), 10) << "LOUD's held value, dashed in amber";
    EXPECT_NEAR (loud.levelSource ? loud.levelSource() : -1.0f, 0.5f, 1e-6f) << "the live dot rides the route's input";

    p.routes.routeRows[voice::routePunch].press.onPress(); // a press on PUNCH's row selects it
    auto& punch = p.routes.routeRows[voice::routePunch].pad;
    ASSERT_TRUE (punch.isVisible());
    EXPECT_EQ (amberAlongHold (punch), 0) << "PUNCH holds nothing";
    EXPECT_NEAR (punch.levelSource ? punch.levelSource() : -1.0f, 0.5f, 1e-6f);
}
