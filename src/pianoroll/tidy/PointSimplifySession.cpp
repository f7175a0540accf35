#include "pianoroll/tidy/PointSimplifySession.h"

#include "dialogs/tidy/SimplifyDialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/LaneSimplifySession.h"
#include "prefs/Preferences.h"

#include <memory>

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

dialogs::SimplifyDialog* openOnLanes (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    if (auto* old = sessions.find (kind))
        sessions.cancel (*old);
    auto work = std::make_shared<PointSimplifyWork>();
    work->lanes = LaneSimplifySession::open (context);
    if (! work->lanes.isOpen())
        return nullptr;

    const auto* c = &context;
    RollSessions::SideChanges side;
    // Stepping aside (an undo from outside, Cancel, the roll closing) writes the kept curves back;
    // stepping back keeps what is there now and previews the same count on it again.
    side.takeBack = [c, work] { work->lanes.cancel (*c); };
    side.putBack = [c, work] {
        work->lanes = LaneSimplifySession::open (*c);
        if (work->lastCount >= 2)
            work->lanes.preview (*c, work->lastCount);
    };
    auto* session = sessions.open (kind, *sequence, {}, [side] { return side; });
    if (session == nullptr)
        return nullptr;

    auto& memory = context.registries.folderStates.get<PointSimplifyMemory>();
    auto owned = std::make_unique<dialogs::SimplifyDialog>();
    auto* dialog = owned.get();
    dialog->maxPoints = work->lanes.maximumPoints();
    dialog->targetPoints = initialSimplifyTarget (dialog->maxPoints, memory.target);
    dialog->noteCount = work->lanes.notes();
    dialog->totalPoints = work->lanes.totalPoints();
    dialog->removeBeziers = memory.removeBeziers;
    dialog->roundToSemitone = memory.roundToSemitone;

    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    auto* remembered = &memory;
    dialog->onChange = [sessionOf, c, work, dialog, remembered] (int target) {
        if (sessionOf() == nullptr)
            return;
        remembered->target = target;
        remembered->removeBeziers = dialog->removeBeziers;
        remembered->roundToSemitone = dialog->roundToSemitone;
        work->lastCount = target;
        work->lanes.preview (*c, target);
    };
    dialog->onApply = [all, sessionOf, c, work] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        work->lanes.apply (*c);
        all->cancel (*s); // closes; the lanes session has nothing left to put back
    };
    dialog->onCancel = [all, sessionOf] {
        if (auto* s = sessionOf())
            all->cancel (*s);
    };

    const float scale = prefs::Preferences::instance().uiScaleFactor();
    dialog->setBounds (placeIn (sessions.rollComponent().getLocalBounds(), { (int) (340.0f * scale), (int) (196.0f * scale) }));
    sessions.attachDialog (*session, std::move (owned));
    dialog->onChange (dialog->targetPoints);
    return dialog;
}
} // namespace glimmerkey::pianoroll::pointSimplifySession
