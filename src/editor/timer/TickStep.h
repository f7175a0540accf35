#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace glimmerkey::editor
{
struct EditorContext;

/** What one tick of the editor's timer hands each step. */
struct TickContext
{
    EditorContext& ctx;
    bool firstTick = false;
    std::uint32_t nowMs = 0;
    double nowSeconds = 0.0;
};

/** One step of the editor's tick: where it runs in the tick's order, its name (for diagnostics
    and tests), what it does, and whether it already runs on the first tick (the first tick ends
    with the hosted-instrument step and skips what follows it). */
struct TickStep
{
    double order = 0.0;
    juce::String name;
    std::function<void (TickContext&)> run;
    bool onFirstTick = true;
};
} // namespace glimmerkey::editor
