#include "pianoroll/keys/PlayKeys.h"

#include "pianoroll/core/CountIn.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/HoldErase.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/keys/RollKeysState.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/Preferences.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"
#include "pianoroll/core/TimeSignatures.h"

#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll::playkeys
{
namespace
{
constexpr int firstAuditionChannel = 2, lastAuditionChannel = 9;
constexpr std::uint32_t stampSpaceGuardMs = 200;

RollKeysState& keysState (const RollContext& context)
{
    return context.registries.folderStates.get<RollKeysState>();
}

void post (const RollContext& context, const juce::MidiMessage& message)
{
    if (auto* processor = context.services.processor)
        processor::midiFacet (processor)->postEditorMidi (message);
}

bool hostPlays (processor::WindowFacingProcessor& p)
{
    return processor::transportFacet (p).hostPlaying();
}

bool pluginPlays (processor::WindowFacingProcessor& p)
{
    return processor::transportFacet (p).localPlaying();
}

/** Where play starts: the loop's start while the loop is on, else the play-start position; earlier by
    the follow offset while following. */
double startBeat (const RollContext& context)
{
    const auto loop = context.hooks.loopRange (false);
    double beat = loop.first < loop.second ? loop.first : playStartBeat (context.state);
    const auto* prefs = context.services.preferences;
    if (context.state.tool.followMode != 0 && prefs != nullptr && prefs->followOffset > 0.0)
        beat -= prefs->followOffset;
    return std::max (0.0, beat);
}

/** A take starts after clicks: always with the Perform tool, and when recording is armed with the
    record count-in switched on. */
bool countInWanted (const RollContext& context, processor::WindowFacingProcessor& processor)
{
    if (context.state.tool.tool == toolPerform)
        return true;
    const auto* prefs = context.services.preferences;
    return prefs != nullptr && prefs->recordCountIn
           && processor::settingsFacet (processor).processorSettings().recordingArmed.load();
}

/** Counts in for one bar of beat units at the host's tempo (120 when it has none), then `play`
    runs with `from`; with `startsHost` the count-in leads into the host's transport instead, and
    `then` is what hands it the key. */
void countIn (const RollContext& context, processor::WindowFacingProcessor& processor, bool startsHost,
              std::function<bool (double)> then, double from)
{
    const double tempo = processorTempo (processor);
    const double bpm = std::isfinite (tempo) && tempo > 0.0 ? tempo : 120.0;
    const double beatMs = beatUnitLength (context.state.time) * (60000.0 / bpm);
    startCountIn (context, std::max (1, context.state.time.numerator), beatMs, startsHost, std::move (then), from);
}

void countInThenPlay (const RollContext& context, processor::WindowFacingProcessor& processor,
                      std::function<void (double)> play, double from)
{
    countIn (context, processor, false, [play = std::move (play)] (double beat) { play (beat); return true; }, from);
}

void cancelCountIn (const RollContext& context)
{
    auto& audition = context.state.audition;
    audition.countInActive = false;
    audition.countInRemaining = 0;
    audition.countInStartsHost = false;
    audition.afterCountIn = nullptr;
    context.host.repaintRoll();
}

void warn (const RollContext& context, const juce::String& title, const juce::String& detail)
{
    context.state.panels.warning.show (title, detail);
    context.host.repaintRoll();
}
void silenceAuditionChannels (const RollContext& context)
{
    for (int channel = 2; channel <= 15; ++channel)
    {
        post (context, juce::MidiMessage::controllerEvent (channel, 123, 0));
        post (context, juce::MidiMessage::pitchWheel (channel, 8192));
    }
}

/** Space with the Stamp tool: a sounding preview (or held audition notes) stops; otherwise, with
    the chord preview on, the preview starts and the timer runs it. Play and stop follow either way. */
void toggleStampChordPreview (const RollContext& context)
{
    auto& audition = context.state.audition;
    if (audition.chordAuditionActive)
        stopChordAudition (context);
    if (audition.mouseAudition || ! audition.heldNotes.empty())
    {
        audition.mouseAudition = audition.spaceHeld = audition.keyPreview = false;
        sendHeldNoteOffs (context);
        previews::releaseStampHoverNotes (context);
        auto* processor = context.services.processor;
        if (processor != nullptr && ! hostPlays (*processor) && ! pluginPlays (*processor))
            silenceAuditionChannels (context);
        return;
    }
    if (! stampStateOf (context).chordPreviewOn)
        return;
    audition.mouseAudition = audition.spaceHeld = true;
    audition.spaceHeldStampMs = context.nowMs();
    context.host.startRollTimer (33);
}

/** Space let go before its hold became an audition: the play-along it started goes on until the
    next Space (or Escape, or the chord preview switched off). */
bool endSpacePreview (const RollContext& context, bool)
{
    auto& audition = context.state.audition;
    if (! audition.spaceHeld || juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey))
        return false;
    audition.spaceHeld = false;
    return true;
}
} // namespace

bool space (const RollContext& context, const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey || key.getModifiers().isAnyModifierKeyDown())
        return false;
    auto* processor = context.services.processor;
    if (processor == nullptr)
        return false;
    auto& state = context.state;
    auto& audition = state.audition;

    if (state.tool.tool == toolStamp)
    {
        auto& keys = keysState (context);
        const auto now = context.nowMs();
        // A chord preview held by its key owns Space; a second press in 200 ms is a bounce.
        if (audition.keyPreview || audition.spaceHeld)
            return true;
        if (keys.lastStampSpaceSet && now - keys.lastStampSpaceMs < stampSpaceGuardMs)
            return true;
        keys.lastStampSpaceMs = now;
        keys.lastStampSpaceSet = true;
        toggleStampChordPreview (context);
    }

    if (! processor::settingsFacet (processor)->processorSettings().outputEnabled.load())
    {
        warn (context, fixedwarnings::outputDisabled.title, fixedwarnings::outputDisabled.detail);
        return true;
    }
    if (pluginPlays (*processor))
    {
        processor::transportFacet (processor)->toggleLocalPlayback (0.0);
        return true;
    }
    if (audition.countInActive)
    {
        cancelCountIn (context);
        return true;
    }
    const bool driveHost = state.tool.spaceBarDrivesHost;
    const bool triggerMode = state.tool.playbackMode == 1;
    // The host's transport is reached through the window, which owns the native window: leaving
    // the key unconsumed hands it there (with the warning when Space was meant for the plug-in).
    if (driveHost)
        return countInForHost (context);
    if (! triggerMode && hostPlays (*processor))
    {
        warn (context, fixedwarnings::dawStopped.title, fixedwarnings::dawStopped.detail);
        return false;
    }
    auto* p = processor;
    const auto play = [p] (double beat) { processor::transportFacet (p)->toggleLocalPlayback (beat); };
    if (countInWanted (context, *processor))
        countInThenPlay (context, *processor, play, startBeat (context));
    else
        play (startBeat (context));
    return true;
}

bool countInForHost (const RollContext& context)
{
    auto* processor = context.services.processor;
    if (processor == nullptr || processor::settingsFacet (processor)->isStandalone())
        return false;
    if (context.state.audition.countInActive)
    {
        cancelCountIn (context);
        return true;
    }
    // A host already playing stops at once; one about to start waits for the clicks.
    if (! countInWanted (context, *processor) || hostPlays (*processor))
        return false;
    const auto* c = &context;
    countIn (context, *processor, true, [c] (double) { return c->hooks.forwardSpaceToHost(); }, startBeat (context));
    context.host.repaintRoll();
    return true;
}

void togglePlayback (const RollContext& context, const std::function<void (double)>& playCallback)
{
    auto* processor = context.services.processor;
    const auto play = [processor, playCallback] (double beat) {
        if (playCallback)
            playCallback (beat);
        else if (processor != nullptr)
            processor::transportFacet (processor)->toggleLocalPlayback (beat);
    };
    if (processor == nullptr)
    {
        play (startBeat (context));
        return;
    }
    if (! processor::settingsFacet (processor)->processorSettings().outputEnabled.load())
    {
        warn (context, fixedwarnings::outputDisabled.title, fixedwarnings::outputDisabled.detail);
        return;
    }
    if (context.state.audition.chordAuditionActive)
        stopChordAudition (context);
    if (pluginPlays (*processor))
    {
        play (0.0);
        return;
    }
    if (context.state.audition.countInActive)
    {
        cancelCountIn (context);
        return;
    }
    if (countInWanted (context, *processor))
        countInThenPlay (context, *processor, play, startBeat (context));
    else
        play (startBeat (context));
}

bool stopAllNotes (const RollContext& context, const juce::KeyPress& key)
{
    auto* processor = context.services.processor;
    if (key != juce::KeyPress (juce::KeyPress::escapeKey) || processor == nullptr)
        return false;
    processor::transportFacet (processor)->requestPanic();
    stopChordAudition (context);
    // The processor silences everything; the roll only forgets what it held.
    auto& audition = context.state.audition;
    audition.heldNotes.clear();
    audition.voices.clear();
    audition.soundingPreviewIds.clear();
    audition.stampChordPitches.clear();
    audition.chordAuditionActive = audition.keyPreview = audition.spaceHeld = false;
    audition.pianoKeyHeld = -1;
    keysState (context).selectionAudition.clear();
    keyboardnotes::forgetAll (context);
    context.host.repaintRoll();
    return true;
}

void releaseSelectionAudition (const RollContext& context)
{
    auto& held = keysState (context).selectionAudition;
    for (const auto& a : held)
    {
        post (context, juce::MidiMessage::noteOff (a.channel, a.note, (juce::uint8) 0));
        post (context, juce::MidiMessage::pitchWheel (a.channel, 8192));
    }
    held.clear();
}

void auditionSelection (const RollContext& context)
{
    if (context.services.processor == nullptr)
        return;
    const auto& stamp = stampStateOf (context);
    if (context.state.tool.tool == toolStamp && stamp.rootNoteId >= 0 && stamp.chordPreviewOn)
    {
        // A moved root note sounds as the chord the Stamp builds on it.
        releaseSelectionAudition (context);
        reauditionStampChord (context);
        return;
    }
    const auto& selection = context.state.selection;
    // The start is compared before the selection is asked (a lookup in a tree of ids): a transpose
    // of a whole big selection sounds it, and most notes start after the earliest found so far.
    const model::NoteData* earliest = nullptr;
    for (const auto& n : context.model.notes())
        if ((earliest == nullptr || n.startBeat < earliest->startBeat) && selection.isSelected (n.id))
            earliest = &n;
    if (earliest != nullptr)
        auditionSelectionAt (context, earliest->startBeat + 1.0e-6);
}

void auditionSelectionAt (const RollContext& context, double at)
{
    auto* processor = context.services.processor;
    if (processor == nullptr || ! std::isfinite (at))
        return;
    releaseSelectionAudition (context);
    const auto& selection = context.state.selection;
    const auto& notes = context.model.notes();
    const double tempo = processorTempo (*processor);
    const double bpm = std::isfinite (tempo) && tempo > 0.0 ? tempo : 120.0;
    auto& held = keysState (context).selectionAudition;
    const auto now = context.nowMs();
    const auto& expression = context.registries.folderStates.get<NotesState>().sendAuditionExpression;
    int channel = firstAuditionChannel;
    for (const auto& n : notes)
    {
        if (channel > lastAuditionChannel)
            break;
        // Only the notes sounding at that beat are looked up in the selection.
        if (! (n.startBeat <= at && at < n.startBeat + n.lengthBeats) || ! selection.isSelected (n.id))
            continue;
        post (context, juce::MidiMessage::pitchWheel (channel, 8192));
        if (expression)
            expression (context, n, channel);
        post (context, juce::MidiMessage::noteOn (channel, n.noteNumber, (juce::uint8) 80));
        // Each note sounds its own length, held to 40..250 ms; the roll's timer ends it.
        const int lengthMs = juce::jlimit (40, 250, (int) std::lround (n.lengthBeats * 60000.0 / bpm));
        held.push_back ({ n.noteNumber, channel, now + (std::uint32_t) lengthMs });
        ++channel;
    }
    if (! held.empty())
        context.host.startRollTimer (idleTickMs);
}

/** The timer's step: ends the audition notes whose time is up. */
TickResult endSelectionAudition (const RollContext& context)
{
    auto& held = keysState (context).selectionAudition;
    if (held.empty())
        return {};
    const auto now = context.nowMs();
    for (auto it = held.begin(); it != held.end();)
    {
        if ((std::int32_t) (now - it->endsAtMs) < 0)
        {
            ++it;
            continue;
        }
        post (context, juce::MidiMessage::noteOff (it->channel, it->note, (juce::uint8) 0));
        post (context, juce::MidiMessage::pitchWheel (it->channel, 8192));
        it = held.erase (it);
    }
    return { ! held.empty(), false };
}

void stopAllAuditions (const RollContext& context)
{
    stopChordAudition (context);
    auto& audition = context.state.audition;
    for (const auto& held : audition.heldNotes)
    {
        post (context, juce::MidiMessage::noteOff (held.channel, held.key, (juce::uint8) 0));
        post (context, juce::MidiMessage::pitchWheel (held.channel, 8192));
    }
    audition.heldNotes.clear();
    audition.chordAuditionActive = audition.keyPreview = audition.spaceHeld = audition.mouseAudition = false;
    releaseSelectionAudition (context);
    previews::stopPreview (context);
    noteAudition::stop (context); // the preview a press on a note started, on channel 16
    keyboardnotes::releaseAll (context);
}

void focusLost (const RollContext& context)
{
    // The held erase's end is an edit: one that runs out of memory must not keep the auditions
    // below from stopping.
    outOfMemory::refusing (context, [&] {
        holderase::end (context);
        return true;
    });
    // The audition-key picker waits for a key the roll will no longer be sent.
    if (auto& stamp = stampStateOf (context); stamp.auditionKeyCapture)
    {
        stamp.auditionKeyCapture = false;
        context.host.repaintRoll();
    }
    stopAllAuditions (context);
    auto* processor = context.services.processor;
    if (processor == nullptr || hostPlays (*processor) || pluginPlays (*processor))
        return;
    for (int channel = 2; channel <= 15; ++channel)
    {
        post (context, juce::MidiMessage::allNotesOff (channel));
        post (context, juce::MidiMessage::pitchWheel (channel, 8192));
    }
}

void registerPlayKeys (RollCommandTable& table)
{
    table.bindKeyRow ("space", space);
    table.bindKeyRow ("stopAllNotes", stopAllNotes);
    table.addKeyStateStep (endSpacePreview);
    table.addFocusLostStep (focusLost);
}

void registerPlayTimerSteps (RollTicker& ticker)
{
    ticker.bind ("selectionAudition", endSelectionAudition);
}
} // namespace glimmerkey::pianoroll::playkeys
