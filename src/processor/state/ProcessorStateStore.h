#pragma once

#include "model/NoteSequence.h"
#include "model/SketchRevision.h"
#include "processor/state/NotesFingerprint.h"
#include "processor/state/NotesTextCache.h"
#include "processor/state/SavedRootAttributes.h"
#include "processor/state/SketchLists.h"
#include "processor/state/ViewStateMirror.h"
#include "processor/state/WindowHandover.h"
#include "theory/KeySpelling.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace glimmerkey::processor::state
{
/** The part of the processor that lives for the saved state: the sketch's identity and document
    settings, the playlist arrangement, the lists the window edits, and what a restore keeps for the
    next save. The audio thread reads none of it (its values live in ProcessorSettings).

    Message thread, with one exception: a host may ask for the state on another thread. The writer
    therefore copies these members under `documentMutex`, and the window holds it while it edits
    them (`DocumentLock`). */
struct ProcessorStateStore
{
    explicit ProcessorStateStore (model::NoteSequence& mainSequence);

    using DocumentLock = std::lock_guard<std::recursive_mutex>;
    /** Mutable: reading the document from a const view still takes the lock. */
    mutable std::recursive_mutex documentMutex;

    /** Runs `read` on the store under the document lock and returns what it returns: one read of
        several members is one consistent copy. */
    template <typename Read>
    auto readDocument (Read&& read) const
    {
        const DocumentLock lock (documentMutex);
        return read (*this);
    }
    /** Runs `edit` on the store under the document lock. */
    template <typename Edit>
    void editDocument (Edit&& edit)
    {
        const DocumentLock lock (documentMutex);
        edit (*this);
    }

    /** The saved root values that no other part holds live: the sketch's identity and summary as
        last read, loop and scale settings. The fields the audio thread reads are kept in
        ProcessorSettings and written into a copy of this at save time; the window's own values are
        in viewState (this copy's `view` is not used). */
    SavedRootAttributes document;
    /** The window's saved values, by key (zoom, tools, panel sizes, dialog settings, video...). */
    ViewStateMirror viewState;
    /** The open window's hand-over of the values it mirrors into `viewState` on its tick. */
    WindowHandover windowHandover;
    /** Message thread, before a save: the open window hands over what it has not mirrored yet.
        Not while a restore the window has yet to take in waits (`stateLoaded`): what the
        processor holds then is newer than the window's view, which the restore replaces. */
    void takeWindowHandover();
    SketchLists lists;
    /** How the roll spells the chosen key, rebuilt from the scale settings. */
    theory::KeySpelling keySpelling;

    /** The main sequence as a shared model that the playlist's patterns can share; it does not own
        the sequence (the processor does, and outlives the patterns). */
    std::shared_ptr<model::NoteSequence> mainModel;
    /** The arrangement pattern whose notes the sketch is bound to; 0 = none. */
    int boundPatternId = 0;

    /** Full path of the sketch file the state belongs to; empty when none. */
    juce::String sketchFilePath;
    juce::String instanceName;
    bool iaOffBitwig = false;
    /** MIDI input identifiers a stand-alone wrapper opens itself. */
    juce::StringArray standaloneMidiInputs;
    /** Restored MIDI ports that could not be opened (another machine): saved back, so a project
        keeps its ports when it returns to the machine that has them. */
    juce::StringArray unopenedMidiInputs;
    juce::String unopenedMidiOutput;

    model::SketchRevision revision;
    NotesFingerprint fingerprint;
    /** The text of the last big save's notes, chunk by chunk (locked on its own). */
    NotesTextCache notesText;

    /** Foreign "Mobile..." elements carried from the last restored state into every save. */
    void replacePreservedElements (const juce::XmlElement& restoredRoot);
    void addPreservedElementsTo (juce::XmlElement& root) const;
    int preservedElementCount() const;

    /** Set by every restore: the window skips its first-use steps. */
    std::atomic<bool> stateRestored { false };
    /** Set once the user chose an output mode in the window's onboarding: no later window of this
        instance asks again. */
    std::atomic<bool> onboardingChoiceReceived { false };
    /** Exchanged to true by the first window of this instance: only that one may apply the
        default template. */
    std::atomic<bool> defaultTemplateConsidered { false };
    /** Set by a restore; the editor's timer takes it back and re-selects its playlist pattern. */
    std::atomic<bool> stateLoaded { false };

    /** Raised by every restore, so that instrument loads posted by an earlier one do nothing. */
    std::atomic<int> soundFontLoadGeneration { 0 }, samplerLoadGeneration { 0 };
    /** Jobs posted to the message thread hold a weak reference to this to see that the processor
        still exists. */
    std::shared_ptr<int> aliveToken = std::make_shared<int> (0);

private:
    juce::CriticalSection preservedLock;
    juce::OwnedArray<juce::XmlElement> preserved;
};
} // namespace glimmerkey::processor::state
