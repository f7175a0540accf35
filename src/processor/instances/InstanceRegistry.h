#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace glimmerkey::processor
{
/** Every plug-in instance of the process: its display name and colour, a way to read its notes,
    and who to tell when one goes away. Instances are known by their address (identity), never by
    their display name, which the user may change and which need not be unique. */
class InstanceRegistry
{
public:
    using Instance = const void*;
    using NotesGetter = std::function<std::vector<model::NoteData>()>;
    using VersionGetter = std::function<std::uint64_t()>;
    using RemovalCallback = std::function<void (Instance removed)>;

    /** The colours of instances, given in turn by the number of live instances. */
    static constexpr std::uint32_t palette[8] = { 0xFF6366F1, 0xFFEC4899, 0xFF14B8A6, 0xFFF97316,
                                                  0xFF8B5CF6, 0xFF22D3EE, 0xFFA3E635, 0xFFFBBF24 };

    struct InstanceEntry
    {
        juce::String displayName;
        std::uint32_t colour = 0;
        bool flag = true;
        NotesGetter notesGetter;
        VersionGetter versionGetter;
        juce::StringArray linkPanelList;
        int linkPanelIndex = -1;
    };

    /** Which instances an instance is linked to (kept by the link panel). */
    struct FollowRow
    {
        bool followsNewInstances = false;
        std::set<Instance> linked;
        std::set<Instance> secondSet;
    };

    /** What the window needs to show of one instance. */
    struct InstanceInfo
    {
        Instance instance = nullptr;
        juce::String displayName;
        std::uint32_t colour = 0;
    };

    /** The registry of the process. */
    static InstanceRegistry& instance();

    /** A registry of its own (tests); the plug-in uses instance(). */
    InstanceRegistry() = default;

    /** Gives the instance the next name ("Glimmerkey N", N never reused in the process) and a
        colour; registering twice keeps the first entry. */
    void registerInstance (Instance, NotesGetter, VersionGetter);

    /** Removes the instance, after calling every other instance's removal callback with it
        (outside the registry's lock). */
    void unregisterInstance (Instance);

    void addRemovalCallback (Instance, RemovalCallback);

    /** An empty name shows as "Glimmerkey"; an unregistered instance is ignored. */
    void setInstanceName (Instance, const juce::String& name);

    bool isRegistered (Instance) const;
    juce::String getDisplayName (Instance) const;
    std::uint32_t getColour (Instance) const;
    std::vector<InstanceInfo> getInstances() const;

    /** A copy of the instance's notes through its getter (called outside the registry's lock);
        empty when it is not registered. */
    std::vector<model::NoteData> copyNotesOf (Instance) const;
    /** The instance's note version, 0 when it is not registered. */
    std::uint64_t versionOf (Instance) const;

    /** The link panel's follow table. */
    void setFollowRow (Instance, FollowRow);
    FollowRow getFollowRow (Instance) const;

private:
    mutable std::mutex mutex;
    std::map<Instance, FollowRow> followTable;
    std::map<Instance, InstanceEntry> entries;
    int instanceCounter = 0;
    std::vector<std::pair<Instance, RemovalCallback>> removalCallbacks;
};
} // namespace glimmerkey::processor
