/*
 * Turns a stored pattern into notes at a beat and key, then adds them to the sequence.
 * patternNotesAt only builds the notes and changes nothing else; placePattern passes them through
 * tuning snap, inserts them as one edit step and styles each one. The ids it returns are those of
 * the notes the sequence accepted, so there can be fewer than the pattern holds.
 */
#include "pianoroll/stamps/PatternPlacement.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/stamps/StampTuning.h"

#include <algorithm>
#include <set>

namespace glimmerkey::pianoroll
{
std::vector<model::NoteData> patternNotesAt (const Stamp& stamp, double startBeat, int key)
{
    std::vector<model::NoteData> notes;
    notes.reserve (stamp.notes.size());
    for (const auto& s : stamp.notes)
    {
        model::NoteData n;
        // Notes pushed past either end stay on the last key instead of being dropped: key 120 with
        // an offset of 12 gives 127, not 132.
        n.noteNumber = juce::jlimit (0, 127, key + s.pitchOffset);
        n.startBeat = startBeat + s.beatOffset;
        n.lengthBeats = s.lengthBeats;
        n.velocity = s.velocity;
        n.microPitch = s.microPitch;
        n.pitchPoints = s.pitchPoints;
        std::stable_sort (n.pitchPoints.begin(), n.pitchPoints.end(),
                          [] (const model::PitchPoint& a, const model::PitchPoint& b) { return a.time < b.time; });
        // The i-th point takes the i-th stored point's handles only when they have a size.
        for (size_t i = 0; i < n.pitchPoints.size() && i < s.pitchPoints.size(); ++i)
        {
            const auto& stored = s.pitchPoints[i];
            auto& p = n.pitchPoints[i];
            const bool sized = std::abs (stored.handleInX) > 1e-4 || std::abs (stored.handleInY) > 1e-4
                               || std::abs (stored.handleOutX) > 1e-4 || std::abs (stored.handleOutY) > 1e-4;
            // A point without sized handles gets exact zeros, and it cannot be broken either,
            // whatever the stored flag says.
            p.handleInX = sized ? stored.handleInX : 0.0;
            p.handleInY = sized ? stored.handleInY : 0.0;
            p.handleOutX = sized ? stored.handleOutX : 0.0;
            p.handleOutY = sized ? stored.handleOutY : 0.0;
            p.broken = sized && stored.broken;
        }
        // The edited flag is raised only along with a stored curve; a pattern without one leaves
        // the new note's defaults. Slide and pan follow the same rule.
        if (! s.pressure.empty())
        {
            n.pressurePoints = s.pressure;
            n.pressureEdited = true;
        }
        if (! s.slide.empty())
        {
            n.slidePoints = s.slide;
            n.slideEdited = true;
        }
        if (! s.pan.empty())
        {
            n.panPoints = s.pan;
            n.panEdited = true;
        }
        notes.push_back (std::move (n));
    }
    return notes;
}

std::vector<int> placePattern (const RollContext& context, const Stamp& stamp, double startBeat, int key)
{
    std::vector<int> made;
    if (stamp.notes.empty())
        return made;
    // Snapped before they are placed, as the ghost showed them.
    auto notes = tuneSnapStampNotes (stampTuningCache (context), stampTuningInputs (context),
                                     patternNotesAt (stamp, startBeat, key), nullptr);
    made.reserve (notes.size());
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        model::NoteSequence::BatchScope batch (sequence);
        for (auto& n : notes)
        {
            // Read before the note is moved into the sequence, since the row colour still needs
            // the pitch afterwards.
            const int pitch = n.noteNumber;
            const int id = sequence.addNote (std::move (n));
            // A negative id means the note was not added, so it gets no styling and is left out of
            // the result.
            if (id < 0)
                continue;
            noteDesign::applyCurrentDesign (context, sequence, id);
            noteDesign::applyRowColour (context, sequence, id, pitch);
            made.push_back (id);
        }
        // Tells asOneStep whether anything was placed.
        return ! made.empty();
    });
    context.host.repaintRoll();
    return made;
}
} // namespace glimmerkey::pianoroll
