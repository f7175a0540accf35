#include "pianoroll/stamps/StampChordOffer.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/StampAudition.h"

namespace glimmerkey::pianoroll
{
std::vector<model::NoteData> stampOfferedChord (const RollContext& context)
{
    const auto& state = context.state;
    if (state.tool.tool != toolStamp || state.stamp.panelTab != 0 || state.gesture.isDragging()
        || state.stamp.ghostX < 0.0f)
        return {};
    std::vector<model::NoteData> notes;
    double start = 0.0, length = 0.0;
    if (! buildStampGhostNotes (context, notes, start, length))
        return {};
    return notes;
}
} // namespace glimmerkey::pianoroll
