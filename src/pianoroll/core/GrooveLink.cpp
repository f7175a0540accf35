/*
 * Copies groove settings between the roll's state and the sequence, where tighten is held as
 * curve. setGroove stores the settings before it looks for a sequence, so the roll keeps them even
 * when there is none to publish to.
 */
#include "pianoroll/core/GrooveLink.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll::grooveLink
{
void setGroove (const RollContext& context, const engines::GrooveSettings& settings)
{
    context.state.groove.current = settings;
    context.state.layoutStale = true;
    if (auto* sequence = context.model.model())
    {
        model::SequenceGroove published;
        published.swing = settings.swing;
        published.curve = settings.tighten;
        published.stepsPerBeat = settings.stepsPerBeat;
        published.active = settings.isActive();
        sequence->setGroove (published);
    }
}

void pullFromSequence (const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    const auto published = sequence->groove();
    // A reference, filled field by field: assigning a whole new settings object would reset the
    // fields the sequence does not hold.
    auto& groove = context.state.groove.current;
    groove.enabled = published.active;
    groove.swing = published.swing;
    groove.tighten = published.curve;
    groove.stepsPerBeat = published.stepsPerBeat;
}
} // namespace glimmerkey::pianoroll::grooveLink
