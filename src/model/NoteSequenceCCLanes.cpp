#include "model/NoteSequence.h"

#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::model
{
double CCAutomationLane::valueAt (double beat) const noexcept
{
    if (points.empty() && lfos.empty())
        return defaultValue;

    for (const auto& lfo : lfos)
        if (lfo.startTime <= beat && beat <= lfo.endTime && ! lfo.generatedPoints.empty())
            return evaluateExpressionCurve (lfo.generatedPoints, beat);

    if (! points.empty())
        return evaluateExpressionCurve (points, beat);

    return defaultValue;
}

//==============================================================================
std::shared_ptr<const NoteSequence::PublishedCCLanes> NoteSequence::makeEmptyLanesSnapshot()
{
    auto initial = std::make_shared<PublishedCCLanes>();
    initial->version = 1;
    return initial;
}

CCAutomationLane* NoteSequence::findLaneLocked (int laneId) noexcept
{
    for (auto& lane : ccLanes)
        if (lane.laneId == laneId)
            return &lane;
    return nullptr;
}

void NoteSequence::publishCCLanes (uint64_t laneVersion)
{
    auto snapshot = std::make_shared<PublishedCCLanes>();
    snapshot->version = laneVersion;
    snapshot->lanes = ccLanes;

    if (currentLanesSnapshot != nullptr)
        retiredLanesSnapshots.push_back (currentLanesSnapshot);

    currentLanesSnapshot = std::move (snapshot);
    audioLanesSnapshot.exchange (currentLanesSnapshot.get(), std::memory_order_seq_cst);

    lanesDirty = false;
    releaseRetiredCCLanes();
}

void NoteSequence::republishCCLanesLocked()
{
    publishCCLanes (lanesVersionCounter.fetch_add (1) + 1);
}

void NoteSequence::releaseRetiredCCLanes()
{
    const auto* inUse = audioLanesInUse.load (std::memory_order_seq_cst);
    retiredLanesSnapshots.erase (std::remove_if (retiredLanesSnapshots.begin(), retiredLanesSnapshots.end(),
                                                 [inUse] (const auto& s) { return s.get() != inUse; }),
                                 retiredLanesSnapshots.end());
}

void NoteSequence::publishDirtyCCLanes()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (lanesDirty)
        publishCCLanes (lanesVersionCounter.load());
    releaseRetiredNotes();
    releaseRetiredCCLanes();
}

bool NoteSequence::areLanesDirty() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return lanesDirty;
}

//==============================================================================
uint32_t NoteSequence::laneColour (int position) noexcept
{
    static constexpr uint32_t palette[] = { 0xff22c55e, 0xfff59e0b, 0xff8b5cf6, 0xffec4899,
                                            0xff06b6d4, 0xffef4444, 0xff3b82f6, 0xffa3e635 };
    return palette[((position % 8) + 8) % 8];
}

juce::String NoteSequence::midiControllerName (int number)
{
    switch (number)
    {
        case 0: return "Bank Select";
        case 1: return "Modulation Wheel";
        case 2: return "Breath Controller";
        case 4: return "Foot Pedal";
        case 5: return "Portamento Time";
        case 6: return "Data Entry";
        case 7: return "Volume";
        case 8: return "Balance";
        case 10: return "Pan Position";
        case 11: return "Expression";
        case 12: return "Effect Control 1";
        case 13: return "Effect Control 2";
        case 16: return "Gen Purpose 1";
        case 17: return "Gen Purpose 2";
        case 18: return "Gen Purpose 3";
        case 19: return "Gen Purpose 4";
        case 32: return "Bank Select LSB";
        case 33: return "Mod Wheel LSB";
        case 34: return "Breath LSB";
        case 36: return "Foot Pedal LSB";
        case 37: return "Portamento LSB";
        case 38: return "Data Entry LSB";
        case 39: return "Volume LSB";
        case 40: return "Balance LSB";
        case 42: return "Pan LSB";
        case 43: return "Expression LSB";
        case 44: return "Effect 1 LSB";
        case 45: return "Effect 2 LSB";
        case 48: return "GP 1 LSB";
        case 49: return "GP 2 LSB";
        case 50: return "GP 3 LSB";
        case 51: return "GP 4 LSB";
        case 64: return "Sustain Pedal";
        case 65: return "Portamento On/Off";
        case 66: return "Sostenuto";
        case 67: return "Soft Pedal";
        case 68: return "Legato Footswitch";
        case 69: return "Hold 2";
        case 70: return "Sound Variation";
        case 71: return "Resonance";
        case 72: return "Release Time";
        case 73: return "Attack Time";
        case 74: return "Brightness";
        case 75: return "Decay Time";
        case 76: return "Vibrato Rate";
        case 77: return "Vibrato Depth";
        case 78: return "Vibrato Delay";
        case 79: return "Sound Ctrl 10";
        case 80: return "GP 5";
        case 81: return "GP 6";
        case 82: return "GP 7";
        case 83: return "GP 8";
        case 84: return "Portamento Ctrl";
        case 91: return "Reverb Depth";
        case 92: return "Tremolo Depth";
        case 93: return "Chorus Depth";
        case 94: return "Detune Depth";
        case 95: return "Phaser Depth";
        case 96: return "Data Increment";
        case 97: return "Data Decrement";
        case 98: return "NRPN LSB";
        case 99: return "NRPN MSB";
        case 100: return "RPN LSB";
        case 101: return "RPN MSB";
        case 120: return "All Sound Off";
        case 121: return "Reset All Ctrl";
        default: return "CC" + juce::String (number);
    }
}

//==============================================================================
int NoteSequence::addCCLane (int controller, const juce::String& name, int palettePosition)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    CCAutomationLane lane;
    lane.laneId = nextLaneId++;
    lane.controller = controller;
    lane.name = name;
    lane.channel = 1;
    lane.defaultValue = 0.5;
    lane.colour = laneColour (palettePosition < 0 ? (int) ccLanes.size() : palettePosition);
    ccLanes.push_back (std::move (lane));
    republishCCLanesLocked();
    return ccLanes.back().laneId;
}

CCAutomationLane* NoteSequence::editCCLane (int laneId)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = findLaneLocked (laneId);
    if (lane != nullptr)
    {
        lanesDirty = true;
        lanesVersionCounter.fetch_add (1);
    }
    return lane;
}

void NoteSequence::setCCLanePoints (int laneId, const std::vector<AutomationPoint>& newPoints)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = findLaneLocked (laneId);
    if (lane == nullptr)
        return;

    const auto& old = lane->points;
    auto reanchor = [&] (int anchor)
    {
        if (anchor < 0 || anchor >= (int) old.size())
            return -1;
        const double t = old[(size_t) anchor].time;
        for (size_t i = 0; i < newPoints.size(); ++i)
            if (std::abs (newPoints[i].time - t) <= 1e-6)
                return (int) i;
        return -1;
    };

    for (int i = (int) lane->lfos.size() - 1; i >= 0; --i)
    {
        auto& lfo = lane->lfos[(size_t) i];
        const int start = reanchor (lfo.startAnchor);
        const int end = reanchor (lfo.endAnchor);
        if (start < 0 || end < 0)
        {
            lane->lfos.erase (lane->lfos.begin() + i);
            continue;
        }
        lfo.startAnchor = start;
        lfo.endAnchor = end;
    }

    lane->points = newPoints;
    republishCCLanesLocked();
}

void NoteSequence::appendCCLanePoints (int laneId, const std::vector<AutomationPoint>& added)
{
    if (added.empty())
        return;

    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* lane = findLaneLocked (laneId);
    if (lane == nullptr)
        return;

    // An anchored point keeps its place among the old points and moves past every appended point
    // that sorts before it (appended points of equal time sort after it: the sort is stable).
    const bool hadPoints = ! lane->points.empty();
    if (hadPoints)
    {
        const auto& old = lane->points;
        auto shifted = [&] (int anchor)
        {
            if (anchor < 0 || anchor >= (int) old.size())
                return anchor;
            const double t = old[(size_t) anchor].time;
            const auto before = std::count_if (added.begin(), added.end(), [t] (const AutomationPoint& p) { return p.time < t; });
            return std::min (anchor + (int) before, (int) (old.size() + added.size()) - 1);
        };
        for (auto& lfo : lane->lfos)
        {
            lfo.startAnchor = shifted (lfo.startAnchor);
            lfo.endAnchor = shifted (lfo.endAnchor);
        }
    }

    lane->points.insert (lane->points.end(), added.begin(), added.end());
    std::stable_sort (lane->points.begin(), lane->points.end(),
                      [] (const AutomationPoint& a, const AutomationPoint& b) { return a.time < b.time; });
    republishCCLanesLocked();
}

void NoteSequence::setCCLanes (std::vector<CCAutomationLane> lanes)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    ccLanes = std::move (lanes);
    for (const auto& lane : ccLanes)
        if (lane.laneId < std::numeric_limits<int>::max())
            nextLaneId = std::max (nextLaneId, lane.laneId + 1);
    republishCCLanesLocked();
}

void NoteSequence::copyCCLanes (std::vector<CCAutomationLane>& out) const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    out = ccLanes;
}

std::vector<CCAutomationLane> NoteSequence::copyCCLanes() const
{
    std::vector<CCAutomationLane> out;
    copyCCLanes (out);
    return out;
}

int NoteSequence::ccLaneCount() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return (int) ccLanes.size();
}

void NoteSequence::scaleTimes (double anchorBeat, double factor)
{
    if (! (factor > 0.0) || std::abs (factor - 1.0) < 1e-12)
        return;

    const auto map = [anchorBeat, factor] (double t) { return std::max (0.0, (t - anchorBeat) * factor + anchorBeat); };

    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.editEach ([&] (NoteData& note) {
        note.startBeat = map (note.startBeat);
        note.lengthBeats = std::max (NoteData::minimumLength, factor * note.lengthBeats);
        if (note.curveOriginBeat >= 0.0)
            note.curveOriginBeat = map (note.curveOriginBeat);
        // A playback end is an absolute beat as well; left alone it would cut the scaled note.
        if (note.soundEndBeat > 0.0)
            note.soundEndBeat = map (note.soundEndBeat);
        return true;
    });

    for (auto& lane : ccLanes)
    {
        for (auto& p : lane.points)
        {
            p.time = map (p.time);
            p.handleInX *= factor;
            p.handleOutX *= factor;
        }
        for (auto& lfo : lane.lfos)
        {
            lfo.startTime = map (lfo.startTime);
            lfo.endTime = map (lfo.endTime);
            for (auto& p : lfo.generatedPoints)
            {
                p.time = map (p.time);
                p.handleInX *= factor;
                p.handleOutX *= factor;
            }
        }
    }

    if (! ccLanes.empty())
        republishCCLanesLocked();
    publishNotes();
}

//==============================================================================
int NoteSequence::renderCCLanes (const double* beats, const int* sampleOffsets, int count, CCLaneEvent* outEvents, int* outOffsets) noexcept
{
    const PublishedCCLanes* snapshot = nullptr;
    for (;;)
    {
        snapshot = audioLanesSnapshot.load (std::memory_order_seq_cst);
        audioLanesInUse.exchange (snapshot, std::memory_order_seq_cst);
        if (audioLanesSnapshot.load (std::memory_order_seq_cst) == snapshot)
            break;
    }

    int written = 0;
    if (snapshot != nullptr && ! snapshot->lanes.empty())
    {
        const auto& lanes = snapshot->lanes;
        if (snapshot->version != lastLanesVersion)
        {
            lastLanesVersion = snapshot->version;
            laneSlotCount = std::min<uint64_t> (lanes.size(), (uint64_t) maxLaneSlots);
            for (size_t k = 0; k < laneSlotCount; ++k)
                laneOutput[k] = { lanes[k].laneId, -1 };
        }

        for (int j = 0; j < count; ++j)
        {
            for (size_t k = 0; k < laneSlotCount; ++k)
            {
                const auto& lane = lanes[k];
                double v = lane.valueAt (beats[j]);
                if (! std::isfinite (v))
                    v = 0.0;

                int d;
                if (lane.controller <= -1000)
                    d = (int) juce::jlimit (-1.0e9, 1.0e9, v * 1000.0 + 0.5);
                else if (lane.controller == -1)
                    d = juce::jlimit (0, 16383, (int) juce::jlimit (-1.0e9, 1.0e9, v * 16383.0 + 0.5));
                else
                    d = juce::jlimit (0, 127, (int) juce::jlimit (-1.0e9, 1.0e9, v * 127.0 + 0.5));

                auto& slot = laneOutput[k];
                if (d != slot.lastSent && written < maxLaneEventsPerRender)
                {
                    slot.lastSent = d;
                    outEvents[written] = { lane.controller, lane.channel, d };
                    outOffsets[written] = sampleOffsets[j];
                    ++written;
                }
            }
        }
    }

    audioLanesInUse.exchange (nullptr, std::memory_order_seq_cst);
    return written;
}

void NoteSequence::resetCCLaneOutput() noexcept
{
    for (size_t k = 0; k < laneSlotCount; ++k)
        laneOutput[k].lastSent = -1;
}
} // namespace glimmerkey::model
