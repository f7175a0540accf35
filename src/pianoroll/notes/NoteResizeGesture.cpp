#include "pianoroll/notes/NoteResizeGesture.h"

#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollServices.h"

#include "model/NotePitchEdits.h"
#include "model/NoteRetiming.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/lfo/LfoAnchors.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NoteEdges.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
NoteResizeGesture::NoteResizeGesture (const RollContext& context, int grabbed, bool start, const std::set<int>& resized,
                                      const RollPress& press)
    : EditingGesture (context), grabbedId (grabbed), fromStart (start), pressPoint (press.point())
{
    // The roll's notes are read in place: one look-up of each resized note, and nothing copied.
    const auto& notes = context.model.notes();
    if (const auto* processor = processor::transportFacet (context.services.processor); processor != nullptr && processor->pitchBendRange() > 0)
        bendRange = processor->pitchBendRange();
    const bool grabbedAlong = resized.count (grabbedId) != 0;
    origins.reserve (resized.size() + (grabbedAlong ? 0 : 1));
    originIds.reserve (origins.capacity());
    const auto take = [&] (int id) {
        const auto* note = notes.findById (id);
        if (note == nullptr)
            return;
        const bool curved = ! note->pitchPoints.empty();
        origins.push_back ({ id, note->startBeat, note->lengthBeats, ! note->pitchLfos.empty(), curved,
                             curved ? note->pitchAtNormalized (1.0) : 0.0, -1 });
        originIds.push_back (id);
        if (curved && ! note->pitchLfos.empty())
            curvedLfoIds.push_back (id);
    };
    // Both lists by ascending id: the set's order, the grabbed note outside it taken at its place.
    bool grabbedTaken = grabbedAlong;
    for (const int id : resized)
    {
        if (! grabbedTaken && grabbedId < id)
        {
            take (grabbedId);
            grabbedTaken = true;
        }
        take (id);
    }
    if (! grabbedTaken)
        take (grabbedId);
    if (const auto* note = notes.findById (grabbedId))
    {
        grabOffset = fromStart ? 0.0 : note->endBeat() - context.surface.geometry().xToBeat (press.x);
        // The arrow's head on the dragged side lights when the press was on a seam of two notes,
        // as the hover showed it there.
        const bool shared = noteEdges::pickEdges (context, press.x, press.y).shared;
        rollcursors::showResize (context, fromStart, shared);
    }
}

const NoteResizeGesture::Origin* NoteResizeGesture::originOf (int id) const noexcept
{
    const auto at = std::lower_bound (origins.begin(), origins.end(), id, [] (const Origin& o, int wanted) { return o.id < wanted; });
    return at != origins.end() && at->id == id ? &*at : nullptr;
}

bool NoteResizeGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    const auto grabbed = seq != nullptr ? seq->findNote (grabbedId) : std::nullopt;
    if (! grabbed || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    // Either edge waits until the pointer has clearly left the press: a click there that
    // wobbles a pixel or two is still a click, and changes nothing. (The start edge once moved
    // onto the grid at the first drag event, even one of no distance: over a whole selection of
    // a big sketch a plain click rewrote every selected note.)
    if (! dragStarted)
    {
        if (juce::roundToInt (press.point().getDistanceFrom (pressPoint)) <= (int) clickSlopPx)
            return false;
        dragStarted = true;
    }
    const bool free = bypassesTimeSnap (press.mods);
    const double beat = snapBeat (context, context.surface.geometry().xToBeat (press.x) + grabOffset, free);
    const auto* grabbedOrigin = originOf (grabbedId);
    const auto pressed = grabbedOrigin != nullptr ? *grabbedOrigin : Origin {};

    if (fromStart)
    {
        const double newStart = juce::jlimit (0.0, juce::jmax (0.0, pressed.start + pressed.length - shortestDraggedLength), beat);
        const double delta = newStart - pressed.start;
        // Each note retimed where the sequence keeps it, in one pass and one publish.
        seq->rewriteNotes (originIds, [&] (std::size_t k, model::NoteData& note) {
            const auto& from = origins[k];
            const double start = juce::jmax (0.0, from.start + delta);
            model::retimeNote (note, start, juce::jmax (shortestDraggedLength, from.start + from.length - start));
        });
        return true;
    }

    double length = beat - grabbed->startBeat;
    if (! free)
        length = snapBeat (context, length + grabbed->startBeat, false) - grabbed->startBeat;
    const double delta = juce::jmax (shortestDraggedLength, length) - pressed.length;
    // The grabbed note's end pitch comes from its row and pitch, which its length leaves alone.
    EndBend bend;
    bend.target = pointerEndPitch (context, press);
    bend.snap = context.state.grid.pitchSnap && ! bypassesPitchSnap (press.mods);
    bend.grabbedAtPress = grabbedOrigin != nullptr && grabbedOrigin->curved ? grabbedOrigin->endAtPress : 0.0;
    bend.bendRange = bendRange;
    const bool bends = std::isfinite (bend.target);
    const PitchGrid grid (context.state.grid, context.state.scale);
    // Each note is read and rewritten where the sequence keeps it, once: its new length, and
    // then its end's pitch. (Each note's length, then a copy of each curved note to bend its
    // end, and another to find the point that carries it, held the window over a whole
    // selection.) The ends of notes with LFOs bend after the LFOs are refitted to the new
    // length, as they always have.
    seq->rewriteNotes (originIds, [&] (std::size_t k, model::NoteData& note) {
        auto& from = origins[k];
        model::relengthNote (note, juce::jmax (shortestDraggedLength, from.length + delta));
        if (bends && ! from.hasLfos)
            bendEnd (grid, bend, from, note);
    });
    // The LFOs of every stretched note in one publish; a step that left a note's curve as the
    // last one did does not render its LFOs again. A resize gives no note LFOs and takes none
    // away, so the press's look at each note says which have any (a copy of every note at each
    // step, to ask, held the window over a whole selection).
    std::vector<int> refit;
    for (const auto& from : origins)
        if (from.hasLfos && ! context.hooks.lfoDialogEditsNote (from.id))
            refit.push_back (from.id);
    lfoAnchors::refitNotes (*seq, refit, &refitMemory);
    if (bends && ! curvedLfoIds.empty())
        seq->rewriteNotes (curvedLfoIds, [&] (std::size_t k, model::NoteData& note) {
            const int id = curvedLfoIds[k];
            const auto from = std::lower_bound (origins.begin(), origins.end(), id, [] (const Origin& o, int wanted) { return o.id < wanted; });
            if (from != origins.end() && from->id == id)
                bendEnd (grid, bend, *from, note);
        });
    return true;
}

double NoteResizeGesture::pointerEndPitch (const RollContext& context, const RollPress& press) const
{
    const auto note = sequence()->findNote (grabbedId);
    if (! note || note->pitchPoints.empty() || ! std::isfinite (press.y))
        return std::numeric_limits<double>::quiet_NaN();
    const auto g = context.surface.geometry();
    double target = g.pixelsToSemitonesAt (note->effectivePitch(), press.y - hits::noteScreen (g, *note).centre);
    if (context.state.grid.pitchSnap && ! bypassesPitchSnap (press.mods) && std::isfinite (target))
        target = PitchGrid (context.state.grid, context.state.scale).snapDelta (note->effectivePitch(), target);
    return target;
}

void NoteResizeGesture::bendEnd (const PitchGrid& grid, const EndBend& bend, Origin& from, model::NoteData& note)
{
    if (! from.curved || note.pitchPoints.empty())
        return;
    double value = bend.target;
    if (from.id != grabbedId)
    {
        value = from.endAtPress + (bend.target - bend.grabbedAtPress);
        if (bend.snap)
            value = grid.snapDelta (note.effectivePitch(), value);
    }
    value = juce::jlimit ((double) -note.noteNumber, 127.0 - note.noteNumber, value);
    setEndPitch (from, note, juce::jlimit ((double) -bend.bendRange, (double) bend.bendRange, value));
}

void NoteResizeGesture::setEndPitch (Origin& from, model::NoteData& note, double value)
{
    const auto& points = note.pitchPoints;
    const int count = (int) points.size();
    const auto beforeEnd = [&points] (int index) { return index < 1 || points[(size_t) index - 1].time < 0.999; };
    if (from.endPoint >= 0 && from.endPoint < count && beforeEnd (from.endPoint))
    {
        model::pitchedits::movePitchPointBetweenNeighbours (note, from.endPoint, 1.0, value);
        return;
    }
    const int last = count - 1;
    if (std::abs (points[(size_t) last].time - 1.0) > 0.001)
    {
        from.endPoint = model::pitchedits::insertPitchPoint (note, 1.0, value);
        return;
    }
    bool anchored = false;
    for (const auto& lfo : note.pitchLfos)
        anchored = anchored || lfo.startAnchor == last || lfo.endAnchor == last;
    // An automatic end point becomes the user's once it carries the dragged pitch; a point the
    // user put at the end keeps its pitch.
    if (points[(size_t) last].original && ! anchored && beforeEnd (last))
    {
        note.pitchPoints[(size_t) last].original = false;
        model::pitchedits::movePitchPointBetweenNeighbours (note, last, 1.0, value);
        from.endPoint = last;
    }
}

bool NoteResizeGesture::placesNoteAt (const RollContext& context, const RollPress& press) const
{
    if (! std::isfinite (press.x) || ! std::isfinite (press.y) || press.point().getDistanceFrom (pressPoint) >= clickSlopPx)
        return false;
    const auto* at = originOf (grabbedId);
    if (at == nullptr)
        return false;
    // The edge's grip reaches a few pixels past the note: a click there, off the note itself,
    // is a click on the empty grid. A click on the note keeps it as it is.
    const auto g = context.surface.geometry();
    const float left = g.beatToX (at->start), right = g.beatToX (at->start + at->length);
    return pressPoint.x < left || pressPoint.x > right;
}

void NoteResizeGesture::placeNoteAt (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    // Only a drag that started moved the edges; before it every note is as it was.
    if (dragStarted)
        for (const auto& from : origins)
            seq->setNoteTiming (from.id, from.start, from.length);
    const auto g = context.surface.geometry();
    const double beat = juce::jmax (0.0, snapBeat (context, g.xToBeat (pressPoint.x), bypassesTimeSnap (press.mods)));
    const int key = juce::jlimit (0, 127, g.yToNoteNumber (pressPoint.y));
    // A click makes a note that reads well at the zoom it was made at.
    const float beatWidth = g.pixelsPerBeat();
    const double length = beatWidth > 50.0f ? 0.25 : beatWidth >= 15.0f ? 1.0 : 4.0;
    const int id = seq->createNote (key, beat, length);
    if (id < 0)
        return;
    noteDesign::applyNewNoteExpression (context, id);
    noteDesign::applyCurrentDesign (context, id);
    noteDesign::applyRowColour (context, id, key);
    tuningactions::tuneSnapNotes (context, *seq, { id });
    context.state.selection.selectOnly (id);
    context.state.selection.wholeNoteSelection = false;
}

bool NoteResizeGesture::finish (const RollContext& context, const RollPress& press)
{
    noteAudition::stop (context);
    auto* seq = sequence();
    if (placesNoteAt (context, press))
    {
        placeNoteAt (context, press);
        return true;
    }
    if (const auto note = seq->findNote (grabbedId))
        context.registries.folderStates.get<NotesState>().lastNoteLength = juce::jmax (shortestPressedLength, note->lengthBeats);
    // A click that never became a drag resized nothing, so no curve lost its end.
    if (! dragStarted)
        return false;
    // A curve that no longer reaches its note's end gets a point there: the pointer's pitch when
    // the end of one note was dragged, else the curve's own value there.
    bool changed = false;
    for (const auto& from : origins)
    {
        const int id = from.id;
        const auto note = seq->findNote (id);
        if (! note || note->pitchPoints.empty() || std::abs (note->pitchPoints.back().time - 1.0) <= 0.01)
            continue;
        double value = note->pitchAtNormalized (1.0);
        if (! fromStart && id == grabbedId && origins.size() == 1)
            if (const double pointed = pointerEndPitch (context, press); std::isfinite (pointed))
                value = juce::jlimit (-(double) bendRange, (double) bendRange,
                                      juce::jlimit ((double) -note->noteNumber, 127.0 - note->noteNumber, pointed));
        seq->insertPitchPoint (id, 1.0, value);
        if (! note->pitchLfos.empty())
            context.hooks.reanchorNoteLfos (id);
        changed = true;
    }
    return changed;
}
} // namespace glimmerkey::pianoroll
