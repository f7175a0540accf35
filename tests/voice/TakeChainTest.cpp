/*
 * Sends one take through the whole chain: vibrato capture, then reduction, then polish.
 * processTake returns the number of captured LFOs and changes the note in place. The hold at 2.3
 * semitones tells whether the polish ran, because the polish snaps it to 2.0 and the other stages
 * leave it near 2.3.
 */
#include "TakeFixtures.h"

#include "voice/takes/RecordSimplify.h"
#include "voice/takes/TakeChain.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testing;

namespace
{
// Sixteen cycles per note length put eight in the first half, ending on zero, so the ramp starts
// without a jump. The ramp reaches 2.3 at t = 0.55, well before the reading at 0.8.
NoteData vibratoThenHold()
{
    // Vibrato for the first half, then a hold at +2.3 semitones.
    return rawNote (sampled (800, [] (double t) {
        if (t < 0.5)
            return 0.5 * std::sin (2.0 * M_PI * 16.0 * t);
        return t < 0.55 ? (t - 0.5) / 0.05 * 2.3 : 2.3;
    }));
}
} // namespace

TEST (TakeChain, RawModeStillCapturesVibratoButNeitherReducesNorPolishes)
{
    auto note = vibratoThenHold();
    voice::TakeChainSettings settings;
    settings.simplifyMode = voice::recordSimplifyRaw;
    EXPECT_EQ (voice::processTake (note, settings), 1);
    EXPECT_FALSE (note.rawTake);
    EXPECT_NEAR (model::evaluatePitchCurve (note.pitchPoints, 0.8), 2.3, 1e-9);
}

TEST (TakeChain, PolishNeedsFullMusicalStrength)
{
    struct Case
    {
        double strength;
        double expectedHold;
    };
    for (const auto& c : { Case { 0.998, 2.3 }, Case { 0.999, 2.0 } })
    {
        SCOPED_TRACE (c.strength);
        auto note = vibratoThenHold();
        voice::TakeChainSettings settings;
        settings.strength = c.strength;
        voice::processTake (note, settings);
        EXPECT_NEAR (model::evaluatePitchCurve (note.pitchPoints, 0.8), c.expectedHold, 0.02);
    }
}

TEST (TakeChain, NotesThatAreNotRawPassThrough)
{
    auto note = vibratoThenHold();
    note.rawTake = false;
    const auto before = note.pitchPoints.size();
    EXPECT_EQ (voice::processTake (note, {}), 0);
    EXPECT_EQ (note.pitchPoints.size(), before);
    EXPECT_TRUE (note.pitchLfos.empty());
}

TEST (TakeChain, WritesOneBreadcrumbPerStage)
{
    auto note = vibratoThenHold();
    juce::StringArray lines;
    voice::processTake (note, {}, [&lines] (const juce::String& line) { lines.add (line); });
    // Has to stop the test on failure, since the lines are indexed below.
    ASSERT_EQ (lines.size(), 7);
    EXPECT_EQ (lines[0], "drain: note pts=800 pressure=0 slide=0 len=4.00");
    EXPECT_EQ (lines[1], "  -> LFODetect::run");
    EXPECT_EQ (lines[2], "  <- LFODetect ok, captured=1");
    EXPECT_EQ (lines[3], "  -> RecordSimplify");
    EXPECT_TRUE (lines[4].startsWith ("  <- RecordSimplify ok pts="));
    EXPECT_EQ (lines[5], "  -> TakePolish");
    EXPECT_EQ (lines[6], "  <- TakePolish ok");
}
