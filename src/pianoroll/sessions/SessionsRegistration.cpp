#include "pianoroll/sessions/SessionsRegistration.h"

#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/chopgen/ChopGeneratorRegistration.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/lfogen/LfoGeneratorRegistration.h"
#include "pianoroll/sessions/EquationSession.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "pianoroll/tidy/TidyRegistration.h"

namespace glimmerkey::pianoroll
{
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
}
} // namespace glimmerkey::pianoroll
