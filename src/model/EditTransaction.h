#pragma once

#include <cstdint>

namespace glimmerkey::model
{

class NoteSequence;

/** One undo step and one publish for a whole gesture or command, however many edits it makes.

    While a transaction is open, the sequence's edits publish nothing (a drag may still show each
    step with publishStep(), which shares every note the step left alone) and record no undo steps
    of their own. Committing records one undo step, holding the content from before the first
    edit, and publishes once; a transaction that changed nothing records nothing. Cancelling puts
    back the content from before the transaction and records nothing.

    Leaving the scope commits, unless an exception is unwinding it: then it cancels, so an edit
    that fails half-way leaves the sequence as it was; so does one whose step finds no memory to
    be recorded in (there the sequence counts it for the roll to tell). Transactions nest: an
    inner one commits into the outer one's step, or cancels back to where it began. Message
    thread only. */
class EditTransaction
{
public:
    explicit EditTransaction (NoteSequence& sequence);
    ~EditTransaction();

    EditTransaction (const EditTransaction&) = delete;
    EditTransaction& operator= (const EditTransaction&) = delete;

    /** Ends the transaction, keeping its edits (see the class notes). Without the memory to
        record the step, the edits are put back as by cancel() and std::bad_alloc is thrown. */
    void commit();
    /** Ends the transaction, putting back the content from before it. */
    void cancel();
    /** Publishes the edits so far without ending the transaction (a drag's live step). */
    void publishStep();

    bool isOpen() const noexcept { return open; }

private:
    NoteSequence& sequence;
    int exceptionsAtStart = 0;
    bool open = true;
};

} // namespace glimmerkey::model
