// Opening a sketch file with the dialog's choices: everything, MIDI only, synth only, adding the
// file's notes to the roll, and keeping the current look.
#include "processor/state/SketchApply.h"

#include "RichSketch.h"
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

namespace
{
// Field order is the argument order of applySketchState, so the tests can write a choice as a bare
// brace list: { true, false, false, false } is MIDI only, { false, true, false, true } is synth
// only with the look kept. Reordering the fields would silently change what those lists mean.
struct Choice
{
    bool includeNotes, includeSynth, addToRoll, keepLook;
};

void apply (GlimmerkeyAudioProcessor& p, const juce::MemoryBlock& file, Choice c)
{
    p.applySketchState (file.getData(), (int) file.getSize(), c.includeNotes, c.includeSynth, c.addToRoll, c.keepLook);
}

/** A sketch file: the rich sketch with a tempo, loop, instrument and eight trigger routes. */
juce::MemoryBlock sketchFile()
{
    GlimmerkeyAudioProcessor source;
    buildRichSketch (source);
    auto& routes = source.triggers().routes();
    // Grows the list by copying its first route, so at least one must exist already. Eight matters
    // twice: it differs from the two routes of buildCurrent, and it gives the file a route with
    // index 7, whose saved attribute the synth-only test looks for.
    while (routes.size() < 8)
        routes.push_back (routes.front());
    source.triggers().publishTriggerState();
    // This value and the two below differ from the ones buildCurrent sets (12 against 36, true
    // against false, 0.9 against 0.2), so each test can tell from the result which side a value
    // came from. Keep them different when editing either function.
    source.processorSettings().mpePitchBendRange.store (12);
    source.processorSettings().grooveOn.store (true);
    source.stateStore().viewState.set (viewkeys::noteWidthFactor, 0.9f);
    return saveState (source).block;
}

/** The processor the file is opened in: two notes, two routes, its own look and instrument values. */
void buildCurrent (GlimmerkeyAudioProcessor& p)
{
    // Two notes against the file's seven: a count of 2 afterwards means kept, 7 replaced, and 9
    // added.
    p.getMainSequence().addNote (richNote (40, 0.0));
    p.getMainSequence().addNote (richNote (41, 1.0));
    auto& routes = p.triggers().routes();
    routes.resize (2);
    // Marks the route as the current sketch's own, which a check of the list's size alone could
    // not show.
    routes[0].target = 3;
    p.triggers().publishTriggerState();
    p.processorSettings().mpePitchBendRange.store (36);
    p.processorSettings().grooveOn.store (false);
    p.stateStore().viewState.set (viewkeys::noteWidthFactor, 0.2f);
    p.stateStore().lists.designs.push_back ({ "Mine", 1, 2, false });
}
} // namespace

TEST (SketchApply, EverythingWithoutOptionsRestoresTheBytesAsTheyAre)
{
    const auto file = sketchFile();
    // Only one of the two processors gets content of its own. Equal saves therefore show both that
    // applying matches a plain restore and that nothing from buildCurrent survives it.
    GlimmerkeyAudioProcessor viaApply, viaRestore;
    buildCurrent (viaApply);
    apply (viaApply, file, { true, true, false, false });
    restoreState (viaRestore, file);
    EXPECT_TRUE (xmlText (*savedXml (viaApply)) == xmlText (*savedXml (viaRestore)));
}

TEST (SketchApply, MidiOnlyTakesTheSketchAndKeepsTheInstrument)
{
    const auto file = sketchFile();
    GlimmerkeyAudioProcessor p;
    buildCurrent (p);
    apply (p, file, { true, false, false, false });
    EXPECT_EQ (p.getMainSequence().noteCount(), 7);
    // Routes and groove follow the notes, so they come from the file, while the pitch bend range
    // belongs to the synth part and stays at 36.
    EXPECT_EQ (p.triggers().routes().size(), 8u);
    EXPECT_TRUE (p.processorSettings().grooveOn.load());
    EXPECT_EQ (p.processorSettings().mpePitchBendRange.load(), 36);
    EXPECT_EQ (p.arrangement().patterns().size(), 3u);
    EXPECT_FALSE (p.parameters().macro (5)->isMapped()); // the file's mappings are not taken
}

TEST (SketchApply, SynthOnlyKeepsTheSketchAndItsRoutes)
{
    const auto file = sketchFile();
    // Without includeNotes there is nothing to add, so both values must give the same result.
    for (bool addToRoll : { false, true }) // adding to the roll changes nothing here
    {
        SCOPED_TRACE (addToRoll);
        GlimmerkeyAudioProcessor p;
        buildCurrent (p);
        apply (p, file, { false, true, addToRoll, false });
        EXPECT_EQ (p.getMainSequence().noteCount(), 2);
        ASSERT_EQ (p.triggers().routes().size(), 2u);
        EXPECT_EQ (p.triggers().routes()[0].target, 3);
        EXPECT_FALSE (p.processorSettings().grooveOn.load());
        EXPECT_EQ (p.processorSettings().mpePitchBendRange.load(), 12);
        // The mapping comes from the file: the MIDI-only test finds this same macro unmapped when
        // the synth part is left out.
        EXPECT_EQ (p.parameters().macro (5)->getTarget(), 12);
        EXPECT_EQ (p.arrangement().patterns().size(), 1u);
        // Index 7 is the file's eighth route. The processor has two, so finding this attribute in
        // its save would mean the file's routes had slipped in beside the kept ones.
        EXPECT_FALSE (savedXml (p)->hasAttribute ("triggerModRoute7Src"));
    }
}

TEST (SketchApply, AddToRollAddsOnlyTheRootNotesWithNewIdsAndNoGroups)
{
    const auto file = sketchFile();
    GlimmerkeyAudioProcessor p;
    buildCurrent (p);
    const auto before = p.getMainSequence().copyNotes();
    apply (p, file, { true, false, true, false });

    const auto after = p.getMainSequence().copyNotes();
    ASSERT_EQ (after.size(), before.size() + 7);
    // The set drops duplicates, so its size equals the note count (2 + 7 = 9) only if no added
    // note shares an id with another note, old or new.
    std::set<int> ids;
    for (const auto& n : after)
        ids.insert (n.id);
    EXPECT_EQ (ids.size(), after.size());
    // Relies on added notes being placed after the existing ones: indexes 0 and 1 are the
    // processor's own, 2 to 8 come from the file.
    for (size_t i = before.size(); i < after.size(); ++i)
        EXPECT_EQ (after[i].groupId, 0);
    EXPECT_EQ (p.processorSettings().mpePitchBendRange.load(), 36);
    // A MIDI-only open that replaces the notes takes the file's groove setting; adding to the roll
    // leaves the current one alone.
    EXPECT_FALSE (p.processorSettings().grooveOn.load());
    EXPECT_EQ (p.arrangement().patterns().size(), 1u); // the file's pattern notes are not added

    // "Everything" adds the same notes after taking the synth part.
    GlimmerkeyAudioProcessor q;
    buildCurrent (q);
    apply (q, file, { true, true, true, false });
    EXPECT_EQ (q.getMainSequence().noteCount(), 9);
    EXPECT_EQ (q.processorSettings().mpePitchBendRange.load(), 12);
}

TEST (SketchApply, AFileWithoutNotesAddsNothing)
{
    GlimmerkeyAudioProcessor source;
    auto doc = savedXml (source);
    // The document stays a valid state and only loses its note list, so this covers a readable
    // file with nothing to add, unlike the unreadable bytes further down.
    doc->removeChildElement (doc->getChildByName ("Notes"), true);
    GlimmerkeyAudioProcessor p;
    buildCurrent (p);
    apply (p, wrap (*doc), { true, false, true, false });
    EXPECT_EQ (p.getMainSequence().noteCount(), 2);
    // Eleven bytes of plain text without the binary wrapper. The two calls take different paths,
    // adding notes and then synth only with the look kept, and neither may disturb the two notes.
    const juce::MemoryBlock garbage ("not a state", 11);
    apply (p, garbage, { true, false, true, false });
    apply (p, garbage, { false, true, false, true });
    EXPECT_EQ (p.getMainSequence().noteCount(), 2);
}

TEST (SketchApply, KeepLookStripsNoteColoursAndKeepsThemeDesignsAndLookValues)
{
    const auto file = sketchFile();
    GlimmerkeyAudioProcessor p;
    buildCurrent (p);
    apply (p, file, { true, true, false, true });
    const auto notes = p.getMainSequence().copyNotes();
    // Seven notes show that the file's notes did replace the current ones, so the missing colours
    // below are the result of stripping. It also guards the index that follows.
    ASSERT_EQ (notes.size(), 7u);
    EXPECT_FALSE (notes[0].hasCustomColours);
    EXPECT_FALSE (notes[0].hasPointColour);
    EXPECT_TRUE (notes[0].expressionGradientStops.empty());
    ASSERT_EQ (p.stateStore().lists.designs.size(), 1u);
    EXPECT_EQ (p.stateStore().lists.designs[0].name, "Mine");
    EXPECT_FLOAT_EQ (p.stateStore().viewState.get (viewkeys::noteWidthFactor), 0.2f);
    // Keeping the look holds back only appearance; the synth part still arrives from the file.
    EXPECT_EQ (p.processorSettings().mpePitchBendRange.load(), 12);
}

TEST (SketchApply, DocumentHelpers)
{
    juce::XmlElement root ("Glimmerkey");
    root.createNewChildElement ("Theme");
    root.createNewChildElement ("THEME");
    root.createNewChildElement ("Themes");
    // Tag names match whatever their case, so both "Theme" and "THEME" go, but the whole name has
    // to match, which spares "Themes".
    processor::state::removeChildrenNamed (root, "theme");
    ASSERT_EQ (root.getNumChildElements(), 1);
    EXPECT_EQ (root.getChildElement (0)->getTagName(), "Themes");

    juce::XmlElement notes ("Notes");
    auto* note = notes.createNewChildElement ("Note");
    // Nine attributes go in and the first seven are look attributes, which leaves two. Unlike the
    // tag names above, attribute names are matched with their case.
    for (auto* name : { "colA", "colB", "desDef", "ptCol", "exprCol", "exprGrad", "exprCCLane", "nn", "COLA" })
        note->setAttribute (name, 1);
    note->createNewChildElement ("exprgs");
    note->createNewChildElement ("PP");
    processor::state::stripNoteLook (notes);
    EXPECT_EQ (note->getNumAttributes(), 2); // "nn" and "COLA" (matched exactly)
    ASSERT_EQ (note->getNumChildElements(), 1);
    EXPECT_EQ (note->getChildElement (0)->getTagName(), "PP");
}

TEST (SketchApply, AForeignDocumentOfTextAndNestedElementsChangesNothingUnderAnyOptions)
{
    // Found by fuzzing: text, then an element with a child, never closed. Applying it with options
    // that edit the document used to write it back through the library's one-line writer, which
    // crashed on it.
    const char text[] = "<a>><c><d></";
    juce::MemoryBlock file;
    file.append ("\x56\x43\x32\x21", 4); // the binary wrapper's magic number, little-endian
    // The length field counts the 12 characters without the terminating zero, though the zero is
    // written after them, so the block is 4 + 4 + 13 = 21 bytes.
    const juce::uint32 length = (juce::uint32) std::strlen (text);
    file.append (&length, sizeof (length));
    file.append (text, sizeof (text)); // with its terminating zero
    // The library has to accept this text as a document. If it returned null, the cases below
    // would pass merely because the file was unreadable, without reaching the code that edits a
    // parsed document.
    ASSERT_NE (juce::AudioProcessor::getXmlFromBinary (file.getData(), (int) file.getSize()), nullptr);

    struct Case
    {
        const char* what;
        Choice options;
    };
    const Case cases[] = {
        { "MIDI only", { true, false, false, false } },
        { "synth only", { false, true, false, false } },
        { "everything, keeping the look", { true, true, false, true } },
        { "synth only, keeping the look", { false, true, false, true } },
        { "everything", { true, true, false, false } },
        { "added to the roll", { true, true, true, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets a fresh processor, and the snapshot is taken after buildCurrent, so one
        // case cannot hide or cause a change in another.
        GlimmerkeyAudioProcessor p;
        buildCurrent (p);
        const auto before = xmlText (*savedXml (p));
        apply (p, file, c.options);
        EXPECT_TRUE (xmlText (*savedXml (p)) == before);
    }
}
