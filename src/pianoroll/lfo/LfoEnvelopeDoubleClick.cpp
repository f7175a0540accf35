/*
 * Maps a pointer position to an envelope time in three stages: pixels to a fraction of the note,
 * that fraction snapped by way of beats, then a fraction of the LFO's own range. Every refusal
 * comes before the transaction opens, so a double-click that is turned down leaves the sequence
 * untouched. The note is read from the roll's synced copy, while the new envelope goes into the
 * sequence, and the copy is synced again once the edit is committed.
 */
#include "pianoroll/lfo/LfoEnvelopeDoubleClick.h"

#include "model/CurveEvaluation.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/lfo/OpenLfoGeometry.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::lfoenvelope
{
bool addDepthPoint (const RollContext& context, const RollPress& press)
{
    const auto active = context.state.lfo.envelopeEdit;
    auto* sequence = context.model.model();
    if (press.mods.isAltDown() || ! active.isSet() || sequence == nullptr)
        return false;
    // The double-click's own first click opened the LFO: the double-click is the LFO's (its
    // window), not a point for an envelope that was not yet being edited.
    const auto openedAt = context.state.lfo.openedAtPress;
    // If the opening press was number 7, press 8 differs by 1 and is refused, while press 9 can
    // add a point. A stored 0 skips this test.
    if (openedAt != 0 && context.state.gesture.pressCount - openedAt <= 1)
        return false;
    const auto geometry = context.surface.geometry();
    const auto& notes = context.model.notes();
    if (! hits::lfoBoxContains (geometry, notes, { active.noteId, active.index }, press.x, press.y))
        return false;
    // Its label's double-click opens the LFO's window instead.
    for (const auto& t : context.surface.layout().targets)
        if (t.noteId == active.noteId && t.index == active.index && juce::String (t.id) == "lfoSpeedHandle"
            && lfoInPlace::onLabel (t.bounds, press.point()))
            return false;
    const auto* note = notes.findById (active.noteId);
    if (note == nullptr || active.index >= (int) note->pitchLfos.size())
        return false;
    const auto& lfo = note->pitchLfos[(std::size_t) active.index];
    const double t0 = lfo.startTime, t1 = lfo.endTime;
    // Inside the LFO's range, never on its ends; the lower limit wins where they cross.
    const auto within = [t0, t1] (double u) { return std::max (t0 + 0.0001, std::min (t1 - 0.0001, u)); };

    const auto screen = hits::noteScreen (geometry, *note);
    if (! (screen.width > 0.0f))
        return false;
    double u = within ((press.x - screen.x) / screen.width);
    if (note->lengthBeats > 1.0e-9)
    {
        const double beat = snapBeat (context, note->startBeat + note->lengthBeats * u, press.mods.isCtrlDown());
        // Snapping can land on or beyond an end of the LFO, so the result is limited a second
        // time.
        u = within ((beat - note->startBeat) / note->lengthBeats);
    }
    if (! std::isfinite (u))
        return false;
    // Note fractions become LFO fractions here: in a range of 0.25 to 0.75, u = 0.4 gives 0.3.
    const double at = (u - t0) / std::max (t1 - t0, 1.0e-9);

    auto envelope = lfo.depthPoints;
    if (envelope.empty())
    {
        model::PitchPoint first, last;
        first.time = 0.0;
        first.pitch = 1.0;
        last.time = 1.0;
        last.pitch = 1.0;
        envelope = { first, last };
    }
    // The height is taken from the envelope before the point joins it, so the new point sits on
    // the existing line.
    model::PitchPoint added;
    added.time = at;
    added.pitch = juce::jlimit (0.0, 1.0, model::evaluatePitchCurve (envelope, at));
    envelope.push_back (added);
    std::stable_sort (envelope.begin(), envelope.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });

    model::EditTransaction edit (*sequence);
    sequence->setPitchLfoDepthEnvelope (active.noteId, active.index, envelope);
    // Rendered before the commit, so the envelope and the points made from it belong to the same
    // edit.
    context.hooks.reanchorNoteLfos (active.noteId);
    edit.commit();
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll::lfoenvelope
