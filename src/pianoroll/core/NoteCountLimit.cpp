/*
 * Checks a planned note count against the number of parts the model can play, and shows a warning
 * when it is too high. Callers work out the count with notesAfter and pass it to allows before
 * changing anything.
 */
#include "pianoroll/core/NoteCountLimit.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

namespace glimmerkey::pianoroll::noteLimit
{
std::size_t mostNotes() noexcept
{
    return model::NoteSequence::mostPlayableParts();
}

std::size_t notesAfter (const RollContext& context, std::size_t removed, std::size_t added)
{
    const auto* sequence = context.model.model();
    const auto now = sequence != nullptr ? (std::size_t) sequence->noteCount() : context.model.notes().size();
    // The sizes are unsigned, so a plain subtraction could wrap to a huge count. With 3 notes, 5
    // removed and 2 added, the result is 2.
    return (now > removed ? now - removed : 0) + added;
}

bool allows (const RollContext& context, std::size_t notes)
{
    // The limit itself is still allowed; one note more is refused.
    if (notes <= mostNotes())
        return true;
    tellRefused (context, notes, false);
    return false;
}

void tellRefused (const RollContext& context, std::size_t count, bool choppedParts)
{
    const auto most = juce::String ((juce::int64) mostNotes());
    const auto asked = juce::String ((juce::int64) count);
    if (choppedParts)
        context.state.panels.warning.show ("Too many chopped parts to play",
                                           "The edit would chop the notes into " + asked + " parts; at most " + most
                                               + " can play. The sketch is unchanged.");
    else
        context.state.panels.warning.show ("Too many notes to play",
                                           "The edit would make " + asked + " notes; at most " + most
                                               + " can play. The sketch is unchanged.");
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::noteLimit
