#include "pianoroll/lfogen/LfoDialogDoubleClick.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lfo/OpenLfoGeometry.h"
#include "pianoroll/lfogen/LfoLaneSession.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll::lfoDialogDoubleClick
{
namespace
{
/** The LFO's span of segments holds a selected segment of its note. */
bool holdsSelectedSegment (const RollContext& context, const model::NoteData& note, const model::PitchLfo& lfo)
{
    const int count = (int) note.pitchPoints.size();
    const auto& selection = context.state.selection;
    if (lfo.startAnchor >= 0 && lfo.startAnchor < lfo.endAnchor && lfo.endAnchor < count)
    {
        for (int k = lfo.startAnchor; k < lfo.endAnchor; ++k)
            if (selection.isSegmentSelected (note.id, k))
                return true;
        return false;
    }
    for (int k = 0; k + 1 < count; ++k)
        if (note.pitchPoints[(size_t) k + 1].time > lfo.startTime + 1e-9 && note.pitchPoints[(size_t) k].time < lfo.endTime - 1e-9
            && selection.isSegmentSelected (note.id, k))
            return true;
    return false;
}
} // namespace

LfoRef depthLineAt (const RollContext& context, juce::Point<float> at)
{
    const auto& notes = context.model.notes();
    const auto& open = context.state.lfo.envelopeEdit;
    for (const auto& place : context.surface.layout().lfos)
    {
        const auto* note = notes.findById (place.noteId);
        if (note == nullptr || place.index < 0 || place.index >= (int) note->pitchLfos.size())
            continue;
        const auto& lfo = note->pitchLfos[(size_t) place.index];
        if (! open.is (place.noteId, place.index) && ! holdsSelectedSegment (context, *note, lfo))
            continue;
        lfoInPlace::OpenLfo o;
        o.note = note;
        o.lfo = &lfo;
        o.noteId = note->id;
        o.index = place.index;
        o.place = &place;
        if (lfoInPlace::onDepthLine (context, at, o))
            return { note->id, place.index };
    }
    return {};
}

LfoRef labelAt (const RollContext& context, juce::Point<float> at)
{
    // The open LFO's label first, then those of the other notes in focus.
    const auto& open = context.state.lfo.envelopeEdit;
    LfoRef found;
    for (const auto& t : context.surface.layout().targets)
        if (juce::String (t.id) == "lfoSpeedHandle" && lfoInPlace::onLabel (t.bounds, at))
        {
            if (open.is (t.noteId, t.index))
                return { t.noteId, t.index };
            if (! found.isSet())
                found = { t.noteId, t.index };
        }
    return found;
}
bool open (RollSessions& sessions, const RollContext& context, const RollPress& press)
{
    const juce::Point<float> at (press.x, press.y);
    auto hit = depthLineAt (context, at);
    if (! hit.isSet())
        hit = labelAt (context, at);
    if (! hit.isSet())
        return false;
    // The LFO's anchors and the curve's length are read with no generator open: an open one's
    // preview splices its points into the curve and moves the anchors after its span, which name
    // other points, or none, once the preview goes as the generator opens. The hit stands: a
    // preview keeps the note's LFOs in their order.
    lfoLaneSession::cancelOpenGenerators (sessions);
    context.model.syncNotes();
    const auto* note = context.model.notes().findById (hit.noteId);
    if (note == nullptr || hit.index >= (int) note->pitchLfos.size())
        return false;
    const auto& lfo = note->pitchLfos[(size_t) hit.index];
    const int count = (int) note->pitchPoints.size();
    int first = lfo.startAnchor, last = lfo.endAnchor;
    if (! (first >= 0 && first < last && last < count))
    {
        first = 0;
        last = count - 1;
    }
    lfoSpanSession::open (sessions, context, hit.noteId, first, last, {}, hit.index);
    return true;
}
} // namespace glimmerkey::pianoroll::lfoDialogDoubleClick
