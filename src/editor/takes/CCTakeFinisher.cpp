#include "editor/takes/CCTakeFinisher.h"

#include "model/NoteSequence.h"
#include "voice/takes/RecordSimplify.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::editor
{
namespace
{
constexpr int rawMode = 2;
constexpr double gridBeats = 0.25;
constexpr double longestSegmentBeats = 0.75;
constexpr double timeEpsilon = 1.0e-9;
} // namespace

juce::String CCTakeFinisher::finish (model::NoteSequence& model, Take take, const Settings& settings,
                                     const std::function<void (const juce::String&)>& log)
{
    const auto write = [&log] (const juce::String& line) {
        if (log)
            log (line);
    };

    write ("ccTake: lanes=" + juce::String ((int) take.lanes.size()) + " written=" + juce::String ((int) take.written.size())
           + " coverEnd=" + juce::String (take.coverEnd, 3));
    if (take.lanes.empty())
    {
        write ("ccTake: ABORT no lanes");
        return {};
    }
    if (settings.mode == rawMode)
    {
        write ("ccTake: ABORT mode=Raw");
        return {};
    }

    const double strength = settings.strength;
    const double k = std::clamp (strength, 0.0, 1.0) * 0.45 + 0.15;
    juce::String status;
    int totalBefore = 0, totalAfter = 0;

    for (const int id : take.lanes)
    {
        const auto lane = model.findCCLane (id);
        if (! lane)
            continue; // deleted while the take ran
        const bool hasLfo = ! lane->lfos.empty();

        const auto found = take.written.find (id);
        if (found == take.written.end() || found->second.size() < 2)
        {
            status = "no written pts";
            write ("  skip: nothing written");
            continue;
        }
        const auto& arrived = found->second;

        auto points = arrived;
        std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
        const double first = points.front().time;
        const double last = std::max (points.back().time, take.coverEnd);
        if (points.back().time + 1.0e-6 < last)
        {
            model::AutomationPoint held;
            held.time = last;
            held.value = points.back().value;
            held.broken = points.back().broken;
            points.push_back (held);
        }
        write ("ccTake: lane " + juce::String (id) + " written=" + juce::String ((int) arrived.size()) + " cover "
               + juce::String (first, 3) + ".." + juce::String (last, 3) + " lfo=" + juce::String (hasLfo ? 1 : 0));

        std::vector<model::AutomationPoint> keptBefore, keptAfter;
        if (const auto old = take.before.find (id); old != take.before.end())
            for (const auto& p : old->second)
            {
                if (p.time < first - timeEpsilon)
                    keptBefore.push_back (p);
                else if (p.time > last + timeEpsilon)
                    keptAfter.push_back (p);
            }
        write ("  kept before=" + juce::String ((int) keptBefore.size()) + " after=" + juce::String ((int) keptAfter.size()));

        const int count = (int) points.size();
        const auto sortedTake = points;
        voice::simplifyExpressionCurve (points, settings.mode, strength, 0.0, 1.0, gridBeats, hasLfo, false, k,
                                        longestSegmentBeats);
        // A reducer that leaves less than a segment falls back to the whole take, sorted and held
        // to the play head: the lane's points must stay in time order for its lookups and painters.
        if (points.size() < 2)
            points = sortedTake;
        const int kept = (int) points.size();
        if (kept >= count)
        {
            status = "reducer kept " + juce::String (kept) + "/" + juce::String (count) + " tol " + juce::String (k, 2)
                     + " str " + juce::String (strength, 2);
            write ("  reducer no-op: " + status);
        }
        write ("  REDUCED " + juce::String (count) + " -> " + juce::String (kept) + " (tol " + juce::String (k, 2) + ")");

        std::vector<model::AutomationPoint> result;
        result.reserve (keptBefore.size() + points.size() + keptAfter.size());
        result.insert (result.end(), keptBefore.begin(), keptBefore.end());
        result.insert (result.end(), points.begin(), points.end());
        result.insert (result.end(), keptAfter.begin(), keptAfter.end());
        model.setCCLanePoints (id, result);

        totalBefore += count;
        totalAfter += kept;
    }

    if (totalBefore >= 1)
        return "CC take reduced: " + juce::String (totalBefore) + " -> " + juce::String (totalAfter) + " points (-"
               + juce::String ((int) std::lround ((1.0 - (double) totalAfter / totalBefore) * 100.0)) + "%)";
    return "CC take: no reduction (" + (status.isNotEmpty() ? status : "lanes " + juce::String ((int) take.lanes.size())) + ")";
}
} // namespace glimmerkey::editor
