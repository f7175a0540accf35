/*
 * Tests how plug-in instances that share one registry follow each other's notes, edit each other
 * and get their own instrument back. A fake instance hands the registry callbacks for reading its
 * notes and version, for hearing that another instance went away and for having its notes
 * replaced. Destroying a fake instance unregisters it, which is how the tests make a source
 * disappear. Each test declares the registry before its instances, because their destructors still
 * call into it.
 */
#include "model/EditTransaction.h"
#include "processor/instances/InstanceLinks.h"

#include <gtest/gtest.h>

using namespace glimmerkey::processor;
using glimmerkey::model::NoteData;
using glimmerkey::model::NoteSequence;

namespace
{
/** A stand-in for a plug-in instance: its main sequence and its links, registered like one. */
struct FakeInstance
{
    InstanceRegistry& registry;
    NoteSequence sequence;
    // Built from the sequence and the registry, so both must stay declared above it. Being the
    // last member, it is also destroyed first, while the sequence still exists.
    InstanceLinks links { sequence, this, registry };

    explicit FakeInstance (InstanceRegistry& r) : registry (r)
    {
        // Notes are offered through the links, not straight from the sequence: while this instance
        // follows another, its sequence holds the followed notes and not its own.
        registry.registerInstance (this, [this] { return links.notesForLinks(); }, [this] { return sequence.version(); });
        registry.addRemovalCallback (this, [this] (InstanceRegistry::Instance removed) { links.onInstanceRemoved (removed); });
        // The transaction lasts until the lambda returns, so it spans the whole replacement. The
        // link tests expect edits handed to this instance to add exactly one undo step.
        registry.setNotesReplacer (this, [this] (const NoteSequence::NoteList& notes) {
            const glimmerkey::model::EditTransaction edit (sequence);
            sequence.setNotesWithNewIds (notes);
        });
    }

    // The registered callbacks capture this. The destructor body runs before the members are
    // destroyed, so the entry goes while links and sequence are still alive.
    ~FakeInstance() { registry.unregisterInstance (this); }

    void setNotes (std::initializer_list<int> keys)
    {
        NoteSequence::NoteList list;
        double start = 0.0;
        for (auto k : keys)
        {
            NoteData n;
            n.noteNumber = k;
            // Notes lie one beat apart in the order given: { 60, 62 } starts at beats 0 and 1.
            n.startBeat = start++;
            list.push_back (n);
        }
        sequence.setNotesWithNewIds (list);
    }

    // Returns note numbers only, so comparisons ignore ids and positions; replaced notes get new
    // ids and still compare equal.
    std::vector<int> keys() const
    {
        std::vector<int> out;
        for (const auto& n : sequence.copyNotes())
            out.push_back (n.noteNumber);
        return out;
    }
};
} // namespace

TEST (InstanceRegistry, NamesAreNeverReusedAndColoursFollowTheLiveCount)
{
    InstanceRegistry registry;
    auto a = std::make_unique<FakeInstance> (registry);
    auto b = std::make_unique<FakeInstance> (registry);
    auto c = std::make_unique<FakeInstance> (registry);
    EXPECT_EQ (registry.getDisplayName (a.get()), "Glimmerkey 1");
    EXPECT_EQ (registry.getDisplayName (b.get()), "Glimmerkey 2");
    EXPECT_EQ (registry.getDisplayName (c.get()), "Glimmerkey 3");
    EXPECT_EQ (registry.getColour (a.get()), 0xFF6366F1u);
    EXPECT_EQ (registry.getColour (b.get()), 0xFFEC4899u);
    EXPECT_EQ (registry.getColour (c.get()), 0xFF14B8A6u);

    // With b gone two instances are live, so d takes the third colour, which c already has: live
    // instances can share a colour. The name counter runs on to 4 and does not hand out 2 again.
    b.reset();
    auto d = std::make_unique<FakeInstance> (registry);
    EXPECT_EQ (registry.getDisplayName (d.get()), "Glimmerkey 4");
    EXPECT_EQ (registry.getColour (d.get()), 0xFF14B8A6u);

    registry.setInstanceName (d.get(), "");
    EXPECT_EQ (registry.getDisplayName (d.get()), "Glimmerkey");
    registry.setInstanceName (reinterpret_cast<const void*> (0x1), "ghost"); // not registered: ignored
    // a, c and d are left; renaming an unknown address added no entry.
    EXPECT_EQ (registry.getInstances().size(), 3u);
}

TEST (InstanceRegistry, RegisteringTwiceKeepsTheFirstEntry)
{
    InstanceRegistry registry;
    int token = 0;
    // Instances are told apart by address alone, so a plain int will do. The callbacks can be null
    // because the test asks only for names, the count and registration.
    registry.registerInstance (&token, nullptr, nullptr);
    registry.registerInstance (&token, nullptr, nullptr);
    EXPECT_EQ (registry.getInstances().size(), 1u);
    EXPECT_EQ (registry.getDisplayName (&token), "Glimmerkey 1");
    registry.unregisterInstance (&token);
    EXPECT_FALSE (registry.isRegistered (&token));
}

TEST (InstanceLinks, FollowingAndLosingTheSourcePutsOwnNotesBack)
{
    InstanceRegistry registry;
    FakeInstance follower (registry);
    auto source = std::make_unique<FakeInstance> (registry);
    follower.setNotes ({ 60, 62 });
    source->setNotes ({ 70, 71, 72 });

    follower.links.linkTo (source.get());
    EXPECT_EQ (follower.keys(), (std::vector<int> { 70, 71, 72 }));
    // Other instances still see the follower's own notes.
    EXPECT_EQ (follower.links.notesForLinks().size(), 2u);

    // Linking again to the same source copies nothing, it only asks for a relink.
    source->setNotes ({ 50 });
    follower.links.linkTo (source.get());
    // The source already holds 50 here; its edits reach the follower on a pull, not when they are
    // made.
    EXPECT_EQ (follower.keys(), (std::vector<int> { 70, 71, 72 }));
    EXPECT_TRUE (follower.links.takeRelinkRequest());

    follower.links.pullLinkedNotes();
    EXPECT_EQ (follower.keys(), (std::vector<int> { 50 }));

    // Unregistering in the destructor runs the follower's removal callback, so the follower has
    // its own notes back by the time reset returns.
    source.reset(); // the followed instance goes away
    EXPECT_EQ (follower.keys(), (std::vector<int> { 60, 62 }));
    EXPECT_EQ (follower.links.getLinkSource(), nullptr);
    follower.sequence.undo();
    EXPECT_EQ (follower.keys(), (std::vector<int> { 50 })); // the followed notes, one step back
}

TEST (InstanceLinks, TheFollowedNotesLeftOneStepBackAreTheSourcesLastOnes)
{
    // A follower whose window is closed pulls nothing while the source is edited: when the
    // source goes, undo still brings back what it held last, in one step.
    InstanceRegistry registry;
    FakeInstance follower (registry);
    auto source = std::make_unique<FakeInstance> (registry);
    follower.setNotes ({ 60, 62 });
    source->setNotes ({ 70, 71, 72 });
    follower.links.linkTo (source.get());
    source->setNotes ({ 74, 76 });

    // Losing the source adds two steps to the follower's history: the source's last notes, 74 and
    // 76, then the own notes on top. The first undo therefore shows 74, 76 and the second the
    // notes of the earlier pull.
    source.reset();
    EXPECT_EQ (follower.keys(), (std::vector<int> { 60, 62 }));
    follower.sequence.undo();
    EXPECT_EQ (follower.keys(), (std::vector<int> { 74, 76 }));
    follower.sequence.undo();
    EXPECT_EQ (follower.keys(), (std::vector<int> { 70, 71, 72 }));

    // Unchanged since the last pull: no second copy of the same notes in the history.
    FakeInstance other (registry);
    auto still = std::make_unique<FakeInstance> (registry);
    other.setNotes ({ 40 });
    still->setNotes ({ 50, 52 });
    other.links.linkTo (still.get());
    const int depth = other.sequence.undoDepth();
    still.reset();
    EXPECT_EQ (other.keys(), (std::vector<int> { 40 }));
    // Only the return to the own notes counts. Recording 50, 52 again would have made it depth +
    // 2, and one undo would appear to change nothing but the history.
    EXPECT_EQ (other.sequence.undoDepth(), depth + 1);
    other.sequence.undo();
    EXPECT_EQ (other.keys(), (std::vector<int> { 50, 52 }));
}

TEST (InstanceLinks, LosingTheInstrumentSourceRestoresOwnInstrumentAndMappings)
{
    InstanceRegistry registry;
    FakeInstance copier (registry);
    auto source = std::make_unique<FakeInstance> (registry);

    // Starts at -1 so that a restored mode of 0 can be told from a hook that was never called.
    int mode = -1, unloads = 0;
    std::vector<std::pair<int, int>> mapped;
    std::vector<int> unmapped;
    juce::String restoredTag;
    copier.links.setInstrumentHooks ({ [&] (int m) { mode = m; }, [&] { ++unloads; },
                                       [&] (const juce::XmlElement& e) { restoredTag = e.getTagName(); },
                                       [&] (int macro) { unmapped.push_back (macro); },
                                       [&] (int macro, int target, const juce::String&, int) { mapped.emplace_back (macro, target); },
                                       {} });

    // The position in the list is the macro number. Macro 0 pointed at target 5, so it is mapped
    // again; macro 1 has target -1, meaning none, so it goes to the unmapping hook instead.
    copier.links.saveSynthSnapshot (source.get(), std::make_unique<juce::XmlElement> ("HostedPlugin"), 0,
                                    { { 5, "Cutoff" }, { -1, {} } });
    source.reset();

    EXPECT_EQ (mode, 0);
    EXPECT_EQ (unloads, 1);
    EXPECT_EQ (restoredTag, "HostedPlugin");
    EXPECT_EQ (mapped, (std::vector<std::pair<int, int>> { { 0, 5 } }));
    EXPECT_EQ (unmapped, (std::vector<int> { 1 }));
    EXPECT_EQ (copier.links.getSynthSource(), nullptr);
}

TEST (InstanceLinks, LinkingToAnUnregisteredInstanceDoesNothing)
{
    InstanceRegistry registry;
    FakeInstance a (registry);
    a.setNotes ({ 60 });
    int stranger = 0;
    a.links.linkTo (&stranger);
    // An instance is registered itself, so being registered is not enough to be accepted as a
    // source.
    a.links.linkTo (&a);
    EXPECT_EQ (a.links.getLinkSource(), nullptr);
    EXPECT_EQ (a.keys(), (std::vector<int> { 60 }));
}

TEST (InstanceLinks, EditsMadeThroughALinkGoBackAndTwoInstancesCannotEditEachOther)
{
    InstanceRegistry registry;
    FakeInstance editor (registry), target (registry);
    editor.setNotes ({ 60 });
    target.setNotes ({ 70, 71 });

    editor.links.linkTo (&target);
    ASSERT_EQ (editor.keys(), (std::vector<int> { 70, 71 }));
    EXPECT_EQ (registry.editTargetOf (&editor), &target);

    // The target cannot link back while it is being edited.
    target.links.linkTo (&editor);
    EXPECT_TRUE (target.links.takeLinkRefused());
    EXPECT_FALSE (target.links.takeLinkRefused()) << "read once";
    EXPECT_EQ (target.links.getLinkSource(), nullptr);
    EXPECT_EQ (target.keys(), (std::vector<int> { 70, 71 }));

    NoteData added;
    added.noteNumber = 79;
    added.startBeat = 4.0;
    editor.sequence.addNote (added);
    const int depth = target.sequence.undoDepth();
    // Until this push the new note exists only in the editor. It starts at beat 4, behind the
    // target's notes at beats 0 and 1, which gives 70, 71, 79.
    editor.links.pushLinkedEdits();
    EXPECT_EQ (target.keys(), (std::vector<int> { 70, 71, 79 }));
    EXPECT_EQ (target.sequence.undoDepth(), depth + 1) << "one undo step on the target";
    EXPECT_EQ (editor.links.getSyncedVersion(), editor.sequence.version());

    // An edit not handed over yet still reaches the target when the link ends.
    added.noteNumber = 81;
    editor.sequence.addNote (added);
    // Pending edits must go out before the own notes return. In the other order the target would
    // be handed 60 in place of the edited notes.
    editor.links.unlinkAndRestore();
    EXPECT_EQ (target.keys(), (std::vector<int> { 70, 71, 79, 81 }));
    EXPECT_EQ (editor.keys(), (std::vector<int> { 60 }));
    EXPECT_EQ (registry.editTargetOf (&editor), nullptr);
}

TEST (InstanceRegistry, AnInstanceSeenForTheFirstTimeStartsHiddenAndTheChoiceIsKept)
{
    InstanceRegistry registry;
    FakeInstance a (registry), b (registry);
    // An instance is not listed as hidden from itself, so a sees only b.
    EXPECT_EQ (registry.loadHiddenInstances (&a), (std::set<InstanceRegistry::Instance> { &b }));
    registry.storeHiddenInstances (&a, {});
    EXPECT_TRUE (registry.loadHiddenInstances (&a).empty()) << "shown stays shown";
    FakeInstance c (registry);
    // Storing the empty set settled the choice for b alone; c registered afterwards, so it is new
    // to a and starts hidden.
    EXPECT_EQ (registry.loadHiddenInstances (&a), (std::set<InstanceRegistry::Instance> { &c }));
}
