/*
 * Exercises the calls that put work off to the message queue: posted work, closing a dialog slot
 * or a listed window, releasing an object late, and answering a modal prompt. Each test queues a
 * call, may change or delete what it refers to, then pumps the queue and looks at what ran. Calls
 * tied to a roll go through a reference that lets them drop out once that roll is deleted.
 * Counters and owners captured by reference are locals of the test, so the queue has to be pumped
 * before they go out of scope.
 */
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "pianoroll/support/RollBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
namespace later = glimmerkey::pianoroll::later;

namespace
{
/** A roll that a test can delete while messages it posted are still on their way. */
struct DeferredCallsFixture : ::testing::Test
{
    // Declared before the roll, which is built on its address, so that it is destroyed after it.
    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll = std::make_unique<PianoRollEditor> (&sequence);

    // Reads the roll's context, so it may be called only while the roll exists; the reference it
    // returns may outlive the roll.
    later::RollRef ref() { return later::RollRef (roll->context()); }
};

/** A window of a roll-owned list (a visualizer) that records being closed. */
struct ListedWindow : juce::Component
{
    // Points to a flag of the test, which has to outlive the window; null records nothing.
    bool* closed = nullptr;
    ~ListedWindow() override
    {
        if (closed != nullptr)
            *closed = true;
    }
};
} // namespace

TEST_F (DeferredCallsFixture, PostedWorkRunsOnlyWhileTheRollExists)
{
    int ran = 0;
    later::post (ref(), [&ran] (const pianoroll::RollContext&) { ++ran; });
    test::runPostedMessages();
    EXPECT_EQ (ran, 1);

    later::post (ref(), [&ran] (const pianoroll::RollContext&) { ++ran; });
    // The second message is already queued when the roll goes, so the count staying at 1 shows
    // that the check is made at delivery and not when posting.
    roll.reset();
    test::runPostedMessages();
    EXPECT_EQ (ran, 1);
}

TEST_F (DeferredCallsFixture, ASlotCloseLooksAtTheSlotAsItIsWhenDelivered)
{
    // One row per state of the slot and the roll at delivery, with how often each callback should
    // run and what the second one is told about a dialog having been closed.
    struct Case
    {
        const char* name;
        bool slotFull, rollDeleted;
        int beforeRuns, afterRuns;
        bool closedOne;
    };
    const Case cases[] = {
        { "a dialog in the slot is removed and deleted", true, false, 1, 1, true },
        { "an empty slot deletes nothing, the rest still runs", false, false, 1, 1, false },
        { "the roll closed right after the press: nothing at all", true, true, 0, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        roll = std::make_unique<PianoRollEditor> (&sequence);
        std::unique_ptr<juce::Component> slot;
        // Turns null by itself when the component is deleted, so the dialog's end can be seen
        // without owning it.
        juce::Component::SafePointer<juce::Component> dialog;
        if (c.slotFull)
        {
            slot = std::make_unique<juce::Component>();
            dialog = slot.get();
            // The roll only shows the dialog as a child; the slot keeps the ownership. Deleting
            // the roll therefore leaves the dialog alive in the slot.
            roll->addAndMakeVisible (slot.get());
        }
        int beforeRuns = 0, afterRuns = 0;
        bool closedOne = false;
        later::closeSlotLater<juce::Component> (
            ref(), slot, *roll, [&] (const pianoroll::RollContext&) { ++beforeRuns; },
            [&] (const pianoroll::RollContext&, bool closed) {
                ++afterRuns;
                closedOne = closed;
            });
        // For a full slot both sides are the same dialog; for an empty one both are null.
        EXPECT_EQ (dialog.getComponent(), slot.get()) << "nothing happens before delivery";
        if (c.rollDeleted)
            roll.reset();
        test::runPostedMessages();
        EXPECT_EQ (beforeRuns, c.beforeRuns);
        EXPECT_EQ (afterRuns, c.afterRuns);
        EXPECT_EQ (closedOne, c.closedOne);
        // With the roll deleted the close does not happen and there is no roll to ask for
        // children, so these checks apply only to a live roll.
        if (! c.rollDeleted)
        {
            EXPECT_EQ (slot, nullptr);
            EXPECT_EQ (dialog, nullptr);
            // The dialog was the only child added, so zero also relies on a roll having no child
            // components of its own.
            EXPECT_EQ (roll->getNumChildComponents(), 0);
        }
        slot.reset();
    }
}

TEST_F (DeferredCallsFixture, ClosingListedWindowsOneByOneReportsEmptyOnlyAtTheLast)
{
    std::vector<std::unique_ptr<ListedWindow>> list;
    // Kept outside the windows, since the flags are read after the windows are gone; declared
    // after the list, but each window writes its flag only when it is deleted.
    bool closed[3] = {};
    for (auto& flag : closed)
    {
        list.push_back (std::make_unique<ListedWindow>());
        list.back()->closed = &flag;
    }
    // Raw pointers taken up front keep naming the windows while the list shrinks and its indices
    // shift.
    std::vector<ListedWindow*> windows;
    for (auto& w : list)
        windows.push_back (w.get());

    bool feedOn = true;
    int closeRuns = 0;
    const auto closeLater = [&] (ListedWindow* window) {
        // The first callback runs for a window found in the list; the second runs per request and
        // is told whether the list is now empty, which here switches the feed off.
        later::closeListedLater<ListedWindow> (
            ref(), list, window, [&closeRuns] (ListedWindow&) { ++closeRuns; },
            [&feedOn] (const pianoroll::RollContext&, bool empty) {
                if (empty)
                    feedOn = false;
            });
    };
    // Out of order: each is found by identity, not by where it was.
    closeLater (windows[1]);
    closeLater (windows[0]);
    // Both requests are delivered in one go: the second still finds its window after the first has
    // taken one out of the list.
    test::runPostedMessages();
    EXPECT_TRUE (closed[0] && closed[1]);
    EXPECT_FALSE (closed[2]);
    EXPECT_TRUE (feedOn);
    ASSERT_EQ (list.size(), 1u);

    // A window no longer in the list changes nothing but still reports the list's state.
    closeLater (windows[0]);
    test::runPostedMessages();
    EXPECT_EQ (list.size(), 1u);
    // Still two after three requests: the per-window callback is skipped when the pointer matches
    // no entry, and the pointer itself is only compared.
    EXPECT_EQ (closeRuns, 2);
    EXPECT_TRUE (feedOn);

    closeLater (windows[2]);
    test::runPostedMessages();
    EXPECT_TRUE (list.empty());
    EXPECT_TRUE (closed[2]);
    EXPECT_FALSE (feedOn);
}

TEST_F (DeferredCallsFixture, AReleasedDialogLivesUntilItsMessageIsDelivered)
{
    // Shared ownership lets the weak pointer watch the object; once it is moved into the call, the
    // queued message holds the only strong reference.
    auto dialog = std::make_shared<juce::Component>();
    std::weak_ptr<juce::Component> watch = dialog;
    later::releaseLater (std::move (dialog));
    EXPECT_FALSE (watch.expired()) << "still alive while its own callback may run";
    test::runPostedMessages();
    EXPECT_TRUE (watch.expired());

    juce::Component::SafePointer<juce::Component> overlay;
    auto owned = std::make_unique<juce::Component>();
    overlay = owned.get();
    later::deleteLater (std::move (owned));
    // A null owner is accepted and does no harm to the deletion queued before it.
    later::deleteLater (nullptr);
    EXPECT_NE (overlay, nullptr);
    test::runPostedMessages();
    EXPECT_EQ (overlay, nullptr);
}

TEST_F (DeferredCallsFixture, AModalAnswerAfterTheRollWentDoesNothing)
{
    int answered = -1;
    // The callbacks are not handed to JUCE's modal manager, which would delete them itself, so the
    // test owns them and calls them directly.
    std::unique_ptr<juce::ModalComponentManager::Callback> kept (
        later::modalCallback (ref(), [&answered] (int result, const pianoroll::RollContext&) { answered = result; }));
    std::unique_ptr<juce::ModalComponentManager::Callback> dropped (
        later::modalCallback (ref(), [&answered] (int result, const pianoroll::RollContext&) { answered = result + 100; }));
    kept->modalStateFinished (1);
    EXPECT_EQ (answered, 1);
    roll.reset();
    // Had this answer gone through, the value would be 102; it stays at the 1 given while the roll
    // lived.
    dropped->modalStateFinished (2);
    EXPECT_EQ (answered, 1);
}
