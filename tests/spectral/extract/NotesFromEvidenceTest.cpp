#include "spectral/extract/NotesFromEvidence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace glimmerkey::extract;

namespace
{
/** Evidence as computed at 48 kHz with the job's settings (hop 256, long window 8192), with one
    clear candidate per voiced frame; `pitchAt` gives a frame's MIDI pitch, below 0 unvoiced. */
PitchEvidence syntheticEvidence (int frames, const std::function<double (int)>& pitchAt)
{
    PitchEvidence e;
    e.hop = 256;
    e.frameSize = 8192;
    e.shortFrameSize = 2048;
    e.centreOffset = 4096;
    e.edgeOffset = 0;
    e.sampleRate = 48000.0;
    e.firstFrameOffset = -4096;
    e.sampleCount = (std::int64_t) frames * 256;
    e.engine = "native-yin/2";
    e.frames.resize ((size_t) frames);
    for (int i = 0; i < frames; ++i)
    {
        auto& f = e.frames[(size_t) i];
        const double pitch = pitchAt (i);
        f.levelDb = pitch >= 0.0 ? -12.0f : -120.0f;
        // A frame's hop level lies half a long window (16 hops) before its centre.
        f.hopLevelDb = i >= 16 && pitchAt (i - 16) >= 0.0 ? -12.0f : -120.0f;
        if (pitch < 0.0)
            continue;
        f.candidateCount = 1;
        f.candidates[0] = { (float) (440.0 * std::pow (2.0, (pitch - 69.0) / 12.0)), 1.0f };
        f.confidence = 0.9f;
        f.periodicity = 0.95f;
        f.flatness = 0.05f;
    }
    return e;
}

std::vector<ExtractedNote> notesOf (const PitchEvidence& e, NoteOptions options = {})
{
    return buildNotesFromEvidence (e, options, 120.0, 0.0, nullptr);
}

double maxBend (const ExtractedNote& n)
{
    double m = 0.0;
    for (const auto& b : n.bends)
        m = std::max (m, std::abs (b.cents));
    return m;
}
} // namespace

TEST (NotesFromEvidence, flatNoteHasTwoBendPoints)
{
    const auto notes = notesOf (syntheticEvidence (200, [] (int i) { return i >= 20 && i < 180 ? 60.3 : -1.0; }));
    ASSERT_EQ (notes.size(), 1u);
    const auto& n = notes.front();
    EXPECT_EQ (n.noteNumber, 60);
    EXPECT_NEAR (n.centsOffset, 30.0, 0.5);
    ASSERT_EQ (n.bends.size(), 2u);
    EXPECT_EQ (n.bends.front().position, 0.0);
    EXPECT_EQ (n.bends.back().position, 1.0);
    EXPECT_NEAR (n.bends.front().cents, 30.0, 0.5);
    // A start found by stability alone lies at frame 20's centre: 20 x 256 / 48000 s = 0.2133 beats at 120 BPM.
    EXPECT_NEAR (n.startBeat, 20 * 256 / 48000.0 * 2.0, 0.02);
    EXPECT_NEAR (n.confidence, 0.9, 1e-6);
    EXPECT_EQ (n.velocity, (int) std::lround ((-12.0 + 40.0) / 34.0 * 87.0 + 40.0));
}

TEST (NotesFromEvidence, gapsUpToTheLimitAreBridged)
{
    // 30 ms at a 5.33 ms hop: a gap of 5 frames is bridged, 6 end the note.
    for (const int gap : { 5, 6 })
    {
        SCOPED_TRACE (gap);
        const auto notes = notesOf (syntheticEvidence (300, [gap] (int i) {
            if (i < 20 || i >= 280 || (i >= 150 && i < 150 + gap))
                return -1.0;
            return 64.0;
        }));
        EXPECT_EQ (notes.size(), gap == 5 ? 1u : 2u);
    }
}

TEST (NotesFromEvidence, quickStepSplitsSlowGlideBends)
{
    struct Case
    {
        const char* name;
        int rampFrames; ///< frames the move from 60 takes
        double to;
        int pauseFrames; ///< the move holds this long 62 % of the way (a stepped bend)
        size_t notes;
        double vibratoCents = 0.0; ///< a 5.5 Hz vibrato on the new pitch
    };
    // jumpFrames is 21 at this hop.
    const Case cases[] = { { "step", 1, 63.0, 0, 2 },
                           { "fast slide", 8, 63.0, 0, 2 },
                           { "slow glide", 60, 63.0, 0, 1 },
                           { "slow bend of a semitone", 56, 61.0, 0, 1 },
                           { "slow bend pausing on its way", 56, 61.0, 10, 1 },
                           { "step into a vibrato", 1, 63.0, 0, 2, 30.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto notes = notesOf (syntheticEvidence (400, [&c] (int i) {
            if (i < 20 || i >= 380)
                return -1.0;
            if (i < 150)
                return 60.0;
            const double span = c.to - 60.0;
            const int pauseAt = (int) (0.62 * c.rampFrames);
            int t = i - 150;
            if (c.pauseFrames > 0 && t >= pauseAt)
                t = std::max (pauseAt, t - c.pauseFrames);
            if (t < c.rampFrames)
                return 60.0 + span * t / c.rampFrames;
            // Starting at the vibrato's trough: its crest lies furthest the way of the step.
            return c.to - c.vibratoCents / 100.0 * std::cos (2.0 * M_PI * 5.5 * (t - c.rampFrames) * 256.0 / 48000.0);
        }));
        ASSERT_EQ (notes.size(), c.notes);
        EXPECT_EQ (notes.front().noteNumber, 60);
        if (c.notes == 2)
        {
            EXPECT_EQ (notes.back().noteNumber, 63);
            // The cut lies halfway between leaving the old pitch and settling on the new one.
            const double cutSeconds = notes.back().startBeat / 2.0;
            EXPECT_NEAR (cutSeconds, (150 + c.rampFrames / 2.0) * 256 / 48000.0, 0.03);
            EXPECT_NEAR (notes.front().startBeat + notes.front().lengthBeats, notes.back().startBeat, 1e-9);
        }
        else
            EXPECT_NEAR (maxBend (notes.front()), (c.to - 60.0) * 100.0 + c.vibratoCents, 10.0);
    }
}

TEST (NotesFromEvidence, vibratoStaysOneNoteWithBends)
{
    const auto notes = notesOf (syntheticEvidence (400, [] (int i) {
        if (i < 20 || i >= 380)
            return -1.0;
        return 67.0 + 0.6 * std::sin (2.0 * 3.141592653589793 * 5.5 * i * 256 / 48000.0);
    }));
    ASSERT_EQ (notes.size(), 1u);
    const auto& n = notes.front();
    // The note number comes from the first frames (in a dip here), the steady pitch from the middle.
    EXPECT_NEAR (n.noteNumber + n.centsOffset / 100.0, 67.0, 0.1);
    EXPECT_GT (n.bends.size(), 20u);
    double low = 1e9, high = -1e9;
    for (const auto& b : n.bends)
    {
        low = std::min (low, b.cents);
        high = std::max (high, b.cents);
    }
    EXPECT_NEAR (high - low, 120.0, 10.0);
    EXPECT_NEAR (n.lengthBeats, 360 * 256 / 48000.0 * 2.0, 0.05);
}

TEST (NotesFromEvidence, onsetsReattackOnlyAfterTheShortestNote)
{
    // Onsets sit 16 frames after the pitch frames of the same moment (hop levels run half a long
    // window ahead). The attack at frame 36 confirms the note's start as a late onset; a further
    // onset re-attacks only 40 ms (7.5 hops) after it.
    for (const int next : { 42, 44 })
    {
        SCOPED_TRACE (next);
        auto e = syntheticEvidence (300, [] (int i) { return i >= 20 && i < 280 ? 62.0 : -1.0; });
        e.frames[36].onsetStrength = 8.0f;
        e.frames[(size_t) next].onsetStrength = 8.0f;
        const auto notes = notesOf (e);
        ASSERT_EQ (notes.size(), next == 42 ? 1u : 2u);
        EXPECT_NEAR (notes.front().startBeat, e.edgeTime (36) * 2.0, 1e-9);
        if (notes.size() == 2)
            EXPECT_NEAR (notes.back().startBeat, e.edgeTime (next) * 2.0, 1e-9);
    }
}

TEST (NotesFromEvidence, aVibratoNoteRunningLegatoIntoTheNextStaysOneNote)
{
    // 60 with a 5.5 Hz vibrato of +-30 cents, its reference taken near a trough, then a legato
    // step to 63 at frame 150: the vibrato is measured on 60's frames alone, and the step is cut
    // where it happens, not where the reference's trough would place the pitch's leaving.
    for (const double phase : { 0.0, 1.0, 2.0 })
    {
        SCOPED_TRACE (phase);
        const auto notes = notesOf (syntheticEvidence (400, [phase] (int i) {
            if (i < 20 || i >= 380)
                return -1.0;
            if (i >= 150)
                return 63.0;
            return 60.0 - 0.3 * std::cos (2.0 * M_PI * 5.5 * (i - 20) * 256.0 / 48000.0 + phase);
        }));
        ASSERT_EQ (notes.size(), 2u);
        EXPECT_EQ (notes[0].noteNumber, 60);
        EXPECT_EQ (notes[1].noteNumber, 63);
        EXPECT_NEAR (notes[1].startBeat / 2.0, 150 * 256 / 48000.0, 0.03);
    }
}

TEST (NotesFromEvidence, theAttackThatFollowsAPitchStepBelongsToTheNoteItBegan)
{
    // A legato step from 60 to 63 at frame 150: the pitch shows it at once, the level's rise (an
    // onset, 16 frames ahead of the pitch frames of the same moment) some frames later. Within
    // a late onset's reach it is the new note's own attack; well after it, a repeated note.
    struct Case
    {
        int onsetFrame;
        size_t notes;
    };
    for (const auto& c : { Case { 150 + 16 + 8, 2 }, Case { 150 + 16 + 40, 3 } })
    {
        SCOPED_TRACE (c.onsetFrame);
        auto e = syntheticEvidence (400, [] (int i) { return i < 20 || i >= 380 ? -1.0 : (i < 150 ? 60.0 : 63.0); });
        e.frames[36].onsetStrength = 8.0f;
        e.frames[(size_t) c.onsetFrame].onsetStrength = 8.0f;
        const auto notes = notesOf (e);
        ASSERT_EQ (notes.size(), c.notes);
        EXPECT_EQ (notes[1].noteNumber, 63);
        EXPECT_NEAR (notes[1].startBeat / 2.0, e.centreTime (150), 0.006);
        if (c.notes == 3)
            EXPECT_NEAR (notes[2].startBeat / 2.0, e.edgeTime (c.onsetFrame), 1e-9);
    }
}

TEST (NotesFromEvidence, unusableOrCancelledGivesNothing)
{
    const auto e = syntheticEvidence (200, [] (int) { return 60.0; });
    std::atomic<bool> cancelled { true };
    EXPECT_TRUE (buildNotesFromEvidence (e, {}, 120.0, 0.0, &cancelled).empty());
    auto coarse = e;
    coarse.hop = 1024; // 21 ms: too coarse to place notes
    EXPECT_TRUE (notesOf (coarse).empty());
    EXPECT_TRUE (notesOf (PitchEvidence {}).empty());
    auto silent = syntheticEvidence (200, [] (int) { return -1.0; });
    EXPECT_TRUE (notesOf (silent).empty());
}

TEST (NotesFromEvidence, trackerFollowsTheLineThroughOctaveSlips)
{
    // Every tenth frame the strongest candidate is an octave above; continuity keeps the line.
    auto e = syntheticEvidence (100, [] (int) { return 57.0; });
    for (int i = 5; i < 100; i += 10)
    {
        auto& f = e.frames[(size_t) i];
        f.candidateCount = 2;
        f.candidates[1] = { f.candidates[0].frequency, 0.45f };
        f.candidates[0] = { f.candidates[0].frequency * 2.0f, 0.55f };
    }
    const auto track = trackPitch (e, nullptr);
    for (size_t i = 0; i < track.size(); ++i)
        EXPECT_NEAR (track[i], 57.0, 1e-3) << i;
}
