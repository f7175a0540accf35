/*
 * Serves note counts and notes from a copy cached in each entry, which refreshCaches renews when
 * the instance's version has changed. Hidden instances, edit targets, replacers and set-up readers
 * sit in maps of their own, keyed by address. Functions supplied by an instance are copied under
 * the mutex and called after it is released, so they may use the registry themselves. Anything
 * looked up before such a call has to be looked up again afterwards.
 */
#include "processor/instances/InstanceRegistry.h"

// What the roll's link panel and ghost notes read of the other instances.

namespace glimmerkey::processor
{
int InstanceRegistry::otherInstanceCount (Instance caller) const
{
    std::lock_guard<std::mutex> lock (mutex);
    int count = 0;
    // A caller that is not registered matches no entry, so the full number of instances comes
    // back.
    for (const auto& [inst, entry] : entries)
        count += inst != caller ? 1 : 0;
    return count;
}

// Call without holding the mutex, which is taken here once to collect the getters and again for
// each changed instance.
void InstanceRegistry::refreshCaches (const std::vector<Instance>& instances)
{
    struct Pending
    {
        Instance instance;
        NotesGetter notes;
        VersionGetter version;
        std::uint64_t cached;
    };
    std::vector<Pending> pending;
    {
        std::lock_guard<std::mutex> lock (mutex);
        // Unknown instances and those lacking either getter are skipped, and their cached notes
        // stay as they are.
        for (auto inst : instances)
            if (const auto it = entries.find (inst); it != entries.end() && it->second.versionGetter && it->second.notesGetter)
                pending.push_back ({ inst, it->second.notesGetter, it->second.versionGetter, it->second.cachedVersion });
    }
    for (const auto& p : pending)
    {
        const auto version = p.version();
        // A new entry starts with a cached version of all ones, so a first version of 0 still
        // counts as changed and gets copied.
        if (version == p.cached)
            continue;
        // Copied after the version was read: an edit in between stores newer notes under the older
        // number, which costs one extra copy next time instead of leaving the cache stale.
        auto notes = p.notes();
        std::lock_guard<std::mutex> lock (mutex);
        // The instance may have been unregistered while its getters ran, so the entry is searched
        // for again.
        if (const auto it = entries.find (p.instance); it != entries.end())
        {
            it->second.cachedNotes = std::move (notes);
            it->second.cachedVersion = version;
        }
    }
}

std::vector<InstanceRegistry::InstanceInfo> InstanceRegistry::otherInstances (Instance caller)
{
    std::vector<Instance> all;
    {
        std::lock_guard<std::mutex> lock (mutex);
        for (const auto& [inst, entry] : entries)
            all.push_back (inst);
    }
    refreshCaches (all);
    // An instance registered since the first lock is listed too, with a count of 0 until the next
    // call refreshes its cache.
    std::lock_guard<std::mutex> lock (mutex);
    std::vector<InstanceInfo> result;
    for (const auto& [inst, entry] : entries)
        result.push_back ({ inst, entry.displayName, entry.colour, (int) entry.cachedNotes.size(), inst == caller });
    return result;
}

std::vector<InstanceRegistry::LinkedNote> InstanceRegistry::copyNotesOf (Instance caller, const std::set<Instance>& excluded)
{
    std::vector<Instance> wanted;
    {
        std::lock_guard<std::mutex> lock (mutex);
        for (const auto& [inst, entry] : entries)
            if (inst != caller && excluded.count (inst) == 0)
                wanted.push_back (inst);
    }
    refreshCaches (wanted);
    std::lock_guard<std::mutex> lock (mutex);
    std::vector<LinkedNote> result;
    // Walks the earlier list, not the entries, so an instance that arrived meanwhile is left out
    // and one that went away is skipped.
    for (auto inst : wanted)
        if (const auto it = entries.find (inst); it != entries.end())
            for (const auto& note : it->second.cachedNotes)
                result.push_back ({ note, it->second.colour, it->second.displayName, inst });
    return result;
}

std::set<InstanceRegistry::Instance> InstanceRegistry::loadHiddenInstances (Instance caller)
{
    std::lock_guard<std::mutex> lock (mutex);
    auto& record = ghostVisibility[caller];
    record.primed = true;
    // insert reports true just the first time an instance is seen. With A seen and shown, a newly
    // registered B becomes hidden while A stays visible.
    for (const auto& [inst, entry] : entries)
        if (inst != caller && record.seen.insert (inst).second)
            record.hidden.insert (inst);
    return record.hidden;
}

void InstanceRegistry::storeHiddenInstances (Instance caller, const std::set<Instance>& hidden)
{
    std::lock_guard<std::mutex> lock (mutex);
    auto& record = ghostVisibility[caller];
    record.primed = true;
    // The seen set is left alone, so an instance that loadHiddenInstances has not met yet is still
    // added as hidden on the next load.
    record.hidden = hidden;
}

void InstanceRegistry::setEditTarget (Instance editor, Instance target)
{
    std::lock_guard<std::mutex> lock (mutex);
    // Null is stored like any other target, and editTargetOf gives the same answer for it as for a
    // missing record.
    editTargets[editor] = target;
}

InstanceRegistry::Instance InstanceRegistry::editTargetOf (Instance editor) const
{
    std::lock_guard<std::mutex> lock (mutex);
    const auto it = editTargets.find (editor);
    return it != editTargets.end() ? it->second : nullptr;
}

void InstanceRegistry::setNotesReplacer (Instance inst, NotesReplacer replacer)
{
    std::lock_guard<std::mutex> lock (mutex);
    notesReplacers[inst] = std::move (replacer);
}

bool InstanceRegistry::replaceNotesOf (Instance inst, const std::vector<model::NoteData>& notes)
{
    NotesReplacer replacer;
    {
        std::lock_guard<std::mutex> lock (mutex);
        // Replacers can be set for an instance that is not registered, so having one is not
        // enough.
        if (entries.count (inst) == 0)
            return false;
        if (const auto it = notesReplacers.find (inst); it != notesReplacers.end())
            replacer = it->second;
    }
    if (replacer == nullptr)
        return false;
    // Runs on the calling thread with the mutex free. True means that the replacer was called, not
    // that the notes changed.
    replacer (notes);
    return true;
}

void InstanceRegistry::setSynthSetUpReader (Instance inst, SynthSetUpReader reader)
{
    std::lock_guard<std::mutex> lock (mutex);
    synthReaders[inst] = std::move (reader);
}

std::optional<InstanceRegistry::SynthSetUp> InstanceRegistry::readSynthSetUpOf (Instance inst) const
{
    SynthSetUpReader reader;
    {
        std::lock_guard<std::mutex> lock (mutex);
        // Registration is checked apart from the reader, as the two are kept in separate maps.
        if (entries.count (inst) == 0)
            return std::nullopt;
        if (const auto it = synthReaders.find (inst); it != synthReaders.end())
            reader = it->second;
    }
    // The reader asks the instance's hosted instrument for its state: never under the lock.
    if (reader == nullptr)
        return std::nullopt;
    // The set-up owns its XML element and can only be moved, so the reader has to build a new one
    // for each call and the caller owns the result.
    return reader();
}
} // namespace glimmerkey::processor
