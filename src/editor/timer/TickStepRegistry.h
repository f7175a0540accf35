#pragma once

#include "editor/timer/TickStep.h"

#include <mutex>
#include <vector>

namespace glimmerkey::editor
{
/** The process-wide list of tick steps that later work adds to the editor's timer from its
    folder's registration function, each at its place in the tick's order; every window built
    afterwards runs them between the shell's own steps. */
class TickStepRegistry
{
public:
    static TickStepRegistry& instance();

    /** Adds a step; a second step with the same name replaces the first. */
    void add (TickStep step);
    void remove (const juce::String& name);
    std::vector<TickStep> steps() const;

private:
    TickStepRegistry() = default;

    mutable std::mutex lock;
    std::vector<TickStep> list;
};
} // namespace glimmerkey::editor
