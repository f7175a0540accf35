/*
 * Decodes generated clips into a loudness strip and checks its level, its length and the status
 * text for each failure. The decode helper gathers the strip, duration and status of one run, so
 * that each table row needs a single call. The remaining tests check the arithmetic that places a
 * time in a bin, the choice of seeking and the frame rate query.
 */
#include "windows/support/ClipLibrary.h"
#include "windows/video/media/SoundTrackEnvelope.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace glimmerkey;
using glimmerkey::test::ClipLibrary;
using windows::SoundTrackEnvelope;

namespace
{
struct Decoded
{
    std::vector<float> envelope;
    // Starts at a value no clip has, so a run that leaves it unset fails the duration check.
    double duration = -1.0;
    juce::String status;
};

Decoded decode (const juce::File& file, bool cancelled = false)
{
    Decoded d;
    windows::SharedStatusText status;
    // The flag is set before decoding starts, so a cancelled run does not depend on timing.
    std::atomic<bool> cancel { cancelled };
    d.envelope = SoundTrackEnvelope::decode (file, d.duration, status, &cancel);
    d.status = status.get();
    return d;
}

float median (std::vector<float> values)
{
    // nth_element reorders its input, hence the copy by value. With 1200 bins this picks the
    // element at index 600. The list must not be empty.
    std::nth_element (values.begin(), values.begin() + (long) values.size() / 2, values.end());
    return values[values.size() / 2];
}
} // namespace

TEST (SoundTrackEnvelope, ATonesStripFollowsItsLevel)
{
    struct Case
    {
        const char* name;
        juce::File clip;
        double duration;
        float level;
    } cases[] = { { "AAC, read from the start", ClipLibrary::mpeg4WithSound(), 2.0, 0.5f },
                  { "200 s of PCM, one seek per bin", ClipLibrary::longSound(), 200.0, 0.25f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto d = decode (c.clip);
        EXPECT_EQ (d.status, juce::String());
        EXPECT_NEAR (d.duration, c.duration, 0.1);
        ASSERT_EQ (d.envelope.size(), (size_t) SoundTrackEnvelope::bins);
        // The median ignores a few odd bins, such as those at the ends of the sound.
        EXPECT_NEAR (median (d.envelope), c.level, 0.05f);
        EXPECT_LE (*std::max_element (d.envelope.begin(), d.envelope.end()), 1.0f);
    }
}

TEST (SoundTrackEnvelope, EveryFailureIsOneStatusAndAnEmptyStrip)
{
    test::TempFolder folder;
    const auto text = folder / "notes.mp4";
    text.replaceWithText ("not a video");
    struct Case
    {
        const char* name;
        juce::File file;
        bool cancelled;
        // Compared as a prefix, since the read errors go on with a code.
        juce::String status;
    } cases[] = {
        { "silence", ClipLibrary::matroskaSilent(), false, "audio decoded but silent" },
        { "no sound track", ClipLibrary::h264WithBFrames(), false, "no sound track in this file" },
        { "cancelled", ClipLibrary::mpeg4WithSound(), true, "cancelled" },
        { "cancelled long file", ClipLibrary::longSound(), true, "cancelled" },
        { "not a video", text, false, "could not read the file (0x" },
        { "missing", folder / "gone.mp4", false, "could not read the file (0x" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto d = decode (c.file, c.cancelled);
        EXPECT_TRUE (d.envelope.empty());
        EXPECT_TRUE (d.status.startsWith (c.status)) << d.status;
    }
    // Silence empties the strip but still reports the length of the sound.
    EXPECT_NEAR (decode (ClipLibrary::matroskaSilent()).duration, 2.0, 0.1);
}

TEST (SoundTrackEnvelope, BinsAndTheSeekingThreshold)
{
    struct Case
    {
        double seconds, duration;
        // With 1200 bins, 1.9999 of 2 s is 1199.94, so bin 1199. Times past the end or below zero
        // go to the last or first bin, and a duration of zero gives bin 0.
        int bin;
    } cases[] = { { 0.0, 2.0, 0 },     { 1.0, 2.0, 600 },  { 1.9999, 2.0, 1199 }, { 2.5, 2.0, 1199 },
                  { -0.3, 2.0, 0 },    { 0.5, 0.0, 0 },    { 90.0, 180.0, 600 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        EXPECT_EQ (SoundTrackEnvelope::binOf (c.seconds, c.duration), c.bin);
    }
    // The limit itself, 180 s, does not seek yet; anything above it does.
    EXPECT_FALSE (SoundTrackEnvelope::seeksPerBin (180.0));
    EXPECT_TRUE (SoundTrackEnvelope::seeksPerBin (180.001));
}

TEST (SoundTrackEnvelope, FrameRateQueryKeepsOnlyPlausibleRates)
{
    EXPECT_NEAR (SoundTrackEnvelope::queryFrameRate (ClipLibrary::mpeg4WithSound(), nullptr), 30.0, 1e-6);
    EXPECT_NEAR (SoundTrackEnvelope::queryFrameRate (ClipLibrary::matroskaSilent(), nullptr), 25.0, 1e-6);
    EXPECT_EQ (SoundTrackEnvelope::queryFrameRate (ClipLibrary::longSound(), nullptr), 0.0); // 1 fps is not above 1
    EXPECT_EQ (SoundTrackEnvelope::queryFrameRate (ClipLibrary::soundOnly(), nullptr), 0.0);
}
