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
    /** Keeps the last preview as one undo step and closes the session. */
    std::function<void (RollSessions&, RollSessions::Session&)> apply;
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
    auto* session = sessions.open (kind, *sequence, {}, [side = curves.side] { return side; });
    if (session == nullptr)
        return nullptr;

    auto& memory = context.registries.folderStates.get<PointSimplifyMemory>();
    auto owned = std::make_unique<dialogs::SimplifyDialog>();
    auto* dialog = owned.get();
    dialog->maxPoints = curves.maximum;
    dialog->targetPoints = initialSimplifyTarget (dialog->maxPoints, memory.target);
    dialog->noteCount = curves.notes;
    dialog->totalPoints = curves.total;
    dialog->removeBeziers = memory.removeBeziers;
    dialog->roundToSemitone = memory.roundToSemitone;

    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    auto* remembered = &memory;
    dialog->onChange = [sessionOf, preview = curves.preview, dialog, remembered] (int target) {
        if (sessionOf() == nullptr)
            return;
        remembered->target = target;
        remembered->removeBeziers = dialog->removeBeziers;
        remembered->roundToSemitone = dialog->roundToSemitone;
        preview (target);
    };
    dialog->onApply = [all, sessionOf, apply = curves.apply] {
        if (auto* s = sessionOf())
            apply (*all, *s);
    };
    dialog->onCancel = [all, sessionOf] {
        if (auto* s = sessionOf())
            all->cancel (*s);
    };

    const float scale = context.services.preferences->uiScaleFactor();
    dialog->setBounds (placeIn (sessions.rollComponent().getLocalBounds(), { (int) (340.0f * scale), (int) (196.0f * scale) }));
    sessions.attachDialog (*session, std::move (owned));
    dialog->onChange (dialog->targetPoints);
    return dialog;
}

/** A pitch-curve session: the note's points at opening and those its last preview wrote. */
struct PitchCurveWork
{
    int noteId = -1;
    std::vector<model::PitchPoint> original, previewed;
};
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
    curves.apply = [c, work] (RollSessions& all, RollSessions::Session& session) {
        work->lanes.apply (*c);
        all.cancel (session); // closes; the lanes session has nothing left to put back
    };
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
    work->original = work->previewed = note->pitchPoints;
    const auto write = [sequence, work] (const std::vector<model::PitchPoint>& points) {
        if (sequence->findNote (work->noteId).has_value())
            sequence->setPitchPoints (work->noteId, points);
    };
    const auto* c = &context;
    // The note's pitch LFOs follow the points they are anchored to.
    const auto settle = [c, work] {
        c->model.syncNotes();
        if (const auto* n = c->model.notes().findById (work->noteId); n != nullptr && ! n->pitchLfos.empty())
            c->hooks.reanchorNoteLfos (work->noteId);
        c->host.repaintRoll();
    };

    SimplifyCurves curves;
    curves.maximum = juce::jmin (64, (int) work->original.size());
    curves.notes = 1;
    curves.total = (int) work->original.size();
    curves.preview = [work, write, settle] (int target) {
        work->previewed = reducePitchPoints (work->original, target);
        write (work->previewed);
        settle();
    };
    curves.apply = [work, write] (RollSessions& all, RollSessions::Session& session) {
        all.apply (session, {}, [work, write] { write (work->previewed); });
    };
    // Stepping aside (an undo from outside, Apply's step, Cancel, the roll closing) writes back
    // the points kept at opening, exactly; stepping back writes the preview again.
    curves.side.takeBack = [work, write] { write (work->original); };
    curves.side.putBack = [work, write] { write (work->previewed); };
    curves.side.closed = settle;
    return openWith (sessions, context, std::move (curves));
}
} // namespace glimmerkey::pianoroll::pointSimplifySession
