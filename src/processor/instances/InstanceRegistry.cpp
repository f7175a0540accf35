/*
 * Keeps the process-wide table of plug-in instances and answers questions about them by address.
 * An instance registers with functions that read its notes and version, and others reach it
 * through those. One mutex guards the maps, but getters and removal callbacks are copied out and
 * run after it is released, since they take locks of their own or call back in here. Unregistering
 * tells the others first and erases afterwards.
 */
#include "processor/instances/InstanceRegistry.h"

#include <algorithm>

namespace glimmerkey::processor
{
InstanceRegistry& InstanceRegistry::instance()
{
    // Built on the first call; the language makes that initialisation thread-safe.
    static InstanceRegistry registry;
    return registry;
}

void InstanceRegistry::registerInstance (Instance inst, NotesGetter notes, VersionGetter version)
{
    std::lock_guard<std::mutex> lock (mutex);
    // Checked before the counter moves, so a null or repeated registration uses up no number.
    if (inst == nullptr || entries.count (inst) != 0)
        return;

    ++instanceCounter;
    InstanceEntry entry;
    entry.displayName = "Glimmerkey " + juce::String (instanceCounter);
    // Counts live instances, while the name counts registrations: after three instances and one
    // removal, the next is "Glimmerkey 4" with palette[2]. Colours can therefore repeat and do not
    // identify an instance.
    entry.colour = palette[entries.size() % 8];
    entry.notesGetter = std::move (notes);
    entry.versionGetter = std::move (version);
    entries.emplace (inst, std::move (entry));

    for (auto& [other, row] : followTable)
        if (other != inst && row.followsNewInstances)
            row.linked.insert (inst);
}

void InstanceRegistry::unregisterInstance (Instance inst)
{
    std::vector<std::pair<Instance, RemovalCallback>> toCall;
    {
        std::lock_guard<std::mutex> lock (mutex);
        // The leaving instance's own callbacks go first, so it is not told of its own removal.
        removalCallbacks.erase (std::remove_if (removalCallbacks.begin(), removalCallbacks.end(),
                                                [inst] (const auto& p) { return p.first == inst; }),
                                removalCallbacks.end());
        toCall = removalCallbacks;
    }

    // The entry still exists during these calls, so a callback can read the leaving instance's
    // notes and version one last time. InstanceLinks needs that for its final push or pull.
    for (auto& [owner, callback] : toCall)
        if (callback != nullptr)
            callback (inst);

    std::lock_guard<std::mutex> lock (mutex);
    entries.erase (inst);
    followTable.erase (inst);
    for (auto& [other, row] : followTable)
    {
        row.linked.erase (inst);
        row.secondSet.erase (inst);
    }
    ghostVisibility.erase (inst);
    editTargets.erase (inst);
    notesReplacers.erase (inst);
    synthReaders.erase (inst);
    // An address may be reused by a later instance. A target left behind could make linkTo refuse
    // that new instance by mistake.
    for (auto& [other, target] : editTargets)
        if (target == inst)
            target = nullptr;
}

void InstanceRegistry::addRemovalCallback (Instance inst, RemovalCallback callback)
{
    std::lock_guard<std::mutex> lock (mutex);
    // Appended without replacing, so an instance added twice is called twice.
    removalCallbacks.emplace_back (inst, std::move (callback));
}

void InstanceRegistry::setInstanceName (Instance inst, const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mutex);
    const auto it = entries.find (inst);
    if (it != entries.end())
        it->second.displayName = name.isEmpty() ? juce::String ("Glimmerkey") : name;
}

bool InstanceRegistry::isRegistered (Instance inst) const
{
    std::lock_guard<std::mutex> lock (mutex);
    return entries.count (inst) != 0;
}

juce::String InstanceRegistry::getDisplayName (Instance inst) const
{
    std::lock_guard<std::mutex> lock (mutex);
    const auto it = entries.find (inst);
    return it != entries.end() ? it->second.displayName : juce::String();
}

std::uint32_t InstanceRegistry::getColour (Instance inst) const
{
    std::lock_guard<std::mutex> lock (mutex);
    const auto it = entries.find (inst);
    // 0 cannot be mistaken for a palette colour, as those have 0xFF in the top byte.
    return it != entries.end() ? it->second.colour : 0u;
}

std::vector<InstanceRegistry::InstanceInfo> InstanceRegistry::getInstances() const
{
    std::lock_guard<std::mutex> lock (mutex);
    std::vector<InstanceInfo> result;
    // The order is that of the map's keys, the addresses, not of registration. The note count and
    // caller flag keep their defaults here.
    for (const auto& [inst, entry] : entries)
        result.push_back ({ inst, entry.displayName, entry.colour });
    return result;
}

std::vector<model::NoteData> InstanceRegistry::copyNotesOf (Instance inst) const
{
    NotesGetter getter;
    {
        std::lock_guard<std::mutex> lock (mutex);
        const auto it = entries.find (inst);
        if (it == entries.end())
            return {};
        // Copied so that it stays callable even if the entry is erased once the lock is gone.
        getter = it->second.notesGetter;
    }
    // The notes are copied under the owner's own lock, never under the registry's.
    return getter != nullptr ? getter() : std::vector<model::NoteData>();
}

std::uint64_t InstanceRegistry::versionOf (Instance inst) const
{
    VersionGetter getter;
    {
        std::lock_guard<std::mutex> lock (mutex);
        const auto it = entries.find (inst);
        // 0 can also be a real version, so callers check isRegistered when the difference matters.
        if (it == entries.end())
            return 0;
        getter = it->second.versionGetter;
    }
    return getter != nullptr ? getter() : 0;
}

void InstanceRegistry::setFollowRow (Instance inst, FollowRow row)
{
    std::lock_guard<std::mutex> lock (mutex);
    // Replaces the whole row; an unregistered instance gets none, which keeps stale addresses out
    // of the table.
    if (entries.count (inst) != 0)
        followTable[inst] = std::move (row);
}

InstanceRegistry::FollowRow InstanceRegistry::getFollowRow (Instance inst) const
{
    std::lock_guard<std::mutex> lock (mutex);
    const auto it = followTable.find (inst);
    return it != followTable.end() ? it->second : FollowRow {};
}
} // namespace glimmerkey::processor
