#include "pianoroll/core/ProcessorTempo.h"

#include "processor/BlockTimeline.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::pianoroll
{
double processorTempo (processor::WindowFacingProcessor& p)
{
    if (processor::settingsFacet (p).isStandalone() || ! processor::transportFacet (p).hostTransport().hostPositionReported.load())
        return processor::settingsFacet (p).processorSettings().tempoBpm.load();
    return processor::transportFacet (p).hostTransport().hostTempo.load();
}
} // namespace glimmerkey::pianoroll
