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

/** An attack at hop-level frame `frame` (onsets sit 16 frames after the pitch frames of the same
    moment): the level dips `dipDb` below the note's over the four hops before it, then rises. A
    re-attack comes after the sound has died away, a ripple of a held note after a shallow dip. */
void attackAt (PitchEvidence& e, int frame, float dipDb = 28.0f)
{
    for (int k = std::max (0, frame - 4); k < frame; ++k)
        e.frames[(size_t) k].hopLevelDb -= dipDb;
    e.frames[(size_t) frame].onsetStrength = 8.0f;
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
                           { "bend of a semitone over 140 ms", 26, 61.0, 0, 1 },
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

TEST (NotesFromEvidence, aVibratoNoteThatBeginsAboveItsCrestStaysOneNote)
{
    // The first 40 ms of a sung note still carry the previous, higher note's release, so the note
    // settles at 60.6; its vibrato then swings +-0.3 around 60 and its crests never come back within
    // a quarter semitone of where it began. That is still one note at 60, not a sliver and a second note.
    const auto notes = notesOf (syntheticEvidence (300, [] (int i) {
        if (i < 20 || i >= 280)
            return -1.0;
        if (i < 28)
            return 60.6;
        return 60.0 + 0.3 * std::cos (2.0 * 3.141592653589793 * 5.5 * (i - 28) * 256 / 48000.0);
    }));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_NEAR (notes.front().noteNumber + notes.front().centsOffset / 100.0, 60.0, 0.15);
}

TEST (NotesFromEvidence, aPitchThatSettlesJustAfterTheStartIsTheSameNote)
{
    // A note starts at 60 + `offset` and moves to 60 after `headFrames` hops (5.3 ms each). A
    // settle of up to a semitone and a half within the first 75 ms is the note finding its pitch;
    // a wider step, or one after a longer head, is a note of its own.
    struct Case
    {
        double offset;
        int headFrames;
        size_t notes;
    };
    for (const auto& c : { Case { 1.2, 10, 1 }, Case { -0.9, 8, 1 }, Case { 1.45, 12, 1 }, Case { 2.0, 10, 2 }, Case { 1.2, 30, 2 } })
    {
        SCOPED_TRACE (testing::Message() << c.offset << " for " << c.headFrames);
        const auto notes = notesOf (syntheticEvidence (300, [&c] (int i) {
            if (i < 20 || i >= 280)
                return -1.0;
            return i < 20 + c.headFrames ? 60.0 + c.offset : 60.0;
        }));
        ASSERT_EQ (notes.size(), c.notes);
        EXPECT_NEAR (notes.back().noteNumber + notes.back().centsOffset / 100.0, 60.0, 0.05);
    }
}

TEST (NotesFromEvidence, aStepAfterTheOldPitchDriftedTheOtherWaySplits)
{
    // The old note rises 0.6 over 130 ms as it fades, then the line steps down two semitones in four
    // hops: the step is quick, and the drift before it in the other direction is no part of it.
    const auto notes = notesOf (syntheticEvidence (300, [] (int i) {
        if (i < 20 || i >= 280)
            return -1.0;
        if (i < 100)
            return 67.0;
        if (i < 125)
            return 67.0 + 0.6 * (i - 100) / 25.0;
        if (i < 129)
            return 67.6 - 2.3 * (i - 124) / 5.0;
        return 65.3;
    }));
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes.front().noteNumber, 67);
    EXPECT_NEAR (notes.back().noteNumber + notes.back().centsOffset / 100.0, 65.3, 0.05);
    EXPECT_NEAR (notes.back().startBeat, 2.0 * 126 * 256 / 48000.0, 2.0 * 4 * 256 / 48000.0);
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
        attackAt (e, next);
        const auto notes = notesOf (e);
        ASSERT_EQ (notes.size(), next == 42 ? 1u : 2u);
        EXPECT_NEAR (notes.front().startBeat, e.edgeTime (36) * 2.0, 1e-9);
        if (notes.size() == 2)
        {
            EXPECT_NEAR (notes.back().startBeat, e.edgeTime (next) * 2.0, 1e-9);
        }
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
        attackAt (e, c.onsetFrame);
        const auto notes = notesOf (e);
        ASSERT_EQ (notes.size(), c.notes);
        EXPECT_EQ (notes[1].noteNumber, 63);
        EXPECT_NEAR (notes[1].startBeat / 2.0, e.centreTime (150), 0.006);
        if (c.notes == 3)
        {
            EXPECT_NEAR (notes[2].startBeat / 2.0, e.edgeTime (c.onsetFrame), 1e-9);
        }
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

TEST (NotesFromEvidence, aRippleInAHeldNoteIsNoReattack)
{
    // The beating of a layered sound dips the level a few dB and rises as steeply as an attack;
    // only a rise after the sound had fallen quiet (12 dB under the note) starts a new note.
    struct Case
    {
        float dipDb;
        size_t notes;
    };
    for (const auto& c : { Case { 6.0f, 1 }, Case { 10.0f, 1 }, Case { 20.0f, 2 } })
    {
        SCOPED_TRACE (c.dipDb);
        auto e = syntheticEvidence (300, [] (int i) { return i >= 20 && i < 280 ? 64.0 : -1.0; });
        e.frames[36].onsetStrength = 8.0f;
        attackAt (e, 150, c.dipDb);
        const auto notes = notesOf (e);
        ASSERT_EQ (notes.size(), c.notes);
        EXPECT_NEAR (notes.front().startBeat, e.edgeTime (36) * 2.0, 1e-9);
    }
}

TEST (NotesFromEvidence, anAttackWhileAPitchChangeIsPendingStillStartsANote)
{
    // From frame 150 the pitch wavers too widely to confirm a change (0.8 between frames), so the
    // change stays pending; the attack at frame 200 starts a note all the same.
    auto e = syntheticEvidence (400, [] (int i) {
        if (i < 20 || i >= 380)
            return -1.0;
        if (i < 150)
            return 60.0;
        return i % 2 == 0 ? 61.2 : 60.4;
    });
    e.frames[36].onsetStrength = 8.0f;
    attackAt (e, 200);
    const auto notes = notesOf (e);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_NEAR (notes.back().startBeat, e.edgeTime (200) * 2.0, 1e-9);
}

TEST (NotesFromEvidence, stepsOutOfBendsAndWaveringPitchesSplitOnce)
{
    // Where a move ends is read from the furthest the pitch goes, not from its first steady
    // stretch: a sung pitch that wavers a few tenths from frame to frame never holds within ten
    // cents, and a step must still cut it. A bend that returns at once to the pitch the note was
    // struck at is that note, and a vibrato that begins with an overshoot is no new note.
    struct Case
    {
        const char* name;
        std::function<double (int)> pitch;
        size_t notes;
    };
    const Case cases[] = {
        { "step into a wavering pitch", [] (int i) { return i < 150 ? 60.0 : 63.0 + 0.22 * std::sin (i * 2.3); }, 2 },
        { "slow bend up and an instant return",
          [] (int i) { return i < 120 ? 60.0 : (i < 170 ? 60.0 + (i - 120) / 50.0 : (i < 230 ? 61.0 : 60.0)); }, 1 },
        { "step into a vibrato that overshoots first",
          [] (int i) {
              if (i < 150)
                  return 60.0;
              const double overshoot = 0.5 * std::exp (-(i - 150) / 8.0);
              return 64.0 + overshoot + 0.3 * std::sin (2.0 * M_PI * 5.5 * (i - 150) * 256.0 / 48000.0);
          },
          2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto notes = notesOf (syntheticEvidence (400, [&c] (int i) { return i < 20 || i >= 380 ? -1.0 : c.pitch (i); }));
        ASSERT_EQ (notes.size(), c.notes);
        EXPECT_EQ (notes.front().noteNumber, 60);
        if (c.notes == 2)
        {
            EXPECT_NEAR (notes.back().startBeat / 2.0, 150 * 256 / 48000.0, 0.03);
        }
    }
}
