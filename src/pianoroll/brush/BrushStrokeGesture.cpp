/*
 * Records a pointer drag as samples of beat and pitch, sounds it while it lasts and turns it into
 * notes at the release. The samples live in the shared BrushState, not in the gesture, so the
 * constructor, step, finish and rolledBack work on one stroke, and both endings must clear it and
 * lower strokeActive. The sequence stays untouched until finish hands the stroke to
 * commitBrushStroke, which has it split and fitted by brushNotesFromStroke and writes the result
 * in one batch.
 */
#include "pianoroll/brush/BrushStrokeGesture.h"

#include "model/NoteSequence.h"
#include "pianoroll/brush/BrushState.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/notes/NoteAudition.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
BrushState& brushOf (const RollContext& context)
{
    return context.registries.folderStates.get<BrushState>();
}

int auditionKeyOf (double pitch) noexcept
{
    return (int) juce::jlimit (0.0, 127.0, std::round (pitch));
}
} // namespace

// Bounds the stroke's size without cutting it short: a full stroke is thinned along its whole
// length, so older parts grow coarser than newer ones. If eight samples were the limit, indexes 0,
// 2, 4 and 6 would stay and the new sample would become the fifth.
void appendBrushSample (std::vector<BrushSample>& stroke, BrushSample sample)
{
    if (stroke.size() >= maxBrushStrokeSamples)
    {
        // Keep the first sample and every other one after it; the newest is appended below.
        size_t kept = 1;
        for (size_t i = 2; i < stroke.size(); i += 2)
            stroke[kept++] = stroke[i];
        stroke.resize (kept);
    }
    stroke.push_back (sample);
}

BrushSample BrushStrokeGesture::sampleAt (const RollContext& context, float x, float y)
{
    const auto g = context.surface.geometry();
    const int row = g.yToNoteNumber (y);
    // Measured from the middle of the row, so the fraction added to the row number is relative to
    // the row's centre line, not its top edge.
    const float offset = y - g.noteRowToY (row) - g.rowHeight() / 2.0f;
    return { g.xToBeat (x), row + g.pixelsToSemitonesAt ((double) row, offset) };
}

BrushStrokeGesture::BrushStrokeGesture (const RollContext& context, const RollPress& press) : EditingGesture (context)
{
    auto& brush = brushOf (context);
    brush.strokeActive = true;
    brush.stroke.clear();
    const auto first = sampleAt (context, press.x, press.y);
    // A press that is not finite leaves the stroke empty and auditionKey at -1; step then takes
    // its first finite sample as the start, and the stroke stays silent.
    if (std::isfinite (first.beat) && std::isfinite (first.pitch))
        brush.stroke.push_back (first);
    if (! brush.stroke.empty() && context.services.processor != nullptr)
    {
        // The earlier preview note ends first: a stroke never leaves one hanging.
        auditionKey = auditionKeyOf (first.pitch);
        noteAudition::start (context, auditionKey, 8192);
    }
    context.host.repaintRoll();
}

bool BrushStrokeGesture::step (const RollContext& context, const RollPress& press)
{
    auto& brush = brushOf (context);
    if (! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    // Held at an edge, the view moves on and the stroke goes on with the content under the pointer.
    autoScrollAtEdges (context, press.x, press.y, false);
    auto sample = sampleAt (context, press.x, press.y);
    if (! std::isfinite (sample.beat) || ! std::isfinite (sample.pitch))
        return false;
    // The lock rounds the last stored pitch, so after 60.4 the locked samples get 60 while their
    // beat still follows the pointer.
    if ((press.mods.isShiftDown() || press.mods.isRightButtonDown()) && ! brush.stroke.empty())
        sample.pitch = std::round (brush.stroke.back().pitch);
    // Distance is taken from the last stored sample, not the last pointer position, so a slow drag
    // adds up until it passes one of the limits.
    if (brush.stroke.empty() || std::abs (sample.beat - brush.stroke.back().beat) > 0.01
        || std::abs (sample.pitch - brush.stroke.back().pitch) > 0.05)
        appendBrushSample (brush.stroke, sample);
    // Letting go of the right button (the pitch lock) while the left stays down ends the sound;
    // the stroke goes on silently.
    const bool rightDown = press.mods.isRightButtonDown();
    if (rightWasDown && ! rightDown && auditionKey >= 0)
    {
        noteAudition::stop (context);
        auditionKey = -1;
    }
    rightWasDown = rightDown;
    // The preview is started on a whole key and the bend carries the rest: with key 60 and the
    // pointer at 61.5 it asks for 1.5 semitones. It follows samples too close to be stored as
    // well.
    if (auditionKey >= 0 && noteAudition::sounding (context) >= 0)
        noteAudition::bend (context, noteAudition::bendFor (context, sample.pitch - auditionKey));
    context.host.repaintRoll();
    return false; // the notes are made at the release; the drag only paints the stroke
}

bool BrushStrokeGesture::finish (const RollContext& context, const RollPress&)
{
    auto& brush = brushOf (context);
    noteAudition::stop (context);
    auditionKey = -1;
    // Taken out of the shared state before the sequence is checked, so the early return leaves no
    // old stroke behind.
    const auto stroke = std::move (brush.stroke);
    brush.stroke.clear();
    brush.strokeActive = false;
    auto* seq = sequence();
    if (seq == nullptr)
        return false;
    return ! commitBrushStroke (context, *seq, stroke).empty();
}

void BrushStrokeGesture::rolledBack (const RollContext& context)
{
    auto& brush = brushOf (context);
    brush.stroke.clear();
    brush.strokeActive = false;
    noteAudition::stop (context);
    auditionKey = -1;
    context.host.repaintRoll();
}

std::vector<int> commitBrushStroke (const RollContext& context, model::NoteSequence& sequence,
                                    const std::vector<BrushSample>& stroke)
{
    if (stroke.size() < 2)
        return {};
    const auto g = context.surface.geometry();
    const auto& prefs = *context.services.preferences;
    // Ten pixels expressed in beats, so the turn-back distance follows the zoom: 40 pixels per
    // beat gives 0.25 beats. The floor of 1 avoids a division by zero and caps the result at 10
    // beats.
    const double threshold = 10.0 / juce::jmax (1.0, (double) g.pixelsPerBeat());
    const bool snapFirst = prefs.brushSnapStart2;
    const auto notes = brushNotesFromStroke (stroke, threshold, prefs.brushSimplify, [&] (double lo) {
        return snapFirst ? snapBeat (context, lo, false) : lo;
    });

    auto& selection = context.state.selection;
    // Runs even when the fit yields no notes, whereas a stroke of fewer than two samples leaves
    // the selection as it was.
    selection.clear();
    std::vector<int> made;
    model::NoteSequence::BatchScope batch (sequence);
    for (const auto& n : notes)
    {
        const int id = sequence.createNote (n.noteNumber, n.startBeat, n.lengthBeats);
        if (prefs.brushColour != 0)
        {
            sequence.setNoteColours (id, prefs.brushColour, prefs.brushColour);
            sequence.setNoteDesignDefault (id, false);
        }
        else
            noteDesign::applyRowColour (context, sequence, id, n.noteNumber);
        sequence.setPitchPoints (id, n.points);
        selection.notes.insert (id);
        made.push_back (id);
    }
    if (! made.empty())
        selection.primaryId = made.back();
    return made;
}
} // namespace glimmerkey::pianoroll
