#pragma once

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::pianoroll
{
/** The tempo the roll runs at, in beats per minute: the processor's own in the stand-alone app or
    while the host reports no position, else the host's. */
double processorTempo (processor::WindowFacingProcessor& processor);
} // namespace glimmerkey::pianoroll
