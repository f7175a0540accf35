#include "pianoroll/sessions/RollSessions.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/DialogOwnership.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"

#include <algorithm>
#include <new>

namespace glimmerkey::pianoroll
{
namespace
{
void takeBackSide (const RollSessions::Session& session)
{
    if (session.side.takeBack)
        session.side.takeBack();
}

/** Every session of the sequence has stepped aside, so its content holds no preview: the previews
    start from it when they come back (one written behind the sessions' backs, a kind's own first
    preview, would otherwise stay taken for an edit). */
void restartPreviewsFromHere (model::NoteSequence& sequence)
{
    if (! sequence.showsPreviews())
        return;
    sequence.endPreviews();
    sequence.beginPreviews();
}
} // namespace

RollSessions::RollSessions (const RollContext& rollContext, juce::Component& rollComponent, std::function<void()> syncModelSnapshot)
    : context (rollContext), roll (rollComponent), sync (std::move (syncModelSnapshot))
{
}

RollSessions::~RollSessions()
{
    // The roll closes its sessions first; this only keeps a forgotten one from leaving a preview.
    closeForRoll();
}

RollSessions::Session* RollSessions::find (const std::string& kind) const noexcept
{
    for (const auto& s : sessions)
        if (s->kind == kind)
            return s.get();
    return nullptr;
}

std::shared_ptr<const RollSessions::NoteList> RollSessions::shareSnapshot (const std::string& kind, const NoteList& snapshot) const
{
    if (const auto* session = find (kind); session != nullptr && &session->edit.snapshot() == &snapshot)
        return session->edit.sharedSnapshot();
    return std::make_shared<const NoteList> (snapshot);
}

RollSessions::Session* RollSessions::findByDialog (const juce::Component* dialog) const noexcept
{
    if (dialog == nullptr)
        return nullptr;
    for (const auto& s : sessions)
        if (s->dialog.get() == dialog)
            return s.get();
    return nullptr;
}

RollSessions::Session* RollSessions::open (const std::string& kind, model::NoteSequence& sequence,
                                           const std::function<NoteList()>& takeSnapshot,
                                           const std::function<SideChanges()>& makeSide, bool needsNotes)
{
    bool cancelledOne = false;
    if (auto* old = find (kind))
    {
        {
            model::NoteSequence::BatchScope batch (old->edit.sequence());
            model::NoteSequence::PreviewWrite write (old->edit.sequence());
            old->edit.giveBack();
            takeBackSide (*old);
        }
        close (*old, true);
        cancelledOne = true;
    }
    auto snapshot = takeSnapshot != nullptr ? takeSnapshot() : NoteList {};
    if (needsNotes && snapshot.empty())
    {
        if (cancelledOne)
            syncAndRepaint();
        return nullptr;
    }
    // From the first preview on, an edit made beside the dialog is recorded as made on the notes
    // without it: no undo step may hold a preview.
    if (! opensOn (sequence))
        sequence.beginPreviews();
    try
    {
        sessions.push_back (std::make_unique<Session> (kind, sequence, std::move (snapshot), makeSide != nullptr ? makeSide() : SideChanges {}));
    }
    catch (...)
    {
        if (! opensOn (sequence))
            sequence.endPreviews();
        throw;
    }
    return sessions.back().get();
}

void RollSessions::attachDialog (Session& session, std::unique_ptr<juce::Component> dialog, bool takeFocus)
{
    if (session.dialog != nullptr)
    {
        roll.removeChildComponent (session.dialog.get());
        session.dialog.reset();
    }
    session.dialog = std::move (dialog);
    if (auto* d = session.dialog.get())
    {
        markRollDialog (*d);
        roll.addAndMakeVisible (d); // in front of the other children
        // Return and Escape reach the dialog's own keys; a roll that is not on screen (no window
        // yet) has no focus to give.
        if (takeFocus && d->isShowing())
            d->grabKeyboardFocus();
    }
}

void RollSessions::preview (Session& session, const EditSession::Compute& compute, bool restoreFirst)
{
    // A dialog's controls call in from outside the roll's input: a preview without the memory for
    // it is refused here (the sketch back to what plays, the roll warns) and the dialog stays.
    try
    {
        model::NoteSequence::PreviewWrite write (session.edit.sequence());
        session.edit.preview (compute, restoreFirst);
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory::refuse (context);
        return;
    }
    syncAndRepaint();
}

void RollSessions::previewInto (Session& session, const EditSession::ComputeInto& compute, bool restoreFirst)
{
    try
    {
        model::NoteSequence::PreviewWrite write (session.edit.sequence());
        session.edit.previewInto (compute, restoreFirst);
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory::refuse (context);
        return;
    }
    syncAndRepaint();
}

void RollSessions::previewChanged (Session& session, const EditSession::ComputeChanged& compute)
{
    try
    {
        model::NoteSequence::PreviewWrite write (session.edit.sequence());
        session.edit.previewChanged (compute);
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory::refuse (context);
        return;
    }
    syncAndRepaint();
}

void RollSessions::apply (Session& session, const EditSession::Compute& compute, const std::function<void()>& alsoInStep)
{
    auto& sequence = session.edit.sequence();
    {
        model::NoteSequence::BatchScope batch (sequence);
        // Every preview of the sequence steps aside, this one too, newest first: the step's
        // "before" holds no preview, so none can come back through undo once its session ends.
        stepAside (sequence, nullptr);
        try
        {
            // With every preview aside the content holds none: the step starts from it as it is
            // (a preview written behind the sessions' backs would otherwise be taken for an edit).
            restartPreviewsFromHere (sequence);
            // A step without the memory to be made or recorded leaves the sequence as it was. It
            // is an edit beside the other sessions' previews, which step back over it below.
            session.edit.commitResult (compute, alsoInStep);
        }
        catch (const std::bad_alloc&)
        {
            // Every preview back, this one's too, before the batch publishes: the session stays.
            // The memory the step lacked may be lacking for that too: the refusal goes out as it
            // is, and a session whose preview found no room stays on its notes as opened.
            stepBackAfterRefusal (sequence);
            throw;
        }
        stepBack (sequence, &session);
    }
    close (session, false);
}

void RollSessions::cancel (Session& session)
{
    {
        model::NoteSequence::BatchScope batch (session.edit.sequence());
        model::NoteSequence::PreviewWrite write (session.edit.sequence());
        // A note the user edited beside the dialog keeps the edit; the others get their copy back.
        session.edit.giveBack();
        takeBackSide (session);
    }
    close (session, false);
}

void RollSessions::cancelAll()
{
    // Newest first: a later session's snapshot may hold an earlier one's preview, which the
    // earlier one's restore then replaces with what it saw.
    while (! sessions.empty())
        cancel (*sessions.back());
}

void RollSessions::closeForRoll()
{
    while (! sessions.empty())
    {
        auto& session = *sessions.back();
        {
            model::NoteSequence::BatchScope batch (session.edit.sequence());
            model::NoteSequence::PreviewWrite write (session.edit.sequence());
            session.edit.giveBack();
            takeBackSide (session);
        }
        close (session, true);
    }
}

void RollSessions::runBeside (model::NoteSequence& sequence, const std::function<void()>& change)
{
    {
        model::NoteSequence::BatchScope batch (sequence);
        stepAside (sequence, nullptr);
        // With every preview aside the content holds none: the change is recorded as it is, and
        // the content it leaves is where the previews start from again.
        const bool previewed = sequence.showsPreviews();
        sequence.endPreviews();
        const auto previewAgain = [&] {
            if (previewed && opensOn (sequence))
                sequence.beginPreviews();
        };
        try
        {
            if (change)
                change();
        }
        catch (...)
        {
            previewAgain();
            throw;
        }
        previewAgain();
        stepBack (sequence, nullptr);
    }
    syncAndRepaint();
}

void RollSessions::stepAside (model::NoteSequence& sequence, const Session* except)
{
    model::NoteSequence::PreviewWrite write (sequence);
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
        if (it->get() != except && &(*it)->edit.sequence() == &sequence)
        {
            (*it)->edit.stepAside();
            takeBackSide (**it);
        }
}

void RollSessions::stepBack (model::NoteSequence& sequence, const Session* except)
{
    model::NoteSequence::PreviewWrite write (sequence);
    for (const auto& s : sessions)
        if (s.get() != except && &s->edit.sequence() == &sequence)
        {
            s->edit.reapplyPreview();
            if (s->side.putBack)
                s->side.putBack();
        }
}

void RollSessions::stepBackAfterRefusal (model::NoteSequence& sequence) noexcept
{
    model::NoteSequence::PreviewWrite write (sequence);
    // Each session on its own: one that cannot show its preview again leaves the others theirs.
    for (const auto& s : sessions)
        if (&s->edit.sequence() == &sequence)
            try
            {
                s->edit.reapplyPreview();
                if (s->side.putBack)
                    s->side.putBack();
            }
            catch (const std::bad_alloc&)
            {
            }
}

void RollSessions::close (Session& session, bool deleteDialogNow)
{
    auto dialog = std::move (session.dialog);
    auto closed = std::move (session.side.closed);
    auto& sequence = session.edit.sequence();
    sessions.erase (std::remove_if (sessions.begin(), sessions.end(), [&session] (const auto& s) { return s.get() == &session; }),
                    sessions.end());
    // The last preview on the sequence has gone with its session.
    if (! opensOn (sequence))
        sequence.endPreviews();
    if (deleteDialogNow)
    {
        if (dialog != nullptr)
            roll.removeChildComponent (dialog.get());
        dialog.reset();
    }
    else
        // The dialog may be inside its own callback now: it leaves the roll at once and is
        // deleted once that callback has returned.
        dismissDialog (dialog, roll);
    if (closed)
        closed();
    if (! deleteDialogNow)
        syncAndRepaint();
}

bool RollSessions::opensOn (const model::NoteSequence& sequence) const noexcept
{
    return std::any_of (sessions.begin(), sessions.end(), [&sequence] (const auto& s) { return &s->edit.sequence() == &sequence; });
}

void RollSessions::syncAndRepaint()
{
    if (sync)
        sync();
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
