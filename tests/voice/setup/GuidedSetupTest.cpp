// The guided setup's three stages driven by a fake input: levels set the gates and Loudness
// Range, pitch takes give the trusted range (or a clear refusal), ten vowel holds become the
// profile's vowels with a score, and the setup walks from stage to stage.
#include "voice/setup/GuidedSetup.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::voice;

namespace
{
struct SetupBench
{
    SetupBench() = default;
    /** A setup that reads `now` as its clock (milliseconds). */
    explicit SetupBench (double startMs) : now (startMs), timed (true) {}

    double now = 0.0;
    bool timed = false;
    VoiceProfile profile;
    float level = 0.0f, lowest = 0.0f, highest = 0.0f;
    VowelReading reading;
    bool voiceOn = false, gainOn = false, gateSame = false, anchorQuiet = false;
    float gain = 0.0f;
    float gateOn = -1.0f, gateOff = -1.0f, rangeLo = 0.0f, rangeHi = 0.0f;
    int saves = 0, applies = 0;
    std::vector<std::pair<juce::String, juce::String>> banners;
    glimmerkey::test::TempFolder folder;
    GuidedSetup setup { services() };

    GuidedSetup::Services services()
    {
        GuidedSetup::Services s;
        s.profile = [this]() -> VoiceProfile& { return profile; };
        s.applyProfile = [this] { ++applies; };
        s.saveCurrentProfile = [this] { ++saves; };
        s.inputLevel = [this] { return level; };
        s.takeLowestPitch = [this] { return std::exchange (lowest, 0.0f); };
        s.takeHighestPitch = [this] { return std::exchange (highest, 0.0f); };
        s.readVowel = [this] { return reading; };
        s.voiceInputOn = [this] { return voiceOn; };
        s.setVoiceInput = [this] (bool on) { voiceOn = on; };
        s.gainEnabled = [this] { return gainOn; };
        s.gainDb = [this] { return gain; };
        s.setGainDb = [this] (float g) { gain = g; };
        s.gateSame = [this] { return gateSame; };
        s.anchorQuiet = [this] { return anchorQuiet; };
        s.setGates = [this] (float on, float off) { gateOn = on; gateOff = off; };
        s.setTrustedRange = [this] (float lo, float hi) { rangeLo = lo; rangeHi = hi; };
        s.banner = [this] (const juce::String& t, const juce::String& d) { banners.push_back ({ t, d }); };
        s.pitchLog = folder.get().getChildFile ("pitch_calib.log");
        if (timed)
            s.millisecondClock = [this] { return now; };
        return s;
    }

    static float lin (float dB) { return std::pow (10.0f, dB / 20.0f); }
    /** A level step's ring as if captured: `values` linear levels. */
    void fill (int step, const std::vector<float>& values)
    {
        auto& s = setup.slot (0, step);
        s.clear();
        for (float v : values)
            s.push (v);
        s.done = true;
        s.levelDb = setup.stepLevelDb (0, step);
    }
    juce::String lastTitle() const { return banners.empty() ? juce::String() : banners.back().first; }
};
} // namespace

TEST (GuidedSetup, LevelsSetTheGatesAndTheLoudnessRange)
{
    struct Case
    {
        float room, roomPeak, quiet, loud;
        bool gainOn;
        float gain;
        const char* detail;
        float gainAfter;
    };
    const Case cases[] = {
        // quiet - 8 = -48 is not below room + 10; off = max (-54, max (-55, -58)) capped at -50.
        { -62, -58, -40, -12, false, 0, "Note starts at -48 dB, stops at -54 dB. Expression spans -43 to 0 dB.", 0 },
        // quiet - 8 = -53 is below room + 10 = -40: on = -47.5, shown as -48 (halves to even).
        { -50, -50, -45, -20, false, 0, "Note starts at -48 dB, stops at -50 dB. Expression spans -48 to 0 dB.", 0 },
        // Gain 20 dB with loud -60: the target 74 clamps to 48, 28 dB are added to every level.
        { -80, -80, -70, -60, true, 20, "Note starts at -47 dB, stops at -49 dB. Expression spans -45 to 0 dB.", 48 },
    };
    for (const auto& c : cases)
    {
        SetupBench b;
        b.gainOn = c.gainOn;
        b.gain = c.gain;
        std::vector<float> room (10, 0.0f);
        room[0] = SetupBench::lin (c.roomPeak);
        const float rest = (10.0f * SetupBench::lin (c.room) - room[0]) / 9.0f;
        std::fill (room.begin() + 1, room.end(), rest);
        b.fill (0, room);
        b.fill (1, { SetupBench::lin (c.quiet) });
        b.fill (2, { SetupBench::lin (c.loud) });
        b.setup.applySetupStage (0);
        EXPECT_EQ (b.lastTitle(), "Gates set from your voice");
        EXPECT_EQ (b.banners.back().second, c.detail) << c.room;
        EXPECT_TRUE (b.profile.haveLevels);
        EXPECT_TRUE (b.profile.haveChain);
        EXPECT_FLOAT_EQ (b.profile.inputGainDb, c.gainOn ? c.gainAfter : 999.0f);
        EXPECT_NEAR (b.gateOn, SetupBench::lin (b.profile.gateOnDb), 1e-6f);
    }
}

TEST (GuidedSetup, PitchTakesPickByWalkingOutwardOrSayWhyNot)
{
    SetupBench b;
    const auto pick = [&b] (int step, std::map<int, int> counts) {
        b.setup.histogram[(size_t) step].fill (0);
        for (auto [note, c] : counts)
            b.setup.histogram[(size_t) step][(size_t) note] = c;
        b.setup.openStage = 1;
        b.setup.captureStage = 1;
        b.setup.captureStep = step;
        b.setup.slot (1, step).push (0.2f);
        b.setup.toggleSetupCapture (step); // stops and evaluates
        return b.setup.pickedNote[(size_t) step];
    };
    EXPECT_EQ (pick (0, { { 50, 10 }, { 51, 40 }, { 52, 12 }, { 47, 6 }, { 46, 3 } }), 47);
    EXPECT_EQ (pick (0, { { 50, 10 }, { 51, 40 }, { 52, 12 }, { 47, 2 }, { 46, 3 }, { 43, 9 } }), 43);
    EXPECT_EQ (pick (0, { { 50, 10 }, { 51, 40 }, { 52, 12 }, { 47, 2 }, { 46, 3 }, { 43, 9 }, { 38, 9 } }), 43); // stops at 39
    EXPECT_EQ (pick (0, { { 60, 4 } }), -1);
    EXPECT_EQ (b.lastTitle(), "Take not usable - no pitch heard - sing during the countdown");
    EXPECT_EQ (pick (1, { { 70, 5 }, { 72, 5 }, { 74, 5 } }), -1);
    EXPECT_EQ (b.lastTitle(), "Take not usable - hold the high note steadier");

    EXPECT_EQ (pick (0, { { 60, 30 } }), 60);
    EXPECT_EQ (pick (1, { { 62, 30 } }), 62);
    EXPECT_EQ (b.lastTitle(), "Take not usable - both notes were the same - redo the high one");
    EXPECT_EQ (b.setup.measuredHigh, 0.0f);
    // The refused step says why although it kept its note; the other step keeps its note.
    EXPECT_EQ (b.setup.slot (1, 1).resultText, "both notes were the same - redo the high one");
    EXPECT_TRUE (b.setup.slot (1, 0).resultText.startsWith ("C5   ")) << b.setup.slot (1, 0).resultText;

    EXPECT_EQ (pick (1, { { 72, 30 } }), 72);
    EXPECT_FLOAT_EQ (b.setup.measuredLow, 60.0f);
    EXPECT_FLOAT_EQ (b.profile.pitchLoNote, 57.0f); // applied with margins of 3 below, 5 above
    EXPECT_FLOAT_EQ (b.profile.pitchHiNote, 77.0f);
    EXPECT_EQ (b.banners.back().second, "Notes outside A4 to F6 are now treated as octave errors rather than notes.");
    EXPECT_EQ (b.setup.stageSummaryText (1), "262-523 Hz   C5-C6   12 st");
    const auto log = b.folder.get().getChildFile ("pitch_calib.log").loadFileAsString();
    EXPECT_TRUE (log.contains ("  REFUSED: hold the high note steadier\r\n"));
    EXPECT_TRUE (log.contains ("    C6 (523 Hz)  30\r\n"));
}

TEST (GuidedSetup, ATimedPitchTakeAndAReloadedRangeThatDoesNotWiden)
{
    SetupBench b;
    b.profile.pitchLoNote = 37.0f;
    b.profile.pitchHiNote = 75.0f;
    b.setup.updateFromProfile();
    EXPECT_FLOAT_EQ (b.setup.measuredLow, 40.0f); // the margins come off again
    EXPECT_FLOAT_EQ (b.setup.measuredHigh, 70.0f);

    b.setup.openStage = 1;
    b.setup.toggleSetupCapture (0);
    EXPECT_TRUE (b.voiceOn);
    EXPECT_EQ (b.setup.countdown, GuidedSetup::pitchTakeTicks);
    for (int t = 0; t < GuidedSetup::pitchTakeTicks; ++t)
    {
        b.level = 0.3f;
        b.lowest = 41.2f;
        b.highest = 41.4f;
        b.setup.tick();
    }
    EXPECT_FALSE (b.setup.isCapturing()); // 150 ticks: the take stopped itself
    EXPECT_FALSE (b.voiceOn);
    EXPECT_EQ (b.setup.pickedNote[0], 41);
    EXPECT_FLOAT_EQ (b.profile.pitchLoNote, 38.0f);
    EXPECT_FLOAT_EQ (b.profile.pitchHiNote, 75.0f);
}

TEST (GuidedSetup, APitchTakeCountsTimeNotTicksSoASlowWindowMeasuresTheSameNote)
{
    // A note held for `heardMs`, looked at every `tickMs` (a busy machine ticks far below 30 Hz).
    struct Case
    {
        double tickMs, heardMs;
        int pickedNote;
    };
    for (const auto c : { Case { 33.3, 2500.0, 45 }, Case { 200.0, 2500.0, 45 }, Case { 600.0, 2500.0, 45 },
                          Case { 600.0, 600.0, -1 }, Case { 33.3, 400.0, -1 } })
    {
        SCOPED_TRACE (c.tickMs);
        SetupBench b (1000.0);
        b.setup.openStage = 1;
        b.setup.toggleSetupCapture (0);
        for (double heard = 0.0; heard < c.heardMs - 1.0 && b.setup.isCapturing(); heard += c.tickMs)
        {
            b.now += c.tickMs;
            b.level = 0.3f;
            b.lowest = b.highest = 45.1f;
            b.setup.tick();
        }
        if (b.setup.isCapturing())
            b.setup.toggleSetupCapture (0);
        // A stall counts as 8 frames at most: one late look is not a held note.
        EXPECT_EQ (b.setup.pickedNote[0], c.pickedNote);
    }
}

TEST (GuidedSetup, ATakesCountdownCountsTicksHoweverSlowlyTheWindowTicks)
{
    // A busy machine is late with the input too: the take keeps its 150 looks.
    SetupBench b (0.0);
    b.setup.openStage = 1;
    b.setup.toggleSetupCapture (0);
    int ticks = 0;
    while (b.setup.isCapturing() && ticks < 1000)
    {
        b.now += 100.0;
        b.lowest = b.highest = 50.0f;
        b.setup.tick();
        ++ticks;
    }
    EXPECT_EQ (ticks, GuidedSetup::pitchTakeTicks);
    EXPECT_EQ (b.setup.pickedNote[0], 50);
}

TEST (GuidedSetup, TenVowelHoldsCommitScoreAndCompleteTheSetup)
{
    SetupBench b;
    // Levels and range already measured: starting the setup opens VOWELS.
    b.profile.haveLevels = true;
    b.profile.quietPeakDb = -40.0f;
    b.profile.pitchLoNote = 40.0f;
    b.profile.pitchHiNote = 70.0f;
    b.setup.updateFromProfile();
    b.setup.toggleRunning();
    ASSERT_EQ (b.setup.openStage, 2);
    b.setup.clickHold (0);
    EXPECT_TRUE (b.setup.holdCaptureArmed);

    const float f1s[] = { 300, 450, 750, 550, 320 }, f2s[] = { 800, 950, 1250, 1800, 2300 };
    for (int hold = 0; hold < vowelHoldCount; ++hold)
    {
        ASSERT_EQ (b.setup.selectedHold, hold);
        // Quiet ticks first (the capture waits for 9 after each hold).
        b.level = 0.0f;
        for (int i = 0; i < 10; ++i)
            b.setup.tick();
        const int v = hold / 2;
        b.reading.f1 = f1s[v];
        b.reading.f2 = f2s[v];
        b.reading.mapX = 0.1f * (float) v;
        b.reading.mapY = 0.5f;
        b.reading.pitchNote = hold % 2 == 0 ? 57.0f : 64.0f;
        b.reading.bands.fill (0.1f * (float) (v + 1));
        b.reading.bandsValid = true;
        b.level = 0.3f;
        for (int i = 0; i < 6; ++i)
            b.setup.tick();
        EXPECT_TRUE (b.setup.holds[(size_t) hold].captured) << hold;
    }
    EXPECT_FALSE (b.setup.holdCaptureArmed);
    EXPECT_EQ (b.setup.vowelScore, 100);
    EXPECT_EQ (b.setup.vowelVerdict, "clean separation, steady holds");
    EXPECT_EQ (b.profile.vowels[2].reps, 2);
    EXPECT_FLOAT_EQ (b.profile.vowels[2].f1, 750.0f);
    EXPECT_NEAR (b.profile.vowels[0].shapes[1].f0, 440.0 * std::pow (2.0, -5.0 / 12.0), 0.01);
    EXPECT_EQ (b.lastTitle(), "Setup complete");
    EXPECT_FALSE (b.setup.isRunning());
    EXPECT_EQ (b.setup.stageSummaryText (2), "10 of 10 holds");
    EXPECT_EQ (vowelHoldText (b.setup.holds, 5), "AH high   F1 20%   F2 50%");

    // Re-taking a single hold ends with "Take replaced", not with the stage again.
    b.setup.openStage = 2;
    b.setup.clickHold (3); // the user picks the hold to retake
    b.setup.redoStep();
    EXPECT_EQ (b.setup.selectedHold, 3);
    b.level = 0.3f;
    for (int i = 0; i < 6; ++i)
        b.setup.tick();
    EXPECT_EQ (b.lastTitle(), "Take replaced");
    EXPECT_TRUE (b.banners.back().second.startsWith ("OH high   F1 40%   F2 50%   score ")) << b.banners.back().second;
}

TEST (GuidedSetup, AHoldNeedsSixFramesOfBothFormantsWithoutAQuietBreak)
{
    SetupBench b;
    b.setup.openStage = 2;
    b.setup.toggleSetupCapture (0);
    b.reading.f1 = 400.0f;
    b.reading.f2 = 0.0f; // no F2 found
    b.level = 0.3f;
    for (int i = 0; i < 46; ++i)
        b.setup.tick();
    EXPECT_FALSE (b.setup.holds[0].captured);
    EXPECT_EQ (b.setup.holdTextLine, "F1 400   F2 --   0/6   no F2 - try a more open vowel or closer mic");
    b.setup.clearHolds();
    b.setup.toggleSetupCapture (0);
    b.reading.f2 = 1200.0f;
    for (int i = 0; i < 5; ++i)
        b.setup.tick();
    b.level = 0.0f;
    b.setup.tick(); // a quiet tick: the hold starts over
    b.level = 0.3f;
    for (int i = 0; i < 5; ++i)
        b.setup.tick();
    EXPECT_FALSE (b.setup.holds[0].captured);
    b.setup.tick();
    EXPECT_TRUE (b.setup.holds[0].captured);
}

TEST (GuidedSetup, TheVowelCheckNamesWhatToRedo)
{
    struct Case
    {
        std::array<float, 5> f1, f2;
        float highF0;
        int score;
        const char* verdict;
    };
    const Case cases[] = {
        // High takes less than 15 % above the low ones: R = 20.
        { { 300, 450, 750, 550, 320 }, { 800, 950, 1250, 1800, 2300 }, 230.0f, 80, "sing the HIGH takes clearly higher than the low" },
        // OH and AH identical: d = 0, C = 40.
        { { 300, 600, 600, 550, 320 }, { 800, 1100, 1100, 1800, 2300 }, 400.0f, 60, "OH and AH sit close - exaggerate one and redo it" },
    };
    for (const auto& c : cases)
    {
        VowelHoldSet holds;
        for (int h = 0; h < vowelHoldCount; ++h)
        {
            holds[(size_t) h].captured = true;
            holds[(size_t) h].formantMean = { c.f1[(size_t) (h / 2)], c.f2[(size_t) (h / 2)] };
            holds[(size_t) h].extra = { 0.5f, 0.5f, h % 2 == 1 ? c.highF0 : 220.0f };
        }
        VoiceProfile p;
        commitVowelHolds (holds, p);
        const auto s = scoreVowelPass (holds, p);
        EXPECT_EQ (s.score, c.score);
        EXPECT_EQ (s.verdict, c.verdict);
    }
    // Only the high hold of a vowel: the low shape loses its f0 and reps but keeps its values.
    VowelHoldSet holds;
    holds[1].captured = true;
    holds[1].formantMean = { 310, 790 };
    holds[1].extra = { 0.2f, 0.3f, 330.0f };
    VoiceProfile p;
    p.vowels[0].shapes[0].v.fill (0.7f);
    p.vowels[0].shapes[0].reps = 3;
    p.vowels[0].shapes[0].f0 = 200.0f;
    commitVowelHolds (holds, p);
    EXPECT_EQ (p.vowels[0].reps, 1);
    EXPECT_FLOAT_EQ (p.vowels[0].f1, 310.0f);
    EXPECT_EQ (p.vowels[0].shapes[0].reps, 0);
    EXPECT_EQ (p.vowels[0].shapes[0].f0, 0.0f);
    EXPECT_FLOAT_EQ (p.vowels[0].shapes[0].v[5], 0.7f);
    EXPECT_EQ (scoreVowelPass (holds, p).score, -1); // not all ten
}

TEST (GuidedSetup, StartingRedoingAndResetting)
{
    SetupBench b;
    b.setup.toggleRunning();
    EXPECT_EQ (b.setup.openStage, 0);
    // A level step: capture for some ticks, stop with a second click.
    b.setup.toggleSetupCapture (0);
    b.level = 0.001f;
    for (int i = 0; i < 20; ++i)
        b.setup.tick();
    b.setup.toggleSetupCapture (0);
    EXPECT_TRUE (b.setup.slot (0, 0).done);
    EXPECT_EQ (b.setup.stepResultText (0, 0), "room -60.0 dB");
    EXPECT_EQ (b.setup.currentStep[0], 1);
    EXPECT_EQ (b.setup.stageSummaryText (0), "1 of 3 takes");
    // Stopped before a tick: no signal, not done.
    b.setup.toggleSetupCapture (1);
    b.setup.toggleSetupCapture (1);
    EXPECT_FALSE (b.setup.slot (0, 1).done);
    EXPECT_EQ (b.setup.stepResultText (0, 1), "no signal");
    EXPECT_EQ (b.setup.stepLevelDb (0, 1), -100.0f);

    b.profile.haveLevels = true;
    b.setup.resetCalibration();
    EXPECT_EQ (b.lastTitle(), "Calibration cleared");
    EXPECT_FALSE (b.profile.haveLevels);
    EXPECT_EQ (b.setup.openStage, -1);
    EXPECT_FALSE (b.setup.isRunning());
    EXPECT_GE (b.saves, 1);
    EXPECT_EQ (GuidedSetup::noteName (60), "C5");
    EXPECT_EQ (GuidedSetup::noteName (128), "");
}
