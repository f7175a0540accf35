#pragma once

#include "model/NoteData.h"
#include "model/sequence/PublishTimings.h"
#include "processor/state/SketchLists.h"
#include "processor/state/ViewStateValues.h"
#include "processor/triggers/TriggerCue.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
class Arrangement;
class NoteSequence;
} // namespace glimmerkey::model

namespace glimmerkey::processor
{
class TriggerRouteList;

namespace state
{
struct PreparedSketchState;
} // namespace state
namespace standalone
{
class SketchSnapshot;
} // namespace standalone

/** The window's view of the sketch and its saved states: the sequences and the arrangement, the
    saved document and the window's own saved values, whole-state saves and restores, sketch-file
    revisions, trigger cues and the links to other instances. Message thread; the saved-document
    values are edited under the state store's document lock. */
class WindowFacingSketch
{
public:
    using NoteList = std::vector<model::NoteData>;

    virtual ~WindowFacingSketch() = default;

    virtual model::NoteSequence& getMainSequence() noexcept = 0;
    /** Puts `notes` into the preview sequence in place of what it held, each with a new id. */
    virtual void setPreviewNotes (const NoteList& notes) = 0;
    /** How long the flattened playlist's rebuilds take, while the performance trace times them:
        switching the timing on or off starts its figures again. */
    virtual void timePlaylistRebuilds (bool on) noexcept = 0;
    /** The playlist's rebuilds this second, each figure starting again at 0. */
    virtual model::PublishTimings::Second takePlaylistRebuildSecond() noexcept = 0;
    virtual float playlistExpandPeakMs() noexcept = 0;
    virtual model::Arrangement& arrangement() noexcept = 0;
    /** Makes sure exactly one pattern plays the main sequence. */
    virtual void ensureArrangement() = 0;
    /** Chooses what plays from the window's playlist mode and focus (ProcessorSettings): the
        arrangement, re-flattened when edited, or the pattern the roll shows. The window calls it
        every tick and after each playlist edit; an edit or a switch tells the host the project
        changed. */
    virtual void updatePlaylistPlayback() = 0;
    /** The notes an export or an offline render holds: what plays (the main sequence, the bound
        pattern's notes, or the flattened playlist). */
    virtual void collectPlaybackNotes (NoteList& out) = 0;

    /** The saved document. Each call below reads or writes its values under the document lock, so
        a host saving on another thread sees them whole; a list is returned as a copy made under it. */
    /** The arrangement pattern the sketch's notes are bound to; 0: none. */
    virtual int boundPatternId() const = 0;
    virtual void setBoundPatternId (int patternId) = 0;
    /** The sketch file the state belongs to (empty: none), and the name this instance shows other instances. */
    virtual juce::String sketchFilePath() const = 0;
    virtual void setSketchFilePath (const juce::String& path) = 0;
    virtual juce::String instanceName() const = 0;
    virtual void setInstanceName (const juce::String& name) = 0;
    /** The loop end as the roll last left it (a negative beat: the loop end follows the notes). */
    struct SavedLoop
    {
        double endBeat = -1.0;
        bool endManual = false;
        double wrapStart = 0.0;
        double endEffective = 0.0;
    };
    virtual SavedLoop savedLoop() const = 0;
    virtual void setSavedLoop (const SavedLoop& loop) = 0;
    /** A set loop end (a positive beat) becomes `stretch (beat)`, read and written under one lock. */
    virtual void stretchSavedLoopEnd (const std::function<double (double)>& stretch) = 0;
    /** A new sketch: the loop end follows the notes again and no sketch file is bound. */
    virtual void forgetLoopEndAndSketchFile() = 0;
    /** A new sketch's identity with no revision history, counted as saved at `notesVersion`. */
    virtual void startNewSketchIdentity (std::uint64_t notesVersion) = 0;
    /** The sketch's notes at `notesVersion` are what its file holds now. */
    virtual void markSketchNotesSaved (std::uint64_t notesVersion) = 0;
    /** The note designs and expression gradients the user saved, both read or both replaced at once. */
    struct NoteDesignLists
    {
        std::vector<state::SavedDesign> designs;
        std::vector<state::SavedExpressionGradient> gradients;
    };
    virtual NoteDesignLists noteDesignLists() const = 0;
    virtual void setNoteDesignLists (NoteDesignLists lists) = 0;
    virtual std::vector<state::VideoMarker> videoMarkers() const = 0;
    virtual void setVideoMarkers (std::vector<state::VideoMarker> markers) = 0;
    virtual void setCustomNoteSettings (const state::CustomNoteSettings& settings) = 0;
    /** Whether any state was restored on this instance: the window skips its first-use steps. */
    virtual bool stateWasRestored() const noexcept = 0;
    /** Whether the user chose an output mode in an onboarding on this instance; a later window does not ask again. */
    virtual bool onboardingChoiceReceived() const noexcept = 0;
    virtual void markOnboardingChoiceReceived() noexcept = 0;
    /** True the first time it is asked on this instance: only the first window may apply the default template. */
    virtual bool takeDefaultTemplateTurn() noexcept = 0;
    /** Whether a state was restored since the last call (the editor's timer re-selects its playlist pattern). */
    virtual bool takeStateLoaded() noexcept = 0;
    /** The window's own saved values (zoom, tools, panel sizes...), kept with the sketch: one by
        its key, a copy of all of them, or a batch of sets in one go. Any thread; each under the
        values' lock. */
    template <typename T>
    T viewValue (state::ViewKey<T> key) const
    {
        T value {};
        readViewValues ([key, &value] (const state::ViewStateValues& values) { value = values.get (key); });
        return value;
    }
    template <typename T>
    void setViewValue (state::ViewKey<T> key, typename state::ViewKey<T>::Type value)
    {
        editViewValues ([key, &value] (state::ViewStateValues& values) { values.set (key, std::move (value)); });
    }
    virtual state::ViewStateValues viewValues() const = 0;
    virtual void readViewValues (const std::function<void (const state::ViewStateValues&)>& read) const = 0;
    virtual void editViewValues (const std::function<void (state::ViewStateValues&)>& edit) = 0;
    /** The whole saved state, as a host would get it (sketch files and templates are these bytes). */
    virtual void saveState (juce::MemoryBlock& destination) = 0;
    /** The same state copied now, cheaply (the notes shared as the model holds them), to be
        written out on another thread while the window edits on: a big sketch's save is a job. */
    virtual std::unique_ptr<standalone::SketchSnapshot> snapshotSketch() = 0;
    /** Restores a saved state as a host would (the host hears that its project changed). */
    virtual void restoreState (const void* data, int sizeInBytes) = 0;
    /** Any thread: an edit changed what the host would save, where the processor cannot see it
        (the window's own lists, the playlist, the view values). The host hears of it once, soon,
        on the message thread; notes, lanes, states, root values and mappings are seen without it. */
    virtual void markStateChanged() noexcept {}
    /** Opens a sketch file's state block as the open-sketch dialog chose. */
    virtual void applySketchState (const void* data, int sizeInBytes, bool includeNotes, bool includeSynth,
                                   bool addToRoll, bool keepLook) = 0;
    /** The same with the file's state already read (state::prepareSketchState, which may run on
        any thread): what is left of the open, on the message thread. */
    virtual void applyPreparedSketchState (state::PreparedSketchState& prepared) = 0;
    /** Sketch-file saves call these around saveState, so the file carries the revision it creates. */
    virtual void beginSketchRevision (const juce::String& kind) = 0;
    virtual void endSketchRevision (bool succeeded) = 0;
    /** The end of a save written as a job: the notes saved are those of `notesVersion`, when its
        snapshot was taken; edits made while it was written stay unsaved. */
    virtual void endSketchRevisionAt (bool succeeded, std::uint64_t notesVersion) = 0;
    /** The instrument was switched: a restored "HostedPlugin" element kept as a placeholder is no
        longer saved. */
    virtual void dropKeptHostedElement() = 0;
    /** Installed by the editor: a sketch-state switch is refused while it returns true; cleared with {}. */
    virtual void setStateSwitchBlocker (std::function<bool()> blocker) = 0;
    /** Installed by the editor as it opens, cleared with {} as it closes: hands over what the
        window mirrors into the processor only on its tick (the view values, the loop), so that a
        save asked for on the message thread (a host's, the app's keeper's, a sketch file's) holds
        the view as it is now. */
    virtual void setWindowHandover (std::function<void()> handOver) = 0;
    /** Whether playback changed over to the queued sketch state since the last call (the first
        reader makes the switch); an open window reads it, the processor only without one. */
    virtual bool takeStateSwitchLanded() noexcept { return false; }
    /** Forgets which state host automation asked for, so a state queued from the window lands as
        the user's (at the next loop), not at the automation's timing. */
    virtual void clearStateRequestTarget() {}

    /** The trigger cues as the message thread edits them (publishTriggerState hands them to the
        audio thread): read as a copy, replaced or cleared under the lock a host's save copies under. */
    virtual std::vector<TriggerCue> triggerCues() const = 0;
    virtual void setTriggerCues (std::vector<TriggerCue> cues) = 0;
    virtual void clearTriggerCues() = 0;
    /** The modulation routes, which the trigger dialog's matrix edits in place for as long as it is
        open (edit, then publishTriggerState). */
    virtual TriggerRouteList& triggerRoutes() noexcept = 0;
    /** Cue learn: the cue armed to take the next played key (-1: none), arming one, and stopping
        (a learned key not yet taken is dropped). */
    virtual int armedCueIndex() const noexcept = 0;
    virtual void armCueLearn (int cueIndex) noexcept = 0;
    virtual void cancelCueLearn() = 0;
    virtual void publishTriggerState() = 0;

    /** Another instance of the plug-in in this process, as the instance registry names it. */
    using LinkedInstance = const void*;
    /** This instance, as the instance registry names it. */
    virtual LinkedInstance selfInstance() const noexcept = 0;
    /** The instance whose notes this one edits (nullptr: its own), and the one whose instrument
        set-up it plays through (nullptr: its own). */
    virtual LinkedInstance linkSource() const = 0;
    virtual LinkedInstance synthSource() const = 0;
    /** Edits `source`'s notes here, keeping this instance's own to be put back; linking again to
        the same source only asks for a relink. False when refused: `source` edits this one's notes. */
    virtual bool followInstance (LinkedInstance source) = 0;
    /** Stops following and puts this instance's own notes back. */
    virtual void unfollowAndRestore() = 0;
    /** Plays through `source`'s instrument set-up, keeping this instance's own; `beforeSwap` runs
        once the swap is sure to happen. False when refused: `source` plays through this one's. */
    virtual bool playThroughLinkedSynth (LinkedInstance source, const std::function<void()>& beforeSwap) = 0;
    /** Puts this instance's own instrument set-up back. */
    virtual void restoreOwnSynth() = 0;
    /** The main sequence's version the link last handed over or took. */
    virtual std::uint64_t linkSyncedVersion() const = 0;
    /** Hands the notes edited here to the followed instance (one undo step there). */
    virtual void pushLinkedEdits() = 0;
    /** Copies the followed instance's notes again (it moved on). */
    virtual void pullLinkedNotes() = 0;
    /** This instance's own notes, as other instances see them, even while it follows another. */
    virtual NoteList ownNotesForLinks() const = 0;
};
} // namespace glimmerkey::processor
