#include "model/NoteSequence.h"
#include "model/sequence/LateRelease.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using glimmerkey::model::LateRelease;

namespace
{
/** Counts its destructions and remembers whether one ran on the thread that made it. */
struct ReleaseProbe
{
    std::atomic<int>* destroyed = nullptr;
    std::atomic<bool>* onMaker = nullptr;
    std::thread::id maker = std::this_thread::get_id();

    ReleaseProbe (std::atomic<int>& d, std::atomic<bool>& m) : destroyed (&d), onMaker (&m) {}
    ReleaseProbe (ReleaseProbe&& other) noexcept
        : destroyed (std::exchange (other.destroyed, nullptr)), onMaker (other.onMaker), maker (other.maker) {}
    ~ReleaseProbe()
    {
        if (destroyed == nullptr)
            return;
        ++*destroyed;
        if (std::this_thread::get_id() == maker)
            *onMaker = true;
    }
};
} // namespace

TEST (LateRelease, WhatIsHandedOverIsDestroyedOnceOffTheCallingThreadOrWhenTheReleaserEnds)
{
    std::atomic<int> destroyed { 0 };
    std::atomic<bool> onMaker { false };
    {
        LateRelease releaser;
        for (int i = 0; i < 20; ++i)
        {
            std::vector<ReleaseProbe> batch;
            batch.emplace_back (destroyed, onMaker);
            releaser.release (std::move (batch));
        }
        releaser.drain();
        EXPECT_EQ (destroyed.load(), 20);
        EXPECT_FALSE (onMaker.load());

        // What is still waiting when the releaser goes is destroyed then, not lost.
        for (int i = 0; i < 5; ++i)
            releaser.release (ReleaseProbe (destroyed, onMaker));
    }
    EXPECT_EQ (destroyed.load(), 25);
}

TEST (LateRelease, TheRedoStepsANewEditDropsAreFreed)
{
    // An edit, undone, leaves its notes on the redo stack; the next edit drops them, and they go
    // once the release thread has run.
    glimmerkey::model::NoteSequence seq;
    const int id = seq.addNote ({});
    {
        glimmerkey::model::EditTransaction edit (seq);
        seq.setNoteVelocity (id, 20);
        edit.commit();
    }
    std::weak_ptr<const glimmerkey::model::NoteSequence::SharedNoteCells::element_type> redone = seq.shareNoteCells();
    seq.undo();
    ASSERT_FALSE (redone.expired()) << "the redo step holds it";
    {
        glimmerkey::model::EditTransaction edit (seq);
        seq.setNoteVelocity (id, 30);
        edit.commit();
    }
    LateRelease::shared().drain();
    EXPECT_TRUE (redone.expired());
    ASSERT_TRUE (seq.canUndo());
    EXPECT_FALSE (seq.canRedo());
}
