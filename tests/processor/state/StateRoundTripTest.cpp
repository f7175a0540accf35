// The saved state as a whole: a rich sketch through getStateInformation / setStateInformation,
// the root names, the preserved foreign elements, and blocks that are not what they claim.
#include "RichSketch.h"
#include "StateTestSupport.h"

#include "model/XmlInput.h"

#include <gtest/gtest.h>

#include <random>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

namespace
{
int stateCount (model::NoteSequence& sequence)
{
    const auto states = sequence.getStates();
    return states != nullptr ? (int) states->size() : 0;
}
} // namespace

TEST (StateRoundTrip, RichSketchComesBackWholeAndSavesTheSameBytes)
{
    GlimmerkeyAudioProcessor original;
    buildRichSketch (original);
    const auto first = saveState (original);
    ASSERT_NE (first.xml, nullptr);

    GlimmerkeyAudioProcessor restored;
    restoreState (restored, first.block);
    const auto second = saveState (restored);

    GlimmerkeyAudioProcessor again;
    restoreState (again, second.block);
    const auto third = saveState (again);

    EXPECT_TRUE (xmlText (*first.xml) == xmlText (*second.xml)) << "first and second saves differ";
    EXPECT_TRUE (second.block == third.block) << "second and third saves differ";

    auto& main = restored.getMainSequence();
    const auto notes = main.copyNotes();
    ASSERT_EQ (notes.size(), 7u);
    const auto& n = notes.front();
    EXPECT_EQ (n.pitchPoints.size(), 3u);
    EXPECT_TRUE (n.pitchPoints[1].broken);
    EXPECT_EQ (n.pitchLfos.size(), 1u);
    EXPECT_EQ (n.expressionLfos.size(), 1u);
    EXPECT_TRUE (n.chopOn);
    EXPECT_EQ (n.chop.slices, 6);
    EXPECT_EQ (stateCount (main), 2);
    EXPECT_EQ (main.ccLaneCount(), 2);

    EXPECT_EQ (restored.triggers().cues().size(), 2u);
    ASSERT_EQ (restored.triggers().routes().size(), 2u);
    EXPECT_EQ (restored.triggers().routes()[0].curve.size(), 3u);
    EXPECT_EQ (restored.triggers().currentCues()->count, 2u);
    EXPECT_EQ (restored.processorSettings().playbackMode.load(), 1);

    auto& arrangement = restored.arrangement();
    ASSERT_EQ (arrangement.patterns().size(), 3u);
    EXPECT_FALSE (arrangement.patterns()[0]->ownsSequence()); // shares the main sequence
    EXPECT_EQ (arrangement.patterns()[1]->sequence()->noteCount(), 1);
    ASSERT_EQ (arrangement.tracks().size(), 2u);
    ASSERT_EQ (arrangement.tracks()[1].clips.size(), 1u);
    EXPECT_EQ (arrangement.tracks()[1].clips[0].takeCues.size(), 1u);

    const auto& store = restored.stateStore();
    EXPECT_EQ (store.lists.designs.size(), 1u);
    EXPECT_EQ (store.lists.videoMarkers.size(), 1u);
    EXPECT_EQ (store.lists.expressionGradients.size(), 1u);
    EXPECT_EQ (store.lists.customNoteSettings.size(), 2u);
    EXPECT_FLOAT_EQ (store.viewState.get (viewkeys::viewZoomX), 3.5f);
    EXPECT_EQ (store.instanceName, "Lead synth");
    EXPECT_EQ (restored.timeSignature(), std::make_pair (7, 8));
    EXPECT_EQ (restored.parameters().macro (5)->getTarget(), 12);
    EXPECT_EQ (restored.processorSettings().mpePitchBendRange.load(), 24);
}

TEST (StateRoundTrip, WrenfoldRootRestoresLikeGlimmerkeyAndOtherNamesAreIgnored)
{
    GlimmerkeyAudioProcessor source;
    buildRichSketch (source);
    auto doc = savedXml (source);

    GlimmerkeyAudioProcessor asGlimmerkey;
    restoreXml (asGlimmerkey, *doc);
    doc->setTagName ("Wrenfold");
    GlimmerkeyAudioProcessor asWrenfold;
    restoreXml (asWrenfold, *doc);
    EXPECT_TRUE (xmlText (*savedXml (asGlimmerkey)) == xmlText (*savedXml (asWrenfold)));

    for (const char* foreign : { "glimmerkey", "WRENFOLD", "Sketch" })
    {
        SCOPED_TRACE (foreign);
        doc->setTagName (foreign);
        GlimmerkeyAudioProcessor p;
        restoreXml (p, *doc);
        EXPECT_EQ (p.getMainSequence().noteCount(), 0);
        EXPECT_FALSE (p.stateStore().stateRestored.load());
    }
}

TEST (StateRoundTrip, MobileElementsAreKeptUntilAStateWithNotesReplacesThem)
{
    GlimmerkeyAudioProcessor p;
    auto doc = savedXml (p);
    doc->createNewChildElement ("MobileLayout")->setAttribute ("v", 2);
    doc->createNewChildElement ("mobileIgnored");
    restoreXml (p, *doc);

    auto saved = savedXml (p);
    const auto* last = saved->getChildElement (saved->getNumChildElements() - 1);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->getTagName(), "MobileLayout");
    EXPECT_EQ (saved->getChildByName ("mobileIgnored"), nullptr);

    // A state without notes leaves them; one with notes replaces the kept set.
    auto withoutNotes = savedXml (p);
    for (auto* name : { "Notes", "MobileLayout" })
        withoutNotes->removeChildElement (withoutNotes->getChildByName (name), true);
    restoreXml (p, *withoutNotes);
    EXPECT_EQ (p.stateStore().preservedElementCount(), 1);

    auto withNotes = savedXml (p);
    withNotes->removeChildElement (withNotes->getChildByName ("MobileLayout"), true);
    restoreXml (p, *withNotes);
    EXPECT_EQ (p.stateStore().preservedElementCount(), 0);
}

TEST (StateRoundTrip, HostileBlocksLeaveACleanDefaultState)
{
    GlimmerkeyAudioProcessor reference;
    const auto defaults = saveState (reference).xml;

    GlimmerkeyAudioProcessor donor;
    buildRichSketch (donor);
    const auto rich = saveState (donor);

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
    };
    std::vector<Case> cases;
    cases.push_back ({ "text, not binary XML", juce::MemoryBlock ("<Glimmerkey/>", 13) });
    cases.push_back ({ "empty", {} });
    cases.push_back ({ "truncated", juce::MemoryBlock (rich.block.getData(), rich.block.getSize() / 2) });
    cases.push_back ({ "magic only", juce::MemoryBlock (rich.block.getData(), 8) });
    {
        auto lying = rich.block;
        static_cast<juce::uint32*> (lying.getData())[1] = 0xffffffff; // a negative text length
        cases.push_back ({ "negative size field", lying });
    }
    {
        juce::XmlElement foreign ("Project");
        foreign.createNewChildElement ("Notes")->createNewChildElement ("Note");
        cases.push_back ({ "foreign root", wrap (foreign) });
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlimmerkeyAudioProcessor p;
        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        const auto after = saveState (p).xml;
        after->setAttribute ("sketchId", defaults->getStringAttribute ("sketchId"));
        EXPECT_TRUE (xmlText (*after) == xmlText (*defaults));
    }
}

TEST (StateRoundTrip, GarbageValuesAndHugeCountsAreReadSafely)
{
    GlimmerkeyAudioProcessor donor;
    buildRichSketch (donor);
    auto doc = savedXml (donor);

    for (auto* name : { "tempoBpm", "loopWrapStart", "loopEndEffective", "grooveSwing", "viewZoomX", "bisSfBend" })
        doc->setAttribute (name, "nan");
    doc->setAttribute ("timeSigNum", "9999999999999");
    doc->setAttribute ("triggerModRouteCount", "1000000000");
    auto* cues = doc->getChildByName ("TriggerCues");
    for (int i = 0; i < 5000; ++i)
        cues->createNewChildElement ("Cue")->setAttribute ("beat", "inf");
    auto* designs = doc->createNewChildElement ("SavedDesigns");
    for (int i = 0; i < 20000; ++i)
        designs->createNewChildElement ("Design");
    doc->removeChildElement (doc->getChildByName ("CustomNoteSettings"), true);
    auto* keys = doc->createNewChildElement ("CustomNoteSettings");
    for (auto nn : { "-1", "128", "99999999999", "60" })
        keys->createNewChildElement ("CNS")->setAttribute ("nn", nn);

    GlimmerkeyAudioProcessor p;
    restoreXml (p, *doc);
    EXPECT_EQ (p.triggers().cues().size(), 16u);
    for (const auto& cue : p.triggers().cues())
        EXPECT_TRUE (std::isfinite (cue.beat));
    EXPECT_LE (p.triggers().routes().size(), 16u);
    EXPECT_LE (p.stateStore().lists.designs.size(), 4096u);
    EXPECT_EQ (p.stateStore().lists.customNoteSettings.size(), 1u);
    EXPECT_EQ (p.timeSignature(), std::make_pair (4, 4));
    EXPECT_TRUE (std::isfinite (p.stateStore().viewState.get (viewkeys::viewZoomX)));

    // The state still saves and restores.
    const auto again = saveState (p);
    GlimmerkeyAudioProcessor q;
    restoreState (q, again.block);
    EXPECT_EQ (q.triggers().cues().size(), 16u);
}

TEST (StateRoundTrip, SeededFuzzOfTheBlockNeverCrashes)
{
    GlimmerkeyAudioProcessor donor;
    donor.getMainSequence().addNote (richNote (60, 0.0));
    donor.getMainSequence().addCCLane (7, "Vol");
    buildRichSketch (donor);
    const auto seedState = saveState (donor);
    const auto text = xmlText (*seedState.xml);

    std::mt19937 random (20261217);
    GlimmerkeyAudioProcessor p;
    for (int iteration = 0; iteration < 120; ++iteration)
    {
        if (iteration % 2 == 0)
        {
            // Byte damage to the binary block: flips, cuts and repeats.
            auto block = seedState.block;
            auto* bytes = static_cast<char*> (block.getData());
            const int flips = 1 + (int) (random() % 8);
            for (int f = 0; f < flips; ++f)
                bytes[random() % block.getSize()] = (char) (random() & 0xff);
            const auto size = iteration % 6 == 0 ? random() % block.getSize() : block.getSize();
            p.setStateInformation (block.getData(), (int) size);
        }
        else
        {
            // Text damage that still parses: characters replaced inside the document.
            auto damaged = text;
            for (int f = 0; f < 12; ++f)
            {
                const int at = (int) (random() % (unsigned) damaged.length());
                static const char replacements[] = "-0123456789.eE+x\"<> /";
                const juce::juce_wchar c = (juce::juce_wchar) replacements[random() % (sizeof (replacements) - 1)];
                damaged = damaged.replaceSection (at, 1, juce::String::charToString (c));
            }
            if (auto xml = model::xml::XmlInput::parse (damaged.toRawUTF8(), damaged.getNumBytesAsUTF8()))
                restoreXml (p, *xml);
        }
        juce::MemoryBlock out;
        p.getStateInformation (out);
        ASSERT_GT (out.getSize(), 0u);
    }
}

// A sketch of more notes than a reload used to keep (200,000) comes back whole: what the roll
// lets a user make, the saved state gives back.
TEST (StateRoundTrip, ABigSketchComesBackWithEveryNote)
{
    GlimmerkeyAudioProcessor original;
    model::NoteSequence::NoteList notes (200100);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        notes[i].noteNumber = 36 + (int) (i % 48);
        notes[i].startBeat = (double) (i / 48) * 0.25;
        notes[i].lengthBeats = 0.25;
    }
    original.getMainSequence().replaceAllNotesWithNewIds (std::move (notes));
    // The saved bytes as a host keeps them, not read back into a tree of elements as saveState()
    // does for the tests that look inside: here only the reload reads them.
    juce::MemoryBlock saved;
    original.getStateInformation (saved);

    GlimmerkeyAudioProcessor restored;
    restoreState (restored, saved);
    EXPECT_EQ (restored.getMainSequence().noteCount(), 200100);
}
