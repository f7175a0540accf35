/*
 * Lets one plug-in instance take over another's notes or instrument set-up and go back to its own
 * later. Notes come in through linkTo and pullLinkedNotes, local edits go out through
 * pushLinkedEdits, and two version numbers, one per side, tell which way a hand-over is due. What
 * the instance had before sits in `share`, which the note link and the synth swap use together and
 * which goes once neither has a source. linkMutex guards that state and is released around
 * instrument hooks and other instances' getters and replacers, so methods copy what they need
 * first.
 */
#include "processor/instances/InstanceLinks.h"

namespace glimmerkey::processor
{
// Keeps references to the sequence and the registry, so both must outlive this object. Nothing is
// registered here: the owner has to route the registry's removal callback to onInstanceRemoved.
InstanceLinks::InstanceLinks (model::NoteSequence& mainSequence, InstanceRegistry::Instance selfInstance, InstanceRegistry& reg)
    : main (mainSequence), self (selfInstance), registry (reg)
{
}

void InstanceLinks::replaceMainNotes (const model::NoteSequence::NoteList& notes)
{
    // Named so that it lives until the function returns; an unnamed temporary would end before the
    // notes are set.
    const model::EditTransaction edit (main);
    main.setNotesWithNewIds (notes);
}

void InstanceLinks::dropShareIfUnused()
{
    // The caller holds linkMutex. Ending the note link must not throw away an instrument set-up
    // that is still kept, nor the other way round, so both sources have to be null.
    if (share != nullptr && synthSource == nullptr && linkSource == nullptr)
        share.reset();
}

void InstanceLinks::linkTo (InstanceRegistry::Instance source)
{
    if (source == nullptr || source == self || ! registry.isRegistered (source))
        return;

    {
        std::lock_guard<std::mutex> lock (linkMutex);
        if (linkSource == source)
        {
            // The notes are not copied again here; the flag waits for takeRelinkRequest, which
            // clears it on reading.
            relinkRequested.store (true);
            return;
        }
    }

    // Two instances editing each other's notes would hand the same notes back and forth.
    if (registry.editTargetOf (source) == self)
    {
        linkRefused.store (true);
        return;
    }

    // Copied through the source's own getter, which takes the source sequence's lock. The version
    // is read first: an edit made during the copy shows as a newer version later.
    const auto seen = registry.versionOf (source);
    const auto copied = registry.copyNotesOf (source);

    std::lock_guard<std::mutex> lock (linkMutex);
    if (share == nullptr)
        share = std::make_unique<LinkShare>();
    // Own notes are saved on the first link only. Moving on from source A to source B finds
    // linkSource set, so A's notes in the main sequence are not mistaken for this instance's own,
    // even when its own list was empty.
    if (share->savedNotes.empty() && linkSource == nullptr)
        share->savedNotes = main.copyNotes();

    main.cancelQueuedState();
    replaceMainNotes (copied);
    // Read after the replacement, so that taking over the notes does not itself count as a local
    // edit to be pushed back.
    syncedVersion = main.version();
    sourceVersionSeen = seen;
    linkSource = source;
    // Takes the registry's mutex while linkMutex is held. The opposite order would risk a
    // deadlock; the registry avoids it by running its callbacks with its own mutex released.
    registry.setEditTarget (self, source);
}

void InstanceLinks::pushLinkedEdits()
{
    InstanceRegistry::Instance target;
    {
        std::lock_guard<std::mutex> lock (linkMutex);
        target = linkSource;
    }
    // A source that has gone away makes this a no-op, and the sync versions stay as they were.
    if (target == nullptr || ! registry.isRegistered (target))
        return;
    const auto notes = main.copyNotes();
    const auto version = main.version();
    registry.replaceNotesOf (target, notes);
    // Read after the hand-over: if the replacement moved the target from version 4 to 5, 5 is
    // remembered, and sourceMovedOn does not report this instance's own push as news.
    const auto targetVersion = registry.versionOf (target);
    std::lock_guard<std::mutex> lock (linkMutex);
    syncedVersion = version;
    sourceVersionSeen = targetVersion;
}

// Overwrites the main sequence without looking for local edits, so a caller that wants to keep
// those compares the versions and pushes first, as unlinkAndRestore does.
void InstanceLinks::pullLinkedNotes()
{
    InstanceRegistry::Instance source;
    {
        std::lock_guard<std::mutex> lock (linkMutex);
        source = linkSource;
    }
    if (source == nullptr || ! registry.isRegistered (source))
        return;

    // Version before notes: if 7 is read and an edit makes it 8 during the copy, 7 is remembered
    // and sourceMovedOn asks for one more pull. In the other order that edit could go unnoticed.
    const auto seen = registry.versionOf (source);
    const auto copied = registry.copyNotesOf (source);
    replaceMainNotes (copied);
    std::lock_guard<std::mutex> lock (linkMutex);
    syncedVersion = main.version();
    sourceVersionSeen = seen;
}

void InstanceLinks::endLink()
{
    {
        std::lock_guard<std::mutex> lock (linkMutex);
        if (linkSource == nullptr)
            return;
    }
    // Edits made here since the last hand-over go to the linked instance before the link ends.
    if (main.version() != getSyncedVersion())
        pushLinkedEdits();

    std::lock_guard<std::mutex> lock (linkMutex);
    // The followed notes stay in the main sequence, so the kept ones are dropped rather than put
    // back.
    if (share != nullptr)
        share->savedNotes.clear();
    linkSource = nullptr;
    syncedVersion = 0;
    registry.setEditTarget (self, nullptr);
    dropShareIfUnused();
}

void InstanceLinks::unlinkAndRestore()
{
    {
        std::lock_guard<std::mutex> lock (linkMutex);
        if (share == nullptr)
            return;
    }
    // Local edits win: when both sides changed, this instance's notes are pushed and the source's
    // are not pulled. During a removal this still reaches the leaving instance, because the
    // registry erases its entry after the callbacks.
    if (main.version() != getSyncedVersion())
        pushLinkedEdits();
    else if (sourceMovedOn())
        pullLinkedNotes(); // the followed notes as they last were become the step undo goes back to

    std::lock_guard<std::mutex> lock (linkMutex);
    // Checked again because the mutex was free during the hand-over above.
    if (share == nullptr)
        return;
    replaceMainNotes (share->savedNotes);
    share->savedNotes.clear();
    linkSource = nullptr;
    syncedVersion = 0;
    registry.setEditTarget (self, nullptr);
    dropShareIfUnused();
}

bool InstanceLinks::sourceMovedOn() const
{
    InstanceRegistry::Instance source;
    std::uint64_t seen;
    {
        // Source and version are copied under one lock so that they belong together; the registry
        // is asked afterwards, since versionOf runs the other instance's getter.
        std::lock_guard<std::mutex> lock (linkMutex);
        source = linkSource;
        seen = sourceVersionSeen;
    }
    return source != nullptr && registry.isRegistered (source) && registry.versionOf (source) != seen;
}

model::NoteSequence::NoteList InstanceLinks::notesForLinks() const
{
    {
        // An instance following this one gets the notes kept aside, so notes taken from a third
        // instance are not passed along as this one's.
        std::lock_guard<std::mutex> lock (linkMutex);
        if (linkSource != nullptr && share != nullptr)
            return share->savedNotes;
    }
    return main.copyNotes();
}

std::optional<model::NoteSequence::NoteList> InstanceLinks::ownNotesWhileLinked() const
{
    std::lock_guard<std::mutex> lock (linkMutex);
    if (linkSource != nullptr && share != nullptr)
        return share->savedNotes;
    return std::nullopt;
}

int InstanceLinks::noteCountForLinks() const
{
    {
        // The same choice of list as in notesForLinks; the two must change together or the count
        // would not match the notes.
        std::lock_guard<std::mutex> lock (linkMutex);
        if (linkSource != nullptr && share != nullptr)
            return (int) share->savedNotes.size();
    }
    return main.noteCount();
}

void InstanceLinks::saveSynthSnapshot (InstanceRegistry::Instance source, std::unique_ptr<juce::XmlElement> hostedState,
                                       int instrumentMode, std::vector<SavedMapping> mappings)
{
    // Overwrites whatever set-up was kept before, unlike swapToLinkedSynth, which leaves an
    // existing one alone.
    std::lock_guard<std::mutex> lock (linkMutex);
    if (share == nullptr)
        share = std::make_unique<LinkShare>();
    share->savedHostedState = std::move (hostedState);
    share->savedInstrumentMode = instrumentMode;
    share->savedMappings = std::move (mappings);
    synthSource = source;
}

void InstanceLinks::restoreSynthSnapshot()
{
    std::unique_ptr<juce::XmlElement> state;
    int mode = 1;
    std::vector<SavedMapping> mappings;
    {
        std::lock_guard<std::mutex> lock (linkMutex);
        // A null element means that no set-up is kept. Moving it out below therefore makes a
        // second call return here.
        if (share == nullptr || share->savedHostedState == nullptr)
            return;
        state = std::move (share->savedHostedState);
        mode = share->savedInstrumentMode;
        mappings = std::move (share->savedMappings);
        share->savedMappings.clear();
        // Cleared before dropShareIfUnused, which would otherwise keep the share. The hooks
        // further down work on the local copies and no longer need it.
        synthSource = nullptr;
        dropShareIfUnused();
    }

    // The hooks call into the hosted instrument: never under the link mutex.
    if (instrumentHooks.setInstrumentMode)
        instrumentHooks.setInstrumentMode (mode);
    if (instrumentHooks.unloadHostedInstrument)
        instrumentHooks.unloadHostedInstrument();
    // The kept element comes back even while a built-in instrument plays: a hosted instrument the
    // user had loaded beside it is theirs too (an element naming none leaves the slot empty).
    if (instrumentHooks.restoreHostedInstrument)
        instrumentHooks.restoreHostedInstrument (*state);

    // Macros past the end of a shorter saved list are left as they are, and entries from index 128
    // on are ignored.
    const auto count = std::min<size_t> (mappings.size(), 128);
    for (size_t i = 0; i < count; ++i)
    {
        if (mappings[i].target < 0)
        {
            if (instrumentHooks.unmapMacro)
                instrumentHooks.unmapMacro ((int) i);
        }
        else if (instrumentHooks.mapMacro)
        {
            instrumentHooks.mapMacro ((int) i, mappings[i].target, mappings[i].name, mappings[i].kind);
        }
    }
}

bool InstanceLinks::swapToLinkedSynth (InstanceRegistry::Instance source, const std::function<void()>& beforeSwap)
{
    if (source == nullptr || source == self || ! instrumentHooks.readOwnSetUp)
        return false;
    // Read before beforeSwap runs, so a refused or failed swap leaves the window and this
    // instance's instrument untouched.
    auto theirs = registry.readSynthSetUpOf (source);
    if (! theirs.has_value())
        return false;
    if (theirs->synthSource == self)
    {
        linkRefused = true;
        return false;
    }
    if (beforeSwap)
        beforeSwap();
    // The set-up in use now, which on a second swap is the one copied from the first source. Its
    // mappings tell applySetUp which macros to clear, even when they are not the ones kept for
    // restoring.
    auto own = instrumentHooks.readOwnSetUp();
    {
        std::lock_guard<std::mutex> lock (linkMutex);
        if (share == nullptr)
            share = std::make_unique<LinkShare>();
        // Swapping on from one linked set-up to another keeps the first one: the user's own.
        if (share->savedHostedState == nullptr)
        {
            // With no hosted instrument an empty element is stored instead of null, because null
            // would make restoreSynthSnapshot return early and leave the copied set-up in place.
            share->savedHostedState = own.hostedState != nullptr ? std::move (own.hostedState)
                                                                 : std::make_unique<juce::XmlElement> ("HostedPlugin");
            share->savedInstrumentMode = own.instrumentMode;
            // Copied, not moved: applySetUp still needs own.mappings.
            share->savedMappings = own.mappings;
        }
        synthSource = source;
    }
    applySetUp (*theirs, own.mappings);
    return true;
}

void InstanceLinks::applySetUp (const InstanceRegistry::SynthSetUp& setUp, const std::vector<SavedMapping>& own)
{
    if (instrumentHooks.setInstrumentMode)
        instrumentHooks.setInstrumentMode (setUp.instrumentMode);
    if (instrumentHooks.unloadHostedInstrument)
        instrumentHooks.unloadHostedInstrument();
    if (setUp.hostedState != nullptr && instrumentHooks.restoreHostedInstrument)
        instrumentHooks.restoreHostedInstrument (*setUp.hostedState);

    // The macros that drive the other instrument come with it; this instance's macros onto its
    // own effects stay unless one of those takes their place.
    const auto drivesInstrument = [] (const SavedMapping& m) { return m.target >= 0 && m.kind < 0; };
    // If macro 3 comes in with target 12 and kind -1, it replaces whatever macro 3 did here. If it
    // comes in with kind 0, it drives the other instance's effect and is skipped; a mapping here
    // of kind 2 then stays, while one of kind -1 is unmapped because its instrument is gone.
    for (size_t i = 0; i < 128; ++i)
    {
        // The defaults, target -1 and kind -1, count as unmapped, so lists shorter than 128 need
        // no separate case.
        const SavedMapping none;
        const auto& mine = i < own.size() ? own[i] : none;
        const auto& incoming = i < setUp.mappings.size() ? setUp.mappings[i] : none;
        if (drivesInstrument (incoming))
        {
            if (instrumentHooks.mapMacro)
                instrumentHooks.mapMacro ((int) i, incoming.target, incoming.name, incoming.kind);
        }
        else if (drivesInstrument (mine) && instrumentHooks.unmapMacro)
        {
            instrumentHooks.unmapMacro ((int) i);
        }
    }
}

void InstanceLinks::onInstanceRemoved (InstanceRegistry::Instance removed)
{
    if (removed == nullptr)
        return;
    // The two links are independent and may name the same instance. Restoring the synth first
    // leaves the share alive for the notes, because linkSource is still set.
    if (getSynthSource() == removed)
        restoreSynthSnapshot();
    if (getLinkSource() == removed)
        unlinkAndRestore();
}

InstanceRegistry::Instance InstanceLinks::getLinkSource() const
{
    std::lock_guard<std::mutex> lock (linkMutex);
    return linkSource;
}

InstanceRegistry::Instance InstanceLinks::getSynthSource() const
{
    std::lock_guard<std::mutex> lock (linkMutex);
    return synthSource;
}

std::uint64_t InstanceLinks::getSyncedVersion() const
{
    std::lock_guard<std::mutex> lock (linkMutex);
    return syncedVersion;
}
} // namespace glimmerkey::processor
