#pragma once

#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPaintOrder.h"

#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class PaintReport;
}

namespace glimmerkey::pianoroll
{
class PaintProbe;
struct RollPaintTimings;

/** The roll's paint passes in their fixed order. Each folder binds its painters to the steps it
    draws from its registration function; a step nothing is bound to yet draws nothing but still
    gives its probe label. A pass returns the rectangle it drew into (empty when it drew nothing),
    which the paint report lists. */
class RollPaintPasses
{
public:
    using Draw = std::function<juce::Rectangle<int> (const RollPaintContext&)>;
    using Condition = std::function<bool (const RollPaintContext&)>;

    RollPaintPasses();

    /** Binds a painter (and, for a step that runs only sometimes, its condition) to the step of
        that name; false when no step has the name. A second binding replaces the first. */
    bool bind (const char* name, Draw draw, Condition condition = {});
    bool isBound (const char* name) const noexcept;

    /** Runs every step in order. The probe, the report and the timings may be null. */
    void run (const RollPaintContext& context, PaintProbe* probe, prefs::PaintReport* report,
              RollPaintTimings* timings) const;

    /** The step names in order. */
    std::vector<const char*> names() const;

private:
    struct Step
    {
        PaintSlot slot;
        Draw draw;
        Condition condition;
    };
    int indexOf (const char* name) const noexcept;

    std::vector<Step> steps;
};
} // namespace glimmerkey::pianoroll
