#include "pianoroll/tidy/PointSimplifySession.h"

#include "dialogs/tidy/SimplifyDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "engines/CurvePointReduction.h"
#include "pianoroll/lanes/LaneSimplifySession.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "prefs/Preferences.h"

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll::pointSimplifySession
{
namespace
{
/** What the next dialog starts from. */
struct PointSimplifyMemory
{
    int target = -1;
    bool removeBeziers = false, roundToSemitone = false;
};

struct PointSimplifyWork
{
    LaneSimplifySession lanes;
    int lastCount = -1;
};
} // namespace

juce::Rectangle<int> placeIn (juce::Rectangle<int> roll, juce::Point<int> size)
{
    const int x = (roll.getWidth() - size.x) / 2;
    const int y = (int) (roll.getHeight() * 0.72f) - size.y / 2;
    return juce::Rectangle<int> (std::max (0, std::min (x, roll.getWidth() - size.x)), std::max (0, std::min (y, roll.getHeight() - size.y)),
                                 size.x, size.y);
}

dialogs::SimplifyDialog* openDialog (const RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::SimplifyDialog> (kind);
}

namespace
{
/** What one dialog works on: the figures of its slider and subtitle, and what its answers do. */
struct SimplifyCurves
{
    int maximum = 2, notes = 0, total = 0;
    std::function<void (int)> preview;
    /** Keeps the last preview inside the session's undo step; or, for curves that keep their own
        step, keeps it in place of the session's. */
    std::function<void()> alsoInApplyStep, keepOwnResult;
    RollSessions::SideChanges side;
};

void cancelOpenDialog (RollSessions& sessions)
{
    if (auto* old = sessions.find (kind))
        sessions.cancel (*old);
}

dialogs::SimplifyDialog* openWith (RollSessions& sessions, const RollContext& context, SimplifyCurves curves)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    auto* memory = &context.registries.folderStates.get<PointSimplifyMemory>();

    // What a change reports is the target count.
    DialogSessionKind<dialogs::SimplifyDialog, int> simplify;
    simplify.name = kind;
    simplify.needsNotes = false;
    simplify.side = [side = curves.side] { return side; };
    simplify.makeDialog = [services = &context.services, memory, maximum = curves.maximum, notes = curves.notes, total = curves.total] (const RollSessions::NoteList&) {
        auto dialog = std::make_unique<dialogs::SimplifyDialog> (*services->preferences, *services->themes);
        dialog->maxPoints = maximum;
        dialog->targetPoints = initialSimplifyTarget (dialog->maxPoints, memory->target);
        dialog->noteCount = notes;
        dialog->totalPoints = total;
        dialog->removeBeziers = memory->removeBeziers;
        dialog->roundToSemitone = memory->roundToSemitone;
        return dialog;
    };
    // The curves are written in place; the next dialog starts from this one's choices.
    simplify.showPreview = [memory, preview = curves.preview] (dialogs::SimplifyDialog& dialog, const int& target) {
        memory->target = target;
        memory->removeBeziers = dialog.removeBeziers;
        memory->roundToSemitone = dialog.roundToSemitone;
        preview (target);
    };
    simplify.firstPreview = [] (dialogs::SimplifyDialog& dialog) { dialog.onChange (dialog.targetPoints); };
    if (curves.alsoInApplyStep)
        simplify.alsoInApplyStep = [inStep = curves.alsoInApplyStep] (const int&) { inStep(); };
    if (curves.keepOwnResult)
        simplify.keepOwnResult = [keep = curves.keepOwnResult] (const int&) { keep(); };
    simplify.baseSize = { 340, 196 };
    simplify.place = [] (juce::Rectangle<int> roll, juce::Point<int> size) { return placeIn (roll, size).getPosition(); };
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (simplify));
}

/** A pitch-curve session: the note as it was at opening and the points its last preview wrote. */
struct PitchCurveWork
{
    int noteId = -1;
    model::NoteData opened;
    std::vector<model::PitchPoint> previewed;
};

/** Gives the note its curve back as it was at opening, with what hangs on the points: writing the
    points alone would re-anchor the pitch LFOs and the chop range to the nearest points, changing
    an LFO that was anchored to none. Whatever else was edited beside the dialog stays. */
void giveBackCurve (model::NoteSequence& sequence, const model::NoteData& opened)
{
    auto note = sequence.findNote (opened.id);
    if (! note)
        return;
    note->pitchPoints = opened.pitchPoints;
    note->pitchLfos = opened.pitchLfos;
    note->chop.rangeStart = opened.chop.rangeStart;
    note->chop.rangeEnd = opened.chop.rangeEnd;
    note->chop.rangeStartAnchor = opened.chop.rangeStartAnchor;
    note->chop.rangeEndAnchor = opened.chop.rangeEndAnchor;
    sequence.replaceNote (opened.id, *note);
}
} // namespace

dialogs::SimplifyDialog* openOnLanes (RollSessions& sessions, const RollContext& context)
{
    if (context.model.model() == nullptr)
        return nullptr;
    cancelOpenDialog (sessions);
    auto work = std::make_shared<PointSimplifyWork>();
    work->lanes = LaneSimplifySession::open (context);
    if (! work->lanes.isOpen())
        return nullptr;

    const auto* c = &context;
    SimplifyCurves curves;
    curves.maximum = work->lanes.maximumPoints();
    curves.notes = work->lanes.notes();
    curves.total = work->lanes.totalPoints();
    curves.preview = [c, work] (int target) {
        work->lastCount = target;
        work->lanes.preview (*c, target);
    };
    curves.keepOwnResult = [c, work] { work->lanes.apply (*c); };
    // Stepping aside (an undo from outside, Cancel, the roll closing) writes the kept curves back;
    // stepping back keeps what is there now and previews the same count on it again.
    curves.side.takeBack = [c, work] { work->lanes.cancel (*c); };
    curves.side.putBack = [c, work] {
        work->lanes = LaneSimplifySession::open (*c);
        if (work->lastCount >= 2)
            work->lanes.preview (*c, work->lastCount);
    };
    return openWith (sessions, context, std::move (curves));
}

dialogs::SimplifyDialog* openOnPitch (RollSessions& sessions, const RollContext& context, int noteId)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    cancelOpenDialog (sessions);
    context.model.syncNotes();
    const auto* note = context.model.notes().findById (noteId);
    if (note == nullptr || note->pitchPoints.size() < 3)
        return nullptr;

    auto work = std::make_shared<PitchCurveWork>();
    work->noteId = noteId;
    work->opened = *note;
    work->previewed = note->pitchPoints;
    const auto* c = &context;
    // The previewed points, with the note's pitch LFOs following the points they are anchored to.
    const auto showPreviewed = [sequence, c, work] {
        const auto current = sequence->findNote (work->noteId);
        if (! current.has_value())
            return;
        sequence->setPitchPoints (work->noteId, work->previewed);
        if (! current->pitchLfos.empty())
            c->hooks.reanchorNoteLfos (work->noteId);
    };

    SimplifyCurves curves;
    const int count = (int) work->opened.pitchPoints.size();
    curves.maximum = juce::jmin (64, count);
    curves.notes = 1;
    curves.total = count;
    curves.preview = [c, work, showPreviewed] (int target) {
        work->previewed = engines::reducePitchPoints (work->opened.pitchPoints, target);
        showPreviewed();
        c->host.repaintRoll();
    };
    // Apply's step holds the LFOs' refit too, so its undo gives back the note as it was.
    curves.alsoInApplyStep = showPreviewed;
    // Stepping aside (an undo from outside, Apply's step, Cancel, the roll closing) gives back
    // the note as it was at opening, exactly; stepping back shows the preview again.
    curves.side.takeBack = [sequence, work] { giveBackCurve (*sequence, work->opened); };
    curves.side.putBack = showPreviewed;
    curves.side.closed = [c] {
        c->model.syncNotes();
        c->host.repaintRoll();
    };
    return openWith (sessions, context, std::move (curves));
}
} // namespace glimmerkey::pianoroll::pointSimplifySession
