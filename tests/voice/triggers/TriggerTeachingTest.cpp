// Teaching trigger pads from isolated hits: takes are appended, a mismatching take is held back
// and becomes a variant when it comes twice, one take can be re-done, and the twelfth take
// finishes the pad with its kind guessed and its guard set.
#include "voice/triggers/TriggerTable.h"
#include "voice/triggers/TriggerTeacher.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey::voice;

namespace
{
/** A hit whose features point along `axis` (0..31) with a little of `mix` towards the next axis. */
TriggerTeacher::Hit hitAlong (int axis, float mix = 0.0f, float peak = 0.5f, float brightness = 0.3f)
{
    TriggerTeacher::Hit h;
    h.features[(size_t) axis] = 1.0f;
    h.features[(size_t) ((axis + 1) % 32)] = mix;
    h.peak = peak;
    h.decision = peak * 0.5f;
    h.brightness = brightness;
    return h;
}

struct TeachingBench
{
    std::vector<std::pair<juce::String, juce::String>> banners;
    bool voiceOn = false;
    int republished = 0;
    glimmerkey::test::TempFolder folder;
    std::vector<VoiceTrigger> pads { VoiceTrigger::defaultKick() };
    TriggerTeacher teacher { services(), pads };

    TriggerTeacher::Services services()
    {
        TriggerTeacher::Services s;
        s.banner = [this] (const juce::String& t, const juce::String& d) { banners.push_back ({ t, d }); };
        s.recentInput = [] (std::vector<float>& out) {
            std::fill (out.begin(), out.end(), 0.0f);
            for (int i = 12000; i < 12200; ++i)
                out[(size_t) i] = 0.5f;
        };
        s.voiceInputOn = [this] { return voiceOn; };
        s.setVoiceInput = [this] (bool on) { voiceOn = on; };
        s.republish = [this] { ++republished; };
        s.logFile = folder.get().getChildFile ("trig_teach.log");
        return s;
    }
    VoiceTrigger& pad() { return *teacher.selectedTrigger(); }
    juce::String lastTitle() const { return banners.empty() ? juce::String() : banners.back().first; }
};
} // namespace

TEST (TriggerTeaching, TakesAppendHeldBackTakesPairIntoAVariantAndTheTwelfthFinishes)
{
    TeachingBench b;
    b.teacher.setCapturing (true);
    EXPECT_TRUE (b.voiceOn); // capture switched voice input on

    // The first two takes are always accepted, however different.
    b.teacher.teach (hitAlong (0));
    b.teacher.teach (hitAlong (5));
    EXPECT_EQ (b.pad().takeCount, 2);
    EXPECT_TRUE (b.pad().takeHasAudio[0]);
    EXPECT_LT (b.pad().takeAudio[0].getNumSamples(), 24000); // trimmed to the hit

    // A dark third take must reach 0.35: a take along a new axis is held back.
    b.teacher.teach (hitAlong (9));
    EXPECT_EQ (b.pad().takeCount, 2);
    EXPECT_EQ (b.lastTitle(), "Take held back");
    EXPECT_TRUE (b.banners.back().second.contains ("needed 0.35"));
    // The same sound again: the held-back take and this one are learned together.
    b.teacher.teach (hitAlong (9, 0.1f));
    EXPECT_EQ (b.pad().takeCount, 4);
    EXPECT_FALSE (b.pad().takeHasAudio[2]); // the variant's first take has no audio
    EXPECT_TRUE (b.pad().takeHasAudio[3]);
    EXPECT_FALSE (b.teacher.pendingVariant.pending);

    // Only three takes were logged: the variant's first was not.
    juce::StringArray lines;
    lines.addLines (b.folder.get().getChildFile ("trig_teach.log").loadFileAsString());
    lines.removeEmptyStrings();
    EXPECT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[0].contains ("Kick take 1  -6 dB  br 0.30  bal 0.25"));

    while (b.pad().takeCount < 11)
        b.teacher.teach (hitAlong (9, 0.2f));
    // At 11 takes a mismatching take is always held back (there is no room for two).
    b.teacher.teach (hitAlong (20));
    b.teacher.teach (hitAlong (20));
    EXPECT_EQ (b.pad().takeCount, 11);
    b.teacher.teach (hitAlong (9, 0.3f));
    EXPECT_EQ (b.pad().takeCount, 12);
    EXPECT_FALSE (b.teacher.isCapturing());
    EXPECT_FALSE (b.voiceOn); // switched off again
    EXPECT_EQ (b.lastTitle(), "Taught - triggers are LIVE");
    // Every take at the same peak level: the heads-up about loudness follows.
    EXPECT_TRUE (b.banners.back().second.contains ("Heads-up: every take was about the same loudness"));
    EXPECT_EQ (b.pad().templateCount, 11);
}

TEST (TriggerTeaching, ARedoReplacesOneTakeAndAFullPadDropsCaptures)
{
    TeachingBench b;
    b.teacher.setCapturing (true);
    for (int i = 0; i < 3; ++i)
        b.teacher.teach (hitAlong (0, 0.1f * i));
    const auto simLo = b.pad().simLo;
    const auto templ = b.pad().templ;
    ASSERT_TRUE (b.teacher.redoTake (1));
    EXPECT_EQ (b.lastTitle(), "Redo take 2");
    b.teacher.teach (hitAlong (0, 0.9f, 0.1f));
    EXPECT_EQ (b.pad().takeCount, 3);
    EXPECT_FLOAT_EQ (b.pad().bank[1][1], 0.9f);
    EXPECT_FLOAT_EQ (b.pad().takeDb[1], triggerLevelDb (0.1f));
    EXPECT_EQ (b.pad().simLo, simLo);
    EXPECT_EQ (b.pad().templ, templ);
    EXPECT_EQ (b.lastTitle(), "Take 2 redone");
    EXPECT_FALSE (b.teacher.isCapturing());
    EXPECT_EQ (b.teacher.redoIndex(), -1);
    EXPECT_FALSE (b.teacher.redoTake (3)); // only taken slots can be re-done
}

TEST (TriggerTeaching, RejectPadsNeverHoldBackAndFinishSilently)
{
    TeachingBench b;
    ASSERT_TRUE (b.teacher.addRejectPad());
    EXPECT_EQ (b.lastTitle(), "Reject pad added");
    EXPECT_FALSE (b.teacher.canAddRejectPad());
    EXPECT_FALSE (b.pad().velocityFromHit);
    b.teacher.setCapturing (true);
    for (int i = 0; i < 12; ++i)
        b.teacher.teach (hitAlong (i * 2, 0.0f, 0.1f + 0.07f * i));
    EXPECT_EQ (b.pad().takeCount, 12);
    EXPECT_EQ (b.lastTitle(), "Noises taught");
    EXPECT_EQ (b.banners.back().second, "12 noises learned - when one is heard live, the system stays SILENT.");
}

TEST (TriggerTeaching, AnAutoPadTakesTheGuardOfItsKindUnlessTheUserChangedIt)
{
    for (float guard : { 30.0f, 31.0f })
    {
        TeachingBench b;
        b.pad().guardMs = guard;
        b.teacher.setCapturing (true);
        for (int i = 0; i < 12; ++i)
        {
            auto h = hitAlong (0, 0.05f * (i % 3), 0.05f + 0.08f * i); // low bands: a kick, soft to hard
            b.teacher.teach (h);
        }
        EXPECT_EQ (classifyTriggerType (b.pad()), triggerKick);
        EXPECT_EQ (b.pad().type, triggerAuto);
        EXPECT_EQ (b.pad().guardMs, guard == 30.0f ? 45.0f : 31.0f);
        EXPECT_TRUE (b.banners.back().second.contains ("Sounds like a Kick. Play it!"));
        EXPECT_FALSE (b.banners.back().second.contains ("Heads-up"));
    }
}

TEST (TriggerTeaching, PadListRulesAndTheSelectedPad)
{
    TeachingBench b;
    b.teacher.pads.clear();
    EXPECT_EQ (b.teacher.selectedTrigger(), nullptr);
    b.teacher.setCapturing (true);
    b.teacher.teach (hitAlong (0)); // nothing to teach
    EXPECT_FALSE (b.teacher.deleteSelected());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (b.teacher.addPad());
    EXPECT_FALSE (b.teacher.addPad());
    EXPECT_EQ (b.teacher.pads[2].name, "Trigger 3");
    EXPECT_EQ (b.teacher.pads[2].note, 38);
    EXPECT_FALSE (b.teacher.canAddRejectPad()); // more than 6 pads
    b.teacher.select (-1);
    EXPECT_EQ (b.teacher.selectedTrigger(), &b.teacher.pads[0]);
    b.teacher.select (40);
    EXPECT_EQ (b.teacher.selectedTrigger(), &b.teacher.pads[7]);
}

TEST (TriggerTeaching, CapturesAreReadOnceAndNothingBeforeArming)
{
    TeachingBench b;
    glimmerkey::voice::PublishedRecord<TriggerDetector::Capture> record;
    TriggerDetector::Capture c;
    c.means[3] = 1.0f;
    c.windowPeak = 0.5f;
    record.publish (c); // before arming
    b.teacher.captureTriggerTake (record);
    b.teacher.setCapturing (true);
    b.teacher.captureTriggerTake (record);
    EXPECT_EQ (b.pad().takeCount, 0);
    record.publish (c);
    b.teacher.captureTriggerTake (record);
    b.teacher.captureTriggerTake (record);
    EXPECT_EQ (b.pad().takeCount, 1);
    EXPECT_FLOAT_EQ (b.pad().bank[0][3], 1.0f);
}
