#include "editor/deferred/PostedJob.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using glimmerkey::editor::postWhileAliveAfter;

// A delayed job runs once on its component after the delay; one whose component goes first goes
// with it at once, with what it holds (a window closed, or a host quitting, before the delay left
// the job and everything it captured behind until the process ended).
TEST (PostedJob, ADelayedJobRunsOnceOnItsComponentOrGoesWithIt)
{
    juce::ScopedJuceInitialiser_GUI gui;
    {
        juce::Component target;
        int runs = 0;
        juce::Component* ranOn = nullptr;
        postWhileAliveAfter (10, target, [&] (juce::Component& c) {
            ++runs;
            ranOn = &c;
        });
        EXPECT_TRUE (glimmerkey::test::runMessagesUntil ([&] { return runs > 0; }));
        glimmerkey::test::runMessagesFor (50);
        EXPECT_EQ (runs, 1);
        EXPECT_EQ (ranOn, &target);
    }
    {
        auto held = std::make_shared<int> (0);
        bool ran = false;
        auto target = std::make_unique<juce::Component>();
        postWhileAliveAfter (60000, *target, [held, &ran] (juce::Component&) { ran = true; });
        EXPECT_EQ (held.use_count(), 2) << "the waiting job holds what it captured";
        target.reset();
        EXPECT_EQ (held.use_count(), 1) << "the job went with its component";
        glimmerkey::test::runMessagesFor (20);
        EXPECT_FALSE (ran);
    }
}
} // namespace
