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
    sequence.endTransaction (false);
}

void EditTransaction::publishStep()
{
    if (open)
        sequence.publishTransactionStep();
}

} // namespace glimmerkey::model
