/*
 * Turns key presses in the block's MIDI into running cues, then gives the engine the notes and
 * modulation those cues call for. Clip notes are written into the host MIDI first, so they pass
 * through the same cue matching as played keys. A press becomes a slot in poly mode, or a jump of
 * the local play head in mono mode, and everything later in the block works from that state. The
 * cue and route snapshots are taken at the start of the block and held until finishBlock, so all
 * the steps see the same lists. Plain members belong to the audio thread; atomics mirror what
 * other threads read.
 */
#include "processor/triggers/TriggerPlayback.h"
#include "processor/ShortMidiEntry.h"
#include "processor/midi/MidiBufferAppend.h"

#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/ExpressionControllers.h"
#include "processor/TransportState.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
namespace
{
// Marks a key that drives no slot. Slot indexes start at 0, so the marker has to lie outside their
// range and still fit the byte stored per key.
constexpr std::uint8_t noSlot = 255;

// Guards the 128-entry key tables: a key outside 0..127 must not be used as an index.
bool isKey (int key) noexcept
{
    return key >= 0 && key <= 127;
}

/** The host plays and reports a usable position. */
bool hostRunsWithPosition (const HostTransport& host) noexcept
{
    // A negative ppq, as hosts report during a count-in, does not count as usable, so callers fall
    // back to the local play head or to no phase.
    return host.playing && host.hasPosition && host.ppq >= 0.0;
}
} // namespace

TriggerPlayback::TriggerPlayback (TriggerPublisher& p, LocalPlayback& l, BlockTimeline& t)
    : publisher (p), local (l), timeline (t), trace (&EngineTraceLog::instance())
{
    // The tables start zeroed, and 0 is a valid cue, slot and controller value. Without these
    // fills every key would look held on cue 0, and a first controller value of 0 would not be
    // sent.
    keyCue.fill (-1);
    keySlot.fill (noSlot);
    lastControllerSent.fill (-1);
    resetRouteInputs();
}

// The two overloads exclude each other: each clears the other's pointer, because playClips asks
// the feed first and looks at the flag only when there is no feed.
void TriggerPlayback::connectClipSource (model::NoteSequence& sequence, const std::atomic<bool>& notesPresent) noexcept
{
    clipSequence = &sequence;
    clipNotesPresent = &notesPresent;
    clipFeed = nullptr;
}

void TriggerPlayback::connectClipSource (processor::PlaybackFeed& feed) noexcept
{
    clipSequence = &feed.triggerModel();
    clipNotesPresent = nullptr;
    clipFeed = &feed;
}

void TriggerPlayback::prepare()
{
    // Clears the published copies along with the slots, so the window does not go on showing a cue
    // from before the reset.
    for (int s = 0; s < numSlots; ++s)
        clearSlot (s);
    keySlot.fill (noSlot);
    keyCue.fill (-1);
    heldKeys = 0;
    publishedHeldKeys.store (0);

    // Storage is reserved here so that the block path can fill these lists and buffers without
    // having to grow them up to these sizes.
    merged.reserve (maxNoteViews);
    monoWindowNotes.reserve (maxNoteViews);
    slotNotes.prepare (4096);
    keptMidi.ensureSize (65536);
    // The cached window may describe notes from before the reset, so the next use has to rebuild
    // it.
    monoWindowValid = false;
}

//==============================================================================
// Cue hits

void TriggerPlayback::applyPendingSlotShift() noexcept
{
    // The exchange takes the shift and leaves 0 behind, so each shift is applied once even if
    // another thread posts a new one at the same time.
    const double shift = timeline.pendingSlotShift.exchange (0.0);
    // A shift that is not a number would leave every slot unplayable; it is dropped.
    if (shift == 0.0 || ! std::isfinite (shift))
        return;
    for (int s = 0; s < numSlots; ++s)
    {
        auto& slot = slots[(std::size_t) s];
        if (! slot.active)
            continue;
        // Both beats move by the same amount, which keeps the phase between them. With a hit at
        // 10, a start at 9.5 and a shift of 8 they become 2 and 1.5. The cue's own beat is a place
        // in the sketch, not on the play head, and stays.
        slot.startBeat -= shift;
        slot.hitBeat -= shift;
        published[(std::size_t) s].hitBeat.store (slot.hitBeat);
    }
}

void TriggerPlayback::playClips (juce::MidiBuffer& hostMidi, const Settings& settings, const BlockInputs& in) noexcept
{
    // Lets go of an older snapshot before a new one is read, and also on the early return below.
    clipReader.release();
    const bool notesPresent = clipFeed != nullptr ? clipFeed->hasTriggerNotes()
                                                  : clipNotesPresent != nullptr && clipNotesPresent->load();
    const bool inUse = settings.playlistPlayback && clipSequence != nullptr && notesPresent;
    // A clip note that still sounds keeps the player running after clips are switched off or
    // emptied. It then gets an empty list and active set to false.
    if (! inUse && ! clips.hasSoundingNote())
        return;

    static const NoteList noNotes;
    const NoteList* notes = &noNotes;
    if (inUse)
    {
        clipSequence->readSnapshotForAudio (clipReader);
        notes = &clipReader.notes();
    }
    const bool hostRuns = hostRunsWithPosition (in.host);
    const bool active = inUse && ! in.previewRunning && (hostRuns || local.playing.load());
    const double position = in.host.playing ? in.host.ppq : local.position.load();
    // Block length in beats: 512 samples at 48000 Hz and 120 bpm give 512 / 48000 * 120 / 60,
    // about 0.0213. The limits keep a zero sample rate from dividing by zero and an odd host tempo
    // from giving an extreme length.
    const double length = in.numSamples / std::max (1.0, in.sampleRate) * std::clamp (in.host.tempo, 20.0, 400.0) / 60.0;
    clips.play (active, position, length, in.numSamples, *notes, hostMidi);
}

// Gives how many beats into the cue a press should land. A clip note brings its own offset, never
// below 0; a played key is measured against the cue's sync grid, with the host's clock preferred
// over the local play head. With no grid or no running clock the cue starts at its beginning.
double TriggerPlayback::hitPhase (const PublishedCue& cue, int key, int channel, const Settings& settings,
                                  const BlockInputs& in) const noexcept
{
    if (channel == TriggerClipPlayer::clipChannel)
        return std::max (0.0, clips.offsetFor (key));

    const double grid = TriggerCueRules::syncGridBeats (cue.sync, settings.beatsPerBar);
    if (grid <= 0.0)
        return 0.0;
    if (hostRunsWithPosition (in.host))
        return TriggerCueRules::syncPhase (grid, in.host.ppq);
    if (local.playing.load())
        return TriggerCueRules::syncPhase (grid, local.position.load());
    return 0.0;
}

void TriggerPlayback::handleCueHits (juce::MidiBuffer& hostMidi, juce::MidiBuffer& output, PlaybackEngine& engine,
                                     const Settings& settings, const BlockInputs& in) noexcept
{
    // Tells leaveTriggerPlayback that there is cue state to take down when the mode changes.
    wasInTriggerPlayback = true;
    // finishBlock sets the pointer back to null, so a fresh snapshot is taken once per block. The
    // raw pointers are valid only while the guards hold their snapshots.
    if (cues == nullptr)
    {
        cueGuard = publisher.acquireTriggerCues();
        routeGuard = publisher.acquireTriggerModRoutes();
        cues = cueGuard.get();
        routes = routeGuard ? &routeGuard->routes : nullptr;
    }

    // The shift comes first because presses in this block are placed on the already moved play
    // head; shifting afterwards would move the new slots too.
    applyPendingSlotShift();
    playClips (hostMidi, settings, in);
    if (cues == nullptr)
        return;

    // Remembered so the end of the block can tell a last key being released from a block in which
    // no key was held at all.
    const int heldBefore = heldKeys;
    bool cueHit = false;
    keptMidi.clear();
    // What the cues do not take is kept in the order it came: each kept event goes behind the last.
    for (const auto metadata : hostMidi)
    {
        // Longer entries such as SysEx are copied as raw bytes, without building a MidiMessage
        // from them. They can never match a cue.
        if (! isShortMidiEntry (metadata))
        {
            appendStoredEvent (keptMidi, metadata.data, metadata.numBytes, metadata.samplePosition);
            continue;
        }
        const auto m = metadata.getMessage();
        const int channel = m.getChannel();
        bool consumed = false;
        // Channel 16 is left out of cue and expression matching, so its events always stay in the
        // host MIDI.
        if (channel != 16)
        {
            if (m.isNoteOn())
            {
                consumed = noteOn (m.getNoteNumber(), channel, m.getVelocity(), settings, in, output, engine,
                                   metadata.samplePosition);
                cueHit = cueHit || consumed;
            }
            else if (m.isNoteOff())
            {
                consumed = noteOff (m.getNoteNumber(), metadata.samplePosition, settings, output, engine);
            }

            if (! consumed)
            {
                // Both calls are made before the results are combined. Written as one ||
                // expression, a message taken by a route would never reach the slots on its
                // channel.
                const bool byRoute = takeRouteInput (m);
                const bool bySlot = takeSlotExpression (m);
                consumed = byRoute || bySlot;
            }
        }
        if (! consumed)
            appendStoredEvent (keptMidi, metadata.data, metadata.numBytes, metadata.samplePosition);
    }
    // Swapping hands over the kept events without copying them, and keptMidi gets the old buffer
    // to reuse in the next block.
    hostMidi.swapWith (keptMidi);
    keptMidi.clear();

    // Only after the loop, because hitPhase reads these offsets for each clip note it matches.
    clips.clearOffsets();
    publishedHeldKeys.store (heldKeys);
    // The cueHit part covers a key pressed and released within one block: no key was held before
    // and none is held now, yet a cue was started and has to stop.
    if ((heldBefore > 0 || cueHit) && heldKeys == 0)
        stopAllCues();
}

bool TriggerPlayback::noteOn (int key, int channel, int velocity, const Settings& settings, const BlockInputs& in,
                              juce::MidiBuffer& output, PlaybackEngine& engine, int sample) noexcept
{
    // A negative index means no cue answers this key, and the press stays in the host MIDI.
    const int cueIndex = TriggerCueRules::chooseCue (*cues, key, settings.triggerNote);
    if (cueIndex < 0)
        return false;
    const auto& cue = TriggerCueRules::cueAt (*cues, cueIndex);
    const double phase = hitPhase (cue, key, channel, settings, in);

    bool slotTaken = false;
    if (settings.poly)
    {
        if (isKey (key))
        {
            // A key pressed again without its release first lets go of the slot it drove.
            if (const auto previous = keySlot[(std::size_t) key]; previous != noSlot && slots[previous].active)
            {
                // The voices are released by lane number before the slot is cleared, as the next
                // search may give the same slot, and so the same lane, to the new press.
                engine.releaseLaneVoices (output, sample, previous);
                clearSlot (previous);
            }

            const auto free = std::find_if (slots.begin(), slots.end(), [] (const TriggerSlot& s) { return ! s.active; });
            if (free != slots.end())
            {
                // Slots are timed against the local play head, so the first one sets it running.
                // Later presses leave it alone, since moving it would shift the slots already
                // sounding.
                if (! local.playing.load())
                {
                    local.stopRequested.store (false);
                    local.mode.store (1);
                    local.playing.store (true);
                }
                const double position = local.position.load();
                const int index = (int) (free - slots.begin());
                auto& slot = *free;
                slot = TriggerSlot {};
                slot.active = true;
                slot.cue = cueIndex;
                slot.hitBeat = position;
                // Starting the slot earlier by the phase makes it join the cue part way in. At
                // position 12.5 with a phase of 0.5 the hit is at 12.5 and the start at 12, so
                // half a beat has already passed.
                slot.startBeat = position - phase;
                slot.cueBeat = cue.beat;
                slot.loopLength = in.played != nullptr
                                      ? TriggerCueRules::slotLoopLength (cue, *in.played, settings.beatsPerBar)
                                      : TriggerCueRules::slotLoopLength (cue, {}, settings.beatsPerBar);
                slot.loopBackOffset = TriggerCueRules::slotLoopBackOffset (cue);
                slot.note = key;
                slot.channel = channel;
                slot.velocity = velocity;

                keySlot[(std::size_t) key] = (std::uint8_t) index;
                // Counts keys, not presses: a key that already holds a cue is not counted again,
                // as its one release takes off only one.
                if (keyCue[(std::size_t) key] < 0)
                    ++heldKeys;
                keyCue[(std::size_t) key] = cueIndex;
                currentCue.store (cueIndex);
                publishSlot (index);
                slotTaken = true;
            }
        }
    }
    else
    {
        // Read before the new cue and key are stored, since the restart test below compares
        // against the state before this press.
        const int previousCue = currentCue.load();
        const bool noKeyHeld = heldKeys == 0;
        if (isKey (key))
        {
            if (keyCue[(std::size_t) key] < 0)
                ++heldKeys;
            keyCue[(std::size_t) key] = cueIndex;
        }
        currentCue.store (cueIndex);
        // A second key on the cue that is already playing only adds a held key, and the play head
        // runs on. A different cue, or a first key, jumps: a cue at beat 8 with a phase of 0.25
        // starts from 8.25.
        if (noKeyHeld || cueIndex != previousCue)
        {
            local.stopRequested.store (false);
            local.position.store (cue.beat + phase);
            local.mode.store (1);
            local.playing.store (true);
            timeline.playbackStartBeat.store (-1.0);
            // Raised after the start beat is stored, with release order, so a thread that reads
            // the new count with acquire also sees the reset beat.
            timeline.playbackStartCounter.fetch_add (1, std::memory_order_release);
            engine.requestResync();
        }
    }

    triggerChannel = channel;
    // A poly press that found no free slot sounds nothing, so it does not change the velocity the
    // routes read.
    if (! settings.poly || slotTaken)
        lastTriggerVelocity = velocity;
    inputs.velocity = lastTriggerVelocity;
    triggerActive.store (true);
    return true;
}

// Returns true when the release belonged to a cue and should leave the host MIDI. In poly mode the
// slot is let go first, then the held key is taken off the count in either mode, so handleCueHits
// can see when the last key is up.
bool TriggerPlayback::noteOff (int key, int sample, const Settings& settings, juce::MidiBuffer& output,
                               PlaybackEngine& engine) noexcept
{
    bool released = false;
    if (settings.poly && isKey (key))
    {
        if (const auto index = keySlot[(std::size_t) key]; index != noSlot)
        {
            if (slots[index].active)
            {
                // Comes before the slot and its key entry are cleared, because the lane is known
                // only by this slot index.
                engine.releaseLaneVoices (output, sample, index);
                clearSlot (index);
                released = true;
            }
            keySlot[(std::size_t) key] = noSlot;
        }
    }

    if (isKey (key) && keyCue[(std::size_t) key] >= 0)
    {
        keyCue[(std::size_t) key] = -1;
        --heldKeys;
        return true;
    }
    if (released || settings.poly)
        return released;

    // Mono, the key held nothing: without cues, a release of the trigger key (any key when none is
    // set) lets go of every held key.
    if (cues->count == 0 && (settings.triggerNote == -1 || settings.triggerNote == key))
    {
        keyCue.fill (-1);
        heldKeys = 0;
        return true;
    }
    return false;
}

void TriggerPlayback::learnRouteSource (int kind, int controller) noexcept
{
    if (! routeLearnArmed.load())
        return;
    // The number is stored before the kind: takeLearnedRouteSource reads the kind first, so
    // whoever sees a new kind also finds its controller number.
    learnedController.store (controller);
    learnedSource.store (kind);
    routeLearnArmed.store (false);
}

// Keeps the live values of the triggering channel even when no route reads them, but reports a
// message as consumed only when some route does. Other messages go on to the slots or stay in the
// host MIDI.
bool TriggerPlayback::takeRouteInput (const juce::MidiMessage& m) noexcept
{
    const auto& list = *routes;
    const int channel = m.getChannel();
    bool consumed = false;
    if (channel == triggerChannel)
    {
        if (m.isPitchWheel())
        {
            inputs.pitchBend = m.getPitchWheelValue();
            consumed = hasRouteOfKind (list, (int) RouteSource::pitchBend, 0);
            learnRouteSource ((int) RouteSource::pitchBend, 0);
        }
        else if (m.isChannelPressure())
        {
            inputs.channelPressure = m.getChannelPressureValue();
            consumed = hasRouteOfKind (list, (int) RouteSource::channelPressure, 0);
            learnRouteSource ((int) RouteSource::channelPressure, 0);
        }
        else if (m.isController())
        {
            const int number = m.getControllerNumber();
            const int value = m.getControllerValue();
            inputs.controllers[(std::size_t) (number & 127)] = value;
            // The slide controller can serve two kinds of route, as slide and by its plain number.
            // It is learned as slide, and either kind of route consumes it.
            if (number == ccSlide)
            {
                inputs.slide = value;
                consumed = hasRouteOfKind (list, (int) RouteSource::slide, 0);
                learnRouteSource ((int) RouteSource::slide, 0);
            }
            else
            {
                learnRouteSource ((int) RouteSource::controller, number);
            }
            consumed = consumed || hasRouteOfKind (list, (int) RouteSource::controller, number);
        }
    }

    // Reached when the triggering channel did not use the bend, so channel 1 can act as a separate
    // bend source while notes play on other channels. Unlike the values above, this one is kept
    // only if a route reads it.
    if (! consumed && m.isPitchWheel() && channel == 1 && hasRouteOfKind (list, (int) RouteSource::channelOneBend, 0))
    {
        inputs.channelOneBend = m.getPitchWheelValue();
        learnRouteSource ((int) RouteSource::channelOneBend, 0);
        consumed = true;
    }
    return consumed;
}

// Gives expression to every active slot started on the message's channel, so two keys on one
// channel share bend, slide and channel pressure. Key aftertouch is narrower and reaches only the
// slot of its own note.
bool TriggerPlayback::takeSlotExpression (const juce::MidiMessage& m) noexcept
{
    bool taken = false;
    const int channel = m.getChannel();
    for (auto& slot : slots)
    {
        if (! slot.active || slot.channel != channel)
            continue;
        if (m.isChannelPressure())
            slot.pressure = m.getChannelPressureValue();
        else if (m.isAftertouch() && m.getNoteNumber() == slot.note)
            slot.pressure = m.getAfterTouchValue();
        else if (m.isControllerOfType (ccSlide))
            slot.slide = m.getControllerValue();
        else if (m.isPitchWheel())
            slot.pitchWheel = m.getPitchWheelValue();
        else
            continue;
        taken = true;
    }
    return taken;
}

// Stops the play head as well as the slots, and puts the expression back to rest so that the next
// cue does not begin with the last one's bend or pressure.
void TriggerPlayback::stopAllCues() noexcept
{
    local.playing.store (false);
    local.stopRequested.store (true);
    triggerActive.store (false);
    currentCue.store (-1);
    resetSlots();
    resetRouteInputs();
    triggerChannel = -1;
}

// 8192 is the centre of the 14-bit bend range and 64 the middle of a controller's. The numbered
// controllers and the last velocity are deliberately not part of the reset and keep their values.
void TriggerPlayback::resetRouteInputs() noexcept
{
    inputs.pitchBend = 8192;
    inputs.channelPressure = 0;
    inputs.slide = 64;
    inputs.channelOneBend = 8192;
}

// Does not touch keySlot; callers that need the key freed do that themselves.
void TriggerPlayback::clearSlot (int index) noexcept
{
    slots[(std::size_t) index] = TriggerSlot {};
    published[(std::size_t) index].active.store (false, std::memory_order_release);
}

void TriggerPlayback::publishSlot (int index) noexcept
{
    const auto& slot = slots[(std::size_t) index];
    auto& record = published[(std::size_t) index];
    record.hitBeat.store (slot.hitBeat);
    record.cueBeat.store (slot.cueBeat);
    record.loopLength.store (slot.loopLength);
    record.loopBackOffset.store (slot.loopBackOffset);
    record.cue.store (slot.cue);
    record.colourIndex.store (cues != nullptr ? TriggerCueRules::cueAt (*cues, slot.cue).colorIndex : 0);
    // Stored last with release order: a reader that loads active with acquire and finds it true
    // also sees the fields written above it.
    record.active.store (true, std::memory_order_release);
}

void TriggerPlayback::resetSlots() noexcept
{
    // Either copy being active is enough, so the slot and its published record cannot stay out of
    // step.
    for (int s = 0; s < numSlots; ++s)
        if (slots[(std::size_t) s].active || published[(std::size_t) s].active.load())
            clearSlot (s);
    keySlot.fill (noSlot);
}

//==============================================================================
// The local play head and the notes

void TriggerPlayback::refreshMonoWindow (const Settings& settings, const BlockInputs& in) noexcept
{
    // Everything the window depends on goes into the key. The version is needed beside the address
    // because a new list can be published where an old one was.
    MonoWindowKey key;
    key.list = in.played;
    key.listVersion = in.playedVersion;
    key.cuesVersion = cues != nullptr ? cues->version : 0;
    key.cue = currentCue.load();
    key.beatsPerBar = settings.beatsPerBar;
    if (monoWindowValid && key == monoKey)
        return;

    monoKey = key;
    monoWindowValid = true;
    monoWindowOverflow = false;
    monoWindowNotes.clear();
    static const NoteList noNotes;
    const auto& notes = in.played != nullptr ? *in.played : noNotes;
    const auto& cue = cues != nullptr ? TriggerCueRules::cueAt (*cues, key.cue) : TriggerCueRules::cueAt ({}, -1);
    monoWindow = TriggerCueRules::monoWindow (cue, notes, settings.beatsPerBar);
    // Starting from the window's start gives a defined end when no note falls inside it.
    monoLastNoteEnd = monoWindow.start;
    for (const auto& n : notes)
    {
        const double end = TriggerCueRules::noteEnd (n);
        // Keeps notes that overlap the window. For a window of 4 to 8, a note from 3.5 to 4.5 is
        // kept, while one ending exactly at 4 or starting at 8 is not.
        if (! (end > monoWindow.start && n.startBeat < monoWindow.end))
            continue;
        monoLastNoteEnd = std::max (monoLastNoteEnd, end);
        // Once an add fails the flag stays set and no more notes are added, but the last note end
        // is still followed through the whole list.
        monoWindowOverflow = monoWindowOverflow || ! monoWindowNotes.add (PlaybackNote::of (n));
    }
}

// In poly mode the head simply runs on, as each slot loops by its own start beat. Only a mono cue
// wraps or ends here.
void TriggerPlayback::advanceLocal (double blockStart, double blockLength, const Settings& settings,
                                    const BlockInputs& in) noexcept
{
    if (! local.playing.load() || local.mode.load() != 1)
        return;

    double next = blockStart + blockLength;
    if (! settings.poly && currentCue.load() >= 0 && cues != nullptr)
    {
        refreshMonoWindow (settings, in);
        const auto w = monoWindow;
        if (settings.loopWhileHeld)
        {
            if (w.end > w.start && next >= w.end)
            {
                const double loopBack = TriggerCueRules::cueAt (*cues, currentCue.load()).loopBack;
                const double from = (loopBack > w.start && loopBack < w.end) ? loopBack : w.start;
                // Wraps while keeping the overshoot, so the loop does not drift by part of a
                // block. With a window of 4 to 8 and next at 8.1, the head goes to 4.1, or to 6.1
                // when the loop-back point is 6. A loop-back point outside the window is ignored.
                next = std::fmod (next - from, w.end - from) + from;
            }
        }
        else if (next > monoLastNoteEnd + 0.5)
        {
            // Happens half a beat after the last note: if that ends at 7, the cue stops once the
            // head would pass 7.5.
            local.playing.store (false);
            local.stopRequested.store (true);
            triggerActive.store (false);
        }
    }
    local.position.store (next);
}

const PlaybackNoteSet* TriggerPlayback::notesForEngine (double blockStart, double blockEnd, const Settings& settings,
                                                        const BlockInputs& in, PlaybackEngine& engine) noexcept
{
    // Set on every call, before any return, so a change of mode or setting does not leave the
    // engine with the old choice.
    engine.setKeepVoicesOnResync (! settings.poly && settings.tieAtLoop);

    if (settings.poly)
    {
        merged.clear();
        if (in.played != nullptr)
            slotNotes.emit (slots, *in.played, in.playedVersion, blockStart, blockEnd,
                            { settings.loopWhileHeld, settings.tieAtLoop }, merged, trace);
        const bool anyActive = std::any_of (slots.begin(), slots.end(), [] (const TriggerSlot& s) { return s.active; });
        // Null makes the engine play the sketch, so it is returned only when no slot is active and
        // nothing was merged. A held cue that is resting returns the empty set, which means
        // silence.
        if (! anyActive && merged.size() == 0)
            return nullptr;
        if (merged.size() == 0 && trace->isEnabled())
            trace->write ("TRIG poly rest block: cue held, merged empty -> engine gets silence (was: whole-roll fallback)");
        return &merged;
    }

    if (currentCue.load() < 0 || ! local.playing.load() || local.mode.load() != 1)
        return nullptr;
    refreshMonoWindow (settings, in);
    // A partly filled window would drop notes unnoticed, so an overflow gives up the set
    // altogether.
    return monoWindowOverflow ? nullptr : &monoWindowNotes;
}

//==============================================================================
// Modulation routes

bool TriggerPlayback::routeIsBoundElsewhere (const TriggerModRoute& route) const noexcept
{
    // A route bound to one cue acts only while that cue sounds.
    if (route.bind != 1)
        return false;
    // Slots answer for poly mode, where several cues sound at once; the current cue below answers
    // for mono, which uses no slots.
    for (const auto& slot : slots)
        if (slot.active && slot.cue == route.boundCue)
            return false;
    return currentCue.load() != route.boundCue;
}

void TriggerPlayback::applyRoutes (PlaybackEngine& engine, const Settings& settings, juce::MidiBuffer& output) noexcept
{
    if (routes == nullptr)
        return;
    const auto& list = *routes;

    if (! settings.poly)
    {
        // Mono has a single block for all voices, so routes bound to the note also read the global
        // inputs here.
        for (const auto& route : list)
            if (route.enabled && route.target != (int) RouteTarget::controller && ! routeIsBoundElsewhere (route))
                applyTriggerModRoute (route, readRouteSource (route, inputs), engine.globalModulation());
    }
    else
    {
        // Each lane gets the routes that cover its slot, in list order, so the last override wins.
        for (int lane = 0; lane < numSlots; ++lane)
        {
            const auto& slot = slots[(std::size_t) lane];
            auto& block = engine.laneModulation (lane);
            for (const auto& route : list)
            {
                if (! route.enabled || route.target == (int) RouteTarget::controller)
                    continue;
                // An unbound route reaches every lane, with or without an active slot. The two
                // bound kinds need a slot that sounds.
                if (route.bind == 0)
                    applyTriggerModRoute (route, readRouteSource (route, inputs), block);
                else if (slot.active && route.bind == 1 && slot.cue == route.boundCue)
                    applyTriggerModRoute (route, readRouteSource (route, inputs), block);
                else if (slot.active && route.bind == 2)
                {
                    // Uses the slot's own expression, so two held keys on different channels can
                    // bend or swell independently through the same route.
                    const RouteNoteState note { slot.pitchWheel, slot.pressure, slot.slide, slot.velocity };
                    applyTriggerModRoute (route, readRouteSourceForNote (route, note, inputs), block);
                }
            }
        }
    }
    sendControllerRoutes (list, output);
}

void TriggerPlayback::sendControllerRoutes (const std::vector<TriggerModRoute>& list, juce::MidiBuffer& output) noexcept
{
    // The index is the route's place in the whole list and also its place in lastControllerSent,
    // so the limit counts routes of every target.
    const int count = std::min ((int) list.size(), maxControllerRoutes);
    for (int i = 0; i < count; ++i)
    {
        const auto& route = list[(std::size_t) i];
        if (! route.enabled || route.target != (int) RouteTarget::controller || routeIsBoundElsewhere (route))
            continue;
        const double out = routeOutput (route, readRouteSource (route, inputs));
        // Rounds, then limits to the MIDI range: 63.5 gives 64 and 130 gives 127. A result that is
        // not finite has no meaningful rounding and becomes 0.
        const int value = std::isfinite (out) ? (int) std::clamp (std::lround (out), 0L, 127L) : 0;
        // Sends a controller only when its value changes, which keeps a steady route from filling
        // the output with one event per block. The initial -1 matches no value, so the first one
        // is always sent.
        if (value == lastControllerSent[(std::size_t) i])
            continue;
        lastControllerSent[(std::size_t) i] = value;
        output.addEvent (juce::MidiMessage::controllerEvent (1, std::clamp (route.targetController, 0, 127), value), 0);
    }
}

bool TriggerPlayback::polyLaneBeat (double blockStart, double& beat) const noexcept
{
    int latest = -1;
    // On equal hit beats the >= picks the higher slot index. When no slot is active or the result
    // is not finite, beat keeps the caller's value.
    for (int s = 0; s < numSlots; ++s)
        if (slots[(std::size_t) s].active && (latest < 0 || slots[(std::size_t) s].hitBeat >= slots[(std::size_t) latest].hitBeat))
            latest = s;
    if (latest < 0)
        return false;
    const auto& slot = slots[(std::size_t) latest];
    const double b = TransportState::loopBeat (blockStart - slot.startBeat, slot.cueBeat, slot.loopLength, slot.loopBackOffset);
    if (! std::isfinite (b))
        return false;
    beat = b;
    return true;
}

//==============================================================================
// Leaving trigger playback, the end of a block, route learn

void TriggerPlayback::leaveTriggerPlayback (juce::MidiBuffer& output, PlaybackEngine& engine) noexcept
{
    clips.reset();
    // Both counts are checked, since the published one is what the window still shows and it has
    // to return to 0 as well.
    if (heldKeys > 0 || publishedHeldKeys.load() > 0)
    {
        keyCue.fill (-1);
        heldKeys = 0;
        publishedHeldKeys.store (0);
        triggerActive.store (false);
        currentCue.store (-1);
        output.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
    }
    // This runs every block in the other modes; the flag lets the rest happen once, on the first
    // block after the change.
    if (! wasInTriggerPlayback)
        return;

    // The cue's own play head would otherwise go on playing the sketch in the new mode.
    wasInTriggerPlayback = false;
    resetSlots();
    triggerChannel = -1;
    currentCue.store (-1);
    triggerActive.store (false);
    // Forgets what was sent, so coming back to trigger playback sends each controller again even
    // if its value is the same.
    lastControllerSent.fill (-1);
    engine.setKeepVoicesOnResync (false);
    // Only mode 1, the one cues start, is stopped; a play head started in another mode keeps
    // running.
    if (local.playing.load() && local.mode.load() == 1)
    {
        local.playing.store (false);
        local.stopRequested.store (true);
    }
}

void TriggerPlayback::finishBlock() noexcept
{
    // The order is shared with liveRouteInputs, which reads these by index; a change here needs
    // the same change there.
    const int values[] = { inputs.pitchBend, inputs.channelPressure, inputs.slide, inputs.channelOneBend, inputs.velocity };
    for (std::size_t i = 0; i < liveInputs.size(); ++i)
        liveInputs[i].store (values[i], std::memory_order_relaxed);
    for (std::size_t i = 0; i < liveControllers.size(); ++i)
        liveControllers[i].store (inputs.controllers[i], std::memory_order_relaxed);
    // The pointers go first, so none is left pointing into a snapshot whose guard has let go.
    cues = nullptr;
    routes = nullptr;
    cueGuard.release();
    routeGuard.release();
    clipReader.release();
}

void TriggerPlayback::armRouteLearn() noexcept
{
    // An old result is cleared before arming, so it cannot be taken for the answer to this
    // request.
    learnedSource.store (-1);
    routeLearnArmed.store (true);
}

int TriggerPlayback::takeLearnedRouteSource (int& controller) noexcept
{
    // The exchange hands out each learned source once; further calls return -1 until another is
    // learned. The controller number then carries no news.
    const int kind = learnedSource.exchange (-1);
    controller = learnedController.load();
    return kind;
}
} // namespace glimmerkey::processor

namespace glimmerkey::processor
{
// Each value is loaded on its own with relaxed order, so a copy made while a block finishes can
// mix values from two neighbouring blocks.
RouteSourceValues TriggerPlayback::liveRouteInputs() const noexcept
{
    RouteSourceValues v;
    v.pitchBend = liveInputs[0].load (std::memory_order_relaxed);
    v.channelPressure = liveInputs[1].load (std::memory_order_relaxed);
    v.slide = liveInputs[2].load (std::memory_order_relaxed);
    v.channelOneBend = liveInputs[3].load (std::memory_order_relaxed);
    v.velocity = liveInputs[4].load (std::memory_order_relaxed);
    for (std::size_t i = 0; i < liveControllers.size(); ++i)
        v.controllers[i] = liveControllers[i].load (std::memory_order_relaxed);
    return v;
}
} // namespace glimmerkey::processor
