// The Recording modal's input side: what it reads from the roll, the processor and the
// preferences, its presses, its title and slider drags, and Escape.
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/recording/MpeRecordModal.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollWheelRouter.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/recording/MpeRecordModalGestures.h"
#include "pianoroll/recording/RecArmPanel.h"
#include "pianoroll/recording/RecordingState.h"
#include "platform/Clock.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <cmath>

namespace glimmerkey::pianoroll::mperecordmodal
{
namespace
{
/** The names of the open MIDI inputs: the port list is asked again only when the open ports change. */
const juce::StringArray& openInputNames (processor::WindowFacingProcessor& p, RecordingState& recording)
{
    const auto ids = processor::midiFacet (p).enabledMidiInputIds();
    // The ids act as the cache key. Both lists are refilled together, so the names keep the order
    // of the ids and stay valid until the set or order of open ports changes.
    if (ids != recording.openInputIds)
    {
        recording.openInputIds = ids;
        recording.openInputNames.clear();
        const auto devices = juce::MidiInput::getAvailableDevices();
        for (const auto& id : ids)
        {
            // The id stands in as the name, so a port that is open but missing from the device
            // list still gets an entry.
            juce::String name = id;
            for (const auto& d : devices)
                if (d.identifier == id)
                    name = d.name;
            recording.openInputNames.add (name);
        }
    }
    return recording.openInputNames;
}

// Gathers one snapshot for painting, presses and the wheel alike, so all of them lay the card out
// from the same sources. The processor, preferences and themes may each be null; their fields then
// keep the defaults of Inputs, such as a bend range of 48. The recording state is not const
// because the cached port names may be refreshed on the way.
Inputs inputsFrom (const RollState& state, const RollGeometry& geo, processor::WindowFacingProcessor* p, const prefs::Preferences* prefs,
                   const prefs::ThemeStore* themes, RecordingState& recording, std::uint32_t nowMs)
{
    Inputs in;
    in.rollWidth = (float) geo.width();
    in.rollHeight = (float) geo.height();
    in.scale = geo.uiScale();
    in.offset = recording.modal.offset;
    in.mouse = state.hover.mouse;
    in.recordPitch = recording.flags.pitchBend;
    in.recordPressure = recording.flags.pressure;
    in.recordSlide = recording.flags.slide;
    in.recordPan = recording.flags.pan;
    if (p != nullptr)
    {
        auto& settings = processor::settingsFacet (p)->processorSettings();
        in.haveProcessor = true;
        in.standalone = processor::settingsFacet (p)->isStandalone();
        in.hostMidiIgnored = settings.midiInIgnoreHost.load();
        in.inputNames = openInputNames (*p, recording);
        const auto last = processor::midiFacet (p)->lastInputMs();
        // A time of 0 counts as no input so far. Otherwise input shows as arriving for just under
        // two seconds after the last event: with the last at 10000 ms, 11500 gives 1500 and is
        // receiving, while 12000 gives 2000 and is not.
        in.receiving = last != 0 && platform::Clock::elapsedMs (last, nowMs) < 2000;
        in.armed = settings.recordingArmed.load();
        in.bendOverride = settings.bendRangeOverride.load();
        in.bendRange = processor::transportFacet (p)->pitchBendRange();
    }
    if (prefs != nullptr)
    {
        in.highSample = prefs->mpeHighSampleRecording;
        in.simplifyMode = prefs->recordSimplifyMode;
        in.strength = prefs->recordSimplifyStrength;
        in.strengthExpr = prefs->recordSimplifyStrengthExpr;
        in.captureLfos = prefs->recordCaptureLFOs;
        in.fineTuning = prefs->preserveFineTuning;
        in.offsetMs = prefs->recordOffsetMs;
        in.countIn = prefs->recordCountIn;
        in.rawAndSimplified = prefs->recordRawAndSimplified;
    }
    if (themes != nullptr)
    {
        const auto& theme = themes->currentTheme();
        in.accent = juce::Colour (theme.accent);
        in.play = juce::Colour (theme.playColor);
    }
    return in;
}

RecordingState& recordingOf (const RollContext& context)
{
    return context.registries.folderStates.get<RecordingState>();
}

/** An edit of the preferences through their accessors; nothing without a store. */
template <typename Edit>
void editPreferences (const RollContext& context, Edit&& edit)
{
    if (context.services.preferences != nullptr)
    {
        prefs::PreferenceAccessors accessors (*context.services.preferences);
        edit (accessors);
    }
}
} // namespace

Inputs inputsOf (const RollContext& context)
{
    // Presses and the wheel come through here with the live roll context, while the paint pass
    // fills the same snapshot from its paint context.
    return inputsFrom (context.state, context.surface.geometry(), context.services.processor, context.services.preferences,
                       context.services.themes, recordingOf (context), context.nowMs());
}

juce::Rectangle<int> paint (const RollPaintContext& c, RecordingState& recording)
{
    const auto in = inputsFrom (c.state, c.geometry, c.processor, &c.preferences, &c.themes, recording, c.nowMs);
    const auto layout = build (in, &c.g);
    // The height is known only once the card has been laid out, so it is stored after the build
    // for others that share the recording state.
    recording.modal.measuredHeight = layout.contentHeight;
    // The whole roll is returned, not just the card, since the veil covers all of it.
    return { c.geometry.width(), c.geometry.height() };
}

void open (const RollContext& context)
{
    // Only the open flag is set here; the card's offset lives in RecordingState and is not touched
    // by this function or by close.
    setModalOpen (context.state, "recording", true);
    context.host.repaintRoll();
}

void close (const RollContext& context)
{
    setModalOpen (context.state, "recording", false);
    context.host.repaintRoll();
}

bool wheel (const RollContext& context, const RollWheel& wheel)
{
    // Only a card taller than the roll moves: the wheel scrolls it, within its own length.
    auto& recording = context.registries.folderStates.get<RecordingState>();
    const auto in = inputsOf (context);
    // Built without a Graphics, so this only measures. The overflow is how far the card, with 8
    // pixels to spare, exceeds the roll: a card of 700 in a roll of 600 gives 108.
    const float overflow = build (in).panel.getHeight() + 8.0f - in.rollHeight;
    if (overflow > 0.0f && std::abs (wheel.dy) > 0.001f)
    {
        // The offset runs from minus the overflow, which shows the card's end, to 0. With an
        // overflow of 108 and an offset of -90, a wheel step of -0.5 asks for -120 and stops at
        // -108. An offset left outside that range by a title drag is pulled back in by the next
        // scroll. The check for a positive overflow also keeps the lower limit below the upper
        // one.
        recording.modal.offset.y = juce::jlimit (-overflow, 0.0f, recording.modal.offset.y + wheel.dy * 60.0f);
        context.host.repaintRoll();
    }
    return true;
}

bool key (const RollContext& context, const juce::KeyPress& key)
{
    // Escape closes it; every other key goes on to the roll.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    close (context);
    return true;
}

// Lays the card out afresh, then tests its areas in turn; the first that contains the point acts
// and ends the search, so the order decides wherever two areas overlap. A press that meets no
// control falls through to the end and is still consumed.
bool press (const RollContext& context, const RollPress& press)
{
    const auto in = inputsOf (context);
    const auto l = build (in);
    const auto p = press.point();
    auto* processor = context.services.processor;
    auto& recording = recordingOf (context);
    // Gives the index of the first box under the press, or -1. That index carries the meaning of
    // the choice, so the handlers below rely on the order in which the layout fills each array.
    const auto hitIn = [&p] (const auto& boxes) {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (! boxes[i].isEmpty() && boxes[i].contains (p))
                return (int) i;
        return -1;
    };
    const auto repaint = [&context] { context.host.repaintRoll(); };

    if (l.closeButton.contains (p) || l.doneButton.contains (p))
    {
        close (context);
        return true;
    }
    if (l.titleStrip.contains (p))
    {
        // The grab is the press minus the current offset, so the card does not jump when the drag
        // starts. A press at (300, 40) with an offset of (20, 10) gives (280, 30); moving to (310,
        // 45) then makes the offset (30, 15).
        context.gestures.begin (context, std::make_unique<MpeRecordModalMove> (p - recording.modal.offset));
        return true;
    }
    // The bend range lives in the processor's settings and not in the preferences, so without a
    // processor these boxes do nothing.
    if (processor != nullptr)
        if (const int i = hitIn (l.bendOptions); i >= 0)
        {
            // Indexed by the box pressed, so the table must keep the same length and order as the
            // bend options: the third box, index 2, stores 48.
            static constexpr int ranges[] = { 0, 24, 48, 96 };
            processor::settingsFacet (processor)->processorSettings().bendRangeOverride.exchange (ranges[i]);
            repaint();
            return true;
        }
    if (const int i = hitIn (l.expressionSegments); i >= 0)
    {
        // The same flags the record-arm panel's rows show: pitch bend, pressure, slide, pan.
        auto& f = recording.flags;
        bool* flag = i == 0 ? &f.pitchBend : i == 1 ? &f.pressure : i == 2 ? &f.slide : &f.pan;
        *flag = ! *flag;
        // Called after the flip because it is handed only the context, not the changed flag.
        recarmpanel::storeFlags (context);
        repaint();
        return true;
    }
    if (const int i = hitIn (l.captureOptions); i >= 0)
    {
        // The preference is what the card reads back to show the choice, and the processor is told
        // separately below. Both must change together, or the display and the recording setting
        // would differ. Index 1 is the high-resolution choice.
        editPreferences (context, [i] (prefs::PreferenceAccessors& a) { a.setMpeHighSampleRecording (i == 1); });
        if (processor != nullptr)
            processor::midiFacet (processor)->setRecordHighResolution (i == 1);
        repaint();
        return true;
    }
    if (const int i = hitIn (l.simplifyOptions); i >= 0)
    {
        editPreferences (context, [i] (prefs::PreferenceAccessors& a) { a.setRecordSimplifyMode (i); });
        repaint();
        return true;
    }
    for (int which = 0; which < 2; ++which)
    {
        const auto track = which == 0 ? l.pitchSlider : l.expressionSlider;
        // The track accepts presses 2 pixels beyond its ends and 5 above and below, which makes a
        // thin slider easier to catch. Since a press can land outside the ends, setStrength limits
        // the value to 0..1.
        if (track.isEmpty() || ! track.expanded (2.0f, 5.0f).contains (p))
            continue;
        // The value is set at the press itself, so a click without movement already changes it. It
        // stays unsaved until the gesture ends.
        setStrength (context, which, strengthAt (track, p.x), false);
        // Holds 0 for pitch or 1 for expression during the drag; the gesture's end puts it back to
        // -1.
        recording.modal.draggedSlider = which;
        context.gestures.begin (context, std::make_unique<MpeRecordSliderDrag> (which, track));
        repaint();
        return true;
    }
    if (l.midiSettings.contains (p))
    {
        // The modal is closed first, so the callback runs with the card already shut. The callback
        // may be unset, in which case the press only closes the card.
        close (context);
        if (recording.onOpenMidiSettings)
            recording.onOpenMidiSettings();
        return true;
    }
    if (l.rawRow.contains (p) || l.lfoRow.contains (p) || l.fineTuningRow.contains (p))
    {
        // The three switches share one handler: a press on neither the raw nor the LFO row must be
        // on fine tuning. Each flips the value currently held by the preferences.
        const bool raw = l.rawRow.contains (p), lfo = l.lfoRow.contains (p);
        editPreferences (context, [raw, lfo] (prefs::PreferenceAccessors& a) {
            if (raw)
                a.setRecordRawAndSimplified (! a.recordRawAndSimplified());
            else if (lfo)
                a.setRecordCaptureLFOs (! a.recordCaptureLFOs());
            else
                a.setPreserveFineTuning (! a.preserveFineTuning());
        });
        repaint();
        return true;
    }
    if (l.offsetMinus.contains (p) || l.offsetPlus.contains (p))
    {
        const int step = l.offsetPlus.contains (p) ? 5 : -5;
        // Steps by 5 ms and stops at 150 either way: 148 plus 5 becomes 150, and -150 stays put.
        const int next = juce::jlimit (-150, 150, in.offsetMs + step);
        editPreferences (context, [next] (prefs::PreferenceAccessors& a) { a.setRecordOffsetMs (next); });
        // The processor keeps its own copy of the offset, so it gets the same limited value as the
        // preferences.
        if (processor != nullptr)
            processor::settingsFacet (processor)->processorSettings().recordOffsetMs.exchange (next);
        repaint();
        return true;
    }
    if (l.countInRow.contains (p))
    {
        editPreferences (context, [] (prefs::PreferenceAccessors& a) { a.setRecordCountIn (! a.recordCountIn()); });
        repaint();
        return true;
    }
    // A press outside the card dismisses it, while one on an empty part of the card changes
    // nothing. Both return true, so the roll beneath does not act on them.
    if (! l.panel.contains (p))
        close (context);
    return true;
}
} // namespace glimmerkey::pianoroll::mperecordmodal
