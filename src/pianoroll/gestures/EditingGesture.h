#pragma once

#include "pianoroll/core/RollGesture.h"

#include <memory>

namespace glimmerkey::model
{
class EditTransaction;
class NoteSequence;
} // namespace glimmerkey::model

namespace glimmerkey::pianoroll
{
/** The base of every gesture that edits the model: it owns the gesture's one edit transaction,
    opened at the press (when the gesture is made), published after each drag step that edited,
    committed at the release as one undo step, and rolled back exactly on a cancel (Escape, focus
    loss, a pattern switch). Where a behaviour's description says "push an undo state" before its
    edit, this transaction is that undo state.

    A derived gesture edits the sequence (`sequence()`) in `step` and says whether it changed
    anything; `finish` makes the release's last edits before the commit; `rolledBack` puts back
    what the gesture showed beside the model. To become another editing gesture from inside a
    step, it hands its transaction on (`takeTransaction`) through RollGestureSlot::handOver, so
    the whole press stays one undo step. */
class EditingGesture : public RollGesture
{
public:
    /** Opens a transaction on the sequence the roll shows (none when the roll shows none). */
    explicit EditingGesture (const RollContext& context);
    /** Continues the transaction of the gesture this one takes over from (may be null). */
    EditingGesture (const RollContext& context, std::unique_ptr<model::EditTransaction> adopted);
    ~EditingGesture() override;

    void drag (const RollContext& context, const RollPress& press) final;
    void end (const RollContext& context, const RollPress& press) final;
    void cancel (const RollContext& context) final;
    void handedOver (const RollContext& context) final;

    /** Whether the gesture still holds an open transaction. */
    bool isEditing() const noexcept;

protected:
    /** One drag event: edits the sequence; true when it changed something (the step is then
        published, the roll's note copy refreshed and the roll repainted). */
    virtual bool step (const RollContext& context, const RollPress& press) = 0;
    /** The release, before the commit: last edits; true when it changed something. */
    virtual bool finish (const RollContext&, const RollPress&) { return false; }
    /** After a cancel put the model back: what the gesture showed beside it goes too. */
    virtual void rolledBack (const RollContext&) {}

    /** The sequence the transaction edits; null when there is none. */
    model::NoteSequence* sequence() const noexcept { return edited; }
    /** Publishes the edits made so far and shows them (a press that edits at once, before the
        first drag step: the pencil's new note). */
    void publishNow (const RollContext& context);
    /** Gives the open transaction to the gesture that takes over (this one then edits nothing). */
    std::unique_ptr<model::EditTransaction> takeTransaction() noexcept;

private:
    void showStep (const RollContext& context) const;

    model::NoteSequence* edited = nullptr;
    std::unique_ptr<model::EditTransaction> transaction;
};
} // namespace glimmerkey::pianoroll
