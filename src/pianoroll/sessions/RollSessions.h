#pragma once

#include "pianoroll/sessions/EditSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's open edit-dialog sessions: at most one of each kind, several kinds at once, kept in
    the order they opened.

    Each session holds its notes by id (EditSession), the dialog that drives it (a child of the
    roll while open) and the kind's other live changes (the groove on the grid). The roll's
    lifetime reaches the sessions at three moments: when the roll closes or shows another model
    every session is cancelled, newest first, so each one writes back what it saw; and an undo or
    redo from outside runs with the sessions stepped aside (runBeside), so no preview is ever
    recorded in the history.

    While a session is open on a sequence, the sequence records every edit made beside its
    dialog as made on the notes without the previews (NoteSequence::beginPreviews): each write of
    a preview goes through here, inside a PreviewWrite, so the edits are told apart from it.

    A session's undo step is recorded only at Apply, with every other open session of the
    sequence stepped aside, so the step holds no preview and a session cancelled later cannot come
    back through undo. Message thread only. */
class RollSessions
{
public:
    using NoteList = EditSession::NoteList;

    /** A kind's live changes beside its notes: taken back when the session is cancelled or steps
        aside, put back when it returns; `closed` runs once the session has closed, however. Any
        may be empty. */
    struct SideChanges
    {
        std::function<void()> takeBack;
        std::function<void()> putBack;
        std::function<void()> closed;
    };

    /** One open session. */
    struct Session
    {
        Session (std::string kindName, model::NoteSequence& sequence, NoteList snapshot, SideChanges changes)
            : kind (std::move (kindName)), edit (sequence, std::move (snapshot)), side (std::move (changes))
        {
        }

        const std::string kind;
        EditSession edit;
        SideChanges side;
        /** The owner slot of the session's dialog: null until one is attached. */
        std::unique_ptr<juce::Component> dialog;
        /** Backs out as the dialog's Cancel does (Escape on the topmost dialog); may be empty. */
        std::function<void()> cancelByUser;
    };

    /** `syncModelSnapshot` brings the roll's copy of the notes up to date (run after each write). */
    RollSessions (const RollContext& context, juce::Component& roll, std::function<void()> syncModelSnapshot);
    ~RollSessions();

    RollSessions (const RollSessions&) = delete;
    RollSessions& operator= (const RollSessions&) = delete;

    Session* find (const std::string& kind) const noexcept;
    /** The dialog of the open session of this kind, when it is one of these; null otherwise. */
    template <typename Dialog>
    Dialog* dialogOf (const std::string& kind) const noexcept
    {
        auto* session = find (kind);
        return session != nullptr ? dynamic_cast<Dialog*> (session->dialog.get()) : nullptr;
    }
    /** The snapshot a maker was handed (`snapshot`, of the open session of this kind) shared
        read-only, for a dialog or a job that keeps the notes it opened on: the session's own
        list, not a copy, which over a whole big sketch would double what the dialog holds. A
        list that is not that session's snapshot is copied. */
    std::shared_ptr<const NoteList> shareSnapshot (const std::string& kind, const NoteList& snapshot) const;
    /** The session whose dialog this is; null once that session has closed. */
    Session* findByDialog (const juce::Component* dialog) const noexcept;
    std::size_t openCount() const noexcept { return sessions.size(); }
    /** The roll the sessions' dialogs are shown in, and its context. */
    juce::Component& rollComponent() const noexcept { return roll; }
    const RollContext& rollContext() const noexcept { return context; }
    /** Lives as long as this object: a dialog waiting for its posted deletion may outlive the
        roll, so its callbacks hold this weakly. */
    std::weak_ptr<void> lifetime() const noexcept { return alive; }

    /** Opens a session of `kind` on `sequence`. An open session of that kind is cancelled first
        (its dialog deleted at once), then `takeSnapshot` copies the notes as they are now. With
        `needsNotes`, an empty snapshot opens nothing (null); otherwise `makeSide` gives the kind's
        side changes, as things are once the old session has gone. */
    Session* open (const std::string& kind, model::NoteSequence& sequence, const std::function<NoteList()>& takeSnapshot,
                   const std::function<SideChanges()>& makeSide = {}, bool needsNotes = false);

    /** Gives an open session its dialog: shown in front of the roll's children (and over the
        modals open now: markRollDialog), with the focus unless `takeFocus` is false (a panel
        without keys of its own leaves them to the roll). */
    void attachDialog (Session& session, std::unique_ptr<juce::Component> dialog, bool takeFocus = true);

    /** Previews on the model (one publish, no undo step), then syncs and repaints the roll. */
    void preview (Session& session, const EditSession::Compute& compute, bool restoreFirst);
    /** The same with the result written over the session's last preview (see EditSession). */
    void previewInto (Session& session, const EditSession::ComputeInto& compute, bool restoreFirst);
    /** The same with the result computed as changes to the snapshot (EditSession::previewChanged). */
    void previewChanged (Session& session, const EditSession::ComputeChanged& compute);

    /** Keeps the session's result as one undo step (before: the notes at opening), with whatever
        `alsoInStep` changes, and closes the session. Without the memory for it, throws
        std::bad_alloc with nothing kept: every preview is back (one that finds no room either
        leaves its session on the notes as opened) and the session stays open. */
    void apply (Session& session, const EditSession::Compute& compute, const std::function<void()>& alsoInStep = {});

    /** Puts the session's notes and side changes back and closes it: no undo step. */
    void cancel (Session& session);

    /** Cancels every open session, newest first (the roll shows another model). */
    void cancelAll();

    /** The roll is being destroyed: every session is cancelled, newest first, and its dialog
        deleted at once; nothing is synced or repainted. */
    void closeForRoll();

    /** Runs a change of the whole sequence (undo, redo) with the previews of the sessions on that
        sequence stepped aside, newest first, and puts them back after, oldest first; one
        publish. A note edited beside a session is not stepped over: the change sees the edit,
        and what the change makes of a note stays (EditSession::stepAside, reapplyPreview). */
    void runBeside (model::NoteSequence& sequence, const std::function<void()>& change);

private:
    /** Removes the session and its dialog (deleted on a posted message, or at once). */
    void close (Session& session, bool deleteDialogNow);
    void syncAndRepaint();
    /** Whether a session is open on the sequence. */
    bool opensOn (const model::NoteSequence& sequence) const noexcept;
    void stepAside (model::NoteSequence& sequence, const Session* except);
    void stepBack (model::NoteSequence& sequence, const Session* except);
    /** stepBack() of every session after a refused Apply, throwing nothing: a session whose
        preview finds no room to be written again stays on its notes as opened. */
    void stepBackAfterRefusal (model::NoteSequence& sequence) noexcept;

    const RollContext& context;
    juce::Component& roll;
    std::function<void()> sync;
    std::vector<std::unique_ptr<Session>> sessions;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};
} // namespace glimmerkey::pianoroll
