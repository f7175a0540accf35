#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
class RollSessions;
struct RollContext;

/** The roll's modals and its dialogs (its children marked by markRollDialog) lie in the order
    they opened, the last opened on top.

    A modal is drawn by the roll itself, beneath every child, so a dialog that was open when an
    overlay (a modal that blocks the roll) opened is hidden while that overlay is open, and shown
    again when it closes; a dialog opened after it shows over it. Escape, typed to the roll or
    left by the dialog it was typed to, closes the topmost: the last opened dialog as its Cancel
    does (or as its own Escape does), or the topmost modal. Escape no dialog takes cancels the
    window's running job. */
namespace dialogStacking
{
/** The window's own floating panels over the roll (the effect mixer), which the window fills in:
    Escape closes the topmost of them when it opened after every modal and dialog of the roll. */
struct WindowPanelsOverRoll
{
    /** When the topmost of them opened (a nextOpenStamp number), 0 while none is open. */
    std::function<unsigned()> topmostStamp;
    /** Closes that one as its close button does. */
    std::function<void()> closeTopmost;
    /** Escape with nothing of the roll's or the window's open to close asks the window's running
        job (a save or an open of a sketch) to stop; false when there is none to cancel. */
    std::function<bool()> cancelRunningJob;
};

/** The topmost dialog shown in `roll` (the child marked last), or null. */
juce::Component* topmostDialog (juce::Component& roll);

/** Hides the dialogs an overlay opened over and shows those whose overlays have closed. */
void coverDialogs (const RollContext& context, juce::Component& roll);

/** Escape for the topmost modal or dialog; true when it closed (or began closing) one. */
bool escapeTopmost (RollSessions& sessions, const RollContext& context, const juce::KeyPress& key);

/** Binds the Escape rows and the timer step that keeps dialogs under a later overlay hidden. */
void registerDialogStacking (RollSessions& sessions);
} // namespace dialogStacking
} // namespace glimmerkey::pianoroll
