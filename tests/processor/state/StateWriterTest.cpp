// What the state writer puts into a saved state: identity, revisions, summary values, the
// fingerprint and the elements written only when they hold something.
#include "RichSketch.h"
#include "StateTestSupport.h"
#include "model/NoteXml.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/NotesTextCache.h"
#include "processor/state/StateWriter.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

TEST (StateWriter, ANewSketchKeepsOneDashedIdAcrossSaves)
{
    GlimmerkeyAudioProcessor p;
    const auto first = savedXml (p)->getStringAttribute ("sketchId");
    EXPECT_EQ (first.length(), 36);
    EXPECT_EQ (first.retainCharacters ("-").length(), 4);
    EXPECT_EQ (savedXml (p)->getStringAttribute ("sketchId"), first);
}

TEST (StateWriter, ASketchSaveCarriesThePendingRevisionWithTheOldOneAsParent)
{
    GlimmerkeyAudioProcessor p;
    p.getMainSequence().addNote (richNote (60, 0.0));
    p.beginSketchRevision ("save");
    const auto during = savedXml (p);
    p.endSketchRevision (true);
    EXPECT_EQ (during->getStringAttribute ("revisionKind"), "save");
    EXPECT_EQ (during->getStringAttribute ("parentRevisionId"), "");
    EXPECT_EQ (during->getIntAttribute ("dirty"), 0);

    const auto after = savedXml (p);
    EXPECT_EQ (after->getStringAttribute ("revisionId"), during->getStringAttribute ("revisionId"));
    EXPECT_EQ (after->getIntAttribute ("dirty"), 0);

    p.beginSketchRevision ("autosave");
    const auto next = savedXml (p);
    p.endSketchRevision (false);
    EXPECT_EQ (next->getStringAttribute ("parentRevisionId"), during->getStringAttribute ("revisionId"));
    EXPECT_EQ (savedXml (p)->getStringAttribute ("revisionId"), during->getStringAttribute ("revisionId"));

    p.getMainSequence().addNote (richNote (62, 1.0));
    EXPECT_EQ (savedXml (p)->getIntAttribute ("dirty"), 1);
}

TEST (StateWriter, DisplayNameComesFromTheSketchFileThenTheInstanceName)
{
    test::TempFolder folder;
    const auto sketch = folder / "groove.v2.gk";
    ASSERT_TRUE (sketch.replaceWithText ("x"));

    GlimmerkeyAudioProcessor p;
    EXPECT_EQ (savedXml (p)->getStringAttribute ("displayName"), "Untitled");
    p.stateStore().instanceName = "Bass";
    EXPECT_EQ (savedXml (p)->getStringAttribute ("displayName"), "Bass");
    auto doc = savedXml (p);
    doc->setAttribute ("sketchPath", sketch.getFullPathName());
    restoreXml (p, *doc);
    EXPECT_EQ (savedXml (p)->getStringAttribute ("displayName"), "groove.v2");
}

TEST (StateWriter, BoundPatternAndFingerprint)
{
    GlimmerkeyAudioProcessor p;
    p.getMainSequence().addNote (richNote (60, 0.0));
    auto& bridge = p.arrangement().addPattern ("Bridge", 8.0);
    bridge.sequence()->addNote (richNote (50, 0.0));
    bridge.sequence()->addNote (richNote (52, 1.0));

    const auto unbound = savedXml (p);
    EXPECT_EQ (unbound->getIntAttribute ("noteCount"), 1);
    EXPECT_EQ (unbound->getStringAttribute ("nativeSha256").length(), 64);
    EXPECT_EQ (savedXml (p)->getStringAttribute ("nativeSha256"), unbound->getStringAttribute ("nativeSha256"));

    p.stateStore().boundPatternId = bridge.id;
    const auto bound = savedXml (p);
    EXPECT_EQ (bound->getIntAttribute ("boundPattern"), bridge.id);
    EXPECT_EQ (bound->getIntAttribute ("noteCount"), 2);
    EXPECT_NE (bound->getStringAttribute ("nativeSha256"), unbound->getStringAttribute ("nativeSha256"));

    p.stateStore().boundPatternId = 999;
    const auto missing = savedXml (p);
    EXPECT_EQ (missing->getIntAttribute ("boundPattern"), 0);
    EXPECT_EQ (missing->getStringAttribute ("nativeSha256"), unbound->getStringAttribute ("nativeSha256"));
}

TEST (StateWriter, MoreThan20000NotesLeaveTheFingerprintOutAndTheCacheAlone)
{
    GlimmerkeyAudioProcessor p;
    auto& main = p.getMainSequence();
    model::NoteSequence::NoteList notes (20000);
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i].startBeat = (double) i * 0.25;
    main.replaceAllNotes (notes);
    const auto at20000 = savedXml (p);
    EXPECT_TRUE (at20000->hasAttribute ("nativeSha256"));

    main.addNote (model::NoteData {});
    const auto at20001 = savedXml (p);
    EXPECT_EQ (at20001->getIntAttribute ("noteCount"), 20001);
    EXPECT_FALSE (at20001->hasAttribute ("nativeSha256"));
    EXPECT_EQ (p.stateStore().fingerprint.cachedValue(), at20000->getStringAttribute ("nativeSha256"));
}

TEST (StateWriter, ElementsWrittenOnlyWhenTheyHoldSomething)
{
    GlimmerkeyAudioProcessor empty;
    const auto plain = savedXml (empty);
    ASSERT_NE (plain->getChildByName ("ParamMappings"), nullptr);
    EXPECT_EQ (plain->getChildByName ("ParamMappings")->getNumChildElements(), 0);
    for (auto* absent : { "HostedPlugin", "States", "TriggerCues", "SavedDesigns", "videoMarkers", "SavedExprGrads",
                          "CCLanes", "CustomNoteSettings" })
        EXPECT_EQ (plain->getChildByName (absent), nullptr) << absent;
    for (auto* present : { "FxChain", "MidiGenerator", "VoiceRoutes", "Notes", "Theme", "BisModRoutes", "Arrangement" })
        EXPECT_NE (plain->getChildByName (present), nullptr) << present;
    EXPECT_FALSE (plain->hasAttribute ("videoPath"));
    EXPECT_FALSE (plain->hasAttribute ("iaOffBitwig"));

    GlimmerkeyAudioProcessor rich;
    buildRichSketch (rich);
    const auto full = savedXml (rich);
    const juce::StringArray order { "ParamMappings", "FxChain", "MidiGenerator", "VoiceRoutes", "Notes", "States",
                                    "triggerModRoute0Curve", "triggerModRoute1Curve", "TriggerCues", "Theme", "BisModRoutes", "SavedDesigns",
                                    "videoMarkers", "SavedExprGrads", "CCLanes", "Arrangement", "CustomNoteSettings" };
    juce::StringArray written;
    for (auto* child : full->getChildIterator())
        written.add (child->getTagName());
    EXPECT_EQ (written.joinIntoString (","), order.joinIntoString (","));
    EXPECT_EQ (full->getChildByName ("ParamMappings")->getNumChildElements(), 1);

    // Optional cue values: loopDur 0 and sync 0 are left out, loopBack 0 is written.
    const auto* cue = full->getChildByName ("TriggerCues")->getChildElement (0);
    EXPECT_TRUE (cue->hasAttribute ("loopBack"));
    EXPECT_TRUE (cue->hasAttribute ("sync"));
    const auto* second = full->getChildByName ("TriggerCues")->getChildElement (1);
    for (auto* absent : { "loopDur", "loopBack", "sync" })
        EXPECT_FALSE (second->hasAttribute (absent)) << absent;
}

TEST (StateWriter, ARestoredHostedPluginElementIsSavedUntilTheInstrumentIsUnloaded)
{
    GlimmerkeyAudioProcessor p;
    auto doc = savedXml (p);
    auto* hosted = new juce::XmlElement ("HostedPlugin");
    hosted->setAttribute ("file", "/opt/plugins/Synth.vst3");
    doc->prependChildElement (hosted);
    restoreXml (p, *doc);

    EXPECT_FALSE (p.synthHost().isLoaded());
    const auto saved = savedXml (p);
    ASSERT_NE (saved->getFirstChildElement(), nullptr);
    EXPECT_EQ (saved->getFirstChildElement()->getTagName(), "HostedPlugin");
    EXPECT_EQ (saved->getFirstChildElement()->getStringAttribute ("file"), "/opt/plugins/Synth.vst3");

    p.dropKeptHostedElement();
    EXPECT_EQ (savedXml (p)->getChildByName ("HostedPlugin"), nullptr);
}

TEST (StateWriter, TheStreamedStateBlockIsTheLibrarysBlockOfTheSameDocument)
{
    GlimmerkeyAudioProcessor p;
    buildRichSketch (p);
    // Text, markup and characters past ASCII in the kept elements and in a note-holding pattern.
    p.stateStore().instanceName = juce::String::fromUTF8 ("Lead \"A\" <1> & \xc3\xa9\nsecond line");

    const auto tree = processor::state::StateWriter::write (p.stateParts());
    ASSERT_NE (tree->getChildByName ("Notes"), nullptr);
    ASSERT_GT (tree->getChildByName ("Notes")->getNumChildElements(), 1);
    juce::MemoryBlock expected;
    juce::AudioProcessor::copyXmlToBinary (*tree, expected);

    juce::MemoryBlock streamed;
    p.getStateInformation (streamed);
    EXPECT_EQ (streamed.getSize(), expected.getSize());
    EXPECT_TRUE (streamed == expected);

    // An empty sketch, too: the notes element is empty there.
    GlimmerkeyAudioProcessor empty;
    const auto emptyTree = processor::state::StateWriter::write (empty.stateParts());
    juce::AudioProcessor::copyXmlToBinary (*emptyTree, expected);
    empty.getStateInformation (streamed);
    EXPECT_TRUE (streamed == expected);
}

TEST (StateWriter, AFingerprintMadeWhileTheNotesAreStreamedIsTheOneMadeOnItsOwn)
{
    // Two equal sketches: one hashes its notes while its state block is written, the other
    // hashes them on their own for the element tree.
    GlimmerkeyAudioProcessor streamedFirst, treeFirst;
    buildRichSketch (streamedFirst);
    buildRichSketch (treeFirst);

    for (const int velocity : { 0, 77 })
    {
        SCOPED_TRACE (velocity);
        if (velocity != 0) // an edit: neither cached fingerprint is current any more
            for (auto* p : { &streamedFirst, &treeFirst })
                p->getMainSequence().setNoteVelocity (p->getMainSequence().copyNotes().front().id, velocity);

        const auto streamed = saveState (streamedFirst);
        const auto tree = processor::state::StateWriter::write (treeFirst.stateParts());
        const auto fingerprint = streamed.xml->getStringAttribute ("nativeSha256");
        EXPECT_EQ (fingerprint.length(), 64);
        EXPECT_EQ (fingerprint, tree->getStringAttribute ("nativeSha256"));
        EXPECT_EQ (streamedFirst.stateStore().fingerprint.cachedValue(), fingerprint);

        // The block is otherwise the library's block of the same document.
        juce::MemoryBlock expected;
        juce::AudioProcessor::copyXmlToBinary (*processor::state::StateWriter::write (streamedFirst.stateParts()), expected);
        EXPECT_TRUE (streamed.block == expected);

        // Into a block that held something shorter: it grows, and nothing of the old bytes stays.
        juce::MemoryBlock reused ("leftover", 8);
        streamedFirst.getStateInformation (reused);
        EXPECT_TRUE (reused == expected);
    }
}

namespace
{
/** Enough notes with curves, each unlike its neighbours, that they are written (and read back)
    in parts side by side. */
model::NoteSequence::NoteList longNoteList (int count)
{
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        auto n = richNote (30 + i % 70, i * 0.37);
        n.velocity = 1 + i % 127;
        n.microPitch = (i % 11 - 5) * 0.0173;
        n.pitchPoints[1].pitch = std::sin (i * 0.7) * 3.0;
        n.pressurePoints[1].time = 0.5 + (i % 13) * 1.0e-6;
        notes.push_back (n);
    }
    return notes;
}
} // namespace

TEST (StateWriter, ALongNoteListWrittenInPartsIsTheLibrarysBlockAndReadsBackTheSame)
{
    // Enough notes that they are written, and read back, in parts side by side.
    GlimmerkeyAudioProcessor streamedFirst, treeFirst;
    const auto notes = longNoteList (4321);
    for (auto* p : { &streamedFirst, &treeFirst })
    {
        buildRichSketch (*p);
        p->getMainSequence().setNotesWithNewIds (notes);
    }

    // A block the same to the byte as one already read reads the same, through the library's
    // parse and through a restore alike: each block is read once.
    juce::MemoryBlock readBack;
    std::unique_ptr<juce::XmlElement> readBackXml;
    for (const bool fingerprintCached : { false, true })
    {
        SCOPED_TRACE (fingerprintCached);
        juce::MemoryBlock streamed;
        streamedFirst.getStateInformation (streamed);
        const bool readBefore = readBackXml != nullptr && streamed == readBack;
        if (! readBefore)
        {
            readBack = streamed;
            readBackXml = juce::AudioProcessor::getXmlFromBinary (streamed.getData(), (int) streamed.getSize());
        }
        ASSERT_NE (readBackXml, nullptr);
        const auto& streamedXml = *readBackXml;
        const auto tree = processor::state::StateWriter::write (treeFirst.stateParts());
        EXPECT_EQ (streamedXml.getStringAttribute ("nativeSha256"), tree->getStringAttribute ("nativeSha256"));
        ASSERT_EQ (streamedXml.getChildByName ("Notes")->getNumChildElements(), (int) notes.size());

        juce::MemoryBlock expected;
        juce::AudioProcessor::copyXmlToBinary (*processor::state::StateWriter::write (streamedFirst.stateParts()), expected);
        EXPECT_EQ (streamed.getSize(), expected.getSize());
        EXPECT_TRUE (streamed == expected);

        if (readBefore)
            continue;
        GlimmerkeyAudioProcessor restored;
        restoreState (restored, streamed);
        // As the whole element read through the library's parse reads.
        const auto read = restored.getMainSequence().copyNotes();
        const auto whole = model::readNotesXml (*streamedXml.getChildByName ("Notes"), (int) notes.size());
        ASSERT_EQ (read.size(), whole.size());
        for (size_t i = 0; i < read.size(); ++i)
        {
            auto withSameId = read[i];
            withSameId.id = whole[i].id;
            ASSERT_TRUE (withSameId == whole[i]) << "note " << i;
        }
    }
}

TEST (StateWriter, SavesAfterEditsReuseOnlyTheTextOfNotesLeftAlone)
{
    // A host saves after every few edits; each save is still the library's block of the whole
    // document, with the fingerprint a twin sketch, saved only as an element tree, makes of the
    // notes as they are then.
    GlimmerkeyAudioProcessor p, twin;
    const auto notes = longNoteList (2100);
    for (auto* each : { &p, &twin })
    {
        buildRichSketch (*each);
        each->getMainSequence().setNotesWithNewIds (notes);
    }
    // Ids are read from the sequence's own list under its lock: an edit needs one, not a copy
    // of every note.
    const auto idAt = [] (model::NoteSequence& s, size_t index) {
        const std::lock_guard<std::mutex> lock (s.mutex());
        return s.notesLocked()[index].id;
    };
    const auto velocityAt = [idAt] (size_t index, int velocity) {
        return [idAt, index, velocity] (model::NoteSequence& s) { s.setNoteVelocity (idAt (s, index), velocity); };
    };

    struct Step
    {
        const char* name;
        std::function<void (model::NoteSequence&)> edit;
        bool fingerprintKnown = false; ///< made for the element tree before the save
    };
    const Step steps[] = {
        { "the first save", [] (model::NoteSequence&) {} },
        { "nothing changed", [] (model::NoteSequence&) {} },
        { "a velocity in the middle", velocityAt (1500, 3) },
        { "the first note", velocityAt (0, 4) },
        { "a note added before all", [] (model::NoteSequence& s) { s.addNote (richNote (40, 0.0)); } },
        { "the last note removed", [idAt] (model::NoteSequence& s) { s.removeNote (idAt (s, (size_t) s.noteCount() - 1)); } },
        // That save writes no notes document; the next edit's save needs one for its chunk.
        { "an edit saved with its fingerprint known", velocityAt (2000, 6), true },
        { "an edit in another chunk", velocityAt (100, 7) },
        { "the notes replaced", [&notes] (model::NoteSequence& s) { s.setNotesWithNewIds (notes); } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.edit (p.getMainSequence());
        step.edit (twin.getMainSequence());
        if (step.fingerprintKnown)
            processor::state::StateWriter::write (p.stateParts());

        juce::MemoryBlock streamed;
        p.getStateInformation (streamed);
        const auto tree = processor::state::StateWriter::write (p.stateParts());
        juce::MemoryBlock expected;
        juce::AudioProcessor::copyXmlToBinary (*tree, expected);
        EXPECT_EQ (streamed.getSize(), expected.getSize());
        EXPECT_TRUE (streamed == expected);
        // The save is that tree's block, so the tree holds the fingerprint the host was given
        // (read from it rather than from a parse of the block).
        const auto fingerprint = tree->getStringAttribute ("nativeSha256");
        EXPECT_EQ (fingerprint.length(), 64);
        // The twin's root element carries the fingerprint its element tree would: the notes are
        // hashed the same way whether or not they are written beside it.
        EXPECT_EQ (fingerprint, processor::state::StateWriter::writeRootElement (twin.stateParts())->getStringAttribute ("nativeSha256"));
    }
}

// The saved-state watcher compares the window's values apart, a few times a second: in the
// comparison root they could only be the start values, the same on every look.
TEST (StateWriter, TheComparisonRootLeavesTheWindowsValuesOutAndKeepsTheSketchs)
{
    GlimmerkeyAudioProcessor p;
    p.viewState().set (processor::state::viewkeys::viewZoomX, 6.5f);
    const auto saved = processor::state::StateWriter::writeRootElement (p.stateParts());
    const auto compared = processor::state::StateWriter::writeRootElementForComparison (p.stateParts());
    for (const char* windowValue : { "editorW", "editorH", "viewZoomX", "loopMarkerGhosted" })
    {
        SCOPED_TRACE (windowValue);
        EXPECT_TRUE (saved->hasAttribute (windowValue));
        EXPECT_FALSE (compared->hasAttribute (windowValue));
    }
    for (const char* sketchValue : { "tempoBpm", "timeSigNum", "mpePitchBendRange", "noteCount" })
    {
        SCOPED_TRACE (sketchValue);
        EXPECT_TRUE (compared->hasAttribute (sketchValue));
    }
}

TEST (StateWriter, ASaveOfMoreTextThanTheNotesCacheKeepsHoldsNoCopyOfItBesideTheBlock)
{
    // The cache keeps the text of a few tens of thousands of notes; here its cap stands far below
    // the text of a few thousand, as a whole big sketch's text stands above the real one. Such a
    // save once wrote every chunk's text into the cache (the state's and the notes document's),
    // put the block together from it and only then dropped it all: the peak of every save of a
    // big sketch held its text three times.
    GlimmerkeyAudioProcessor p;
    buildRichSketch (p);
    p.getMainSequence().setNotesWithNewIds (longNoteList (2200));
    auto& cache = p.stateStore().notesText;
    cache.maxBytes = std::size_t (64) << 10;

    juce::MemoryBlock expected;
    juce::AudioProcessor::copyXmlToBinary (*processor::state::StateWriter::write (p.stateParts()), expected);
    for (int save = 0; save < 2; ++save)
    {
        SCOPED_TRACE (save);
        juce::MemoryBlock block;
        std::int64_t peak = 0;
        {
            HeapHighWater heap;
            p.getStateInformation (block);
            peak = heap.peakBytes();
        }
        EXPECT_TRUE (block == expected);
        EXPECT_LT (peak, (std::int64_t) block.getSize() / 4) << "of a block of " << block.getSize() << " bytes";
        EXPECT_TRUE (cache.pieces.empty());
    }

    // Under its cap the cache still keeps the text for the next save.
    cache.maxBytes = processor::state::NotesTextCache::defaultMaxBytes;
    juce::MemoryBlock block;
    p.getStateInformation (block);
    EXPECT_TRUE (block == expected);
    ASSERT_FALSE (cache.pieces.empty());
    EXPECT_GT (cache.pieces.front().stateText.size(), 0u);
}
