// A cancelled edit with the memory gone: a gesture dropped by the exception that cut it short (a
// press whose set-up ran out of memory) cancels its edit from a destructor, where a second
// exception ends the app. The cancel must put the edit back whole and throw nothing, however
// little memory is left, whether an exception unwinds or not.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "support/AllocationCounter.h"

#include "support/TwoPointBends.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

using namespace glimmerkey::model;
using glimmerkey::testsupport::FailingAllocationsFrom;

namespace
{
/** What a dropped gesture does: its destructor cancels the edit it holds. It reports a cancel
    that throws instead of ending the test program, as the app would end. */
struct DroppedGesture
{
    EditTransaction& edit;
    bool& cancelThrew;
    ~DroppedGesture()
    {
        try
        {
            edit.cancel();
        }
        catch (...)
        {
            cancelThrew = true;
        }
    }
};

struct CancelCase
{
    const char* name;
    bool whileUnwinding;
};

class CancelWithoutMemory : public ::testing::TestWithParam<CancelCase>
{
};

// Every allocation from the cancel's first on fails: the put-back must need none it has not
// made room for before the edit began.
TEST_P (CancelWithoutMemory, PutsTheEditBackAndThrowsNothing)
{
    NoteSequence seq;
    glimmerkey::testsupport::fillWithTwoPointBends (seq, 600);
    const auto before = seq.copyNotes();
    std::vector<int> ids;
    for (const auto& n : before)
        ids.push_back (n.id);

    for (int skipped = 0; skipped < 64; ++skipped)
    {
        SCOPED_TRACE ("memory gone from allocation " + std::to_string (skipped) + " of the cancel on");
        bool cancelThrew = false, unwound = false;
        try
        {
            EditTransaction edit (seq);
            // Every other note moved in place: the store's cells of them must be made again
            // before anything can compare the sketch with what it was.
            for (std::size_t k = 0; k < ids.size(); k += 2)
                seq.moveNote (ids[k], 60, (double) k + 0.25);
            FailingAllocationsFrom failing (skipped); // outlives the gesture: short through its cancel
            DroppedGesture gesture { edit, cancelThrew };
            if (GetParam().whileUnwinding)
                throw std::bad_alloc(); // the press's set-up ran out after the edit began
        }
        catch (const std::bad_alloc&)
        {
            unwound = true;
        }
        EXPECT_FALSE (cancelThrew) << "a cancel in a destructor threw: the app would end";
        EXPECT_EQ (unwound, GetParam().whileUnwinding);
        EXPECT_TRUE (seq.copyNotes() == before) << "the cancelled edit stayed in the sketch";
        EXPECT_EQ (seq.undoDepth(), 0);
        EXPECT_EQ (seq.redoDepth(), 0);
        if (::testing::Test::HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P (DroppedGestures, CancelWithoutMemory,
                          ::testing::Values (CancelCase { "WhileTheExceptionThatCutItShortUnwinds", true },
                                             CancelCase { "OnItsOwn", false }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
