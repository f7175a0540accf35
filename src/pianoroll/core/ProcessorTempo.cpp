/*
 * Picks the tempo source at each call, reading the host's tempo only when the processor runs
 * inside a host that has reported a position, and otherwise the processor's own setting.
 */
#include "pianoroll/core/ProcessorTempo.h"

#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::pianoroll
{
double processorTempo (processor::WindowFacingProcessor& p)
{
    if (processor::settingsFacet (p).isStandalone() || ! processor::transportFacet (p).hostPositionReported())
        return processor::settingsFacet (p).processorSettings().tempoBpm.load();
    return processor::transportFacet (p).hostTempo();
}
} // namespace glimmerkey::pianoroll
