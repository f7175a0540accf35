#include "pianoroll/tidy/GrooveSession.h"

#include "dialogs/tidy/GrooveDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/NoteEditSessions.h"

#include <cmath>
#include <memory>
#include <set>

namespace glimmerkey::pianoroll::grooveSession
{
namespace
{
using dialogs::GrooveDialog;
using dialogs::GrooveSettings;
using NoteList = RollSessions::NoteList;

/** What one groove session works from. */
struct GrooveSessionWork
{
    GrooveSettings saved;       ///< the roll's groove at opening
    NoteList baseNotes;         ///< the notes with that groove taken out: their straight positions
    std::set<int> targetIds;    ///< the selection scope's notes
    bool selectionOnly = false;
};

float finiteIn (float v, float lo, float hi, float fallback)
{
    return std::isfinite (v) ? juce::jlimit (lo, hi, v) : fallback;
}
} // namespace

GrooveSettings sanitized (GrooveSettings g)
{
    g.stepsPerBeat = juce::jlimit (1, 64, g.stepsPerBeat);
    g.swing = finiteIn (g.swing, -1.0f, 1.5f, 0.0f);
    g.amount = finiteIn (g.amount, 0.0f, 4.0f, 1.0f);
    g.tighten = finiteIn (g.tighten, 0.0f, 1.0f, 0.0f);
    g.accent = finiteIn (g.accent, -1.0f, 1.0f, 0.0f);
    g.tail = finiteIn (g.tail, -1.0f, 1.0f, 1.0f);
    if (g.stepOffsets.size() > maxGrooveSteps)
        g.stepOffsets.resize (maxGrooveSteps);
    for (auto& o : g.stepOffsets)
        o = finiteIn (o, -4.0f, 4.0f, 0.0f);
    if (! std::isfinite (g.cycleBeats) || g.cycleBeats <= 0.0 || g.cycleBeats > 1024.0)
        g.cycleBeats = 4.0;
    if (! std::isfinite (g.auxBeats) || g.auxBeats <= 0.0 || g.auxBeats > 1024.0)
        g.auxBeats = 4.0;
    return g;
}

namespace
{
NoteList groovedForSession (const GrooveSessionWork& work, const GrooveSettings& settings)
{
    auto notes = work.baseNotes;
    dialogs::applyGrooveToNotes (notes, settings, false);
    if (! work.selectionOnly)
        return notes;
    NoteList targets;
    for (auto& n : notes)
        if (work.targetIds.count (n.id) != 0)
            targets.push_back (std::move (n));
    return targets;
}
} // namespace

juce::String selectionLabel (int count)
{
    return "Selection - " + juce::String (count) + (count == 1 ? " note" : " notes");
}

GrooveDialog* openDialog (const RollSessions& sessions)
{
    auto* session = sessions.find (noteEditSessions::grooveKind);
    return session != nullptr ? dynamic_cast<GrooveDialog*> (session->dialog.get()) : nullptr;
}

GrooveDialog* open (RollSessions& sessions, const RollContext& context)
{
    auto* session = noteEditSessions::openGroove (sessions, context);
    if (session == nullptr)
        return nullptr;

    auto work = std::make_shared<GrooveSessionWork>();
    // Opening an open session has put its groove back by now.
    // The roll's groove may have come from a file: the dialog and the un-grooving start from it
    // only within its ranges.
    work->saved = sanitized (context.state.groove.current);
    work->baseNotes = session->edit.snapshot();
    dialogs::applyGrooveToNotes (work->baseNotes, work->saved, true);
    context.model.syncNotes();
    const auto& selection = context.state.selection;
    for (const auto& n : context.model.notes())
        if (selection.notes.contains (n.id))
            work->targetIds.insert (n.id);
    if (work->targetIds.empty() && selection.primaryId >= 0 && context.model.notes().findById (selection.primaryId) != nullptr)
        work->targetIds.insert (selection.primaryId);

    auto owned = std::make_unique<GrooveDialog>();
    auto* dialog = owned.get();
    dialog->settings = work->saved;
    dialog->settings.enabled = true;
    dialog->hasNotes = ! session->edit.snapshot().empty();
    dialog->hasSelection = ! work->targetIds.empty();
    dialog->selectionScope = false;
    dialog->selectionLabel = selectionLabel ((int) work->targetIds.size()).toStdString();
    for (const auto& n : session->edit.snapshot())
        dialog->hasChops = dialog->hasChops || n.chopOn;

    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto* c = &context;
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    const auto preview = [all, c, work] (RollSessions::Session& s, const GrooveSettings& settings) {
        if (! work->selectionOnly)
            grooveLink::setGroove (*c, settings);
        all->preview (s, [work, settings] (const NoteList&) { return groovedForSession (*work, settings); }, work->selectionOnly);
    };
    dialog->onScopeChanged = [sessionOf, c, work, preview, dialog] (bool selectionOnly) {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        work->selectionOnly = selectionOnly;
        s->edit.giveBack();
        if (selectionOnly)
            grooveLink::setGroove (*c, work->saved);
        preview (*s, dialog->settings);
    };
    dialog->onChange = [sessionOf, preview] (const GrooveSettings& settings) {
        if (auto* s = sessionOf())
            preview (*s, settings);
    };
    const auto commit = [all, sessionOf, c, work, dialog] (bool keepGroove) {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        const auto settings = dialog->settings;
        // The session steps aside before the step is taken, so the roll's groove is the saved one
        // there and the step's undo brings both the notes and the groove back.
        const auto after = work->selectionOnly ? work->saved : keepGroove ? settings : GrooveSettings {};
        if (s->edit.isEmpty())
        {
            // No notes: nothing to keep in a step, but the groove still goes on the grid, so what
            // is drawn next is born in it.
            all->cancel (*s);
            grooveLink::setGroove (*c, after);
            return;
        }
        all->apply (*s, [work, settings] (const NoteList&) { return groovedForSession (*work, settings); },
                    [c, after] { grooveLink::setGroove (*c, after); });
    };
    dialog->onKeepLive = [commit] { commit (true); };
    dialog->onBake = [commit] { commit (false); };
    dialog->onCancel = [all, sessionOf] {
        if (auto* s = sessionOf())
            all->cancel (*s);
    };

    const auto roll = sessions.rollComponent().getLocalBounds();
    const float scale = GrooveDialog::scale();
    const int w = (int) (520.0f * scale), h = (int) (286.0f * scale);
    const int x = std::max ((roll.getWidth() - w) / 2, 0);
    const int lower = (int) (roll.getHeight() * 0.62);
    const int y = lower < 0 ? 0 : std::min (std::max (roll.getHeight() - h - 8, 0), lower);
    dialog->setBounds (x, y, w, h);
    sessions.attachDialog (*session, std::move (owned));
    preview (*session, dialog->settings);
    return dialog;
}
} // namespace glimmerkey::pianoroll::grooveSession
