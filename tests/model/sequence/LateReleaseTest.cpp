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

TEST (LateRelease, TheRedoStepsANewEditDropsAreFreedLargeOnesOnTheReleaseThread)
{
    // Notes added by an edit, undone, are held by the redo step alone; the next edit drops them. A
    // small step goes at once; one holding many notes' curves goes once the release thread has run.
    for (const int notes : { 1, 2000 })
    {
        SCOPED_TRACE (notes);
        glimmerkey::model::NoteSequence seq;
        seq.createNote (60, 0.0, 1.0);
        {
            glimmerkey::model::EditTransaction edit (seq);
            for (int i = 0; i < notes; ++i)
            {
                glimmerkey::model::NoteData n;
                n.startBeat = i;
                for (int k = 0; k < 60; ++k)
                    n.pitchPoints.push_back ({ k / 60.0, 0.01 * k });
                seq.addNote (n);
            }
        }
        std::weak_ptr<const glimmerkey::model::NoteData> redone = seq.shareNoteCells()->operator[] (1);
        seq.undo();
        ASSERT_FALSE (redone.expired()) << "the redo step holds it";
        seq.setNoteVelocity (seq.copyNotes().front().id, 30);
        // A step recorded before its edit keeps what it drops until the edit plays (a refused
        // edit takes the step back and the redo steps with it).
        seq.pushUndoState();
        ASSERT_FALSE (redone.expired());
        seq.setNoteVelocity (seq.copyNotes().front().id, 40);
        if (notes == 1)
        {
            EXPECT_TRUE (redone.expired()) << "freed in the edit";
        }
        LateRelease::shared().drain();
        EXPECT_TRUE (redone.expired());
        EXPECT_TRUE (seq.canUndo());
        EXPECT_FALSE (seq.canRedo());
    }
}
