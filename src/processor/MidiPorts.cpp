/*
 * Routes the note recorder's trace lines to the process-wide engine trace log, whose enabled state
 * is asked anew each time.
 */
#include "processor/MidiPorts.h"

#include "processor/engine/EngineTraceLog.h"

namespace glimmerkey::processor
{
MidiPorts::MidiPorts()
{
    noteRecorder.setTraceSink (&recorderTrace);
}

bool MidiPorts::EngineTraceSink::isOn() const noexcept
{
    return EngineTraceLog::instance().isEnabled();
}

void MidiPorts::EngineTraceSink::write (const char* line) noexcept
{
    EngineTraceLog::instance().write (line);
}
} // namespace glimmerkey::processor
