/*
 * Runs the real engine on generated clips and checks its pictures, clock, events and errors. The
 * engine works on its own threads, so the tests issue a command, poll its atomic signals or state
 * through waitFor, and only then read results. Pictures are identified by the frame number painted
 * into them, which ties a time in seconds to an exact frame. Timing checks compare with measured
 * time, not with the sleep that was asked for.
 */
#include "windows/support/ClipLibrary.h"
#include "windows/video/media/FfmpegVideoBackend.h"
#include "windows/video/media/VideoTimingProbe.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace glimmerkey;
using glimmerkey::test::ClipLibrary;
using glimmerkey::test::TestClip;

namespace
{
/** Waits (on this thread, the engine runs on its own) until `done` or about `ms` passed. */
template <typename Done>
bool waitFor (Done&& done, int ms = 5000)
{
    // A steady clock keeps the deadline unaffected by changes to the system time. The condition is
    // tested before the clock, so one that already holds succeeds without sleeping.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
    while (! done())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}

/** Loads a clip and waits for its first picture. */
void loadReady (windows::FfmpegVideoBackend& engine, const juce::File& clip, double offset = 0.0)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ (engine.load (clip, offset), juce::String());
    // Waiting for the error as well lets a failed load show at once with its code, instead of as a
    // timeout after 5 s.
    ASSERT_TRUE (waitFor ([&] { return engine.signals.ready.load() || engine.signals.error.load(); }));
    ASSERT_FALSE (engine.signals.error.load()) << "error code " << engine.signals.errorCode.load();
}

int shownFrame (const windows::FfmpegVideoBackend& engine)
{
    return TestClip::frameNumberOf (engine.currentPicture());
}
} // namespace

TEST (FfmpegVideoBackend, LoadsAClipAndReportsItsShape)
{
    struct Case
    {
        const char* name;
        juce::File clip;
        double duration;
    } cases[] = { { "MPEG-4 in MP4", ClipLibrary::mpeg4WithSound(), 2.0 },
                  { "H.264 with B-frames", ClipLibrary::h264WithBFrames(), 2.0 },
                  { "MJPEG in Matroska", ClipLibrary::matroskaSilent(), 2.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        windows::FfmpegVideoBackend engine;
        loadReady (engine, c.clip);
        EXPECT_EQ (engine.nativeSize(), juce::Point<int> (160, 90));
        EXPECT_NEAR (engine.duration(), c.duration, 0.1);
        EXPECT_EQ (engine.readyState(), 4);
        EXPECT_TRUE (engine.isPaused());
        EXPECT_EQ (engine.signals.events[(size_t) windows::VideoEvent::loadedMetadata].load(), 1);
        EXPECT_EQ (engine.signals.events[(size_t) windows::VideoEvent::canPlay].load(), 1);
        EXPECT_EQ (shownFrame (engine), 0);
        // The tolerance of 0.0 makes this an exact check. The playback test expects the same
        // figure to rise above 5.
        EXPECT_NEAR (engine.statistic (0), 0.0, 0.0);
        // NaN is unequal to everything, itself included, so it needs isnan rather than EXPECT_EQ.
        EXPECT_TRUE (std::isnan (engine.statistic (3)));
    }
}

TEST (FfmpegVideoBackend, SeeksShowTheFrameOfTheTarget)
{
    for (const auto& clip : { ClipLibrary::mpeg4WithSound(), ClipLibrary::h264WithBFrames(), ClipLibrary::matroskaSilent() })
    {
        SCOPED_TRACE (clip.getFileName());
        // The Matroska clip runs at 25 fps and the others at 30, so the same frame number lies at
        // a different time.
        const double fps = clip.getFileExtension() == ".mkv" ? 25.0 : 30.0;
        windows::FfmpegVideoBackend engine;
        const double offset = 0.25; // engine time runs from the link's offset
        loadReady (engine, clip, offset);
        // Covers steps forwards and backwards, the same frame twice, the first frame and, with 50
        // frames at 25 fps, the last one.
        for (int frame : { 10, 45, 3, 3, 29, 0, 49, 12 })
        {
            SCOPED_TRACE (frame);
            // Aims a fifth of a frame past the frame's start, since a target right on the boundary
            // could round to the neighbour. Frame 10 at 30 fps gives 0.25 + 0.34 = 0.59 s.
            engine.seek (offset + frame / fps + 0.2 / fps);
            ASSERT_TRUE (waitFor ([&] { return ! engine.isSeeking(); }));
            EXPECT_EQ (shownFrame (engine), frame);
            // The clock must report the time asked for, not the start of the frame found there.
            EXPECT_NEAR (engine.currentTime(), offset + frame / fps + 0.2 / fps, 1e-9);
        }
        const auto& events = engine.signals.events;
        // One pair of events for each of the eight targets; the repeated seek to frame 3 counts
        // too.
        EXPECT_EQ (events[(size_t) windows::VideoEvent::seeking].load(), 8);
        EXPECT_EQ (events[(size_t) windows::VideoEvent::seeked].load(), 8);
    }
}

TEST (FfmpegVideoBackend, PlayRunsWithTheWallClockAndEnds)
{
    windows::FfmpegVideoBackend engine;
    loadReady (engine, ClipLibrary::mpeg4WithSound());
    // Starts at frame 45 with half a second left, so the end comes soon.
    engine.seek (1.5);
    ASSERT_TRUE (waitFor ([&] { return ! engine.isSeeking(); }));
    const auto before = std::chrono::steady_clock::now();
    engine.play();
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    // sleep_for may last longer than asked, so the expected position uses the time that really
    // passed. After 0.2 s it is about 1.7 s, or frame 51.
    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - before).count();
    EXPECT_NEAR (engine.currentTime(), 1.5 + elapsed, 0.05);
    EXPECT_GT (shownFrame (engine), 45);
    ASSERT_TRUE (waitFor ([&] { return engine.isEnded(); }, 3000));
    EXPECT_NEAR (engine.currentTime(), 2.0, 0.05);
    EXPECT_EQ (engine.signals.events[(size_t) windows::VideoEvent::ended].load(), 1);
    EXPECT_GT (engine.statistic (0), 5.0);

    // Playing an ended video starts it again.
    engine.play();
    // Both flags must clear before the time is read, or it could still be the old position near
    // 2.0.
    ASSERT_TRUE (waitFor ([&] { return ! engine.isSeeking() && ! engine.isEnded(); }));
    EXPECT_LT (engine.currentTime(), 1.0);
    engine.pause();
    const double paused = engine.currentTime();
    std::this_thread::sleep_for (std::chrono::milliseconds (60));
    // Exact equality: a paused clock must not creep at all during the 60 ms.
    EXPECT_EQ (engine.currentTime(), paused);
}

TEST (FfmpegVideoBackend, ScalesPicturesToTheDestinationSize)
{
    windows::FfmpegVideoBackend engine;
    loadReady (engine, ClipLibrary::mpeg4WithSound());
    EXPECT_EQ (engine.currentPicture().getBounds(), juce::Rectangle<int> (160, 90));
    // Taken before the new size is requested, so a picture that arrives quickly still counts as a
    // change.
    const auto serial = engine.pictureSerial();
    engine.setDestinationSize (320, 180);
    ASSERT_TRUE (waitFor ([&] { return engine.pictureSerial() != serial; }));
    EXPECT_EQ (engine.currentPicture().getBounds(), juce::Rectangle<int> (320, 180));
    EXPECT_EQ (shownFrame (engine), 0);
}

TEST (FfmpegVideoBackend, BadFilesGiveAnErrorNeverAHang)
{
    test::TempFolder folder;
    const auto text = folder / "notes.mp4";
    text.replaceWithText ("this is not a video, whatever its name says");

    // The muxer writes the index at the end: cut, the file has sample data and no index.
    const auto truncated = folder / "truncated.mp4";
    {
        juce::MemoryBlock whole;
        ClipLibrary::mpeg4WithSound().loadFileAsData (whole);
        truncated.replaceWithData (whole.getData(), whole.getSize() / 2);
    }
    // A valid header and index whose sample data is garbage.
    const auto garbled = folder / "garbled.mp4";
    {
        juce::MemoryBlock whole;
        ClipLibrary::mpeg4WithSound().loadFileAsData (whole);
        auto* bytes = static_cast<std::uint8_t*> (whole.getData());
        // Leaves the first 64 bytes and the last quarter alone and fills the rest from a fixed
        // formula, so the garbage is the same on every run; byte 64, for example, becomes 141.
        for (size_t i = 64; i < whole.getSize() * 3 / 4; ++i)
            bytes[i] = (std::uint8_t) (i * 2654435761u >> 24);
        garbled.replaceWithData (whole.getData(), whole.getSize());
    }

    struct Case
    {
        const char* name;
        juce::File file;
        // True when load itself returns the error text. Otherwise load accepts the file and the
        // failure arrives later through the signals.
        bool refusedAtLoad;
        int code; ///< the error code when the refusal comes later
    } cases[] = {
        { "text named .mp4", text, true, 0 },
        { "missing file", folder / "gone.mp4", true, 0 },
        { "a folder", folder.get(), true, 0 },
        { "truncated", truncated, false, 4 },
        { "sound only", ClipLibrary::soundOnly(), false, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new engine per case starts its signals and event counters afresh.
        windows::FfmpegVideoBackend engine;
        const auto refused = engine.load (c.file, 0.0);
        if (c.refusedAtLoad)
        {
            // Only the start of the text is compared, as the code after it depends on the failure.
            EXPECT_TRUE (refused.startsWith ("Load failed (0x")) << refused;
            continue;
        }
        ASSERT_EQ (refused, juce::String());
        ASSERT_TRUE (waitFor ([&] { return engine.signals.error.load() || engine.signals.ready.load(); }));
        EXPECT_TRUE (engine.signals.error.load());
        EXPECT_EQ (engine.signals.errorCode.load(), c.code);
        EXPECT_EQ (engine.signals.events[(size_t) windows::VideoEvent::error].load(), 1);
    }

    // Garbage in the picture data: whatever the decoder makes of it, the engine answers and stops.
    windows::FfmpegVideoBackend engine;
    ASSERT_EQ (engine.load (garbled, 0.0), juce::String());
    // Either outcome passes. The calls that follow are made in both states and only have to
    // return.
    EXPECT_TRUE (waitFor ([&] { return engine.signals.error.load() || engine.signals.ready.load(); }));
    engine.play();
    engine.seek (1.0);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    engine.shutdown();
}

TEST (FfmpegVideoBackend, ShutdownStopsEveryThreadAtOnce)
{
    // Shut down in every phase: while loading, while seeking and while playing.
    for (int phase = 0; phase < 3; ++phase)
    {
        SCOPED_TRACE (phase);
        windows::FfmpegVideoBackend engine;
        ASSERT_EQ (engine.load (ClipLibrary::h264WithBFrames(), 0.0), juce::String());
        if (phase > 0)
        {
            ASSERT_TRUE (waitFor ([&] { return engine.signals.ready.load(); }));
            // Phase 0 skips this block and shuts down straight after load, perhaps before there is
            // any picture.
            phase == 1 ? engine.seek (1.7) : engine.play();
        }
        const auto start = std::chrono::steady_clock::now();
        engine.shutdown();
        EXPECT_LT (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(), 0.5);
        // A picture once delivered must outlive the shutdown. Phase 0 is a race, so the serial
        // tells whether one had arrived: null is expected only when it is still 0.
        EXPECT_EQ (engine.currentPicture().isNull(), phase == 0 && engine.pictureSerial() == 0);
    }
}

TEST (FfmpegVideoBackend, TheProbeAndTheEngineAgreeOnTheEditListOffset)
{
    // libx264 with B-frames delays its first frame; the MP4 muxer writes that as an edit list.
    double offset = 0.0;
    const double fps = windows::probeMp4Timing (ClipLibrary::h264WithBFrames(), &offset);
    EXPECT_NEAR (fps, 30.0, 1e-9);
    EXPECT_GT (offset, 0.0);
    EXPECT_LT (offset, 0.2);

    windows::FfmpegVideoBackend engine;
    loadReady (engine, ClipLibrary::h264WithBFrames(), offset);
    // Engine time begins at the offset, not at zero, and the duration grows by the same amount.
    EXPECT_NEAR (engine.currentTime(), offset, 1e-9);
    EXPECT_NEAR (engine.duration(), 2.0 + offset, 0.1);
    // Frame 20 must appear at the probed offset plus 20/30 s, which fails if probe and engine
    // disagree by a frame.
    engine.seek (offset + 20.0 / 30.0);
    ASSERT_TRUE (waitFor ([&] { return ! engine.isSeeking(); }));
    EXPECT_EQ (shownFrame (engine), 20);
}
