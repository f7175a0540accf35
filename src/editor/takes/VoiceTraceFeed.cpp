/*
 * Builds voice trace points and passes them from one writing thread to one reading thread without
 * locks. pointFor combines a tracker frame with the engine's atomics, push copies the point into a
 * ring slot, and drainInto appends the waiting points in arrival order. reset rewinds the indices
 * both sides rely on, so neither may be using the queue then.
 */
#include "editor/takes/VoiceTraceFeed.h"

#include "model/CCAutomationLane.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/engine/RoutePanelMeters.h"
#include "voice/engine/VoiceEngineReadings.h"
#include "voice/engine/VoiceEngineReadout.h"
#include "voice/engine/VoiceEngineSettings.h"

namespace glimmerkey::editor
{
void VoiceTraceFeed::reset (int laneController) noexcept
{
    fifo.reset();
    droppedPoints.store (0, std::memory_order_relaxed);
    lane.store (laneController, std::memory_order_relaxed);
}

void VoiceTraceFeed::push (const pianoroll::VoiceTracePoint& point) noexcept
{
    // The scope publishes the slot when it is destroyed, after the copy, so the reader never sees
    // a half-written point. The fifo keeps one slot free: with 4095 points waiting, the next is
    // dropped and counted.
    const auto scope = fifo.write (1);
    if (scope.blockSize1 > 0)
        slots[(size_t) scope.startIndex1] = point;
    else
        droppedPoints.fetch_add (1, std::memory_order_relaxed);
}

void VoiceTraceFeed::drainInto (std::vector<pianoroll::VoiceTracePoint>& out)
{
    // Points that wrap past the end come as two blocks: 10 ready from slot 4090 are slots 4090 to
    // 4095, then 0 to 3.
    const auto scope = fifo.read (fifo.getNumReady());
    for (int i = 0; i < scope.blockSize1; ++i)
        out.push_back (slots[(size_t) (scope.startIndex1 + i)]);
    for (int i = 0; i < scope.blockSize2; ++i)
        out.push_back (slots[(size_t) (scope.startIndex2 + i)]);
}

pianoroll::VoiceTracePoint VoiceTraceFeed::pointFor (const voice::TrackerFrame& frame, double beat,
                                                     const voice::VoiceEngineReadout& engine, int laneController) noexcept
{
    const auto& settings = engine.liveSettings();
    const auto& routes = engine.routeMeters();
    const auto routeValue = [&] (int kind) {
        return settings.routeOn[(size_t) kind].load (std::memory_order_relaxed)
                   ? routes.panelOutput[(size_t) kind].load (std::memory_order_relaxed)
                   : -1.0f;
    };

    pianoroll::VoiceTracePoint p;
    p.beat = (float) beat;
    p.rawPitch = frame.pitch > 0.0f ? frame.pitch : 0.0f;
    const float output = engine.readings().displayPitch.load (std::memory_order_relaxed);
    p.notePitch = output > 0.0f ? output : 0.0f;
    if (p.notePitch > 0.0f)
    {
        p.amountA = routeValue (voice::routeLoud);
        p.amountB = routeValue (voice::routeOpen);
        p.amountC = routeValue (voice::routeNoise);
    }
    // The first enabled route with a matching target wins, whether or not a note sounds. For lane
    // 74 and targets -1, 74, 74 with the second route off, the third supplies the level.
    if (laneController != noLane)
        for (int k = 0; k < voice::routeCount; ++k)
        {
            const int target = settings.routeTarget[(size_t) k].load (std::memory_order_relaxed);
            const bool matches = laneController == pressureLane ? target < 0 : target == laneController;
            if (matches && settings.routeOn[(size_t) k].load (std::memory_order_relaxed))
            {
                p.laneLevel = routes.panelOutput[(size_t) k].load (std::memory_order_relaxed);
                break;
            }
        }
    return p;
}

int VoiceTraceFeed::controllerForLane (int laneKind, const model::CCAutomationLane* ccLane) noexcept
{
    switch (laneKind)
    {
        case 1: return pressureLane;
        case 2: return 74;
        case 3: return 10;
        case 4:
            if (ccLane == nullptr)
                return noLane;
            if (ccLane->controller == -2) // aftertouch
                return pressureLane;
            // The lower bound matters: a controller of -1 passed through would read as
            // pressureLane.
            return ccLane->controller >= 0 && ccLane->controller < 128 ? ccLane->controller : noLane;
        default: return noLane;
    }
}
} // namespace glimmerkey::editor
