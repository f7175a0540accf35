// What the TRIG tab tells the user about a hit that did or did not fire, the capped diagnostic log,
// and the guard taken from two hits.
#include "voice/triggers/TriggerDiagnostics.h"

#include <gtest/gtest.h>

using namespace glimmerkey::voice;
namespace diag = TriggerDiagnostics;

namespace
{
// Builds a decision whose figures sit outside their ranges on purpose: brightness 0.42 lies below
// 0.5 to 0.8, and tilt 0.1 below 0.2 to 0.6. Only the code, the score and the bar are parameters,
// so a test that needs another tone or balance overwrites it afterwards.
TriggerDetector::Decision decisionOf (int code, float score, float bar)
{
    TriggerDetector::Decision d;
    d.code = code;
    d.bestSimilarity = score;
    d.similarityFloor = bar;
    d.peakDb = -12.7f;
    d.levelDb = -18.0f;
    d.highestConfidence = 0.641f;
    d.meanBrightness = 0.42f;
    d.tilt = 0.1f;
    d.brightLow = 0.5f;
    d.brightHigh = 0.8f;
    d.tiltLow = 0.2f;
    d.tiltHigh = 0.6f;
    return d;
}
} // namespace

TEST (TriggerDiagnostics, TheLineCarriesTheFiguresAndTheVerdict)
{
    // The peak of -12.7 is expected as -12, cut towards zero and not rounded to -13. The floor of
    // -38 is 20 below the level of -18, and the confidence 0.641 appears as clar 0.64.
    EXPECT_EQ (diag::line (decisionOf (TriggerDetector::fire, 0.81f, 0.7f), "Kick"),
               "FIRED   score 0.81 / bar 0.70   -12 dB (floor -38)   clar 0.64   br 0.42 bal 0.10   Kick");
    EXPECT_EQ (diag::verdictName (-3), "no template");
    EXPECT_EQ (diag::verdictName (99), "background");
}

TEST (TriggerDiagnostics, EachVerdictGivesItsHint)
{
    struct Case
    {
        int code;
        float score, tone, balance;
        const char* hint;
    };
    // Against the bar of 0.7, a score of 0.61 misses by 0.09 and counts as close, while 0.55
    // misses by 0.15 and does not. The tone is out of range in every row, yet only the
    // brightnessOut rows mention it: the verdict code picks the hint, not the figures.
    const Case cases[] = {
        { TriggerDetector::belowFloor, 0.61f, 0.42f, 0.1f, "Close to Kick but under its bar. If that WAS it, click a chip to reteach one take." },
        { TriggerDetector::belowFloor, 0.55f, 0.42f, 0.1f, "Not close to anything taught." },
        { TriggerDetector::ambiguous, 0.8f, 0.42f, 0.1f, "Two pads both matched. Set TYPE on both, or re-teach them with more contrast." },
        { TriggerDetector::tooQuiet, 0.8f, 0.42f, 0.1f, "Too quiet for Kick: hit harder, or CLEAR and teach softer takes." },
        { TriggerDetector::brightnessOut, 0.8f, 0.42f, 0.1f,
          "Came DARKER than Kick's takes (tone 0.42 vs 0.50-0.80). Brighten it - or add dark takes." },
        { TriggerDetector::brightnessOut, 0.8f, 0.9f, 0.1f,
          "Came BRIGHTER than Kick's takes (tone 0.90 vs 0.50-0.80). Darken it - or add bright takes." },
        { TriggerDetector::tiltOut, 0.8f, 0.42f, 0.1f, "Thinner (less low-end body) than Kick's takes. If it was real, add it as a take." },
        { TriggerDetector::tiltOut, 0.8f, 0.42f, 0.9f, "Boomier (more low-end body) than Kick's takes. If it was real, add it as a take." },
        { TriggerDetector::heldBack, 0.8f, 0.42f, 0.1f, "Matched your Reject pad - silent on purpose." },
        { TriggerDetector::fire, 0.8f, 0.42f, 0.1f, "" },
        { TriggerDetector::noSlot, 0.0f, 0.42f, 0.1f, "" },
    };
    for (const auto& c : cases)
    {
        auto d = decisionOf (c.code, c.score, 0.7f);
        d.meanBrightness = c.tone;
        d.tilt = c.balance;
        EXPECT_EQ (diag::hint (d, "Kick"), juce::String (c.hint)) << c.code << " " << c.score;
    }
}

TEST (TriggerDiagnostics, TheLogGrowsWithCrLfLinesAndStopsAtItsCap)
{
    // TemporaryFile only picks a name, so the first append has to create the file. Its destructor
    // deletes the file again.
    juce::TemporaryFile temp (".log");
    const auto file = temp.getFile();
    // An empty hint must add no separator, so this line ends directly after its text; the second
    // one shows the bar before the hint.
    diag::appendToLog (file, "FIRED   score", "");
    diag::appendToLog (file, "too quiet", "Too quiet");
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("  FIRED   score\r\n"));
    EXPECT_TRUE (text.endsWith ("  too quiet   | Too quiet\r\n"));

    // The file is filled to exactly the cap, so even a short line must leave its size unchanged.
    juce::MemoryBlock full ((size_t) diag::logCap, true);
    ASSERT_TRUE (file.replaceWithData (full.getData(), full.getSize()));
    diag::appendToLog (file, "more", "");
    EXPECT_EQ (file.getSize(), diag::logCap);

    diag::appendToLog (juce::File ("/nonexistent-folder-for-the-log/trig_diag.log"), "x", ""); // ignored, no throw
}

TEST (TriggerDiagnostics, TheGuardIsFourFifthsOfTheGapBetweenTwoHits)
{
    // 100 gives 80 directly. 20 would give 16 and is raised to 30; 400 would give 320 and is
    // lowered to 250.
    EXPECT_FLOAT_EQ (diag::guardFromHits (100.0f), 80.0f);
    EXPECT_FLOAT_EQ (diag::guardFromHits (20.0f), 30.0f);
    EXPECT_FLOAT_EQ (diag::guardFromHits (400.0f), 250.0f);
}
