#include "pianoroll/keys/ArrowKeys.h"

#include "model/GroupShape.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/TransposeFollow.h"
#include "pianoroll/core/OutputPitch.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollViewport.h"
#include "pianoroll/core/TimeGrid.h"
#include "pianoroll/keys/AddedCopiesJob.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/PlayKeys.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/keys/RollKeysState.h"
#include "pianoroll/core/TimeSignatures.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace glimmerkey::pianoroll::arrowkeys
{
namespace
{
constexpr double minimumLength = 1.0 / 64.0;
constexpr std::uint32_t chordStepRepeatMs = 1500;

bool nothingSelected (const RollSelection& s)
{
    return s.notes.empty() && s.primaryId < 0 && s.points.empty() && s.segments.empty();
}

/** The selection plus the primary note, in id order (read off the selection's own order: a
    second tree of a whole sketch's ids cost a node per note at every press). */
std::vector<int> targetIds (const RollSelection& s)
{
    auto ids = s.notes.toVector();
    if (s.primaryId >= 0)
        if (const auto at = std::lower_bound (ids.begin(), ids.end(), s.primaryId); at == ids.end() || *at != s.primaryId)
            ids.insert (at, s.primaryId);
    return ids;
}

/** Selected points plus both ends of each selected segment, by note. */
std::map<int, std::set<int>> pointsToMove (const RollSelection& s)
{
    std::map<int, std::set<int>> byNote;
    for (const auto& [id, index] : s.points)
        byNote[id].insert (index);
    for (const auto& [id, segment] : s.segments)
    {
        byNote[id].insert (segment);
        byNote[id].insert (segment + 1);
    }
    return byNote;
}

/** The rest of each smart-copy group takes the shape of its source note (one source per group,
    already edited in `sequence`), in one pass over the sketch and one write: sharing note by note
    walked the whole sketch once per moved note, which hung on a big grouped selection. The
    members are reshaped where they are in the sequence (a member the edit wrote keeps what it
    wrote there), not copied out and back: a whole grouped sketch held two more copies of every
    note that way. `before` is the roll's copy from before the edit; `reshaped` holds the notes
    whose length or curves the edit wrote (the others only moved). */
void shareNudgedGroupShapes (model::NoteSequence& sequence, const RollNotes& before, const std::map<int, int>& sourceByGroup,
                             const std::set<int>& reshaped)
{
    if (sourceByGroup.empty())
        return;
    std::map<int, model::NoteData> shapes;
    for (const auto& [group, id] : sourceByGroup)
        if (auto source = sequence.findNote (id))
            shapes.emplace (group, std::move (*source));
    std::vector<int> members;
    std::vector<const model::NoteData*> shapeOf;
    for (const auto& n : before)
    {
        if (n.groupId <= 0)
            continue;
        const auto shape = shapes.find (n.groupId);
        if (shape == shapes.end() || shape->second.id == n.id)
            continue;
        if (reshaped.count (n.id) == 0 && model::hasGroupShapeOf (n, shape->second))
            continue; // already in its group's shape, and the edit did not change that
        members.push_back (n.id);
        shapeOf.push_back (&shape->second);
    }
    if (! members.empty())
        sequence.rewriteNotes (members, [&shapeOf] (std::size_t k, model::NoteData& note) { model::takeGroupShape (note, *shapeOf[k]); });
}

bool hasCtrl (const juce::ModifierKeys& m) { return m.isCtrlDown() || m.isCommandDown(); }

double timeStep (const RollContext& context, const juce::ModifierKeys& mods)
{
    const auto grid = timeGridOf (context);
    double step = grid.dottedStep() > 0.0 ? grid.dottedStep()
                  : grid.divisionsPerBeat() > 0 ? 1.0 / grid.divisionsPerBeat()
                                                 : context.state.time.beatsPerBar();
    if (mods.isShiftDown())
        step = 1.0;
    if (hasCtrl (mods))
        step *= 0.25;
    return step;
}

/** Keeps moved notes on screen by the transposition preference. */
void followView (const RollContext& context, int oldLow, int oldHigh, int newLow, int newHigh, int shift)
{
    if (shift == 0 || context.services.preferences == nullptr)
        return;
    const int mode = context.services.preferences->transposeFollow;
    auto& view = context.state.view;
    const auto g = context.surface.geometry();
    const bool folded = g.isFolded();
    // Rows count down from the top; a folded keyboard places pitches through its own table.
    const auto rowOf = [&g, folded] (int pitch) {
        return folded ? (float) g.foldedRows().pitchToRowPosition (pitch) : 127.0f - (float) pitch;
    };
    const float visible = folded ? g.visibleRowCount() : 128.0f / std::max (0.5f, view.zoomY);
    const bool follow = transposeNeedsScroll (g, mode, oldLow, oldHigh, newLow, newHigh);
    if (! follow)
        return;
    // The notes keep their place on screen.
    if (folded)
        view.scrollY = g.clampRowScroll (view.scrollY + rowOf (newLow) - rowOf (oldLow));
    else
        view.scrollY = juce::jlimit (0.0f, std::max (0.0f, 128.0f - visible), view.scrollY - (float) shift);
}

/** The lowest and highest pitch of notes before and after a change of pitch, and the first
    note's shift, for the view to follow them. */
struct PitchSpan
{
    int oldLow = 127, oldHigh = 0, newLow = 127, newHigh = 0, shift = 0;
    void add (int before, int after)
    {
        oldLow = std::min (oldLow, before);
        oldHigh = std::max (oldHigh, before);
        newLow = std::min (newLow, after);
        newHigh = std::max (newHigh, after);
    }
};

bool chordStep (const RollContext& context, int direction)
{
    // Copies still being added: the status line shows how far; this press is passed by.
    if (addedCopiesJob::isRunning (context))
        return true;
    auto& state = context.state;
    auto& keys = context.registries.folderStates.get<RollKeysState>();
    const auto targets = targetIds (state.selection);
    const auto& notes = context.model.notes();
    const PitchGrid pitchGrid (state.grid, state.scale);
    const std::set<int> targetSet (targets.begin(), targets.end());
    const auto now = context.nowMs();
    const bool repeat = ! keys.lastChordStep.empty() && keys.lastChordStep == targetSet
                        && now - keys.lastChordStepMs < chordStepRepeatMs;

    // Where each note goes; the note itself is copied only for the first step's copies (a repeat
    // moves the copies, and a copy of every note's curves per press was for nothing).
    struct Moved
    {
        int id;
        const model::NoteData* source;
        int noteNumber;
        double microPitch;
    };
    std::vector<Moved> moved;
    moved.reserve (targets.size());
    PitchSpan span;
    for (int id : targets)
        if (const auto* n = notes.findById (id))
        {
            Moved m { id, n, n->noteNumber + direction, n->microPitch };
            if (pitchGrid.usesEdoGrid())
            {
                const auto split = splitPitchForOutput (*n, direction, pitchGrid.divisions());
                m.noteNumber = split.key;
                m.microPitch = split.detune;
            }
            if (m.noteNumber < 0 || m.noteNumber > 127)
                return true; // any note leaving the keyboard keeps them all where they are
            if (moved.empty())
                span.shift = m.noteNumber - n->noteNumber;
            span.add (n->noteNumber, m.noteNumber);
            moved.push_back (m);
        }
    /** The first step's copy of a note, where it goes. */
    const auto copyOf = [] (const Moved& m) {
        auto copy = *m.source;
        copy.noteNumber = m.noteNumber;
        copy.microPitch = m.microPitch;
        copy.groupId = 0;
        return copy;
    };
    if (moved.empty())
        return true;
    // The first step copies the chord (each press after moves the copies).
    if (! repeat && ! noteLimit::allows (context, noteLimit::notesAfter (context, 0, moved.size())))
        return true;
    // The first step over a big selection adds its copies in a job, as a big paste does: the
    // window keeps answering, and Esc leaves the sketch as it was.
    if (! repeat && moved.size() >= addedCopiesJob::copiesForJob)
    {
        std::vector<model::NoteData> copies;
        copies.reserve (moved.size());
        for (const auto& m : moved)
            copies.push_back (copyOf (m));
        const auto* c = &context;
        addedCopiesJob::start (context, "Copying the chord" + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")), "Chord copy",
                               std::move (copies), [c, span] (const std::vector<int>& added) {
                                   auto& sel = c->state.selection;
                                   sel.notes.clear();
                                   for (int id : added)
                                       sel.notes.insert (id);
                                   sel.primaryId = added.empty() ? -1 : *std::min_element (added.begin(), added.end());
                                   sel.clearPoints();
                                   sel.segments.clear();
                                   auto& stepKeys = c->registries.folderStates.get<RollKeysState>();
                                   stepKeys.lastChordStep = std::set<int> (added.begin(), added.end());
                                   stepKeys.lastChordStepMs = c->nowMs();
                                   followView (*c, span.oldLow, span.oldHigh, span.newLow, span.newHigh, span.shift);
                               });
        return true;
    }

    std::vector<int> result;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        for (auto& m : moved)
        {
            if (repeat)
            {
                sequence.moveNote (m.id, m.noteNumber, m.source->startBeat);
                if (pitchGrid.usesEdoGrid())
                    sequence.setMicroPitch (m.id, m.microPitch);
                result.push_back (m.id);
            }
            else
                result.push_back (sequence.addNote (copyOf (m)));
        }
        // A tree of every moved id for the tuning snap alone: without it none is built.
        if (state.grid.tuningSnap)
            tuningactions::tuneSnapNotes (context, sequence, { result.begin(), result.end() });
        return true;
    });
    // The chord's ids as a tree made from sorted ids (each placed after the last), one for the
    // next press to compare with and a copy of it for the selection, rather than one id at a
    // time into each.
    std::set<int> stepIds (result.begin(), result.end());
    auto& selection = state.selection;
    selection.notes.clear();
    selection.notes.assign (NoteIdSet::Ids (stepIds));
    selection.primaryId = result.empty() ? -1 : *std::min_element (result.begin(), result.end());
    selection.clearPoints();
    selection.segments.clear();
    keys.lastChordStep = std::move (stepIds);
    keys.lastChordStepMs = now;
    followView (context, span.oldLow, span.oldHigh, span.newLow, span.newHigh, span.shift);
    context.host.repaintRoll();
    return true;
}

/** After a point nudge under tuning snap: a note whose curve stays flat snaps as a whole note, the
    moved points of a bent one snap point by point. */
void snapNudgedPoints (const RollContext& context, model::NoteSequence& sequence,
                       const std::map<int, std::set<int>>& byNote, const std::vector<int>& changed)
{
    if (! context.state.grid.tuningSnap)
        return;
    std::set<int> flat;
    std::map<int, std::set<int>> bent;
    for (int id : changed)
    {
        const auto note = sequence.findNote (id);
        if (! note.has_value() || note->pitchPoints.empty())
            continue;
        const double first = note->pitchPoints.front().pitch;
        const bool isFlat = std::all_of (note->pitchPoints.begin(), note->pitchPoints.end(),
                                         [first] (const auto& p) { return std::abs (p.pitch - first) <= 1.0e-6; });
        if (isFlat)
            flat.insert (id);
        else if (const auto found = byNote.find (id); found != byNote.end())
            bent[id] = found->second;
    }
    tuningactions::tuneSnapNotes (context, sequence, flat);
    tuningactions::tuneSnapPoints (context, sequence, bent);
}

bool nudgePoints (const RollContext& context, int direction, const juce::ModifierKeys& mods)
{
    const auto byNote = pointsToMove (context.state.selection);
    if (byNote.empty())
        return false;
    const PitchGrid pitchGrid (context.state.grid, context.state.scale);
    const double step = direction * (mods.isAltDown() ? 0.1 : hasCtrl (mods) ? 12.0 : pitchGrid.step());
    const auto& notes = context.model.notes();
    std::vector<int> changed;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        for (const auto& [id, indices] : byNote)
        {
            const auto* n = notes.findById (id);
            if (n == nullptr)
                continue;
            bool any = false;
            for (int index : indices)
                if (index >= 0 && index < (int) n->pitchPoints.size())
                {
                    const auto& p = n->pitchPoints[(std::size_t) index];
                    sequence.movePitchPoint (id, index, p.time, p.pitch + step);
                    any = true;
                }
            if (any)
                changed.push_back (id);
        }
        snapNudgedPoints (context, sequence, byNote, changed);
        // Each group takes the curve of its first nudged note.
        std::map<int, int> sourceByGroup;
        for (int id : changed)
            if (const auto* n = notes.findById (id); n != nullptr && n->groupId > 0)
                sourceByGroup.emplace (n->groupId, id);
        if (! sourceByGroup.empty())
        {
            const std::set<int> nudged (changed.begin(), changed.end());
            shareNudgedGroupShapes (sequence, notes, sourceByGroup, nudged);
        }
        return ! changed.empty();
    });
    context.hooks.reanchorNotesLfos (changed);
    return true;
}

bool transpose (const RollContext& context, int direction, const juce::ModifierKeys& mods)
{
    auto& state = context.state;
    const auto& notes = context.model.notes();
    auto targets = targetIds (state.selection);
    if (targets.empty())
        for (const auto& n : notes)
            targets.push_back (n.id);
    const PitchGrid pitchGrid (state.grid, state.scale);
    enum class Mode { edoStep, octave, scaleStep, semitone };
    const auto mode = mods.isShiftDown() && pitchGrid.usesEdoGrid() ? Mode::edoStep
                      : hasCtrl (mods)                                ? Mode::octave
                      : mods.isShiftDown() && state.scale.highlight && state.scale.lock && ! pitchGrid.usesEdoGrid()
                          ? Mode::scaleStep
                          : Mode::semitone;

    struct Plan
    {
        int id;
        int key;
        double micro;
        double start;
        int oldKey;
    };
    std::vector<Plan> plans;
    for (int id : targets)
    {
        const auto* n = notes.findById (id);
        if (n == nullptr)
            continue;
        Plan p { id, n->noteNumber, n->microPitch, n->startBeat, n->noteNumber };
        switch (mode)
        {
            case Mode::edoStep:
            {
                const auto split = splitPitchForOutput (*n, direction, pitchGrid.divisions());
                p.key = split.key;
                p.micro = split.detune;
                break;
            }
            case Mode::octave: p.key += 12 * direction; break;
            case Mode::semitone: p.key += direction; break;
            case Mode::scaleStep:
                do
                    p.key += direction;
                while (p.key >= 0 && p.key <= 127 && ! pitchGrid.isInScale (p.key));
                break;
        }
        if (p.key < 0 || p.key > 127)
            return true; // the whole transposition stays put
        plans.push_back (p);
    }
    if (plans.empty())
        return true;
    int oldLow = 127, oldHigh = 0, newLow = 127, newHigh = 0;
    for (const auto& p : plans)
    {
        oldLow = std::min (oldLow, p.oldKey);
        oldHigh = std::max (oldHigh, p.oldKey);
        newLow = std::min (newLow, p.key);
        newHigh = std::max (newHigh, p.key);
    }
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        for (const auto& p : plans)
        {
            sequence.moveNote (p.id, p.key, p.start);
            if (mode == Mode::edoStep)
                sequence.setMicroPitch (p.id, p.micro);
        }
        if (state.grid.tuningSnap)
        {
            std::set<int> moved;
            for (const auto& p : plans)
                moved.insert (p.id);
            tuningactions::tuneSnapNotes (context, sequence, moved);
        }
        return true;
    });
    followView (context, oldLow, oldHigh, newLow, newHigh, plans.front().key - plans.front().oldKey);
    playkeys::auditionSelection (context);
    context.host.repaintRoll();
    return true;
}

/** A point's new time against a note's new start and length, clamped into the note. */
double reexpressed (double absolute, double start, double length)
{
    return juce::jlimit (0.0, 1.0, (absolute - start) / std::max (length, 1.0e-9));
}
} // namespace

bool nudgeSelectionInTime (const RollContext& context, double x)
{
    if (std::abs (x) < 1.0e-9)
        return false;
    auto& selection = context.state.selection;
    const auto byNote = pointsToMove (selection);
    const auto& notes = context.model.notes();
    if (! byNote.empty())
    {
        bool any = false;
        keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
            // A group takes the curve of its last note whose curve was edited, else of its first.
            std::map<int, int> sourceByGroup;
            std::set<int> reshaped;
            const auto shareFrom = [&] (const model::NoteData& n, bool curveEdited) {
                if (n.groupId <= 0)
                    return; // only group members take a shape
                if (curveEdited)
                    reshaped.insert (n.id);
                const auto [source, added] = sourceByGroup.emplace (n.groupId, n.id);
                if (! added && curveEdited)
                    source->second = n.id;
            };
            for (const auto& [id, indices] : byNote)
            {
                const auto* n = notes.findById (id);
                if (n == nullptr || n->pitchPoints.size() < 2)
                    continue;
                const int last = (int) n->pitchPoints.size() - 1;
                const double s = n->startBeat, length = n->lengthBeats, e = s + length;
                const bool first = indices.count (0) != 0, lastSelected = indices.count (last) != 0;
                auto points = n->pitchPoints;
                double newStart = s, newLength = length;
                if (first && lastSelected)
                {
                    newStart = std::max (0.0, s + x);
                    sequence.setNoteTiming (id, newStart, length);
                    any = true;
                    shareFrom (*n, false);
                    continue;
                }
                if (first)
                {
                    newStart = std::max (0.0, s + x);
                    newLength = std::max (e - newStart, minimumLength);
                }
                else if (lastSelected)
                    newLength = std::max (e + x, s + minimumLength) - s;
                for (int i = 0; i <= last; ++i)
                {
                    const auto& p = n->pitchPoints[(std::size_t) i];
                    const bool selected = indices.count (i) != 0;
                    double t = p.time;
                    if (first || lastSelected)
                        t = reexpressed (s + length * p.time + (selected ? x : 0.0), newStart, newLength);
                    else if (selected)
                        t = juce::jlimit (0.0, 1.0, p.time + x / std::max (length, 1.0e-9));
                    if (first && i == 0)
                        t = 0.0;
                    if (lastSelected && i == last)
                        t = 1.0;
                    points[(std::size_t) i].time = t;
                }
                if (first || lastSelected)
                    sequence.setNoteTiming (id, newStart, newLength);
                sequence.setPitchPoints (id, points);
                shareFrom (*n, true);
                any = true;
            }
            shareNudgedGroupShapes (sequence, notes, sourceByGroup, reshaped);
            return any;
        });
        std::vector<int> ids;
        ids.reserve (byNote.size());
        for (const auto& entry : byNote)
            ids.push_back (entry.first);
        context.hooks.reanchorNotesLfos (ids);
        return any;
    }

    const auto targets = targetIds (selection);
    std::vector<const model::NoteData*> found;
    for (int id : targets)
        if (const auto* n = notes.findById (id))
        {
            if (n->startBeat + x < 0.0)
                return false; // no note moves before the song's start
            found.push_back (n);
        }
    if (found.empty())
        return false;
    std::vector<std::pair<int, std::pair<double, double>>> timings;
    for (const auto* n : found)
        timings.push_back ({ n->id, { n->startBeat + x, n->lengthBeats } });
    double oldStart = std::numeric_limits<double>::max(), oldEnd = std::numeric_limits<double>::lowest();
    std::set<int> moved; // for tuning snap alone: a tree of every moved id is not built without it
    for (const auto* n : found)
    {
        oldStart = std::min (oldStart, n->startBeat);
        oldEnd = std::max (oldEnd, n->startBeat + n->lengthBeats);
        if (context.state.grid.tuningSnap)
            moved.insert (n->id);
    }
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        for (const auto& [id, timing] : timings)
            sequence.setNoteTiming (id, timing.first, timing.second);
        // Every moved note kept its length and curves: its group takes them from its first moved note.
        std::map<int, int> sourceByGroup;
        for (const auto* n : found)
            if (n->groupId > 0)
                sourceByGroup.emplace (n->groupId, n->id);
        shareNudgedGroupShapes (sequence, notes, sourceByGroup, {});
        // The moved notes may meet other roots; the notes they left may lose theirs.
        tuningactions::tuneSnapNotes (context, sequence, moved);
        tuningactions::tuneSnapNotesInRange (context, sequence, oldStart, oldEnd, moved);
        return true;
    });
    return true;
}

bool zoomToFit (const RollContext& context)
{
    const auto& notes = context.model.notes();
    if (notes.empty())
        return true;
    const auto& selection = context.state.selection;
    double start = std::numeric_limits<double>::max(), end = std::numeric_limits<double>::lowest();
    int low = 127, high = 0;
    bool any = false;
    for (const auto& n : notes)
    {
        if (! selection.notes.empty() && ! selection.notes.contains (n.id))
            continue;
        any = true;
        start = std::min (start, n.startBeat);
        end = std::max (end, n.startBeat + n.lengthBeats);
        low = std::min (low, n.noteNumber);
        high = std::max (high, n.noteNumber);
        for (const auto& p : n.pitchPoints)
        {
            low = std::min (low, std::max (0, n.noteNumber + (int) std::floor (p.pitch)));
            high = std::max (high, std::min (127, n.noteNumber + (int) std::ceil (p.pitch)));
        }
    }
    if (! any || end <= start || high < low)
        return true;
    auto& view = context.state.view;
    const auto g = context.surface.geometry();
    const float width = std::max (1.0f, g.noteGridArea().getWidth());
    const double pixelsPerBeat = juce::jlimit (1.0, (double) std::max (width, 128.0f), width / (end - start + 2.0));
    // Beats across the grid are contentBeats / zoomX.
    const double beatsAcross = width / pixelsPerBeat;
    view.zoomX = (float) juce::jlimit (1.0, std::max ((double) view.contentBeats, 128.0), view.contentBeats / beatsAcross);
    // A folded keyboard spans the rows its table gives the two pitches.
    double rows = high - low, topRow = 127.0 - high;
    if (g.isFolded())
    {
        const auto& folded = g.foldedRows();
        topRow = folded.pitchToRowPosition (high);
        rows = std::ceil (folded.pitchToRowPosition (low) - topRow);
    }
    view.zoomY = (float) juce::jlimit (1.0, 42.0, 128.0 / (rows + 5.0));
    view.scrollX = (float) std::max (0.0, start - 1.0);
    context.state.layoutStale = true;
    view.scrollY = context.surface.geometry().clampRowScroll ((float) topRow - 2.0f);
    context.host.repaintRoll();
    return true;
}

bool press (const RollContext& context, const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const auto mods = key.getModifiers();
    const bool left = code == juce::KeyPress::leftKey, right = code == juce::KeyPress::rightKey;
    const bool up = code == juce::KeyPress::upKey, down = code == juce::KeyPress::downKey;
    if (! (left || right || up || down))
        return false;
    auto& state = context.state;
    const auto& selection = state.selection;
    const bool ctrl = hasCtrl (mods);
    if (keyedits::heldByDrag (context))
        return true;

    if ((left || right) && ! mods.isAltDown())
    {
        const double sign = right ? 1.0 : -1.0;
        if (nothingSelected (selection))
        {
            if (ctrl)
                return false;
            const double beats = mods.isShiftDown() ? state.time.beatsPerBar() : beatUnitLength (state.time);
            viewport::scrollByBeats (context, (float) (sign * beats));
            context.host.repaintRoll();
            return true;
        }
        nudgeSelectionInTime (context, sign * timeStep (context, mods));
        return true;
    }
    if (left || right)
        return true;

    const int direction = up ? 1 : -1;
    if (! ctrl && ! mods.isShiftDown() && ! mods.isAltDown())
    {
        // Up shows higher notes: the top row moves up by a tenth of the visible rows.
        viewport::scrollRowsBy (context, (float) -direction);
        context.host.repaintRoll();
        return true;
    }
    if (ctrl && mods.isShiftDown() && (! selection.notes.empty() || selection.primaryId >= 0))
        return chordStep (context, direction);
    if ((ctrl || mods.isShiftDown() || mods.isAltDown()) && ! (selection.points.empty() && selection.segments.empty()))
        if (nudgePoints (context, direction, mods))
            return true;
    if (ctrl || mods.isShiftDown())
        return transpose (context, direction, mods);
    return true;
}

void registerArrowKeys (RollCommandTable& table)
{
    table.bindKeyRow ("arrows", press);
    table.addAction ("zoomToFit", [] (const RollContext& c, const juce::KeyPress&) { return zoomToFit (c); });
}
} // namespace glimmerkey::pianoroll::arrowkeys
