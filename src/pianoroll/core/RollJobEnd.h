#pragma once

#include "model/sequence/LateRelease.h"
#include "pianoroll/core/ModelSwitch.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "platform/JobProgress.h"
#include "platform/JobRegistry.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>

namespace glimmerkey::pianoroll
{

/** The status line and the end of the roll's long commands that run as a job over the whole note
    list (a quick chop, a big paste, removing duplicates): each shows its line the same way, and
    its completion first settles the same questions before it takes the result in. */
namespace rollJobs
{
/** Shows `text` with the job's progress in the window's status line; an empty text clears the
    line while it still shows that job. Nothing shows in a roll without a window. */
void showLine (const RollContext& context, const juce::String& text, std::shared_ptr<platform::JobProgress> job);

/** The first step of a job's completion on the message thread: the job's line goes (a job that
    ended at once has no handle yet and never showed). A cancelled job tells for a moment
    "<what> cancelled · the sketch is unchanged"; one that ran out of memory says so. True when
    the job finished and its result is there to take in. */
bool endedWithResult (const RollContext& context, const std::shared_ptr<platform::JobProgress>& job, const juce::String& what,
                      bool ranOutOfMemory, bool finished);

/** Tells for a moment that the job of `what` was cancelled and the sketch is unchanged. */
void tellCancelled (const RollContext& context, const juce::String& what);

/** The roll about to show another model drops the job under way in the folder state `UnderWay`
    (its `latest` run and its `job`): the job's result, and the edit its end makes again when the
    notes moved on, are of the notes of the model it began on; taken in over another model they
    would edit notes that only share their ids. Its line goes, it is cancelled and its end finds
    it no longer the latest. `whatOf (const UnderWay&)` names it for the user. Hooked once a roll. */
template <typename UnderWay, typename WhatOf>
void dropOnModelSwitch (const RollContext& context, WhatOf whatOf)
{
    struct Hooked
    {
        bool done = false;
    };
    auto& hooked = context.registries.folderStates.get<Hooked>();
    if (hooked.done)
        return;
    hooked.done = true;
    modelswitch::alsoOnModelSwitch (context, [whatOf] (const RollContext& c) {
        auto& underWay = c.registries.folderStates.get<UnderWay>();
        if (underWay.latest == nullptr)
            return;
        const juce::String what = whatOf (underWay);
        const auto job = underWay.job;
        underWay = {};
        if (job != nullptr)
        {
            showLine (c, {}, job);
            job->cancel();
        }
        tellCancelled (c, what);
    });
}

/** Starts `run` (its `run (platform::JobProgress&)` does the work away from the message thread)
    as the latest job of the folder state `UnderWay`: a job still under way there is cancelled,
    `line` shows with the job's progress while it runs, and `finish (context, run, job)` takes the
    result in on the message thread (not once the roll has gone). A model switch drops it
    (dropOnModelSwitch, `whatOf` naming it). A registry that runs its jobs at once has finished it
    before this returns. Once its end has run, the message thread hands its hold on `run` to the
    release thread: a run's result (a whole big sketch's new note list, taken in, superseded or
    cancelled) would otherwise be freed there, note by note, while the window waits. What a run
    holds must therefore be safe to destroy on another thread. */
template <typename UnderWay, typename Run, typename Finish, typename WhatOf>
void startLatest (const RollContext& context, const juce::String& name, const juce::String& line, std::shared_ptr<Run> run,
                  Finish finish, WhatOf whatOf)
{
    dropOnModelSwitch<UnderWay> (context, std::move (whatOf));
    auto& underWay = context.registries.folderStates.get<UnderWay>();
    if (underWay.job != nullptr)
        underWay.job->cancel();
    underWay.latest = run;
    underWay.job.reset();
    const auto* c = &context;
    auto handle = std::make_shared<std::shared_ptr<platform::JobProgress>>();
    *handle = context.services.jobs->startTracked (
        name, [run] (platform::JobProgress& progress) {
            run->run (progress);
            return juce::var();
        },
        [alive = context.host.lifetime(), c, run, handle, finish] (const juce::var&) mutable {
            // The result goes in from the message loop, outside any input: an edit that runs out
            // of memory there is refused as the roll's input is, not left to end the app.
            if (! alive.expired())
                outOfMemory::refusing (*c, [&] {
                    finish (*c, run, *handle);
                    return true;
                });
            // The job's own hold goes on its thread; this may be the last one.
            model::LateRelease::releaseOrDestroy (std::move (run));
        });
    // A job that ran at once has ended already.
    if (underWay.latest == run)
    {
        underWay.job = *handle;
        showLine (context, line, *handle);
    }
}
} // namespace rollJobs
} // namespace glimmerkey::pianoroll
