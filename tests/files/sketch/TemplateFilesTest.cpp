/*
 * Saves one processor's setup as a template and applies it to others, checking what crosses over
 * and what stays behind. A template carries patterns and settings but neither the main sequence's
 * notes and lanes nor the path of the bound sketch, so the instance that takes it keeps its own.
 * The fixture's processor acts as the source, and fresh processors with their own hosts act as
 * receivers, so the messages of the two sides don't mix.
 */
#include "SketchFixture.h"

#include "files/sketch/TemplateFiles.h"
#include "model/Arrangement.h"

using namespace glimmerkey;
using files::TemplateFiles;

namespace
{
int patternNotes (GlimmerkeyAudioProcessor& p, const juce::String& name)
{
    for (const auto& pattern : p.arrangement().patterns())
        if (pattern->name == name)
            return pattern->sequence()->noteCount();
    // Tells a missing pattern from one that is there but empty, which gives 0.
    return -1;
}
} // namespace

struct Templates : testsupport::SketchFixture
{
    TemplateFiles templates { processor, choosers, host };

    /** This instance with notes, a CC lane and a pattern of its own. */
    void fillSource()
    {
        addNotes (2);
        main().addCCLane (1, "Mod");
        auto& verse = processor.arrangement().addPattern ("Verse", 8.0);
        model::NoteData n;
        // The same default note three times; only the count of 3 matters, as patternNotes looks
        // for it on the receiving side.
        for (int i = 0; i < 3; ++i)
            verse.sequence()->addNote (n);
        // Set so that the tests can show that the path is neither written to a template nor passed
        // on by one.
        processor.stateStore().sketchFilePath = file ("Bound.gk").getFullPathName();
    }
};

TEST_F (Templates, SavedTemplateLeavesOutTheNoteContentButKeepsPatterns)
{
    fillSource();
    const struct
    {
        const char* chosen;
        const char* written;
    } cases[] = { { "Pad", "Pad.gkt" }, { "Pad.gk", "Pad.gkt" }, { "Lead.GKT", "Lead.GKT" } };
    // A name without an extension gets .gkt, a sketch's .gk is replaced by it, and .GKT is
    // accepted as it stands with its case kept.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        choosers.answers.push_back (file (c.chosen));
        templates.saveTemplate();
        EXPECT_EQ (choosers.asked.back().title, "Save Template");
        EXPECT_EQ (choosers.asked.back().startingPoint, TemplateFiles::templatesFolder());
        ASSERT_TRUE (file (c.written).existsAsFile());
    }
    // The first banner belongs to the first case, and names the template without its extension.
    EXPECT_EQ (host.banners[0], "Template saved: Pad|Load it any time from File > Open Template.");

    const auto xml = juce::parseXML (file ("Pad.gkt"));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Glimmerkey"));
    EXPECT_EQ (xml->getStringAttribute ("isTemplate"), "1");
    EXPECT_FALSE (xml->hasAttribute ("sketchPath"));
    for (const auto* name : { "Notes", "TriggerCues", "CCLanes" })
        EXPECT_EQ (xml->getChildByName (name), nullptr) << name;
    // The pattern stays in the file although the main sequence's notes were left out.
    EXPECT_TRUE (file ("Pad.gkt").loadFileAsString().contains ("Verse"));
    EXPECT_EQ (TemplateFiles::templatesFolder().getFileName(), "Glimmerkey Templates");
}

TEST_F (Templates, ApplyingKeepsTheInstancesNotesAndLanesAndTakesTheRest)
{
    fillSource();
    const auto templ = file ("Set.gkt");
    ASSERT_TRUE (templates.saveTemplateFile (templ));

    GlimmerkeyAudioProcessor other;
    testsupport::RecordingHost otherHost;
    TemplateFiles otherTemplates { other, choosers, otherHost };
    // Twelve notes, unlike the source's two, so the count afterwards shows whose notes were kept.
    for (int i = 0; i < 12; ++i)
        other.getMainSequence().addNote ({});
    const int lane = other.getMainSequence().addCCLane (74, "Bright");
    const auto boundBefore = other.stateStore().sketchFilePath;

    ASSERT_TRUE (otherTemplates.applyTemplateState (templ, false));
    EXPECT_EQ (other.getMainSequence().noteCount(), 12);
    EXPECT_TRUE (other.getMainSequence().findCCLane (lane));
    // Would be -1 if the pattern had not come over from the template.
    EXPECT_EQ (patternNotes (other, "Verse"), 3);
    EXPECT_EQ (other.stateStore().sketchFilePath, boundBefore);
    EXPECT_EQ (otherHost.banners, juce::StringArray ("Template applied: Set|12 existing note(s) kept - only settings changed"));

    // With no notes of its own the instance only hears that settings were loaded.
    GlimmerkeyAudioProcessor empty;
    testsupport::RecordingHost emptyHost;
    TemplateFiles emptyTemplates { empty, choosers, emptyHost };
    ASSERT_TRUE (emptyTemplates.applyTemplateState (templ, false));
    EXPECT_EQ (empty.getMainSequence().noteCount(), 0);
    EXPECT_EQ (emptyHost.banners, juce::StringArray ("Template applied: Set|Settings loaded"));
}

TEST_F (Templates, FilesThatAreNotTemplatesChangeNothing)
{
    addNotes (4);
    const auto version = main().version();
    // Each entry fails in its own way. The binary one is given its length of 14 because a string
    // built from the bare literal would end at the first zero byte. The nested one has the right
    // root name, so it must be turned down for its 5000 tags that are opened and never closed.
    const std::pair<const char*, std::string> cases[] = {
        { "other root", "<?xml version=\"1.0\"?><Other a=\"1\"/>" },
        { "not XML", "just text" },
        { "binary state", std::string ("VC2!\x05\0\0\0<a/>\0", 14) },
        { "entity expansion", "<?xml version=\"1.0\"?><!DOCTYPE Glimmerkey [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><Other>&b;</Other>" },
        { "deep nesting", std::string ("<Glimmerkey>") + [] { std::string s; for (int i = 0; i < 5000; ++i) s += "<a>"; return s; }() },
    };
    for (const auto& [label, bytes] : cases)
    {
        SCOPED_TRACE (label);
        const auto f = file ("bad.gkt");
        ASSERT_TRUE (f.replaceWithData (bytes.data(), bytes.size()));
        choosers.answers.push_back (f);
        // Cleared for each case, so the comparison below sees exactly one box.
        host.boxes.clear();
        templates.openTemplate();
        EXPECT_EQ (host.boxes, juce::StringArray ("warning|Open Template|That file is not a Glimmerkey template."));
        // The version is compared rather than the count, so a change that still left four notes
        // would be noticed.
        EXPECT_EQ (main().version(), version);
    }
    // A folder and a missing path are refused by the return value, without going through the
    // chooser.
    EXPECT_FALSE (templates.applyTemplateState (temp.get(), true));
    EXPECT_FALSE (templates.applyTemplateState (file ("missing.gkt"), true));
}

TEST_F (Templates, DefaultTemplateOnlyForAFreshEmptyInstancesFirstEditor)
{
    fillSource();
    // The name and folder in which applyDefaultTemplateIfFresh finds the default.
    ASSERT_TRUE (templates.saveTemplateFile (TemplateFiles::templatesFolder().getChildFile ("Default.gkt")));
    host.banners.clear();

    // The first case meets every condition and each of the others breaks just one, so a failure
    // points at the condition that was ignored.
    const struct
    {
        const char* label;
        bool firstEditor;
        bool restored;
        int notes;
        bool applied;
    } cases[] = { { "fresh", true, false, 0, true },
                  { "second editor", false, false, 0, false },
                  { "restored by the host", true, true, 0, false },
                  { "has notes", true, false, 1, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        GlimmerkeyAudioProcessor fresh;
        testsupport::RecordingHost freshHost;
        TemplateFiles freshTemplates { fresh, choosers, freshHost };
        // Set by hand in place of a real restore, so the instance is otherwise as empty as the
        // fresh one.
        fresh.stateStore().stateRestored = c.restored;
        for (int i = 0; i < c.notes; ++i)
            fresh.getMainSequence().addNote ({});
        EXPECT_EQ (freshTemplates.applyDefaultTemplateIfFresh (c.firstEditor), c.applied);
        EXPECT_EQ (patternNotes (fresh, "Verse"), c.applied ? 3 : -1);
        EXPECT_TRUE (freshHost.banners.isEmpty()); // quiet
    }
}
