#include "pianoroll/sessions/SessionsRegistration.h"

#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/chopgen/ChopGeneratorRegistration.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/lfogen/LfoGeneratorRegistration.h"
#include "pianoroll/sessions/DialogStacking.h"
#include "pianoroll/sessions/EquationSession.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "pianoroll/tidy/TidyRegistration.h"
#include "pianoroll/tidy/TuneSession.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/TuneDialogFace.h"
#include "dialogs/unison/UnisonDialog.h"

namespace glimmerkey::pianoroll
{
namespace
{
/** Runs an open dialog's Cancel (a copy: the session's end lets go of the dialog). */
template <typename Dialog>
bool cancelOpenDialog (Dialog* dialog)
{
    if (dialog == nullptr || ! dialog->onCancel)
        return false;
    const auto cancel = dialog->onCancel;
    cancel();
    return true;
}

/** Escape with the roll focused ends an open generator dialog as its Cancel button does, the
    first open one of strum, chop, unison and tune (the LFO and ramp dialogs come before, in rows
    of their own), instead of reaching the stop of every sound. */
void bindGeneratorEscape (RollSessions& sessions)
{
    auto* all = &sessions;
    sessions.rollContext().registries.commands.bindKeyRow ("generatorDialogEscape", [all] (const RollContext&, const juce::KeyPress& key) {
        if (key != juce::KeyPress (juce::KeyPress::escapeKey))
            return false;
        return cancelOpenDialog (strumSession::openDialog (*all)) || cancelOpenDialog (chopSession::openDialog (*all))
               || cancelOpenDialog (unisonSession::openDialog (*all)) || cancelOpenDialog (tuneSession::openDialog (*all));
    });
}
} // namespace

void registerSessions (RollSessions& sessions, RollHooks& hooks)
{
    hooks.cancelEditSessions = [&sessions] { sessions.cancelAll(); };
    // The equation dialog previews without touching the sketch, so it needs no session of its
    // own: only the roll to show it in and the roll's commands.
    equationSession::registerEquationSession (sessions.rollContext(), sessions.rollComponent());
    triggerPanel::registerTriggerPanel (sessions.rollContext(), sessions.rollComponent());
    hooks.runBesideEditSessions = [&sessions] (model::NoteSequence& sequence, const std::function<void()>& change) {
        sessions.runBeside (sequence, change);
    };
    hooks.rollComponent = [&sessions] { return &sessions.rollComponent(); };
    registerLfoGenerator (sessions, hooks);
    registerChopGenerator (sessions, hooks);
    arpeggioSession::registerArpeggio (sessions);
    strumSession::registerStrum (sessions);
    joinSettingsSession::registerJoinSettings (sessions);
    unisonSession::registerUnison (sessions);
    rampSession::registerRamp (sessions);
    registerTidy (sessions, hooks);
    bindGeneratorEscape (sessions);
    dialogStacking::registerDialogStacking (sessions);
}
} // namespace glimmerkey::pianoroll
