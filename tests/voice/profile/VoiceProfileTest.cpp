/*
 * Checks that a voice profile survives a trip through XML with its defaults and limits, and that
 * the calibrator fills such a profile from a stream of tracker frames. The calibrator tests have
 * no clock or audio: time passes only by the number of frames handed to processFrame, at 128
 * samples or 2.67 ms each. They first have to get through the noise floor step, and then sing
 * vowels as runs of loud, confident frames parted by silence. Progress is read back from the
 * calibrator's atomics, results from its profile.
 */
#include "voice/profile/VoiceCalibrator.h"
#include "voice/profile/VoiceProfile.h"

#include <gtest/gtest.h>

using namespace glimmerkey::voice;

TEST (VoiceProfile, RoundTripsEveryFieldAndSkipsEmptyShapes)
{
    VoiceProfile p;
    p.name = "Alto";
    p.noiseFloorDb = -62.5f;
    p.haveLevels = true;
    p.inputGainDb = 6.0f;
    p.pitchLoNote = 52.0f;
    p.pitchHiNote = 76.0f;
    p.vowels[2].f1 = 700.0f;
    p.vowels[2].f2 = 1200.0f;
    p.vowels[2].reps = 4;
    p.vowels[2].shapes[1].reps = 2;
    p.vowels[2].shapes[1].f0 = 330.0f;
    p.vowels[2].shapes[1].v[3] = 0.123456f;
    // Each of the five vowels gets an element even when untouched, so a child's position matches
    // its vowel index. A shape is written only once it has reps: vowel 0 has no children, vowel 2
    // has one.
    const auto xml = p.createXml();
    EXPECT_EQ (xml->getNumChildElements(), 5);
    EXPECT_EQ (xml->getChildElement (0)->getNumChildElements(), 0);
    EXPECT_EQ (xml->getChildElement (2)->getNumChildElements(), 1);
    EXPECT_TRUE (xml->getChildElement (2)->getChildElement (0)->getStringAttribute ("v").startsWith ("0.00000 0.00000 0.00000 0.12346"));

    VoiceProfile back;
    back.fromXml (*xml);
    EXPECT_EQ (back.name, "Alto");
    EXPECT_EQ (back.noiseFloorDb, -62.5f);
    EXPECT_TRUE (back.haveLevels);
    EXPECT_EQ (back.inputGainDb, 6.0f);
    EXPECT_EQ (back.pitchHiNote, 76.0f);
    EXPECT_EQ (back.vowels[2].f2, 1200.0f);
    EXPECT_EQ (back.vowels[2].shapes[1].reps, 2);
    // The text keeps five decimals, so 0.123456 comes back as 0.12346 and not as the value that
    // was stored.
    EXPECT_NEAR (back.vowels[2].shapes[1].v[3], 0.12346f, 1e-6f);
    // Only vowel 2 has any reps here, which is not enough for a complete calibration.
    EXPECT_FALSE (vowelCalibrationComplete (back));
}

TEST (VoiceProfile, ReadsDefaultsAndClampsRegisters)
{
    // Registers outside 0 to 1 move to the nearest end: 7 lands in shapes[1] and -1 in shapes[0].
    // Unparsable numbers read as 0, and missing attributes take the defaults checked below.
    auto xml = juce::parseXML ("<VoiceProfile haveChain=\"2\"><Vowel f1=\"abc\"><Shape reg=\"7\" reps=\"1\" f0=\"200\" v=\"1 2\"/>"
                               "<Shape reg=\"-1\" reps=\"3\" f0=\"100\"/></Vowel></VoiceProfile>");
    VoiceProfile p;
    p.fromXml (*xml);
    EXPECT_EQ (p.inputGainDb, 999.0f);
    EXPECT_EQ (p.noiseFloorDb, -100.0f);
    EXPECT_TRUE (p.haveChain);
    EXPECT_EQ (p.vowels[0].f1, 0.0f);
    EXPECT_EQ (p.vowels[0].shapes[1].reps, 1);
    EXPECT_EQ (p.vowels[0].shapes[1].v[1], 2.0f);
    EXPECT_EQ (p.vowels[0].shapes[0].reps, 3);
    EXPECT_STREQ (vowelHint (-4), "as in b-OO-t");
    EXPECT_STREQ (vowelHint (9), "as in b-EE-t");
    // The axis is logarithmic: 500 Hz is one octave above 250 and one below 1000, hence the
    // middle. A linear axis would give 0.33.
    EXPECT_NEAR (formantAxisPosition (500.0f, 250.0f, 1000.0f), 0.5f, 1e-6f);
}

namespace
{
// The formants and timbre are the same in every frame, so holds built from it agree exactly and
// the spreads can be compared with 0.
TrackerFrame frame (float rms, float confidence, float pitch = 60.0f)
{
    TrackerFrame f;
    f.rms = rms;
    f.peak = rms * 1.5f;
    f.confidence = confidence;
    f.pitch = pitch;
    f.f1Hz = 600.0f;
    f.f2Hz = 1100.0f;
    f.formantClarity = 0.5f;
    f.timbreValid = true;
    f.timbre.fill (0.25f);
    return f;
}
} // namespace

TEST (VoiceCalibrator, ANoisyRoomRepeatsTheFloorAndFourHoldsCompleteAVowel)
{
    VoiceCalibrator calibrator;
    calibrator.start();
    // 1.2 s of frames at 48 kHz (2.67 ms each) in a loud room.
    for (int i = 0; i < 451; ++i)
        calibrator.processFrame (frame (0.05f, 0.0f, 0.0f), 48000.0);
    // 450 frames are exactly 1.2 s, so the 451st passes the end of the measurement. An RMS of 0.05
    // is about -26 dB, too loud, and the step starts again instead of moving on.
    EXPECT_TRUE (calibrator.tooNoisy.load());
    EXPECT_EQ (calibrator.state.load(), VoiceCalibrator::noiseFloor);
    EXPECT_TRUE (calibrator.stepText().contains ("Too much noise"));

    for (int i = 0; i < 451; ++i)
        calibrator.processFrame (frame (0.001f, 0.0f, 0.0f), 48000.0);
    ASSERT_EQ (calibrator.state.load(), VoiceCalibrator::vowelsStep);
    // An RMS of 0.001 is -60 dB. The loud first attempt must leave no trace in this result.
    EXPECT_NEAR (calibrator.profile.noiseFloorDb, -60.0f, 0.1f);

    for (int hold = 0; hold < 4; ++hold)
    {
        // The prompt is read before the hold starts: two holds at note 55, then two at 67 once the
        // singer is asked to go higher.
        EXPECT_EQ (calibrator.instructionText().contains ("HIGHER"), hold >= 2);
        calibrator.processFrame (frame (0.1f, 0.9f, hold < 2 ? 55.0f : 67.0f), 48000.0);
        for (int i = 0; i < 200; ++i) // 530 ms held
            calibrator.processFrame (frame (0.1f, 0.9f, hold < 2 ? 55.0f : 67.0f), 48000.0);
        for (int i = 0; i < 50; ++i) // a pause of 130 ms ends the hold
            calibrator.processFrame (frame (0.0f, 0.0f, 0.0f), 48000.0);
    }
    EXPECT_EQ (calibrator.vowelIndex.load(), 1);
    const auto& oo = calibrator.profile.vowels[0];
    EXPECT_EQ (oo.reps, 4);
    EXPECT_EQ (oo.f1, 600.0f);
    EXPECT_EQ (oo.f1Spread, 0.0f);
    // The four holds split evenly, the low pair in shape 0 and the higher pair in shape 1.
    EXPECT_EQ (oo.shapes[0].reps, 2);
    EXPECT_EQ (oo.shapes[1].reps, 2);
    EXPECT_GT (oo.shapes[1].f0, oo.shapes[0].f0);
    EXPECT_TRUE (calibrator.stepText().startsWith ("Step 3 of 6   Sing OH"));
}

// A singer who gives a vowel only one good hold moves on after 14 s; one who gives none stays.
TEST (VoiceCalibrator, AfterFourteenSecondsOneAcceptedHoldCompletesAVowelAndNoneNeverDoes)
{
    VoiceCalibrator calibrator;
    calibrator.start();
    for (int i = 0; i < 451; ++i)
        calibrator.processFrame (frame (0.001f, 0.0f, 0.0f), 48000.0);
    ASSERT_EQ (calibrator.state.load(), VoiceCalibrator::vowelsStep);

    // A hold too short to count (300 ms), then one that counts, then silence.
    for (int i = 0; i < 112; ++i)
        calibrator.processFrame (frame (0.1f, 0.9f, 57.0f), 48000.0);
    for (int i = 0; i < 50; ++i)
        calibrator.processFrame (frame (0.0f, 0.0f, 0.0f), 48000.0);
    // 112 frames last 299 ms, and the pause that ends them must not count them as a hold.
    EXPECT_EQ (calibrator.holdsDone.load(), 0);
    for (int i = 0; i < 200; ++i)
        calibrator.processFrame (frame (0.1f, 0.9f, 57.0f), 48000.0);
    for (int i = 0; i < 50; ++i)
        calibrator.processFrame (frame (0.0f, 0.0f, 0.0f), 48000.0);
    ASSERT_EQ (calibrator.holdsDone.load(), 1);

    // The step has run about 1.2 s; it completes only once it has run longer than 14 s.
    const auto silent = frame (0.0f, 0.0f, 0.0f);
    // Frames already spent in this step: 112 + 50 + 200 + 50.
    int frames = 412;
    // The cap of 6000 frames, 16 s, ends the loop if the vowel never completes.
    while (calibrator.vowelIndex.load() == 0 && frames < 6000)
    {
        calibrator.processFrame (silent, 48000.0);
        ++frames;
    }
    // 14 s are 14 * 48000 / 128 = 5250 frames, and the step has to run longer than that.
    EXPECT_NEAR (frames, 5251, 1) << "14 s of 128-sample frames at 48 kHz";
    const auto& oo = calibrator.profile.vowels[0];
    EXPECT_EQ (oo.reps, 1);
    EXPECT_EQ (oo.f1Spread, 0.0f);
    EXPECT_EQ (oo.f2Spread, 0.0f);
    EXPECT_EQ (oo.shapes[0].reps, 1);
    // The vowel completes although its higher register was never sung, so readers of a profile can
    // meet a shape with no reps.
    EXPECT_EQ (oo.shapes[1].reps, 0);
    // Note 57 is an octave below A 440.
    EXPECT_NEAR (oo.shapes[0].f0, 220.0f, 0.01f);

    // OH gets no accepted hold at all: it waits, however long.
    for (int i = 0; i < 8000; ++i)
        calibrator.processFrame (silent, 48000.0);
    // 8000 frames are 21.3 s, well beyond the 14 s that were enough for OO with its one hold.
    EXPECT_EQ (calibrator.vowelIndex.load(), 1);
    EXPECT_TRUE (calibrator.isRunning());
}
