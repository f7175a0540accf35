#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::editor
{
/** Finishes a controller take once recording is over: every incoming value became a lane point,
    which is far too dense to edit, so each touched lane's take is thinned with the expression-curve
    reducer, held to where the play head went, and put between the lane's old points from before and
    after the recorded span. Message thread. */
struct CCTakeFinisher
{
    /** What one take wrote, collected while it ran. */
    struct Take
    {
        std::set<int> lanes;                                            ///< ids written, ascending
        std::map<int, std::vector<model::AutomationPoint>> written;     ///< in arrival order
        std::map<int, std::vector<model::AutomationPoint>> before;      ///< each lane's points before the take
        double coverEnd = -1.0;                                         ///< furthest play-head beat; -1 none
    };

    struct Settings
    {
        int mode = 0;              ///< the record simplify mode; 2 keeps every point (raw)
        float strength = 0.75f;    ///< the expression simplify strength
    };

    /** Thins the lanes of `take` in `model`. Returns the toast to show, empty when the take was
        left alone (no lanes, raw mode); `log` receives the diagnostic lines. */
    static juce::String finish (model::NoteSequence& model, Take take, const Settings& settings,
                                const std::function<void (const juce::String&)>& log);
};
} // namespace glimmerkey::editor
