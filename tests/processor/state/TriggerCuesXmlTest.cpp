/*
 * Checks that cues read from XML are appended to a list, with missing values filled in and
 * out-of-range ones clamped, and that written cues read back the same. Reading takes the list's
 * current length into account, both for defaults and for the limit of sixteen.
 */
#include "processor/state/TriggerCuesXml.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using processor::TriggerCue;

namespace
{
juce::XmlElement cuesElement (std::initializer_list<std::initializer_list<std::pair<const char*, const char*>>> cues)
{
    juce::XmlElement e ("TriggerCues");
    for (const auto& attributes : cues)
    {
        auto* c = e.createNewChildElement ("Cue");
        for (const auto& [name, value] : attributes)
            c->setAttribute (name, value);
    }
    return e;
}
} // namespace

TEST (TriggerCuesXml, ReadingFillsDefaultsFromThePlaceInTheList)
{
    // Two cues are already held, so the three read land at 2, 3 and 4, and the first of them
    // defaults to "Trigger 3" and colour 2.
    std::vector<TriggerCue> cues (2);
    const auto e = cuesElement ({ { { "beat", "4" }, { "loopDur", "8" } },
                                  { { "note", "300" }, { "sync", "9" }, { "name", "Drop" }, { "colorIndex", "5" } },
                                  { { "sync", "-2" }, { "endBeat", "3" }, { "loopDur", "8" } } });
    processor::state::readTriggerCues (e, cues);
    ASSERT_EQ (cues.size(), 5u);
    EXPECT_EQ (cues[2].name, "Trigger 3");
    EXPECT_EQ (cues[2].colorIndex, 2);
    // With no endBeat given, the end is beat 4 plus loopDur 8; cue 4 below gives endBeat 3, which
    // wins over its loopDur.
    EXPECT_DOUBLE_EQ (cues[2].endBeat, 12.0);
    EXPECT_EQ (cues[2].note, 60);
    EXPECT_TRUE (cues[2].enabled);
    EXPECT_EQ (cues[3].sync, 7);
    EXPECT_EQ (cues[3].name, "Drop");
    EXPECT_EQ (cues[3].colorIndex, 5);
    EXPECT_EQ (cues[3].note, 127);
    EXPECT_EQ (cues[4].sync, 0);
    EXPECT_DOUBLE_EQ (cues[4].endBeat, 3.0);
}

TEST (TriggerCuesXml, ReadingStopsAtSixteenCues)
{
    juce::XmlElement e ("TriggerCues");
    // Element 3 has another tag and is skipped without using up a place, so cue 3 holds note 4 and
    // cue 15 note 16.
    for (int i = 0; i < 20; ++i)
        e.createNewChildElement (i == 3 ? "Other" : "Cue")->setAttribute ("note", i);
    std::vector<TriggerCue> cues;
    processor::state::readTriggerCues (e, cues);
    ASSERT_EQ (cues.size(), 16u);
    EXPECT_EQ (cues[3].note, 4);
    EXPECT_EQ (cues[15].note, 16);

    // Cues already held count towards the limit: 15 leave room for one more.
    std::vector<TriggerCue> held (15);
    processor::state::readTriggerCues (e, held);
    EXPECT_EQ (held.size(), 16u);
}

TEST (TriggerCuesXml, OptionalValuesAreWrittenOnlyWhenSet)
{
    TriggerCue plain;
    TriggerCue full;
    full.loopDur = 4;
    full.endBeat = 6;
    full.beat = 2;
    full.loopBack = 3;
    full.sync = 2;
    full.name = "Verse";
    const auto e = processor::state::writeTriggerCues ({ plain, full });
    auto* first = e->getChildElement (0);
    for (const char* name : { "loopDur", "loopBack", "sync", "name" })
        EXPECT_FALSE (first->hasAttribute (name)) << name;
    for (const char* name : { "note", "beat", "endBeat", "allOctaves", "anyKey", "enabled", "colorIndex" })
        EXPECT_TRUE (first->hasAttribute (name)) << name;

    std::vector<TriggerCue> back;
    processor::state::readTriggerCues (*e, back);
    ASSERT_EQ (back.size(), 2u);
    EXPECT_DOUBLE_EQ (back[1].loopDur, 4);
    EXPECT_DOUBLE_EQ (back[1].loopBack, 3);
    EXPECT_EQ (back[1].sync, 2);
    EXPECT_EQ (back[1].name, "Verse");
    // The unset name was not written, so reading supplies the default for place 0.
    EXPECT_EQ (back[0].name, "Trigger 1");
}
