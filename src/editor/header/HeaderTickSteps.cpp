/*
 * Compares what the processor and the roll report with what the header last showed, then repaints
 * on a difference. The last shown values sit in the widgets, in the editor's tick state or in
 * SharedTickState, since the steps are static and keep nothing themselves. Changes that can alter
 * a widget's width, such as the pill's values or a tempo gaining decimals, also ask for a new
 * layout. Two steps do work without a difference: a recording button repaints on each tick to
 * pulse, and the beat feed is called on each tick.
 */
#include "editor/header/HeaderTickSteps.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/header/LoopClick.h"
#include "editor/header/PressButtons.h"
#include "editor/timer/SharedTickState.h"
#include "editor/timer/TickStep.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "processor/LocalPlayback.h"
#include "processor/BeatTickRing.h"
#include "processor/ProcessorSettings.h"
#include "processor/recording/MidiRecorder.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
// Tells a tempo with decimals from a whole one, with a tolerance of 0.0005 so rounding noise
// doesn't count: 120.0004 is whole, 120.01 is not.
bool hasFraction (double tempo)
{
    return std::abs (tempo - std::round (tempo)) > 0.0005;
}
} // namespace

void HeaderTickSteps::undoRedo (TickContext& t)
{
    auto& main = processor::sketchFacet (t.ctx.processor()).getMainSequence();
    auto& cache = t.ctx.state.tick;
    // Tests the button as well as the cache, so a button whose enabled flag differs from the cache
    // is corrected even when the undo state itself hasn't moved.
    auto mirror = [] (bool now, bool& cached, UndoRedoButton& button) {
        if (now == cached && now == button.enabled)
            return;
        cached = now;
        button.enabled = now;
        button.repaint();
    };
    mirror (main.canUndo(), cache.undoEnabled, t.ctx.views.undoButton);
    mirror (main.canRedo(), cache.redoEnabled, t.ctx.views.redoButton);
}

void HeaderTickSteps::transportStrip (TickContext& t)
{
    auto& p = t.ctx.processor();
    auto& cache = t.ctx.state.tick;
    const bool internal = processor::transportFacet (p).localPlaying(), host = processor::transportFacet (p).hostPlaying();
    // The two transports are compared separately, so a handover from local to host playback
    // repaints although something plays before and after.
    if (internal == cache.internalPlaying && host == cache.hostPlaying)
        return;
    cache.internalPlaying = internal;
    cache.hostPlaying = host;
    // Covers the window's full width and a height of 48 units times the scale: 72 pixels at a
    // scale of 1.5.
    t.ctx.window.repaint (0, 0, t.ctx.window.getWidth(), (int) (48.0f * t.ctx.scale()));
}

void HeaderTickSteps::recordButton (TickContext& t)
{
    auto& p = t.ctx.processor();
    auto& button = t.ctx.views.recordButton;
    const bool armed = processor::settingsFacet (p).processorSettings().recordingArmed.load();
    // Arming alone is not recording: one of the transports must run too, so an armed button
    // doesn't pulse until playback starts.
    const bool recording = armed && (processor::transportFacet (p).hostPlaying() || processor::transportFacet (p).localPlaying());
    const bool hovered = button.isMouseOver();
    if (armed != button.armed || recording != button.recording || hovered != button.hovered)
    {
        button.armed = armed;
        button.recording = recording;
        button.hovered = hovered;
        button.repaint();
    }
    // Stays outside the change test because the phase moves on each tick while the three flags
    // stand still. The phase is not reset here when recording ends, so the next pulse goes on from
    // where it stopped.
    if (recording)
    {
        button.pulsePhase = RecordButton::advancePulse (button.pulsePhase);
        button.repaint();
    }
}

void HeaderTickSteps::outputModePill (TickContext& t)
{
    const auto& s = processor::settingsFacet (t.ctx.processor()).processorSettings();
    OutputModeValues v;
    v.pitchWheel = s.midiOutputMode.load() == 1;
    // Takes just the range of the mode in use, so editing the other mode's range leaves the values
    // equal and causes no layout.
    v.bendRange = v.pitchWheel ? s.monoBendRange.load() : s.mpePitchBendRange.load();
    // A wheel that is off reads as 0 whatever range is stored, so changing the stored range
    // meanwhile doesn't touch the pill.
    v.masterRange = s.mpeWheelEnabled.load() ? s.mpeManagerBendRange.load() : 0;
    v.multiChannel = s.multiChannelOut.load();
    v.firstChannel = s.multiChLo.load();
    v.lastChannel = s.multiChHi.load();
    auto& pill = t.ctx.views.outputModePill;
    if (v == pill.getValues())
        return;
    pill.setValues (v);
    t.ctx.relayout(); // the pill's width follows its text
}

void HeaderTickSteps::playingStrip (TickContext& t)
{
    auto& p = t.ctx.processor();
    // Folds both transports into one 0 or 1, unlike transportStrip, so a handover between them
    // doesn't count as a change here.
    const int playing = (processor::transportFacet (p).localPlaying() || processor::transportFacet (p).hostPlaying()) ? 1 : 0;
    auto& shared = SharedTickState::instance();
    if (playing == shared.playingStrip)
        return;
    shared.playingStrip = playing;
    t.ctx.window.repaint (0, 0, t.ctx.window.getWidth(), 40);
}

void HeaderTickSteps::tempoDisplay (TickContext& t)
{
    // The tempo in effect: the app's own (as set, not a block later), or the host's.
    const double tempo = pianoroll::processorTempo (t.ctx.processor());
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // tempos; the display then keeps its last good value.
    if (! (tempo > 0.0) || ! std::isfinite (tempo))
        return;
    auto& display = t.ctx.views.tempoDisplay;
    // A tempo set on the display in a host stays as typed: the host owns the real one.
    if (! display.followsSource && display.hostLocked)
        return;
    // Picks the field the display is using, so the tempo of the other mode is left as it was.
    double& target = display.followsSource ? display.sourceBpm : display.ownBpm;
    if (target == tempo)
        return;
    // Must be worked out before the assignment overwrites the old tempo. Going from 120 to 120.5
    // asks for a layout, while 120.5 to 121.5 only repaints.
    const bool fractionChanged = hasFraction (target) != hasFraction (tempo);
    target = tempo;
    display.repaint();
    if (fractionChanged)
        t.ctx.relayout();
}

void HeaderTickSteps::beatDisplay (TickContext& t)
{
    auto& p = t.ctx.processor();
    // A preview counts as playing here, though the transport steps above ignore it.
    const bool playing = processor::transportFacet (p).localPlaying() || processor::transportFacet (p).hostPlaying()
                         || processor::transportFacet (p).previewActive();
    t.ctx.parts.beatFeed.feed (processor::transportFacet (p).metronomeBeats(), playing, juce::Time::getMillisecondCounterHiRes(),
                               t.ctx.views.tempoDisplay, t.ctx.views.metronomeButton);
}

void HeaderTickSteps::followAndReveal (TickContext& t)
{
    auto& roll = t.ctx.views.roll;
    auto& follow = t.ctx.views.followButton;
    auto& reveal = t.ctx.views.revealButton;
    // Values outside 1 to 3 are shown as 0.
    const int mode = roll.followMode >= 1 && roll.followMode <= 3 ? roll.followMode : 0;
    if (follow.followMode != mode)
    {
        follow.followMode = mode;
        follow.repaint();
        // A mode chosen by a click, the F key or a note's menu is named: the button alone does
        // not tell Play from Cam at a glance.
        if (follow.showsRollMode)
            roll.showToast (FollowButton::modeText (mode).upToFirstOccurrenceOf (" - ", false, false), 1500);
    }
    // Set after the comparison above, so while the flag is still false the button takes over the
    // roll's mode without a toast; later changes are announced.
    follow.showsRollMode = true;
    if (reveal.revealOn != roll.revealOn)
    {
        reveal.revealOn = roll.revealOn;
        reveal.repaint();
    }
    // A follow or reveal the header has left out shows on the "more" button that holds it (the
    // header is not laid out again, so nothing moves under the pointer).
    const auto& header = t.ctx.state.layout.header;
    auto& more = t.ctx.views.moreButton;
    const bool hiddenOn = (! header.followVisible && roll.followMode != 0) || (! header.revealVisible && roll.revealOn);
    if (more.lit != hiddenOn)
    {
        more.lit = hiddenOn;
        more.repaint();
    }
}

void HeaderTickSteps::soundButton (TickContext& t)
{
    auto& p = t.ctx.processor();
    auto& button = t.ctx.views.soundButton;
    const bool outputOn = ! processor::settingsFacet (p).processorSettings().audioMuted.load();
    // The next lamp state depends on the present one as well as on the peak, so it is computed
    // before signalLit is overwritten.
    const bool signal = SoundButton::nextSignalLit (button.signalLit, processor::feedsFacet (p).outputPeak());
    if (outputOn == button.outputOn && signal == button.signalLit)
        return;
    button.outputOn = outputOn;
    button.signalLit = signal;
    button.repaint();
}

void HeaderTickSteps::loopButtonTip (TickContext& t)
{
    // The tooltip names the range and the host's transport, which change without a click.
    LoopClick::refreshButton (t.ctx);
}
} // namespace glimmerkey::editor
