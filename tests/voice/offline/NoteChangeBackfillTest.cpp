#include "voice/VoiceSignals.h"

#include "voice/offline/NoteChangeBackfill.h"
#include "voice/offline/VoiceFileTranscriber.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using namespace glimmerkey::testing;
using voice::NoteChangeBackfill;
using voice::TrackerFrame;

namespace
{
/** `count` frames of one pitch (0 = none) and confidence. */
struct Stretch
{
    float pitch, confidence;
    int count;
};

std::vector<TrackerFrame> framesOf (const std::vector<Stretch>& stretches)
{
    std::vector<TrackerFrame> frames;
    for (const auto& s : stretches)
        for (int i = 0; i < s.count; ++i)
        {
            TrackerFrame f;
            f.pitch = s.pitch;
            f.confidence = s.confidence;
            frames.push_back (f);
        }
    return frames;
}

/** The frames' pitches as (pitch, count) stretches, pitches within 0.01 counted as one. */
std::vector<std::pair<float, int>> pitchStretches (const std::vector<TrackerFrame>& frames)
{
    std::vector<std::pair<float, int>> out;
    for (const auto& f : frames)
        if (! out.empty() && std::abs (out.back().first - f.pitch) < 0.01f)
            ++out.back().second;
        else
            out.push_back ({ f.pitch, 1 });
    return out;
}
} // namespace

// Frames 2.5 ms apart: a pitch holds after 16 frames (40 ms), the search reaches 32 frames (80 ms)
// back and an octave-low start may last 100 frames (250 ms).
TEST (NoteChangeBackfill, FramesBeforeANewNoteTakeItsPitchWhereTheOldNoteWasFading)
{
    struct Case
    {
        const char* name;
        std::vector<Stretch> in;
        std::vector<std::pair<float, int>> expected;
    };
    const Case cases[] = {
        { "the old note loses periodicity as the new one enters the window",
          { { 60, 0.99f, 40 }, { 60, 0.9f, 6 }, { 64, 0.9f, 40 } },
          { { 60, 40 }, { 64, 46 } } },
        { "a blend of both notes in between",
          { { 60, 0.99f, 40 }, { 62.3f, 0.7f, 5 }, { 64, 0.9f, 40 } },
          { { 60, 40 }, { 64, 45 } } },
        { "the old note's sub-harmonic in between",
          { { 60, 0.99f, 40 }, { 48, 0.8f, 10 }, { 63, 0.9f, 40 } },
          { { 60, 40 }, { 63, 50 } } },
        { "a start an octave low is the note's own",
          { { 0, 0, 10 }, { 52, 0.95f, 50 }, { 64, 0.95f, 40 } },
          { { 0, 10 }, { 64, 90 } } },
        { "an octave-low start, then a glimpse of the old note",
          { { 60, 0.99f, 40 }, { 52, 0.97f, 30 }, { 60, 0.8f, 6 }, { 64, 0.95f, 40 } },
          { { 60, 40 }, { 64, 76 } } },
        { "a brief other pitch inside a held note",
          { { 60, 0.95f, 40 }, { 66, 0.9f, 8 }, { 60, 0.95f, 40 } },
          { { 60, 88 } } },
        // What must stay:
        { "a real octave leap after a held note",
          { { 0, 0, 10 }, { 52, 0.95f, 110 }, { 64, 0.95f, 40 } },
          { { 0, 10 }, { 52, 110 }, { 64, 40 } } },
        { "a note after a pause, however the old one faded",
          { { 60, 0.99f, 40 }, { 60, 0.7f, 6 }, { 0, 0, 4 }, { 64, 0.9f, 40 } },
          { { 60, 46 }, { 0, 4 }, { 64, 40 } } },
        { "an old note that holds its periodicity to the change",
          { { 60, 0.97f, 40 }, { 64, 0.97f, 40 } },
          { { 60, 40 }, { 64, 40 } } },
        { "a new pitch too brief to be a note",
          { { 60, 0.97f, 40 }, { 60, 0.8f, 5 }, { 64, 0.9f, 12 }, { 0, 0, 5 } },
          { { 60, 45 }, { 64, 12 }, { 0, 5 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto frames = framesOf (c.in);
        const auto before = frames;
        NoteChangeBackfill::apply (frames, 0.0025);
        const auto got = pitchStretches (frames);
        ASSERT_EQ (got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_NEAR (got[i].first, c.expected[i].first, 0.01f);
            EXPECT_EQ (got[i].second, c.expected[i].second);
        }
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ (frames[i].confidence, before[i].confidence); // only pitches move
    }
}

TEST (NoteChangeBackfill, AVibratoSlowlySampledStaysAsItIs)
{
    // A wide vibrato (a semitone each way at 6 Hz) in frames 10 ms apart moves up to 0.38 semitones
    // a frame: one held note, not a chain of short ones to be rewritten.
    std::vector<TrackerFrame> frames (200);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        frames[i].pitch = 69.0f + (float) std::sin (2.0 * M_PI * 6.0 * 0.01 * (double) i);
        frames[i].confidence = 0.9f + 0.05f * (float) std::sin (0.7 * (double) i);
    }
    const auto before = frames;
    NoteChangeBackfill::apply (frames, 0.01);
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ (frames[i].pitch, before[i].pitch) << i;
}

TEST (NoteChangeBackfill, TranscribedFramesShowEachNoteWhileThePreviousOneStillRings)
{
    // Notes back to back, the previous one ringing on under the next (fifths and fourths, where one
    // lag fits both notes), as one instrument and as a detuned ensemble. The tracker alone shows the
    // old note, a blend or a doubled period for up to 100 ms into most notes.
    const std::vector<std::pair<int, double>> melody { { 57, 0.4 }, { 62, 0.4 }, { 55, 0.4 }, { 60, 0.4 }, { 64, 0.4 } };
    struct Case
    {
        const char* name;
        std::vector<double> detuneCents;
    };
    const Case cases[] = { { "one instrument", { 0.0 } }, { "a detuned ensemble", { -12.0, 0.0, 12.0 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        constexpr double rate = 48000.0;
        const auto audio = ringingMelody (melody, rate, c.detuneCents);
        voice::VoiceFileTranscriber::Options options;
        options.processTakes = false;
        const auto result = voice::VoiceFileTranscriber::transcribeSamples (audio.data(), (int64_t) audio.size(), rate, options);
        ASSERT_TRUE (result.ok);

        double start = 0.2;
        for (const auto& [note, seconds] : melody)
        {
            SCOPED_TRACE (note);
            // From 10 ms into the note (the window then holds about as much of it as of what came
            // before) to its end.
            int frames = 0, onNote = 0, octaveOff = 0;
            for (const auto& f : result.frames)
            {
                const double centre = (double) (f.position + 512) / rate;
                if (centre < start + 0.01 || centre >= start + seconds || f.pitch <= 0.0f)
                    continue;
                ++frames;
                onNote += std::abs (f.pitch - note) < 0.5f ? 1 : 0;
                octaveOff += std::abs (std::abs (f.pitch - note) - 12.0f) < 0.5f ? 1 : 0;
            }
            ASSERT_GT (frames, 100);
            EXPECT_GE (onNote, frames * 97 / 100);
            EXPECT_EQ (octaveOff, 0);
            start += seconds;
        }
    }
}
