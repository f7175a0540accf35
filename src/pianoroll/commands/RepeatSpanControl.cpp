/*
 * Runs the repeat span's mouse handling and the copying it leads to. A press brings the span up to
 * date with the selection, finds the control under the pointer and stores it as the span's mode;
 * while that is 0, drag and release pass the event on. A handle drag moves one end of the span at
 * once, while a button drag only sets a copy count that the release carries out. Copying then
 * moves the span and the selection onto the last pass, so that the next copy goes on from there.
 */
#include "pianoroll/commands/RepeatSpanControl.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/paint/RepeatSpan.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/tuning/TuningSnapActions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace glimmerkey::pianoroll::repeatspan
{
namespace
{
const juce::String buttonHint ("Duplicate  |  Click: one copy after the span  |  Drag right: more copies  |  Drag left: copies before");

// Tests a point against a rectangle grown on each side; the right and bottom edges are outside. An
// empty rectangle is refused first, as growing it by 3 would make a 6 by 6 px target out of
// nothing.
bool withinGrown (juce::Rectangle<float> r, float grow, float x, float y)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return false;
    const float left = r.getX() - grow, top = r.getY() - grow;
    const float width = std::max (r.getWidth() + 2.0f * grow, 0.0f), height = std::max (r.getHeight() + 2.0f * grow, 0.0f);
    return x >= left && x < left + width && y >= top && y < top + height;
}

// Worked out afresh on each call, so hit tests follow the current scroll, zoom and selection.
RepeatSpanView viewOf (const RollContext& context)
{
    return repeatSpanView (context.state, context.surface.geometry(), context.model.notes(), context.surface.layout().grid);
}

bool onLfoTab (const RollContext& context, float x, float y)
{
    // The ids are C strings, so their text is compared, not their pointers.
    for (const auto& target : context.surface.layout().targets)
        if (std::strcmp (target.id, "lfoRail") == 0 && target.bounds.expanded (4.0f).contains (x, y))
            return true;
    return false;
}

/** The shortest span a handle drag leaves: a grid step, or a bar on the bar grid. */
double shortestSpan (const RollContext& context, bool free)
{
    if (free)
        return 0.0625;
    // Four divisions per beat give 0.25 beats; with no divisions within the beat, one whole bar.
    const int divisions = timeGridOf (context).divisionsPerBeat();
    return divisions > 0 ? 1.0 / divisions : context.state.time.beatsPerBar();
}

bool press (const RollContext& context, const RollPress& p)
{
    // A press with both buttons down is refused too.
    if (! p.mods.isLeftButtonDown() || p.mods.isRightButtonDown())
        return false;
    // The span follows the selection as it is now, painted or not.
    syncRepeatSpan (context.state, context.model.notes());
    const int part = partAt (context, p.x, p.y);
    if (part == 0)
        return false;
    // The press point is kept because a button drag counts copies from it and the release tells a
    // click from a drag by it.
    auto& span = context.state.repeatSpan;
    span.mode = part;
    span.copyCount = 0;
    span.pressX = p.x;
    span.pressY = p.y;
    context.state.hover.gestureHint = part == 3 ? buttonHint
                                                : juce::String ("Repeat span  |  Drag to add a gap or an overlap  |  Alt: no snap");
    context.host.repaintRoll();
    return true;
}

void dragHandle (const RollContext& context, const RollPress& p)
{
    auto& span = context.state.repeatSpan;
    // Alt or switched-off snapping allows the finer minimum length; the snapping call itself is
    // told only about Alt.
    const bool free = p.mods.isAltDown() || ! context.state.grid.timeSnap;
    const double shortest = shortestSpan (context, free);
    const double beat = std::max (0.0, snapBeat (context, context.surface.geometry().xToBeat (p.x), p.mods.isAltDown()));
    if (! std::isfinite (beat))
        return;
    // The other end stays put and the dragged one stops short of it, so the span can't turn inside
    // out. With the end at 8 and a minimum of 0.25, the start goes no further than 7.75.
    if (span.mode == 1)
        span.start = std::min (span.end - shortest, beat);
    else
        span.end = std::max (span.start + shortest, beat);
    context.state.hover.gestureHint = lengthHint (span.end - span.start);
}

void dragButton (const RollContext& context, const RollPress& p)
{
    auto& span = context.state.repeatSpan;
    // One copy for each span width dragged on screen, but at least 8 px a copy, so that a narrow
    // span doesn't race through the counts.
    const double unit = std::max (8.0, (double) context.surface.geometry().pixelsPerBeat() * (span.end - span.start));
    // Rounds to the nearest step: with a unit of 100 px, 50 px to the right gives 1 copy, 149 px
    // still 1, and 51 px to the left gives -1.
    const double steps = std::floor ((p.x - span.pressX) / unit + 0.5);
    // Limited while still a double, as turning a huge or non-finite value into an int is
    // undefined.
    span.copyCount = std::isfinite (steps) ? (int) juce::jlimit ((double) -copiesBefore (context), (double) maxCopies, steps) : 0;
    auto& hint = context.state.hover.gestureHint;
    // A count of 0 with the pointer more than half a unit left of the press means that
    // copiesBefore found no room, which gets its own hint.
    const int n = std::abs (span.copyCount);
    if (span.copyCount != 0)
        hint = "Release: " + juce::String (n) + (n == 1 ? " copy" : " copies") + (span.copyCount < 0 ? " before" : "");
    else if (p.x < span.pressX - unit * 0.5)
        hint = "No room before the song start  |  Drag right for copies after";
    else
        hint = "Drag right: copies after  |  Drag left: copies before  |  Back here: none";
}

DragOutcome drag (const RollContext& context, const RollPress& p)
{
    const int mode = context.state.repeatSpan.mode;
    if (mode == 0)
        return DragOutcome::goOn;
    // A position that isn't finite changes nothing, but the drag is still taken, so it goes to no
    // other handler midway.
    if (std::isfinite (p.x))
    {
        if (mode == 3)
            dragButton (context, p);
        else
            dragHandle (context, p);
    }
    return DragOutcome::taken;
}

ReleaseOutcome release (const RollContext& context, const RollPress& p)
{
    auto& span = context.state.repeatSpan;
    const int mode = span.mode;
    if (mode == 0)
        return ReleaseOutcome::goOn;
    // The mode ends here, but copyCount is cleared only after the copy below has read it.
    span.mode = 0;
    if (mode == 3)
    {
        // A release less than 4 px from the press is a click and places one copy after the span.
        // Farther away the dragged count holds, and copy() does nothing for 0.
        const float distance = juce::Point<float> (span.pressX, span.pressY).getDistanceFrom (p.point());
        copy (context, distance < 4.0f ? 1 : span.copyCount);
    }
    span.copyCount = 0;
    context.state.hover.gestureHint = {};
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}

bool hover (const RollContext& context, const RollPress& p)
{
    auto& span = context.state.repeatSpan;
    const int part = partAt (context, p.x, p.y);
    // Repaints only when the pointer changes parts, not on every move.
    if (part != span.hovered)
    {
        span.hovered = part;
        context.host.repaintRoll();
    }
    if (part == 0)
        return false;
    context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    context.state.hover.hoverHelp = part == 3 ? buttonHint
                                              : "Repeat span " + juce::String (part == 1 ? "start" : "end")
                                                    + "  |  Drag: a gap or an overlap between copies (snaps; Alt = free)";
    return true;
}
} // namespace

int partAt (const RollContext& context, float x, float y)
{
    const auto v = viewOf (context);
    if (! v.shown)
        return 0;
    // The button is tested before the LFO tab, so the tab can't take its press; the handles come
    // after the tab and give way to it.
    if (withinGrown (v.duplicateButton, 2.0f, x, y))
        return 3;
    // Over a short note the handles sit on its add-LFO tab: the tab, drawn on top, keeps the press.
    if (onLfoTab (context, x, y))
        return 0;
    // Where the two grown handles overlap, the end handle wins.
    if (withinGrown (v.rightHandle, 3.0f, x, y))
        return 2;
    if (withinGrown (v.leftHandle, 3.0f, x, y))
        return 1;
    return 0;
}

int copiesBefore (const RollContext& context)
{
    const auto& span = context.state.repeatSpan;
    const double length = span.end - span.start;
    // Written as negated comparisons so that NaN is refused as well.
    if (! (length > 0.0) || ! (span.selectionStart < span.selectionEnd))
        return 0;
    // Measured from the selection's start, not the span's, so the notes themselves stay at or
    // after beat 0: a start at 8 and a length of 3 leave room for 2. The small addend mends
    // rounding, as 0.3 / 0.1 comes out just under 3.
    const double fit = std::floor (span.selectionStart / length + 1.0e-9);
    return std::isfinite (fit) ? (int) juce::jlimit (0.0, (double) maxCopies, fit) : 0;
}

bool copy (const RollContext& context, int count)
{
    auto& span = context.state.repeatSpan;
    const double length = span.end - span.start;
    if (span.ids.empty() || ! (length > 0.0) || count == 0)
        return false;
    // Asking for -5 with room for 2 gives -2; with no room the count becomes 0 and the call ends
    // below.
    if (count < 0)
        count = std::max (count, -copiesBefore (context));
    count = std::min (count, maxCopies);
    if (count == 0)
        return false;

    // Copied by value before the edit, so adding notes can't disturb the sources. Ids whose notes
    // are gone are skipped.
    std::vector<model::NoteData> sources;
    for (const int id : span.ids)
        if (const auto* n = context.model.notes().findById (id))
            sources.push_back (*n);
    if (sources.empty())
        return false;

    // The whole batch is checked at once, so either every pass is placed or none: 3 notes in 4
    // passes count as 12.
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, 0, sources.size() * (std::size_t) std::abs (count))))
        return false;
    const double step = count > 0 ? length : -length;
    std::vector<int> lastPass;
    const bool made = keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        std::set<int> all;
        // Clearing lastPass on each round leaves just the final pass's ids, while `all` keeps
        // every new id for the tuning.
        for (int pass = 1; pass <= std::abs (count); ++pass)
        {
            lastPass.clear();
            for (auto copy : sources)
            {
                // Each pass starts from the untouched source, so shifts don't add up: with a
                // length of 4, a note at beat 1 lands on 9 in pass 2.
                copy.startBeat += pass * step;
                copy.groupId = 0;
                const int id = sequence.addNote (copy);
                all.insert (id);
                lastPass.push_back (id);
            }
        }
        // Runs inside the same edit, so one undo takes back the tuning together with the copies.
        tuningactions::tuneSnapNotes (context, sequence, all);
        return true;
    });
    // The selection and the span have not been touched yet and stay as they were.
    if (! made)
        return false;

    // The copies are selected as their sources were: a Pencil box of whole notes stays a box, so
    // the span (which that box carries) is there for the next click.
    auto& selection = context.state.selection;
    const bool wholeNotes = selection.wholeNoteSelection, group = selection.groupSelection;
    selection.clear();
    for (const int id : lastPass)
        selection.notes.insert (id);
    selection.wholeNoteSelection = wholeNotes;
    selection.groupSelection = group;
    // Sorting makes the lowest id the primary note.
    std::sort (lastPass.begin(), lastPass.end());
    selection.primaryId = lastPass.empty() ? -1 : lastPass.front();
    span.ids = lastPass;
    // The count keeps its sign: 3 copies of a 4-beat span move it by 12, -2 copies by -8. The
    // selection bounds move along, so copiesBefore measures from the new place.
    const double moved = count * length;
    span.start += moved;
    span.end += moved;
    span.selectionStart += moved;
    span.selectionEnd += moved;
    context.host.repaintRoll();
    return true;
}

juce::String lengthHint (double beats)
{
    auto text = juce::String (beats, 3);
    // Zeros are trimmed only behind a decimal point, so 1.500 reads 1.5 and 2.000 reads 2, while a
    // text such as 10 would be left whole.
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return "Repeat span: " + text + (std::abs (beats - 1.0) <= 1.0e-9 ? " beat" : " beats");
}

void registerRepeatSpan (RollRegistries& r)
{
    r.presses.bind ("repeatSpan", press);
    r.drags.bind ("repeatSpan", drag);
    r.releases.bind ("repeatSpan", release);
    r.hover.bindMove ("repeatSpan", hover);
    // Leaving the roll drops the highlight that hover() set, with a repaint only if there was one.
    r.hover.bindExit ("repeatSpan", [] (const RollContext& c) {
        if (c.state.repeatSpan.hovered != 0)
        {
            c.state.repeatSpan.hovered = 0;
            c.host.repaintRoll();
        }
    });
}
} // namespace glimmerkey::pianoroll::repeatspan
