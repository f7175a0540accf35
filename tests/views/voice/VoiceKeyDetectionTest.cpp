// The TUNE tab's key detection: a sung phrase is ranked against the major and minor key profiles,
// a phrase too short for a key says so, and a proposed key clicked sets the key and scale.
#include "VoicePanelFixture.h"

#include "support/MessagePump.h"

using namespace glimmerkey;
using glimmerkey::views::KeyCandidate;
using glimmerkey::views::KeyDetector;

namespace
{
std::array<double, 12> histogramOf (std::initializer_list<std::pair<int, double>> weights)
{
    std::array<double, 12> h {};
    for (const auto& [pitchClass, w] : weights)
        h[(size_t) pitchClass] += w;
    return h;
}

struct VoiceKeyDetection : test::VoicePanelFixture
{
    int64_t clock = 0;

    void prepareEngine()
    {
        engine.prepare (44100.0, 128, 48.0, [] (const juce::MidiMessage&) {});
    }
    /** Frames of one sung pitch (0: silence), `count` hops long. */
    void sing (float pitch, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            voice::TrackerFrame f;
            f.position = clock += 128;
            f.pitch = pitch;
            f.confidence = pitch > 0.0f ? 0.95f : 0.0f;
            f.peak = f.rms = pitch > 0.0f ? 0.5f : 0.0f;
            engine.setSampleClock (f.position);
            engine.processFrame (f);
        }
    }
    /** One held note as the panel's timer sees it: sung, then five ticks, then a gap. */
    void note (float pitch)
    {
        sing (pitch, 60);
        ASSERT_GE (engine.currentNote(), 0) << pitch;
        for (int t = 0; t < 5; ++t)
            panel->tick();
        sing (0.0f, 60);
        panel->tick();
    }
};
} // namespace

TEST (KeyDetector, RanksTheKeysAPhraseFits)
{
    std::array<KeyCandidate, 3> out {};
    // The C major triad and scale steps, heard from C to C: C major first.
    EXPECT_EQ (KeyDetector::rankKeyCandidates (histogramOf ({ { 0, 8 }, { 2, 3 }, { 4, 6 }, { 5, 2 }, { 7, 7 }, { 9, 2 }, { 11, 2 } }), 0, 0, out), 3);
    EXPECT_EQ (out[0].root, 0);
    EXPECT_EQ (out[0].mode, 2);
    EXPECT_GE (out[0].score, out[1].score);
    EXPECT_GE (out[1].score, out[2].score);

    // A minor's triad with A first and last.
    EXPECT_EQ (KeyDetector::rankKeyCandidates (histogramOf ({ { 9, 8 }, { 0, 6 }, { 4, 7 }, { 2, 2 }, { 11, 2 }, { 5, 2 } }), 9, 9, out), 3);
    EXPECT_EQ (out[0].root, 9);
    EXPECT_EQ (out[0].mode, 3);

    // The first and the last note's bonuses add 0.15 to that root and leave the others alone.
    const auto h = histogramOf ({ { 2, 5 }, { 6, 4 }, { 9, 5 }, { 7, 1 } });
    std::array<KeyCandidate, 3> plain {}, bonus {};
    KeyDetector::rankKeyCandidates (h, -1, -1, plain);
    KeyDetector::rankKeyCandidates (h, plain[0].root, plain[0].root, bonus);
    EXPECT_EQ (bonus[0].root, plain[0].root);
    EXPECT_NEAR (bonus[0].score - plain[0].score, 0.15, 1.0e-5);

    // A histogram holding less than one frame ranks nothing.
    EXPECT_EQ (KeyDetector::rankKeyCandidates (histogramOf ({ { 0, 0.5 } }), 0, 0, out), 0);
    EXPECT_EQ (KeyDetector::rankKeyCandidates ({}, -1, -1, out), 0);
}

TEST (KeyDetector, NamesKeysAsTheirSignaturesSpellThem)
{
    const struct
    {
        int root, mode;
        const char* name;
    } cases[] = { { 0, 2, "C major" }, { 10, 2, "Bb major" }, { 3, 2, "Eb major" }, { 6, 2, "F# major" },
                  { 1, 3, "C# minor" }, { 8, 3, "G# minor" }, { 10, 3, "Bb minor" }, { 9, 3, "A minor" }, { -1, 2, "" } };
    for (const auto& c : cases)
        EXPECT_EQ (KeyDetector::keyName (c.root, c.mode), c.name) << c.root << " " << c.mode;
}

TEST (KeyDetector, ANoteCountsFromItsThirdTickAndOnlyOnce)
{
    KeyDetector d;
    d.start();
    EXPECT_FALSE (d.step (62.0f, -1)); // no note sounds
    d.step (62.0f, 62);
    d.step (62.0f, 62);
    EXPECT_EQ (d.notesHeard(), 0);
    d.step (62.0f, 62); // third tick on the note
    EXPECT_EQ (d.notesHeard(), 1);
    d.step (62.0f, 62);
    EXPECT_EQ (d.notesHeard(), 1);
    for (int t = 0; t < 6; ++t)
        d.step (10.0f, 70); // raw pitch at 12 or below is not a sung pitch
    EXPECT_EQ (d.notesHeard(), 1);
    d.stop();
    EXPECT_EQ (d.candidateCount(), 0); // one note is not enough
}

TEST_F (VoiceKeyDetection, DetectWithoutSingingSaysSoAndPutsInputBack)
{
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabTune);
    auto& tune = p.tune;
    ASSERT_TRUE (tune.detect.isVisible());
    ASSERT_FALSE (state.voiceInputEnabled);

    tune.detect.onClick();
    EXPECT_TRUE (state.voiceInputEnabled); // listening needs the voice
    EXPECT_EQ (tune.detect.getButtonText(), "LISTENING");
    EXPECT_EQ (warnings.back(), std::make_pair (juce::String ("Key detect"), juce::String ("Sing a melody - a phrase or two is plenty.")));
    for (int t = 0; t < 10; ++t)
        p.tick();
    tune.detect.onClick();
    EXPECT_FALSE (state.voiceInputEnabled);
    EXPECT_EQ (tune.detect.getButtonText(), "DETECT");
    EXPECT_EQ (warnings.back(), std::make_pair (juce::String ("Not enough to go on"),
                                                juce::String ("No sung notes were heard - check the mic and try again.")));
    EXPECT_EQ (tune.keyDetector.candidateCount(), 0);

    // With live input already on, detection leaves it on.
    state.voiceInputEnabled = true;
    tune.detect.onClick();
    tune.detect.onClick();
    EXPECT_TRUE (state.voiceInputEnabled);
}

TEST_F (VoiceKeyDetection, ASungPhraseProposesKeysAndAClickedKeyIsSet)
{
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabTune);
    prepareEngine();
    auto& tune = p.tune;

    // Three notes are too few to stand on.
    tune.detect.onClick();
    for (float pitch : { 57.0f, 60.0f, 64.0f })
        note (pitch);
    EXPECT_EQ (tune.keyDetector.notesHeard(), 3);
    tune.detect.onClick();
    EXPECT_EQ (warnings.back().first, "Not enough to go on");
    EXPECT_EQ (warnings.back().second, "Only 3 notes heard. Sing a phrase or two so the key has something to stand on.");
    EXPECT_EQ (tune.keyDetector.candidateCount(), 0);

    // An A minor phrase, A to A, sung off by a few cents as people do.
    tune.detect.onClick();
    for (float pitch : { 57.1f, 60.0f, 64.05f, 62.0f, 59.9f, 64.0f, 57.0f })
        note (pitch);
    EXPECT_EQ (tune.keyDetector.notesHeard(), 7);
    p.tick();
    tune.detect.onClick();
    ASSERT_EQ (tune.keyDetector.candidateCount(), 3);
    EXPECT_EQ (tune.keyDetector.candidateName (0), "A minor");

    // In the tab the chips start 44 in from the tab's left edge, as the captions above them do.
    p.resized();
    EXPECT_EQ (tune.keyResults.getX() + tune.keyResults.chipBounds()[0].getX(), tune.presetCaption.getX() + 44);

    // The chips are drawn where a click finds them; the first applies A minor.
    tune.keyResults.setBounds (0, 0, 400, 20);
    const auto chip = tune.keyResults.chipBounds()[0];
    EXPECT_EQ (chip.getX(), 44);
    tune.keyResults.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), chip.getCentre().toFloat(), {},
                                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &tune.keyResults, &tune.keyResults, juce::Time::getCurrentTime(),
                                                 chip.getCentre().toFloat(), juce::Time::getCurrentTime(), 1, false));
    EXPECT_EQ (tune.key.getSelectedId(), 10);
    EXPECT_EQ (tune.scale.getSelectedId(), 3);
    EXPECT_EQ (state.scaleRoot, 9);
    EXPECT_EQ (state.scaleSel, 3);
    EXPECT_EQ (warnings.back(), std::make_pair (juce::String ("Key set"), juce::String ("A minor - auto-tune targets follow it now.")));
}
