#include "pianoroll/core/ProcessorTempo.h"

#include "processor/BlockTimeline.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::pianoroll
{
double processorTempo (processor::WindowFacingProcessor& p)
{
    if (p.isStandalone() || ! p.hostTransport().hostPositionReported.load())
        return p.processorSettings().tempoBpm.load();
    return p.hostTransport().hostTempo.load();
}
} // namespace glimmerkey::pianoroll
