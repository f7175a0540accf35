/*
 * Thins lane curves to a chosen number of points, live and reversibly. Opening a session copies
 * the curves and sets kind, which marks it as open; each preview reduces those copies, never its
 * own earlier result, and writes them into the sequence. Applying and cancelling both restore the
 * opening state first; applying then writes the last previewed count again as one undo step. Both
 * leave the session empty, so later calls do nothing.
 */
#include "pianoroll/lanes/LaneSimplifySession.h"

#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "engines/CurvePointReduction.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lanes/LaneCurveEdits.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
int initialSimplifyTarget (int largestCount, int remembered) noexcept
{
    const int c = juce::jlimit (2, 64, largestCount);
    if (remembered >= 2)
        return juce::jmin (c, remembered);
    const double r = std::nearbyint (0.75 * c); // the default rounding mode: halves to even
    // A count of 10 gives 7.5 and so 8, while 6 gives 4.5 and so 4. A count of 200 is first
    // limited to 64 and gives 48.
    return r < 2.0 ? 2 : juce::jmin (c, (int) r);
}

namespace
{
/** A note's "edited" mark of its pressure (0), slide (1) or pan (2) curve. */
bool editedMark (const model::NoteData& note, int curve) noexcept
{
    // Any index other than 0 and 1 means pan; open lets only lane kinds 1 to 3 through, so the
    // index stays within 0 to 2.
    return curve == 0 ? note.pressureEdited : (curve == 1 ? note.slideEdited : note.panEdited);
}
void setEditedMark (model::NoteData& note, int curve, bool edited) noexcept
{
    (curve == 0 ? note.pressureEdited : (curve == 1 ? note.slideEdited : note.panEdited)) = edited;
}
} // namespace

LaneSimplifySession LaneSimplifySession::open (const RollContext& context)
{
    LaneSimplifySession session;
    const auto& panel = context.state.panels.expression;
    // Read once: the session keeps to the curves copied here, even if the panel or the note
    // selection changes later.
    const int target = panel.laneKind;
    if (target == 4)
    {
        context.model.syncLanes();
        for (const auto& lane : context.model.lanes())
            if (lane.laneId == panel.laneId && lane.points.size() >= 3)
            {
                session.kind = 4;
                session.laneId = lane.laneId;
                session.originals[lane.laneId] = lane.points;
                session.laneLfosAtOpening = lane.lfos;
            }
        return session;
    }
    // Lane kinds count from 1 and a note's curves from 0, hence the target - 1 below.
    if (target < 1 || target > 3)
        return session;
    const auto& selection = context.state.selection;
    for (const auto& note : context.model.notes())
        if (selection.isSelected (note.id) && note.expressionCurve (target - 1).size() >= 3)
        {
            session.originals[note.id] = note.expressionCurve (target - 1);
            session.editedAtOpening[note.id] = editedMark (note, target - 1);
        }
    if (! session.originals.empty())
        session.kind = target;
    return session;
}

int LaneSimplifySession::maximumPoints() const noexcept
{
    int largest = 0;
    for (const auto& entry : originals)
        largest = juce::jmax (largest, (int) entry.second.size());
    return largest < 3 ? 2 : juce::jmin (64, largest);
}

int LaneSimplifySession::totalPoints() const noexcept
{
    int total = 0;
    for (const auto& entry : originals)
        total += (int) entry.second.size();
    return total;
}

void LaneSimplifySession::write (const RollContext& context, int pointCount) const
{
    auto* seq = context.model.model();
    if (seq == nullptr)
        return;
    // Every curve is written, even one that already fits, because an earlier preview at a lower
    // count may have reduced it. Notes that no longer exist are passed over.
    for (const auto& [id, points] : originals)
    {
        // A curve that already fits comes back unchanged, handles included.
        const auto reduced = pointCount >= 2 && pointCount < (int) points.size() ? engines::reduceCurvePoints (points, pointCount) : points;
        if (kind == 4)
            seq->setCCLanePoints (id, reduced);
        else if (seq->findNote (id))
            lanecurves::setPoints (*seq, id, kind - 1, reduced);
    }
    context.model.syncNotes();
    context.model.syncLanes();
    context.host.repaintRoll();
}

void LaneSimplifySession::giveBack (const RollContext& context) const
{
    auto* seq = context.model.model();
    if (seq == nullptr)
        return;
    if (kind == 4)
    {
        // Under the lane's lock: a host saving the state copies the lane under it.
        seq->changeCCLane (laneId, [this] (model::CCAutomationLane& lane) {
            // Kind 4 is set only together with a single entry in originals, so the first entry is
            // the lane's.
            lane.points = originals.begin()->second;
            lane.lfos = laneLfosAtOpening;
        });
        seq->publishDirtyCCLanes();
    }
    else
        // Written as a whole note: the setters of a curve mark it edited, which a curve the user
        // never touched must not become by a dialog that kept nothing.
        for (const auto& [id, points] : originals)
            if (auto note = seq->findNote (id))
            {
                note->expressionCurve (kind - 1) = points;
                // open fills both maps with the same note ids, so the lookup finds an entry for
                // each curve.
                setEditedMark (*note, kind - 1, editedAtOpening.at (id));
                seq->replaceNote (id, *note);
            }
    context.model.syncNotes();
    context.model.syncLanes();
    context.host.repaintRoll();
}

void LaneSimplifySession::preview (const RollContext& context, int pointCount)
{
    if (! isOpen())
        return;
    // With a largest curve of 100 points, a request for 100 becomes 64, so that curve is reduced
    // by every preview. With 10 points the top is 10, which leaves all curves whole.
    lastCount = juce::jlimit (2, juce::jmax (2, maximumPoints()), pointCount);
    write (context, lastCount);
}

void LaneSimplifySession::apply (const RollContext& context)
{
    if (! isOpen())
        return;
    // The opening state goes back first, so the one undo step holds the whole change.
    giveBack (context);
    // Still -1 when nothing was previewed; write then takes the originals unreduced.
    const int count = lastCount;
    keyedits::asOneStep (context, [this, &context, count] (model::NoteSequence&) {
        write (context, count);
        return true;
    });
    // Emptied only after the step has run, because write reads kind and originals.
    kind = 0;
    originals.clear();
    editedAtOpening.clear();
    laneLfosAtOpening.clear();
}

void LaneSimplifySession::cancel (const RollContext& context)
{
    if (! isOpen())
        return;
    giveBack (context);
    kind = 0;
    originals.clear();
    editedAtOpening.clear();
    laneLfosAtOpening.clear();
}
} // namespace glimmerkey::pianoroll
