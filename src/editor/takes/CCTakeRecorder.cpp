#include "editor/takes/CCTakeRecorder.h"

#include "model/NoteSequence.h"
#include "processor/ProcessorRings.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::editor
{
CCTakeRecorder::CCTakeRecorder (model::NoteSequence& mainSequence, ControllerSource source)
    : main (mainSequence), takeController (std::move (source))
{
}

bool CCTakeRecorder::refreshLaneMap()
{
    const auto version = main.lanesVersion();
    if (lanesMapped && version == lanesSeen)
        return false;
    lanesMapped = true;
    lanesSeen = version;

    laneByController.clear();
    LaneKeys fresh;
    for (const auto& lane : main.copyCCLanes())
        if (laneByController.emplace (std::make_pair (lane.controller, lane.channel), lane.laneId).second)
            fresh.emplace_back (lane.controller, lane.channel);
    std::sort (fresh.begin(), fresh.end());
    if (fresh == keys)
        return false;
    keys = std::move (fresh);
    return true;
}

void CCTakeRecorder::tick (const Tick& t, const Outputs& out)
{
    bool arrived = false;
    processor::CapturedControllerEvent event;
    if (takeController (event))
    {
        refreshLaneMap();
        const double tempo = std::clamp (t.tempo, 20.0, 400.0);
        const double oneMsBeats = tempo / 60.0 * 0.001;
        do
        {
            const auto lane = laneByController.find ({ event.controller, event.channel });
            if (lane == laneByController.end())
                continue; // no lane records this controller
            const int id = lane->second;
            if (! t.armed || ! t.armed (id))
                continue; // the lane is not armed for recording
            const double beat = event.beat, value = event.value;

            if (const auto last = lastPoint.find (id); last != lastPoint.end())
            {
                const double dv = std::abs (value - last->second.second);
                const double db = beat - last->second.first;
                if (dv < 1.0e-9 || (db >= 0.0 && db < oneMsBeats && dv < 0.5 / 127.0))
                    continue;
            }
            lastPoint[id] = { beat, value };

            if (touched.insert (id).second)
            {
                auto& before = original[id];
                for (const auto& l : main.copyCCLanes())
                    if (l.laneId == id)
                        before = l.points;
            }
            model::AutomationPoint p;
            p.time = beat;
            p.value = std::clamp (value, 0.0, 1.0);
            points[id].push_back (p);
            auto& span = range.try_emplace (id, beat, beat).first->second;
            span = { std::min (span.first, beat), std::max (span.second, beat) };

            if (! active)
            {
                main.pushUndoState();
                active = true;
                if (out.toast)
                    out.toast ("[diag] CC take started", 4000);
                if (out.repaint)
                    out.repaint();
            }
            pending[id].push_back (p);
            arrived = true;
        } while (takeController (event));

        for (auto& [id, list] : pending)
            if (! list.empty())
                main.appendCCLanePoints (id, list);
        pending.clear();
    }

    if (t.recording)
        lastBeat = std::max (lastBeat, t.hostPosition);

    if (active)
    {
        if (t.recording)
        {
            idleTicks = 0;
        }
        else if (wasRecording)
        {
            close (out);
        }
        else if (arrived)
        {
            idleTicks = 0;
        }
        else if (++idleTicks > idleTicksToClose)
        {
            close (out);
        }
    }
    wasRecording = t.recording;
    if (arrived && out.repaint)
        out.repaint();
}

void CCTakeRecorder::close (const Outputs& out)
{
    CCTakeFinisher::Take take;
    take.lanes = std::move (touched);
    take.written = std::move (points);
    take.before = std::move (original);
    take.coverEnd = lastBeat;
    touched.clear();
    points.clear();
    original.clear();
    range.clear();
    lastPoint.clear();
    lastBeat = -1.0;
    idleTicks = 0;
    active = false;

    const auto toast = CCTakeFinisher::finish (main, std::move (take), out.finishing, out.log);
    if (toast.isNotEmpty())
    {
        if (out.toast)
            out.toast (toast, 4000);
        if (out.repaint)
            out.repaint();
    }
}
} // namespace glimmerkey::editor
