/*
 * Runs the MIDI trigger dialog as a panel of the roll, with its state held in the context's
 * registries so that free functions can share it. Opening copies cues and settings from the
 * processor into the dialog; from then on the dialog holds the working copy, and its change
 * callback writes the whole setup back and publishes it. Popping out and docking move the same
 * dialog between the roll and a separate window without rebuilding it. The roll must be registered
 * before the panel can open, and callbacks check a weak lifetime token before touching the
 * context.
 */
#include "pianoroll/sessions/TriggerPanel.h"

#include "dialogs/triggers/MidiTriggerDialog.h"
#include "pianoroll/core/GuardedRollCall.h"
#include "pianoroll/core/DialogOwnership.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TimeSignatures.h"
#include "pianoroll/sessions/TriggerPopoutWindow.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/triggers/TriggerCue.h"
#include "theory/KeySpelling.h"
#include "uikit/KeepAbove.h"

namespace glimmerkey::pianoroll::triggerPanel
{
namespace
{
State& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<State>();
}

// Stands in when the dialog would otherwise open with an empty cue list.
processor::TriggerCue defaultCue()
{
    processor::TriggerCue cue;
    cue.note = 60;
    cue.anyKey = true;
    cue.allOctaves = true;
    cue.enabled = true;
    cue.colorIndex = 0;
    cue.name = "Trigger 1";
    return cue;
}

/** Docked at the roll's right edge, 52 px in, vertically centred. */
void placeDocked (State& st)
{
    // The dialog's height is kept as it is, so it must be settled before this runs. At scale 1 in
    // a roll 1200 wide, x is 1200 - 492 - 52 = 656 and the right edge lands at 1148; at scale 1.5
    // the width is 738 and x is 410.
    auto& d = *st.dialog;
    const float s = d.uiScale();
    d.setBounds ((int) ((float) st.roll->getWidth() - 492.0f * s - 52.0f), (st.roll->getHeight() - d.getHeight()) / 2,
                 (int) (492.0f * s), d.getHeight());
}

// Keeps the roll's tool state and the processor's setting on the same mode; without a processor
// the tool state still changes.
void setPlaybackMode (const RollContext& context, int mode)
{
    context.state.tool.playbackMode = mode;
    if (auto* p = processor::settingsFacet (context.services.processor))
        p->processorSettings().playbackMode.store (mode);
}

/** The cues and the three settings into the processor; true when there is one to write to. */
bool writeSetup (const RollContext& context, const dialogs::MidiTriggerDialog& d)
{
    auto* plugin = processor::settingsFacet (context.services.processor);
    auto* sketch = processor::sketchFacet (context.services.processor);
    if (plugin == nullptr)
        return false;
    sketch->setTriggerCues (d.cues);
    auto& settings = plugin->processorSettings();
    settings.triggerEnabled.exchange (d.triggerEnabled);
    settings.triggerLoopWhileHeld.exchange (d.loopWhileHeld);
    settings.triggerTieAtLoop.exchange (d.tieAtLoop);
    return true;
}
} // namespace

// After this body the members go in reverse order of declaration: `alive` first, so callbacks
// holding it weakly find it expired, then the window, then the dialog. The window has to let go of
// its content here because the dialog is owned by `dialog`, not by it.
State::~State()
{
    // The roll goes with the panel open: nothing may call back into it.
    if (window != nullptr)
        window->clearContentComponent();
    if (dialog != nullptr)
        dialog->stopTimer();
}

bool isTriggerPanelOpen (const RollContext& context)
{
    return stateOf (context).dialog != nullptr;
}

bool isTriggerPanelPoppedOut (const RollContext& context)
{
    return stateOf (context).window != nullptr;
}

dialogs::MidiTriggerDialog* triggerDialog (const RollContext& context)
{
    return stateOf (context).dialog.get();
}

TriggerPopoutWindow* triggerPopoutWindow (const RollContext& context)
{
    return stateOf (context).window.get();
}

std::pair<double, double> triggerRange (const RollContext& context)
{
    // An active ruler selection of zero length does not count and falls through to the notes.
    const auto& marks = context.state.marks;
    if (marks.selectionActive && marks.selectionStart < marks.selectionEnd)
        return { marks.selectionStart, marks.selectionEnd };
    const auto& selected = context.state.selection.notes;
    if (selected.size() > 0 && context.services.processor != nullptr)
    {
        double lo = 0.0, hi = 0.0;
        bool any = false;
        for (const auto& note : context.model.notes())
        {
            if (! selected.contains (note.id))
                continue;
            // The span covers gaps too: selected notes at 4 to 5 and 2 to 3.5 give (2, 5). The
            // first match seeds both ends, so the initial zeros never widen the range.
            lo = any ? juce::jmin (lo, note.startBeat) : note.startBeat;
            hi = any ? juce::jmax (hi, note.endBeat()) : note.endBeat();
            any = true;
        }
        // `any` stays false when none of the selected ids is among the model's notes.
        if (any && lo < hi)
            return { lo, hi };
    }
    return { -1.0, -1.0 };
}

void applyTriggerSetup (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.dialog == nullptr || context.services.processor == nullptr)
        return;
    auto& d = *st.dialog;
    writeSetup (context, d);
    auto& triggers = *processor::sketchFacet (context.services.processor);
    // The learn index follows the dialog's; a learn the processor already finished stays finished.
    if (d.learnCue >= 0 && triggers.armedCueIndex() != d.learnCue)
        triggers.armCueLearn (d.learnCue);
    else if (d.learnCue < 0 && triggers.armedCueIndex() >= 0)
        triggers.cancelCueLearn();
    processor::sketchFacet (context.services.processor)->publishTriggerState();
    // A learn needs mode 1 even with triggers switched off: disabled with `learnCue` 0 gives 1,
    // and once `learnCue` is back at -1 it gives 0.
    setPlaybackMode (context, d.triggerEnabled || d.learnCue >= 0 ? 1 : 0);
    context.host.repaintRoll();
}

void openTriggerPanel (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.roll == nullptr || st.dialog != nullptr)
        return;
    st.dialog = std::make_unique<dialogs::MidiTriggerDialog> (*context.services.preferences, *context.services.themes);
    auto& d = *st.dialog;
    if (auto* p = context.services.processor)
    {
        d.cues = processor::sketchFacet (p)->triggerCues();
        const auto& settings = processor::settingsFacet (p)->processorSettings();
        d.triggerEnabled = settings.triggerEnabled.load();
        d.loopWhileHeld = settings.triggerLoopWhileHeld.load();
        d.tieAtLoop = settings.triggerTieAtLoop.load();
        d.barOffsetBeats = barOffsetBeats (context.state.time);
        d.processor = p;
        d.markProcessorStateSeen();
    }
    // This cue is only in the dialog at first; the processor receives it with the next change, or
    // at closing, which writes the setup even if nothing was edited.
    if (d.cues.empty())
        d.cues.push_back (defaultCue());

    // The callbacks outlive this call, so they prefer the context stored at registration to the
    // argument.
    const auto* ctx = st.context != nullptr ? st.context : &context;
    const std::weak_ptr<int> alive = st.alive;
    const auto guarded = [alive, ctx] (auto act) { return guardedRollCall (alive, ctx, std::move (act)); };
    d.onClose = guarded ([] (const RollContext& c) { closeTriggerPanel (c); });
    d.onPopOut = guarded ([] (const RollContext& c) {
        if (isTriggerPanelPoppedOut (c))
            dockTriggerPanel (c);
        else
            popOutTriggerPanel (c);
    });
    d.onChange = guarded ([] (const RollContext& c) { applyTriggerSetup (c); });
    d.selectionRange = guarded ([] (const RollContext& c) { return triggerRange (c); });
    d.keyName = guarded ([] (const RollContext& c, int note, bool pitchClassOnly) {
        // Refreshed on every call so names follow the current scale. The double modulo keeps the
        // pitch class within 0 to 11 even for negative notes: -1 gives 11, 61 gives 1.
        const auto& spelling = c.spelling.refresh (c.state.scale);
        return pitchClassOnly ? theory::spellPitchClassInKey (spelling, ((note % 12) + 12) % 12) : spellNoteName (spelling, note, 0);
    });

    // The height is fitted before docking because the vertical centring reads it. Coming to the
    // front leaves the keyboard focus where it was.
    markRollDialog (d);
    st.roll->addAndMakeVisible (d);
    d.fitHeight();
    placeDocked (st);
    d.toFront (false);
    context.host.repaintRoll();
}

void closeTriggerPanel (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.dialog == nullptr)
        return;
    auto& d = *st.dialog;
    // A popped-out panel closes its window first, which releases the dialog while `st.dialog`
    // still owns it; the setup is read from the dialog after that.
    if (st.window != nullptr)
    {
        st.window->clearContentComponent();
        st.window->setVisible (false);
        dismissDialog (st.window, *st.roll);
    }
    if (writeSetup (context, d))
    {
        auto* p = processor::sketchFacet (context.services.processor);
        p->cancelCueLearn();
        p->publishTriggerState();
        // The learn has just been cancelled, so only the enabled switch decides the mode here.
        setPlaybackMode (context, d.triggerEnabled ? 1 : 0);
    }
    // Deleted from a posted message: the dialog's own close button may be what asked.
    d.stopTimer();
    d.learnCue = -1;
    dismissDialog (st.dialog, *st.roll);
    context.host.repaintRoll();
}

void popOutTriggerPanel (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.dialog == nullptr || st.window != nullptr)
        return;
    auto& d = *st.dialog;
    d.closeCurveEditor(); // it belongs to the window the dialog leaves
    st.roll->removeChildComponent (&d);
    d.poppedOut = true;
    const auto* ctx = st.context != nullptr ? st.context : &context;
    const std::weak_ptr<int> alive = st.alive;
    // The window's callback docks the panel instead of closing it, and reads `ctx` only while the
    // roll's state lives.
    st.window = std::make_unique<TriggerPopoutWindow> ([alive, ctx] {
        if (! alive.expired())
            dockTriggerPanel (*ctx);
    });
    auto& w = *st.window;
    if (auto* prefs = context.services.preferences)
        uikit::setKeptAbove (w, prefs->detachedSynthOnTop);
    // Ownership stays with `st.dialog`. The window takes its size from the dialog here, so the
    // next call only centres it.
    w.setContentNonOwned (&d, true);
    w.centreWithSize (w.getWidth(), w.getHeight());
    w.setVisible (true);
    w.toFront (true);
    context.host.repaintRoll();
}

void dockTriggerPanel (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.window == nullptr)
        return;
    // Detaches the dialog without deleting it, as the window never owned it.
    st.window->clearContentComponent();
    st.window->setVisible (false);
    if (st.dialog != nullptr)
    {
        auto& d = *st.dialog;
        d.closeCurveEditor();
        d.poppedOut = false;
        d.setVisible (true);
        markRollDialog (d);
        st.roll->addAndMakeVisible (d);
        // Placed afresh, since the bounds it had in the window mean nothing in the roll, which may
        // also have been resized meanwhile.
        placeDocked (st);
    }
    dismissDialog (st.window, *st.roll);
    context.host.repaintRoll();
}

// A popped-out panel counts as open, so toggling closes it together with its window.
void toggleTriggerPanel (const RollContext& context)
{
    if (isTriggerPanelOpen (context))
        closeTriggerPanel (context);
    else
        openTriggerPanel (context);
}

// Only pointers are kept, so both objects must outlive the panel's use of them. Until this has
// run, opening does nothing.
void registerTriggerPanel (const RollContext& context, juce::Component& roll)
{
    stateOf (context).roll = &roll;
    stateOf (context).context = &context;
}
} // namespace glimmerkey::pianoroll::triggerPanel
