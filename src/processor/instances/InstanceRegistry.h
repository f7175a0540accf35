#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
        /** The notes last copied out of the instance and the version they were copied at. */
        std::vector<model::NoteData> cachedNotes;
        std::uint64_t cachedVersion = ~std::uint64_t { 0 };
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
        int noteCount = 0;     ///< filled by otherInstances
        bool isCaller = false; ///< filled by otherInstances
    };

    /** A note of another instance, with whose it is. */
    struct LinkedNote
    {
        model::NoteData note;
        std::uint32_t tag = 0; ///< the instance's colour
        juce::String displayName;
        Instance instance = nullptr;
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

    /** How many registered instances are not the caller. */
    int otherInstanceCount (Instance caller) const;
    /** Every registered instance in registry order, the caller's own included and flagged, with
        its note count. Notes are copied out of an instance only when its version moved since the
        last copy. */
    std::vector<InstanceInfo> otherInstances (Instance caller);
    /** The notes of every other instance not in `excluded` (copied out only when their version
        moved; an excluded instance's copy is left as it is). */
    std::vector<LinkedNote> copyNotesOf (Instance caller, const std::set<Instance>& excluded);
    /** The link panel's follow table. */
    void setFollowRow (Instance, FollowRow);
    FollowRow getFollowRow (Instance) const;

    /** Which other instances' notes an instance's roll hides; kept here so the choice outlives
        the window. An instance seen for the first time starts hidden. */
    struct GhostVisibility
    {
        bool primed = false;
        std::set<Instance> hidden, seen;
    };
    /** The caller's record, with every registered instance it had not seen yet added as hidden;
        its hidden set. */
    std::set<Instance> loadHiddenInstances (Instance caller);
    void storeHiddenInstances (Instance caller, const std::set<Instance>& hidden);

    /** The instance whose notes an instance edits through a link (null: none). */
    void setEditTarget (Instance editor, Instance target);
    Instance editTargetOf (Instance editor) const;

    using NotesReplacer = std::function<void (const std::vector<model::NoteData>&)>;
    /** How an instance takes notes that another instance edited for it (one undo step of its own). */
    void setNotesReplacer (Instance, NotesReplacer);
    /** Hands the notes to the instance's replacer (outside the registry's lock); false when it is
        not registered or has none. */
    bool replaceNotesOf (Instance, const std::vector<model::NoteData>& notes);

    /** A macro's mapping, as an instrument set-up carries it. */
    struct MacroMapping
    {
        int target = -1; ///< -1 unmapped
        juce::String name;
        int kind = -1; ///< -1 the instrument's parameter, 0..3 an effect slot's
    };

    /** What an instance plays through: its instrument choice, its hosted instrument's element
        (null when it saves none) and its macro mappings. */
    struct SynthSetUp
    {
        int instrumentMode = 1;
        std::unique_ptr<juce::XmlElement> hostedState;
        std::vector<MacroMapping> mappings;
        /** The instance whose set-up this one plays through itself (null: its own). */
        Instance synthSource = nullptr;
    };
    using SynthSetUpReader = std::function<SynthSetUp()>;
    /** How another instance reads this one's set-up (message thread). */
    void setSynthSetUpReader (Instance, SynthSetUpReader);
    /** The instance's set-up through its reader (called outside the registry's lock); nothing when
        it is not registered or has no reader. */
    std::optional<SynthSetUp> readSynthSetUpOf (Instance) const;

private:
    /** Brings the cached notes of these instances up to date. The getters run outside the
        registry's lock (they take their instance's own locks). */
    void refreshCaches (const std::vector<Instance>& instances);

    mutable std::mutex mutex;
    std::map<Instance, FollowRow> followTable;
    std::map<Instance, GhostVisibility> ghostVisibility;
    std::map<Instance, Instance> editTargets;
    std::map<Instance, NotesReplacer> notesReplacers;
    std::map<Instance, SynthSetUpReader> synthReaders;
    std::map<Instance, InstanceEntry> entries;
    int instanceCounter = 0;
    std::vector<std::pair<Instance, RemovalCallback>> removalCallbacks;
};
} // namespace glimmerkey::processor
