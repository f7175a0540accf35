/*
 * Follows a spectral snapshot on its way to a picture: curve functions shape a level, a colour map
 * turns it into ARGB, and renderColourImage draws one column per frame and one row per bin.
 * SpectralColourRenderer does the same on request and publishes the result with the generation of
 * its snapshot, refusing requests older than the newest accepted. Most image checks use a ladder
 * of frames with a single lit bin, so the expected pixel can be worked out by hand. The gradient
 * presets are checked separately for order and stop positions.
 */
#include "spectral/ColourCurves.h"
#include "spectral/ColourImage.h"
#include "spectral/ExpressionGradientPresets.h"
#include "spectral/SpectralColourRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace glimmerkey::spectral;

namespace
{
// Passed as the cancel flag, so false means "carry on"; the cancelled flag further down is its
// opposite.
const std::atomic<bool> running { false };

/** Frames x 348 bins, each frame one bright bin (frame % 348) at the given level. */
std::shared_ptr<SpectralAnalysisSnapshot> ladder (int frames, float level = 1.0f)
{
    auto s = std::make_shared<SpectralAnalysisSnapshot>();
    s->frameCount = frames;
    // Frames lie one after another, 348 bins each: the lit bin of frame 3 is at index 3 * 348 + 3
    // = 1047.
    s->dense.assign ((size_t) frames * 348, 0.0f);
    s->frameLevel.assign ((size_t) frames, 0.5f);
    for (int f = 0; f < frames; ++f)
        s->dense[(size_t) f * 348 + (size_t) (f % 348)] = level;
    s->generation = 1;
    return s;
}

// Counts a pixel with any alpha above zero, so faint blur counts as much as a full line.
int opaquePixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}
} // namespace

TEST (ColourCurves, levelCurveEdges)
{
    struct Case
    {
        const char* name;
        float level, thresholdDb, knee, brightness, expected;
    };
    // Levels 0 to 1 span 90 dB, so 0.1 stands at -81 dB, under a -74 dB threshold, and a -90 dB
    // threshold leaves the level as it is. Brightness works as an exponent of 1 / brightness: 4
    // gives 0.5 ^ 0.25, about 0.84, and the lower limit of 0.1 gives 0.9 ^ 10, about 0.35.
    const Case cases[] = {
        { "below the threshold", 0.1f, -74.0f, 0.5f, 4.0f, 0.0f },
        { "full level", 1.0f, -74.0f, 0.5f, 4.0f, 1.0f },
        { "threshold at 0 dB leaves nothing", 1.0f, 0.0f, 0.5f, 4.0f, 0.0f },
        { "threshold -90 lets a faint level through", 0.5f, -90.0f, 0.0f, 1.0f, 0.5f },
        { "no knee: the ramp raised to 1/4", 0.5f, -90.0f, 0.0f, 4.0f, std::pow (0.5f, 0.25f) },
        { "brightness 0 acts as 0.1", 0.9f, -90.0f, 0.0f, 0.0f, std::pow (0.9f, 10.0f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (levelCurveValue (c.level, c.thresholdDb, c.knee, c.brightness), c.expected, 1e-5);
    }
    // A single point makes no curve, so the input comes back unchanged.
    EXPECT_FLOAT_EQ (evaluateCurvePoints ({ { 0.3f, 0.9f } }, 0.4f), 0.4f);
    // Linear between neighbours: 0.75 is halfway from (0.5, 1) to (1, 0).
    EXPECT_FLOAT_EQ (evaluateCurvePoints ({ { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f } }, 0.75f), 0.5f);
    // Both coordinates are clamped to 0..1 and the points sorted by position: (1.4, -2) becomes
    // (1, 0) and moves behind (0, 0.5).
    const auto clamped = normaliseCurvePoints ({ { 1.4f, -2.0f }, { -0.2f, 0.5f } });
    EXPECT_EQ (clamped, (CurvePoints { { 0.0f, 0.5f }, { 1.0f, 0.0f } }));
    const auto simple = buildSimpleCurvePoints (-45.0f, 0.5f, 4.0f);
    EXPECT_EQ (simple.front(), std::make_pair (0.0f, 0.0f));
    EXPECT_FLOAT_EQ (simple.back().first, 1.0f);
}

TEST (ColourCurves, mapsAndTheirClamps)
{
    EXPECT_EQ (colourMapColour (1, 0.0f, 1.0f, 0), 0xff020617u);
    EXPECT_EQ (colourMapColour (1, 1.0f, 1.0f, 0), 0xffffffffu);
    EXPECT_EQ (colourMapColour (7, 0.5f, 1.0f, 0), colourMapColour (4, 0.5f, 1.0f, 0)); // above 4: Green
    EXPECT_EQ (colourMapColour (-3, 0.5f, 1.0f, 0), colourMapColour (0, 0.5f, 1.0f, 0)); // below 0: Inferno
    EXPECT_EQ (colourMapColour (3, 0.5f, 1.0f, 0xff336699), 0xff336699u);               // Mono's middle is the tint
    // The third argument scales the alpha byte: 0.5 * 255 = 127.5, rounded to 128.
    EXPECT_EQ (colourMapColour (0, 0.0f, 0.5f, 0) >> 24, 128u);
}

TEST (ColourImage, drawsLevelsBottomUpWithMapsAndShifts)
{
    const auto s = ladder (10);
    ColourSettings settings;
    std::vector<float> scratch;
    const auto image = renderColourImage (*s, settings, scratch, running);
    ASSERT_EQ (image.getWidth(), 10);
    ASSERT_EQ (image.getHeight(), 348);
    // Ten frames with one lit bin each and no blur give exactly ten pixels.
    EXPECT_EQ (opaquePixels (image), 10);
    EXPECT_GT (image.getPixelAt (0, 347).getAlpha(), 0); // bin 0 is the bottom row
    // Rows count down from the top, so bin 3 is at y = 347 - 3 = 344.
    EXPECT_GT (image.getPixelAt (3, 344).getAlpha(), 0);

    settings.octaveShift = 1; // everything one octave (48 rows) up
    const auto shifted = renderColourImage (*s, settings, scratch, running);
    EXPECT_GT (shifted.getPixelAt (3, 344 - 48).getAlpha(), 0);
    // Nine octaves are 432 rows, more than the 348 there are, so everything leaves the image and
    // nothing wraps round.
    settings.octaveShift = 9;
    EXPECT_EQ (opaquePixels (renderColourImage (*s, settings, scratch, running)), 0);

    settings.octaveShift = 0;
    settings.lookupMap = -1; // a custom lookup that is all zero draws nothing
    EXPECT_EQ (opaquePixels (renderColourImage (*s, settings, scratch, running)), 0);

    // Shift and map are back at drawable values here, so the extra pixels come from the line width
    // alone.
    settings.lookupMap = 0;
    settings.lineWidth = 1.5f;
    EXPECT_GT (opaquePixels (renderColourImage (*s, settings, scratch, running)), 10); // blur spreads the lines

    const std::atomic<bool> cancelled { true };
    EXPECT_FALSE (renderColourImage (*s, {}, scratch, cancelled).isValid());
    // A frame count without the data to match gives an invalid image, as cancelling does, so
    // callers have to test isValid() before drawing.
    SpectralAnalysisSnapshot broken;
    broken.frameCount = 5; // no rows
    EXPECT_FALSE (renderColourImage (broken, {}, scratch, running).isValid());
}

TEST (ColourImage, wholeLayerReferenceDimsQuietFrames)
{
    auto s = ladder (4);
    // With the shared reference a frame's level lowers its whole column on the 90 dB scale: (1 -
    // 0.1) * 90 = 81 dB for frame 1, (1 - 0.5) * 90 = 45 dB for frame 2.
    s->frameLevel = { 1.0f, 0.1f, 0.5f, 1.0f };
    ColourSettings settings;
    settings.wholeLayerLevelReference = true;
    std::vector<float> scratch;
    const auto image = renderColourImage (*s, settings, scratch, running);
    EXPECT_GT (image.getPixelAt (0, 347).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 346).getAlpha(), 0); // 81 dB below the loudest: under the -74 dB floor
    EXPECT_LT (image.getPixelAt (2, 345).getBrightness(), image.getPixelAt (3, 344).getBrightness()); // 45 dB down: darker
    s->frameLevel.resize (2); // too short: each frame stands alone
    // The option is ignored when there are fewer levels than frames, so frame 1 shows again and
    // all four pixels count.
    EXPECT_EQ (opaquePixels (renderColourImage (*s, settings, scratch, running)), 4);
}

TEST (SpectralColourRenderer, publishesTheNewestAndRefusesOlderRequests)
{
    // Declared before the renderer so that it is destroyed after it; the callback holds a
    // reference to this counter.
    std::atomic<int> published { 0 };
    SpectralColourRenderer renderer ([&published] { ++published; });
    auto older = ladder (2000);
    auto newer = ladder (2000);
    newer->generation = 2;
    ColourSettings settings;
    settings.generation = 1;
    EXPECT_TRUE (renderer.requestColours (older, settings));
    EXPECT_TRUE (renderer.requestColours (newer, settings));
    EXPECT_TRUE (renderer.requestColours (newer, settings)); // the same pair again is accepted
    // The older snapshot was fine as the first request; it is refused now because generation 2 has
    // been accepted since.
    EXPECT_FALSE (renderer.requestColours (older, settings));
    EXPECT_FALSE (renderer.requestColours (nullptr, settings));
    // The picture is published before the callback runs: wait for both.
    for (int i = 0; i < 2000 && (renderer.colourSnapshot() == nullptr || renderer.colourSnapshot()->snapshotGeneration != 2 || published.load() < 1); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    // The wait ends after about four seconds (2000 rounds of 2 ms), so a picture that doesn't
    // arrive fails the checks below and doesn't hang the run.
    const auto picture = renderer.colourSnapshot();
    ASSERT_NE (picture, nullptr);
    EXPECT_EQ (picture->snapshotGeneration, 2);
    EXPECT_EQ (picture->image.getWidth(), 2000);
    // A lower bound, since the first request may or may not have been drawn before the newer one
    // took over.
    EXPECT_GE (published.load(), 1);
    renderer.stop();
    EXPECT_TRUE (renderer.requestColours (newer, settings)); // stopping lets a later request start again
}

TEST (ExpressionGradientPresets, eightInMenuOrder)
{
    const auto presets = makeExpressionGradientPresets();
    ASSERT_EQ (presets.size(), 8u);
    // The name holds bytes outside ASCII, which JUCE's String takes through CharPointer_UTF8; its
    // plain char pointer constructor expects ASCII.
    EXPECT_EQ (presets[0].name, juce::String (juce::CharPointer_UTF8 ("Cool \xe2\x86\x92 Hot")));
    EXPECT_EQ (presets[7].name, "Thermal");
    EXPECT_EQ (presets[2].stops.front().colour, presets[2].stops.back().colour);
    EXPECT_EQ (presets[5].stops.size(), 2u);
    EXPECT_FLOAT_EQ (presets[6].stops[1].position, 0.167f);
    // Positions must rise strictly, so no two neighbouring stops share a place and the gap between
    // them is above zero.
    for (const auto& p : presets)
        for (size_t i = 1; i < p.stops.size(); ++i)
            EXPECT_LT (p.stops[i - 1].position, p.stops[i].position) << p.name;
}
