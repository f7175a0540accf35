/*
 * Binds painters to the steps of the fixed order and runs them for one frame. The constructor must
 * have copied the order before a name can be found, and painters bound later only fill in existing
 * steps, so the order of the bind calls does not affect the layering.
 */
#include "pianoroll/core/RollPaintPasses.h"

#include "pianoroll/core/FloatingPanels.h"
#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/PaintTimer.h"
#include "pianoroll/core/PaintProbe.h"
#include "pianoroll/core/RollPaintTimings.h"
#include "prefs/PaintReport.h"

#include <cstring>
#include <optional>

namespace glimmerkey::pianoroll
{
RollPaintPasses::RollPaintPasses()
{
    for (const auto& slot : rollPaintOrder())
        steps.push_back ({ slot, {}, {} });
}

int RollPaintPasses::indexOf (const char* name) const noexcept
{
    for (size_t i = 0; i < steps.size(); ++i)
        if (std::strcmp (steps[i].slot.name, name) == 0)
            return (int) i;
    return -1;
}

bool RollPaintPasses::bind (const char* name, Draw draw, Condition condition)
{
    const int i = indexOf (name);
    if (! knownOrReported (i >= 0, "paint", name))
        return false;
    // A second binding still takes effect, but the name is noted so that the clash can be found.
    if (steps[(size_t) i].draw)
        namedStepsBoundTwice().push_back (name);
    steps[(size_t) i].draw = std::move (draw);
    steps[(size_t) i].condition = std::move (condition);
    return true;
}

bool RollPaintPasses::isBound (const char* name) const noexcept
{
    const int i = indexOf (name);
    return i >= 0 && steps[(size_t) i].draw != nullptr;
}

void RollPaintPasses::run (const RollPaintContext& frame, PaintProbe* probe, prefs::PaintReport* report,
                           RollPaintTimings* timings) const
{
    // Passes that report steps of their own reach the probe through the context.
    auto context = frame.withGraphics (frame.g);
    context.probe = probe;
    FloatingPanels floating;
    // A list supplied by the caller is kept; otherwise the passes share a local one that lasts for
    // this run only, so a pass must not hold on to the pointer.
    if (context.floatingPanels == nullptr)
        context.floatingPanels = &floating;

    PaintSection open = PaintSection::none;
    std::optional<PaintTimer> sectionTimer;

    for (const auto& step : steps)
    {
        // A timer spans neighbouring steps of one section. The old one is destroyed before the
        // next starts, and none gets no timer because its value of -1 is no index into the
        // timings.
        if (timings != nullptr && step.slot.section != open)
        {
            sectionTimer.reset();
            open = step.slot.section;
            if (open != PaintSection::none)
                sectionTimer.emplace (&timings->slot (open), true);
        }

        bool runs;
        // A bound step without a condition runs every time.
        if (step.draw != nullptr)
            runs = ! step.condition || step.condition (context);
        else
            runs = step.slot.alwaysRuns;

        if (runs && step.draw != nullptr)
        {
            const auto drawn = step.draw (context);
            if (report != nullptr && ! drawn.isEmpty())
                report->add (step.slot.name, drawn);
        }

        // The label comes after the drawing, so the probe sees the step's work as done.
        if (probe != nullptr && step.slot.probeLabel != nullptr && (runs || step.slot.labelWhenSkipped))
            probe->record (step.slot.probeLabel);
    }
}

std::vector<const char*> RollPaintPasses::names() const
{
    std::vector<const char*> out;
    for (const auto& s : steps)
        out.push_back (s.slot.name);
    return out;
}
} // namespace glimmerkey::pianoroll
