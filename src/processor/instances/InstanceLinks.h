#pragma once

#include "model/NoteSequence.h"
#include "processor/instances/InstanceRegistry.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace glimmerkey::processor
{
/** One instance's links to others: following another instance's notes, and keeping its own
    instrument set-up while a copied one is in use, so that both can be put back when the other
    instance goes away. Message thread only. */
class InstanceLinks
{
public:
    /** A macro mapping as saved with the instrument set-up. */
    using SavedMapping = InstanceRegistry::MacroMapping;

    /** What this instance had before it followed another or copied its instrument. */
    struct LinkShare
    {
        std::unique_ptr<juce::XmlElement> savedHostedState;
        int savedInstrumentMode = 1;
        std::vector<SavedMapping> savedMappings;
        model::NoteSequence::NoteList savedNotes;
    };

    /** The instrument side, which the processor provides. */
    struct InstrumentHooks
    {
        std::function<void (int mode)> setInstrumentMode;
        std::function<void()> unloadHostedInstrument;
        std::function<void (const juce::XmlElement&)> restoreHostedInstrument;
        std::function<void (int macro)> unmapMacro;
        std::function<void (int macro, int target, const juce::String& name, int kind)> mapMacro;
        /** This instance's own set-up, as another instance would read it. */
        std::function<InstanceRegistry::SynthSetUp()> readOwnSetUp;
    };

    InstanceLinks (model::NoteSequence& mainSequence, InstanceRegistry::Instance self,
                   InstanceRegistry& registry = InstanceRegistry::instance());

    void setInstrumentHooks (InstrumentHooks hooks) { instrumentHooks = std::move (hooks); }

    /** Makes this instance follow `source`'s notes (its own are kept to be put back later).
        Linking again to the same source only asks for a relink. */
    void linkTo (InstanceRegistry::Instance source);

    /** Copies the source's notes again (the roll's timer calls it when the source moved on). */
    void pullLinkedNotes();
    /** Hands this instance's notes (edited here) to the linked instance, one undo step there;
        nothing without a link or once it went away. */
    void pushLinkedEdits();
    /** Whether the last link was refused (the other instance edits this one's notes); cleared by
        reading. */
    bool takeLinkRefused() noexcept { return linkRefused.exchange (false); }

    /** Stops following, keeping the current notes (before a new state is read). */
    void endLink();

    /** Stops following and puts this instance's own notes back (the followed ones stay one undo
        step back). */
    void unlinkAndRestore();

    /** The notes other instances see: this instance's own, even while it follows another. */
    model::NoteSequence::NoteList notesForLinks() const;
    /** How many notes notesForLinks() holds, without copying them. */
    int noteCountForLinks() const;
    /** notesForLinks() while this instance follows another (its own notes, kept aside); nothing
        while it does not, when they are the main sequence's, which a reader may share instead of
        copying. */
    std::optional<model::NoteSequence::NoteList> ownNotesWhileLinked() const;

    /** Keeps this instance's instrument set-up while `source`'s copied one is in use. */
    void saveSynthSnapshot (InstanceRegistry::Instance source, std::unique_ptr<juce::XmlElement> hostedState,
                            int instrumentMode, std::vector<SavedMapping> mappings);

    /** Puts the kept instrument set-up back. */
    void restoreSynthSnapshot();

    /** Plays through `source`'s instrument set-up: its instrument choice, its hosted instrument
        (reloaded here from its saved element, so the usual load checks apply) and the macros it
        maps onto its instrument. This instance's own set-up is kept to be put back (the first one,
        when it already plays through a third instance's). Refused (takeLinkRefused) when `source`
        plays through this instance's set-up itself. `beforeSwap` runs once the swap is sure to
        happen, before this instance's instrument goes (the window closes its editor then). False
        when nothing was swapped. */
    bool swapToLinkedSynth (InstanceRegistry::Instance source, const std::function<void()>& beforeSwap = {});

    /** Called by the registry for every instance that goes away. */
    void onInstanceRemoved (InstanceRegistry::Instance removed);

    InstanceRegistry::Instance getLinkSource() const;
    InstanceRegistry::Instance getSynthSource() const;
    bool takeRelinkRequest() noexcept { return relinkRequested.exchange (false); }
    std::uint64_t getSyncedVersion() const;

private:
    void replaceMainNotes (const model::NoteSequence::NoteList& notes);
    void dropShareIfUnused();
    /** The link source is still there and its notes changed since this instance last took or gave them. */
    bool sourceMovedOn() const;
    void applySetUp (const InstanceRegistry::SynthSetUp& setUp, const std::vector<SavedMapping>& own);

    model::NoteSequence& main;
    InstanceRegistry::Instance self;
    InstanceRegistry& registry;
    InstrumentHooks instrumentHooks;

    mutable std::mutex linkMutex;
    std::unique_ptr<LinkShare> share;
    InstanceRegistry::Instance synthSource = nullptr;
    InstanceRegistry::Instance linkSource = nullptr;
    std::uint64_t syncedVersion = 0;
    /** The link source's version when its notes and this instance's last agreed (a pull or a push). */
    std::uint64_t sourceVersionSeen = 0;
    std::atomic<bool> relinkRequested { false };
    std::atomic<bool> linkRefused { false };
};
} // namespace glimmerkey::processor
