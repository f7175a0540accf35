#include "pianoroll/sessions/SessionsRegistration.h"

#include "pianoroll/core/RollHooks.h"
#include "pianoroll/sessions/RollSessions.h"

namespace glimmerkey::pianoroll
{
void registerSessions (RollSessions& sessions, RollHooks& hooks)
{
    hooks.cancelEditSessions = [&sessions] { sessions.cancelAll(); };
    hooks.runBesideEditSessions = [&sessions] (model::NoteSequence& sequence, const std::function<void()>& change) {
        sessions.runBeside (sequence, change);
    };
    hooks.rollComponent = [&sessions] { return &sessions.rollComponent(); };
}
} // namespace glimmerkey::pianoroll
