#include "model/EditTransaction.h"

#include "model/NoteSequence.h"

#include <exception>
#include <new>

namespace glimmerkey::model
{

EditTransaction::EditTransaction (NoteSequence& s)
    : sequence (s), exceptionsAtStart (std::uncaught_exceptions())
{
    sequence.beginTransaction();
}

EditTransaction::~EditTransaction()
{
    if (! open)
        return;
    if (std::uncaught_exceptions() > exceptionsAtStart)
    {
        open = false;
        try
        {
            sequence.endTransaction (false, true);
        }
        catch (const std::bad_alloc&)
        {
            // Thrown on from a destructor while the refusal unwinds, it would end the app. The
            // put-back asks for its room before it changes anything (and normally has it).
        }
    }
    else
    {
        try
        {
            commit();
        }
        catch (const std::bad_alloc&)
        {
            // The sequence put the edit back whole and counts it (editsRefusedForMemory), which
            // is how the user hears of it: a destructor has no caller to throw to.
        }
    }
}

void EditTransaction::commit()
{
    if (! open)
        return;
    open = false;
    sequence.endTransaction (true);
}

void EditTransaction::cancel()
{
    if (! open)
        return;
    open = false;
    // Gestures cancel from their destructors, often while the exception that cut their edit
    // short unwinds, where a second one would end the app. Then the edit is put back unasked
    // (comparing it with what was needs the memory that may be what ran out), as the
    // destructor's own put-back does.
    const bool unwinding = std::uncaught_exceptions() > exceptionsAtStart;
    try
    {
        sequence.endTransaction (false, unwinding);
    }
    catch (const std::bad_alloc&)
    {
        // The put-back asks for its room before it changes anything; a cancel has nothing to
        // give its caller but the sketch as it was.
    }
}

void EditTransaction::publishStep()
{
    if (open)
        sequence.publishTransactionStep();
}

} // namespace glimmerkey::model
