#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

namespace glimmerkey::dialogs
{
class MidiTriggerDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
class TriggerPopoutWindow;

/** The roll's side of the MIDI trigger dialog: opened as a panel docked at the roll's right edge,
    filled from the processor, every change written back and republished for the audio thread,
    popped out into a window of its own and docked again, and closed (which commits and stops a
    running key learn). */
namespace triggerPanel
{
/** What the roll keeps of the trigger panel, as a folder state. */
struct State
{
    State() = default;
    State (const State&) = delete;
    State& operator= (const State&) = delete;
    ~State();

    std::unique_ptr<dialogs::MidiTriggerDialog> dialog;
    std::unique_ptr<TriggerPopoutWindow> window;
    juce::Component* roll = nullptr;
    const RollContext* context = nullptr;
    /** Lives as long as the roll: callbacks of a dialog or window deleted later do nothing after. */
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};

/** Gives the panel its parent: the roll, whose right edge it docks to. */
void registerTriggerPanel (const RollContext& context, juce::Component& roll);

void toggleTriggerPanel (const RollContext& context);
void openTriggerPanel (const RollContext& context);
void closeTriggerPanel (const RollContext& context);
void popOutTriggerPanel (const RollContext& context);
void dockTriggerPanel (const RollContext& context);
/** Writes the dialog's cues and settings into the processor and republishes them. */
void applyTriggerSetup (const RollContext& context);
/** The range a new cue takes: the ruler selection, else the selected notes' span, else (-1, -1). */
std::pair<double, double> triggerRange (const RollContext& context);

bool isTriggerPanelOpen (const RollContext& context);
bool isTriggerPanelPoppedOut (const RollContext& context);
dialogs::MidiTriggerDialog* triggerDialog (const RollContext& context);
TriggerPopoutWindow* triggerPopoutWindow (const RollContext& context);
} // namespace triggerPanel
} // namespace glimmerkey::pianoroll
