/*
 * Draws snapshots with renderFineImage and checks where their peaks land, then checks how
 * SpectralColourRenderer accepts, publishes and drops such pictures. The snapshots are built by
 * hand, so a peak's pitch and beat are known and its row and column can be worked out from the
 * viewport. The pixel helpers reduce an image column to its most strongly drawn row, which the
 * tests compare with the expected one. Direct calls return the image at once, while the renderer
 * delivers later, so its test has to poll.
 */
#include "spectral/FineImage.h"
#include "spectral/SpectralColourRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace glimmerkey::spectral;

namespace
{
// An atomic cannot be copied, so renders that may finish are handed this shared flag; being const,
// it stays false for the whole run.
const std::atomic<bool> fineNeverCancelled { false };

/** Frames a quarter beat long from beat 0, each holding the peaks pitch(frame) returns (level 1, steady). */
template <typename PitchesOf>
std::shared_ptr<SpectralAnalysisSnapshot> ridges (int frames, PitchesOf pitchesOf, double startBeat = 0.0, double frameBeats = 0.25)
{
    auto s = std::make_shared<SpectralAnalysisSnapshot>();
    s->frameCount = frames;
    // The lines come from the peaks, yet a snapshot with an empty dense is refused (the "no rows"
    // case below), so zeros of the right size are supplied: 12 frames take 4176 values.
    s->dense.assign ((size_t) frames * 348, 0.0f);
    s->frameBeats = frameBeats;
    s->spanStartBeat = startBeat;
    s->spanEndBeat = startBeat + frames * frameBeats;
    // Peaks of frame f lie from peakOffsets[f] up to peakOffsets[f + 1], which takes frames + 1
    // entries. This 0 opens frame 0; a frame without peaks repeats the offset before it.
    s->peakOffsets.push_back (0);
    for (int f = 0; f < frames; ++f)
    {
        for (const float pitch : pitchesOf (f))
            s->peaks.push_back ({ pitch, 1.0f, 1.0f });
        s->peakOffsets.push_back ((std::int32_t) s->peaks.size());
    }
    s->generation = 1;
    return s;
}

std::shared_ptr<SpectralAnalysisSnapshot> steady (int frames, float pitch)
{
    return ridges (frames, [pitch] (int) { return std::vector<float> { pitch }; });
}

/** Beats 0..3 by MIDI 72 (top) to 48, 4 pixels a semitone. */
const FineViewport view { 0.0, 3.0, 72.0, 48.0, 120, 96 };

/** Settings whose map brightens steadily with the intensity ("Ice"), so the brightest pixel is the strongest. */
ColourSettings ice()
{
    ColourSettings s;
    s.lookupMap = 1;
    return s;
}

// Sums the colour channels to 0..765. A fully transparent pixel gives -1, so a pixel drawn in
// black still ranks above an empty one.
int lightness (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return c.getAlpha() == 0 ? -1 : c.getRed() + c.getGreen() + c.getBlue();
}

/** The row of a column that is drawn most strongly (-1 when the column is empty). */
int brightestRow (const juce::Image& image, int x)
{
    // Starting at -1, the value of a transparent pixel, together with the strict comparison keeps
    // an empty column at -1. Among equally strong rows the topmost wins.
    int best = -1, strongest = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        if (lightness (image, x, y) > strongest)
            best = y, strongest = lightness (image, x, y);
    return best;
}

int drawnColumns (const juce::Image& image)
{
    int count = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        count += brightestRow (image, x) >= 0 ? 1 : 0;
    return count;
}
} // namespace

TEST (FineImage, ridgeLiesOnItsPitchRowAcrossTheView)
{
    const auto s = steady (12, 60.0f);
    auto settings = ice();
    std::vector<float> scratch;
    const auto image = renderFineImage (*s, settings, view, scratch, fineNeverCancelled);
    ASSERT_EQ (image.getWidth(), 120);
    ASSERT_EQ (image.getHeight(), 96);
    EXPECT_EQ (drawnColumns (image), 120);
    for (const int x : { 0, 60, 119 })
    {
        SCOPED_TRACE (x);
        // Pitch 60 lies 12 semitones or 48 pixels below the top, on the edge between rows 47 and
        // 48. Expecting 47.5 with a tolerance of 0.5 accepts either.
        EXPECT_NEAR (brightestRow (image, x), (72 - 60) * 4 - 0.5, 0.5); // row 0 is the top pitch
        EXPECT_EQ (image.getPixelAt (x, 10).getAlpha(), 0);               // a thin line, not a wash
    }

    settings.octaveShift = -1;
    // An octave down, the line falls on pitch 48, the lower edge of the view: 24 * 4 - 0.5 = 95.5,
    // which the last row, 95, still meets.
    EXPECT_NEAR (brightestRow (renderFineImage (*s, settings, view, scratch, fineNeverCancelled), 60), (72 - 48) * 4 - 0.5, 0.5);
    settings.octaveShift = 0;
    settings.lookupMap = -1; // an all-zero custom lookup draws nothing
    EXPECT_EQ (drawnColumns (renderFineImage (*s, settings, view, scratch, fineNeverCancelled)), 0);
}

TEST (FineImage, linkedRidgesGlideAndLonePeaksAreDimmed)
{
    // A line rising 0.25 semitone a frame (linked: within 0.3) and a one-frame peak far above it.
    const auto s = ridges (12, [] (int f) {
        std::vector<float> p { 56.0f + 0.25f * (float) f };
        if (f == 6)
            p.push_back (68.0f);
        return p;
    });
    auto settings = ice();
    settings.noiseSuppression = 0.4f; // lone peaks weigh 0.1
    settings.ridgeSmoothing = 0;
    std::vector<float> scratch;
    const auto image = renderFineImage (*s, settings, view, scratch, fineNeverCancelled);
    EXPECT_GT (brightestRow (image, 10), brightestRow (image, 110)); // rows go up as the pitch rises
    // A frame is 10 pixels wide and the line climbs 0.25 semitone, one pixel, per frame. A glide
    // therefore moves by at most one row between neighbouring columns.
    for (int x = 10; x < 110; ++x)
        EXPECT_LE (std::abs (brightestRow (image, x) - brightestRow (image, x + 1)), 1) << x; // no steps between frames
    // Frame 6 covers columns 60 to 69, so column 65 is its middle. The lone peak there is 4
    // semitones below the top, at row 16.
    const int loneRow = (72 - 68) * 4;
    const int lineRow = brightestRow (image, 65);
    EXPECT_GT (image.getPixelAt (65, loneRow).getAlpha(), 0);
    // Both peaks have the same level in the snapshot, so the difference comes from the weight
    // given to the unlinked one.
    EXPECT_LT (lightness (image, 65, loneRow), lightness (image, 65, lineRow));
}

TEST (FineImage, detailAnalysisReplacesTheMiddleOnly)
{
    const auto main = steady (12, 60.0f);
    // At 40 pixels a beat these 40 frames fill columns 40 to 79, one column each. The other pitch
    // tells which source a column was drawn from.
    const auto detail = ridges (40, [] (int) { return std::vector<float> { 64.0f }; }, 1.0, 1.0 / 40.0); // beats 1..2
    std::vector<float> scratch;
    const auto image = renderFineImage (*main, ice(), view, scratch, fineNeverCancelled, detail.get());
    const double row60 = (72 - 60) * 4 - 0.5, row64 = (72 - 64) * 4 - 0.5;
    EXPECT_NEAR (brightestRow (image, 20), row60, 0.5);  // beat 0.5: the snapshot
    EXPECT_NEAR (brightestRow (image, 60), row64, 0.5);  // beat 1.5: the detail analysis
    EXPECT_NEAR (brightestRow (image, 100), row60, 0.5); // beat 2.5: the snapshot again
}

TEST (FineImage, zoomedFarOutEveryFrameStillStampsAColumn)
{
    // 2000 frames in 40 pixels: a frame is 0.02 px wide. One frame holds a peak of its own.
    const auto s = ridges (2000, [] (int f) { return f == 1000 ? std::vector<float> { 60.0f } : std::vector<float> {}; }, 0.0, 0.001);
    const FineViewport wide { 0.0, 2.0, 72.0, 48.0, 40, 96 };
    std::vector<float> scratch;
    const auto image = renderFineImage (*s, {}, wide, scratch, fineNeverCancelled);
    // Exactly one column: the frame may neither fall between two pixels nor spread over its empty
    // neighbours.
    EXPECT_EQ (drawnColumns (image), 1);
    // Frame 1000 starts at beat 1.0, half way through the view, hence column 20 of 40.
    EXPECT_GE (brightestRow (image, 20), 0);
}

TEST (FineImage, unusableInputsOrACancelGiveNoImage)
{
    std::vector<float> scratch;
    const std::atomic<bool> cancelled { true };
    // Snapshot and view are usable here, so the raised flag alone accounts for the missing image.
    EXPECT_FALSE (renderFineImage (*steady (12, 60.0f), {}, view, scratch, cancelled).isValid());

    struct Case
    {
        const char* name;
        std::function<void (SpectralAnalysisSnapshot&, FineViewport&)> spoil;
    };
    // Each entry breaks one thing. For example, 12 frames need 13 offsets and pop_back() leaves
    // 12, while a last offset of 999 points far beyond the 12 peaks.
    const Case cases[] = {
        { "no peaks", [] (auto& s, auto&) { s.peaks.clear(); } },
        { "offsets not frames + 1", [] (auto& s, auto&) { s.peakOffsets.pop_back(); } },
        { "offsets past the peaks", [] (auto& s, auto&) { s.peakOffsets.back() = 999; } },
        { "no rows", [] (auto& s, auto&) { s.dense.clear(); } },
        { "empty view", [] (auto&, auto& v) { v.width = 0; } },
        { "upside-down view", [] (auto&, auto& v) { v.topPitch = v.bottomPitch; } },
        { "a view no screen has", [] (auto&, auto& v) { v.width = v.height = 100000; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new snapshot and a copy of the view keep one case's damage out of the next.
        auto s = steady (12, 60.0f);
        auto v = view;
        c.spoil (*s, v);
        EXPECT_FALSE (renderFineImage (*s, {}, v, scratch, fineNeverCancelled).isValid());
    }
}

TEST (SpectralColourRenderer, fineViewsPublishInTheirOwnSlotAndCanBeDropped)
{
    // Declared before the renderer, so it is destroyed after it and the callback's reference stays
    // valid for the renderer's whole life.
    std::atomic<int> published { 0 };
    SpectralColourRenderer renderer ([&published] { ++published; });
    const auto s = steady (12, 60.0f);
    auto noPeaks = steady (12, 60.0f);
    noPeaks->peaks.clear();
    ColourSettings settings;
    settings.generation = 1;
    EXPECT_FALSE (renderer.requestFineView (noPeaks, settings, view, 1, nullptr));
    EXPECT_FALSE (renderer.requestFineView (s, settings, {}, 1, nullptr));
    // True means that the request was accepted; the picture itself follows later.
    EXPECT_TRUE (renderer.requestFineView (s, settings, view, 7, nullptr));
    // Waits up to about 4 seconds for both the picture and the callback, as one may be seen before
    // the other. If no picture comes, the assertion below ends the test.
    for (int i = 0; i < 2000 && (renderer.fineSnapshot() == nullptr || published.load() < 1); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    const auto fine = renderer.fineSnapshot();
    ASSERT_NE (fine, nullptr);
    // The serial passed with the request comes back with the picture, which lets a caller match
    // the two.
    EXPECT_EQ (fine->requestSerial, 7);
    EXPECT_TRUE (fine->viewport == view);
    EXPECT_EQ (fine->image.getWidth(), view.width);
    EXPECT_EQ (renderer.colourSnapshot(), nullptr); // the whole picture's slot is untouched
    EXPECT_FALSE (renderer.isFineBusy());

    renderer.dropFineView();
    EXPECT_EQ (renderer.fineSnapshot(), nullptr);
    settings.generation = 0;
    EXPECT_FALSE (renderer.requestFineView (s, settings, view, 8, nullptr)); // older colours than the last accepted
}
