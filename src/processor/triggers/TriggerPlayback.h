#pragma once

#include "model/NoteSequence.h"
#include "processor/PlaybackFeed.h"
#include "processor/BlockTimeline.h"
#include "processor/engine/PlaybackEngine.h"
#include "processor/engine/PlaybackNotes.h"
#include "processor/LocalPlayback.h"
#include "processor/triggers/TriggerClipPlayer.h"
#include "processor/triggers/TriggerCueRules.h"
#include "processor/triggers/TriggerModulation.h"
#include "processor/triggers/TriggerPublisher.h"
#include "processor/triggers/TriggerSlot.h"
#include "processor/triggers/TriggerSlotNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace glimmerkey::processor
{
class EngineTraceLog;

/** Trigger playback on the audio thread: played keys start cues instead of the sketch following
    the host. In mono mode one cue plays at a time through the local play head, looping in its
    window while held; in poly mode up to eight cues sound at once in slots, each slot's notes
    merged into one list under its own trigger lane so routes can modulate it alone. Expression on
    the triggering channel feeds the modulation routes. The steps are called by the block path in
    this order: handleCueHits, advanceLocal, notesForEngine, applyRoutes, then finishBlock.

    Audio thread only, except prepare() (message thread, processor lock held), connectClipSource()
    and the published values and route learn, which the window reads through atomics. */
class TriggerPlayback
{
public:
    static constexpr int numSlots = TriggerSlotNotes::numSlots;
    /** The most note views a block's merged list or a mono window holds; more are dropped (poly) or
        the window falls back to the whole sketch (mono). */
    static constexpr int maxNoteViews = 8192;
    using NoteList = model::PublishedNoteList;

    /** The trigger settings of the processor, read once per block. */
    struct Settings
    {
        bool poly = false;
        int triggerNote = -1;
        bool loopWhileHeld = true;
        bool tieAtLoop = false;
        bool playlistPlayback = false;
        double beatsPerBar = 4.0;
    };

    /** What the block knows when the cues are matched. */
    struct BlockInputs
    {
        HostTransport host;
        int numSamples = 0;
        double sampleRate = 44100.0;
        bool previewRunning = false;
        const NoteList* played = nullptr;
        /** Tells one published list from another at the same address. */
        std::uint64_t playedVersion = 0;
    };

    TriggerPlayback (TriggerPublisher& publisher, LocalPlayback& local, BlockTimeline& timeline);

    /** Message thread, before playback: the sequence of the playlist's trigger clips and the flag
        that says it holds notes. Without one, no clips play. */
    void connectClipSource (model::NoteSequence& sequence, const std::atomic<bool>& notesPresent) noexcept;
    /** The same, from the playback feed that flattens the playlist's trigger clips. */
    void connectClipSource (processor::PlaybackFeed& feed) noexcept;

    /** Message thread with the processor lock held: the trigger reset, and room reserved. */
    void prepare();

    // Audio thread, in trigger playback ----------------------------------------------------------
    /** Plays the trigger clips into `hostMidi`, then matches its key presses and releases against
        the cues and takes the expression of the triggering channel; what was consumed leaves
        `hostMidi`. Voices of released poly slots end in `output`. */
    void handleCueHits (juce::MidiBuffer& hostMidi, juce::MidiBuffer& output, PlaybackEngine& engine,
                        const Settings& settings, const BlockInputs& inputs) noexcept;

    /** Moves the local play head of a cue past the block: looping inside a held mono cue, ending a
        mono cue that does not loop after its notes. */
    void advanceLocal (double blockStart, double blockLength, const Settings& settings, const BlockInputs& inputs) noexcept;

    /** The notes the engine plays this block, or null when it plays the sketch's notes as usual.
        Also sets whether the engine keeps voices across a loop resync. */
    const PlaybackNoteSet* notesForEngine (double blockStart, double blockEnd, const Settings& settings,
                                           const BlockInputs& inputs, PlaybackEngine& engine) noexcept;

    /** Applies the modulation routes to the engine's blocks (reset by the caller) and sends the
        routes that target a controller into `output`. */
    void applyRoutes (PlaybackEngine& engine, const Settings& settings, juce::MidiBuffer& output) noexcept;

    /** Poly playback: the looped position of the most recently started slot, for the CC lanes. */
    bool polyLaneBeat (double blockStart, double& beat) const noexcept;

    /** A stop request in trigger playback: every slot ends. */
    void resetSlots() noexcept;

    // Audio thread, outside trigger playback -----------------------------------------------------
    /** Every block in the other playback modes: held keys are forgotten (with CC123 on channel 1
        into `output` when any were held) and a cue's local play head stops. */
    void leaveTriggerPlayback (juce::MidiBuffer& output, PlaybackEngine& engine) noexcept;

    /** Every block: lets go of the snapshots the block read. */
    void finishBlock() noexcept;

    // Read by the window ------------------------------------------------------------------------
    const PublishedTriggerSlot& publishedSlot (int index) const noexcept { return published[(std::size_t) (index & 7)]; }
    int heldKeyCount() const noexcept { return publishedHeldKeys.load(); }
    bool isTriggerActive() const noexcept { return triggerActive.load(); }
    int currentCueIndex() const noexcept { return currentCue.load(); }

    /** Route learn: the next controller on the triggering channel names a route source. */
    void armRouteLearn() noexcept;
    void cancelRouteLearn() noexcept { routeLearnArmed.store (false); }
    bool isRouteLearnArmed() const noexcept { return routeLearnArmed.load(); }
    /** Takes a learned source kind (1..5, -1 none) and, for kind 5, its controller number. */
    int takeLearnedRouteSource (int& controller) noexcept;

    /** Audio thread (and tests): the live values the routes read. */
    const RouteSourceValues& routeInputs() const noexcept { return inputs; }
    /** Message thread: the live values the routes read, as the last block left them. */
    RouteSourceValues liveRouteInputs() const noexcept;
    const TriggerSlot& slot (int index) const noexcept { return slots[(std::size_t) (index & 7)]; }

private:
    bool noteOn (int key, int channel, int velocity, const Settings&, const BlockInputs&, juce::MidiBuffer& output,
                 PlaybackEngine& engine, int sample) noexcept;
    bool noteOff (int key, int sample, const Settings&, juce::MidiBuffer& output, PlaybackEngine& engine) noexcept;
    bool takeRouteInput (const juce::MidiMessage& m) noexcept;
    bool takeSlotExpression (const juce::MidiMessage& m) noexcept;
    void learnRouteSource (int kind, int controller) noexcept;
    double hitPhase (const PublishedCue& cue, int key, int channel, const Settings&, const BlockInputs&) const noexcept;
    void playClips (juce::MidiBuffer& hostMidi, const Settings&, const BlockInputs&) noexcept;
    void applyPendingSlotShift() noexcept;
    void stopAllCues() noexcept;
    void clearSlot (int index) noexcept;
    void publishSlot (int index) noexcept;
    void resetRouteInputs() noexcept;
    /** The mono cue's window and its notes, rebuilt when the cue or the played notes change. */
    void refreshMonoWindow (const Settings&, const BlockInputs&) noexcept;
    bool routeIsBoundElsewhere (const TriggerModRoute& route) const noexcept;
    void sendControllerRoutes (const std::vector<TriggerModRoute>& routes, juce::MidiBuffer& output) noexcept;

    TriggerPublisher& publisher;
    LocalPlayback& local;
    BlockTimeline& timeline;
    EngineTraceLog* trace = nullptr;

    TriggerPublisher::CueGuard cueGuard;
    TriggerPublisher::RouteGuard routeGuard;
    const PublishedTriggerCues* cues = nullptr;
    const std::vector<TriggerModRoute>* routes = nullptr;

    // Trigger clips.
    TriggerClipPlayer clips;
    model::NoteSequence* clipSequence = nullptr;
    const std::atomic<bool>* clipNotesPresent = nullptr;
    const processor::PlaybackFeed* clipFeed = nullptr;
    model::NoteSnapshotReader clipReader;

    // Keys and slots.
    std::array<TriggerSlot, numSlots> slots {};
    std::array<PublishedTriggerSlot, numSlots> published;
    std::array<int, 128> keyCue {};
    std::array<std::uint8_t, 128> keySlot {};
    int heldKeys = 0;
    std::atomic<int> publishedHeldKeys { 0 };
    std::atomic<int> currentCue { -1 };
    std::atomic<bool> triggerActive { false };
    int triggerChannel = -1;
    int lastTriggerVelocity = 100;
    bool wasInTriggerPlayback = false;

    // Route inputs and learn.
    RouteSourceValues inputs;
    std::atomic<bool> routeLearnArmed { false };
    std::atomic<int> learnedSource { -1 };
    std::atomic<int> learnedController { 0 };
    static constexpr int maxControllerRoutes = 16;
    std::array<int, maxControllerRoutes> lastControllerSent {};
    // The route inputs copied for the window at the end of every block.
    std::array<std::atomic<int>, 5> liveInputs {};
    std::array<std::atomic<int>, 128> liveControllers {};

    // The host MIDI that stays, built while the cues are matched.
    juce::MidiBuffer keptMidi;

    // Notes for the engine.
    TriggerSlotNotes slotNotes;
    ViewNoteSet merged;
    ViewNoteSet monoWindowNotes;
    struct MonoWindowKey
    {
        const NoteList* list = nullptr;
        std::uint64_t listVersion = 0, cuesVersion = 0;
        int cue = -1;
        double beatsPerBar = 0.0;
        bool operator== (const MonoWindowKey& o) const noexcept
        {
            return list == o.list && listVersion == o.listVersion && cuesVersion == o.cuesVersion && cue == o.cue
                   && beatsPerBar == o.beatsPerBar;
        }
    } monoKey;
    bool monoWindowValid = false, monoWindowOverflow = false;
    TriggerCueRules::Window monoWindow;
    double monoLastNoteEnd = 0.0;
};
} // namespace glimmerkey::processor
