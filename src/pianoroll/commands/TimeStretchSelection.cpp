/*
 * Scales the selected notes in time about their earliest start, and carries a locked CC lane's
 * points along. The dialog's two texts are parsed as tempos and checked, their ratio becomes the
 * factor, and one edit writes notes and lane together. The dialog is asynchronous: its callback
 * reaches the roll through a guarded reference and reads the selection as it stands when the
 * answer comes, not when the window opened. The lane's points must be gathered before the notes
 * move, because the notes' old spans decide which points belong to them.
 */
#include "pianoroll/commands/TimeStretchSelection.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace glimmerkey::pianoroll::timestretch
{
namespace
{
// In beats. A factor of 10 / 999 would shrink a 0.5 beat note to about 0.005, which is raised to
// this; its start is still scaled as usual.
constexpr double shortestLength = 0.01;

// Only fills in the dialog's fields. Without a processor, or with a tempo that is zero, negative
// or not finite, it falls back to 120.
double rollTempo (const RollContext& context)
{
    if (context.services.processor == nullptr)
        return 120.0;
    const double bpm = processorTempo (*context.services.processor);
    return bpm > 0.0 && std::isfinite (bpm) ? bpm : 120.0;
}

/** The tempo a field holds, or 0 for text that is not a number. */
double tempoIn (const juce::String& text)
{
    const auto t = text.trim();
    // The character check turns away words and units, so "120 bpm" gives 0 while "1.2e2" is read
    // as 120. The 0 then falls below the range `answer` accepts.
    if (t.isEmpty() || ! t.containsOnly ("0123456789.+-eE"))
        return 0.0;
    const double v = platform::CheckedNumbers::doubleValue (t);
    return std::isfinite (v) ? v : 0.0;
}

/** The id of the CC lane whose points ride with the notes, or -1. */
int lockedLaneOf (const RollContext& context)
{
    const auto& lanes = context.registries.folderStates.get<LanesState>();
    const auto& panel = context.state.panels.expression;
    return lanes.ccLockToNotes && panel.laneKind == 4 && panel.laneId >= 0 ? panel.laneId : -1;
}

// Moves the points whose old times are listed in `times`, leaving the lane's other points where
// they are. A lane that is gone changes nothing.
void moveLanePoints (model::NoteSequence& sequence, int laneId, const std::vector<double>& times, double anchor, double factor)
{
    std::vector<model::CCAutomationLane> lanes;
    sequence.copyCCLanes (lanes);
    const auto lane = std::find_if (lanes.begin(), lanes.end(), [laneId] (const auto& l) { return l.laneId == laneId; });
    if (lane == lanes.end())
        return;
    // Times are matched against the untouched lane while this copy takes the new ones, so a point
    // that lands on another listed time is not scaled again. Overlapping notes can list a time
    // twice; `moved` lets the first match settle it.
    auto points = lane->points;
    std::vector<char> moved (points.size(), 0);
    for (const double t : times)
        for (std::size_t i = 0; i < points.size(); ++i)
            if (! moved[i] && std::abs (lane->points[i].time - t) <= 1.0e-9)
            {
                points[i].time = std::max (0.0, (t - anchor) * factor + anchor);
                moved[i] = 1;
            }
    // A scaled point can pass one that stayed: with anchor 4 and factor 2, a point at 6 goes to 8,
    // beyond an unmoved one at 7. Points at equal times keep their order.
    std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    sequence.setCCLanePoints (laneId, points);
}
} // namespace

bool stretchSelectionByFactor (const RollContext& context, double factor)
{
    const auto& selected = context.state.selection.notes;
    auto* sequence = keyedits::sequenceOf (context);
    // Written as "not above 0" so that a NaN factor is refused too.
    if (selected.empty() || ! (factor > 0.0) || ! std::isfinite (factor) || sequence == nullptr)
        return false;
    model::NoteSequence::NoteList kept;
    {
        model::NoteSequence::NoteList all;
        sequence->copyNotes (all);
        for (auto& n : all)
            if (selected.contains (n.id))
                kept.push_back (std::move (n));
    }
    if (kept.empty())
        return false;
    double anchor = kept.front().startBeat;
    for (const auto& n : kept)
        anchor = std::min (anchor, n.startBeat);

    const int laneId = lockedLaneOf (context);
    std::vector<double> laneTimes;
    if (laneId >= 0)
        for (const auto& n : kept)
            for (const auto& ref : sequence->findCCLanePointsInRange (laneId, n.startBeat, n.startBeat + n.lengthBeats))
                laneTimes.push_back (ref.time);

    return keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        // Curves, expression, LFO spans and chops are fractions of the note: they follow its length.
        for (auto& n : kept)
        {
            // With anchor 4 and factor 1.5, a note at 6 of length 1 goes to 7 with length 1.5; the
            // earliest note keeps its start.
            n.startBeat = (n.startBeat - anchor) * factor + anchor;
            n.lengthBeats = std::max (shortestLength, n.lengthBeats * factor);
        }
        s.replaceNotes (kept);
        if (! laneTimes.empty())
            moveLanePoints (s, laneId, laneTimes, anchor, factor);
        return true;
    });
}

bool answer (const RollContext& context, const juce::String& sourceBpm, const juce::String& targetBpm)
{
    const double from = tempoIn (sourceBpm), to = tempoIn (targetBpm);
    if (from < 10.0 || from > 999.0 || to < 10.0 || to > 999.0)
        return false;
    context.model.syncNotes();
    // A take at 90 on a 120 timeline gives 0.75, so four beats become three. The range check above
    // keeps the factor finite and above 0.
    return stretchSelectionByFactor (context, from / to);
}

void openDialog (const RollContext& context)
{
    if (context.state.selection.notes.empty())
        return;
    const auto tempo = juce::String (rollTempo (context), 2);
    auto window = std::make_shared<juce::AlertWindow> (
        "Time-Stretch Selection",
        "Match a take recorded at another tempo to this timeline. Stretches from the selection's start; factor = source / target.",
        juce::MessageBoxIconType::NoIcon);
    // The names "src" and "dst" are the keys the callback reads the texts by. Both fields start
    // equal, so an unedited answer means factor 1.
    window->addTextEditor ("src", tempo, "Selection's source BPM:");
    window->addTextEditor ("dst", tempo, "Target BPM (this project):");
    window->addButton ("Stretch", 1);
    window->addButton ("Cancel", 0);
    // The callback holds the window: it goes when the answer has been handled.
    window->enterModalState (true, juce::ModalCallbackFunction::create (
                                       [roll = later::RollRef (context), window] (int result) {
                                           const auto* c = roll.get();
                                           if (result != 1 || c == nullptr)
                                               return;
                                           answer (*c, window->getTextEditorContents ("src"), window->getTextEditorContents ("dst"));
                                       }),
                             false);
}

void registerTimeStretch (RollRegistries& r)
{
    r.commands.add ("timeStretchSelection", "Time-Stretch (BPM match)...", {}, [] (const RollContext& c, const juce::KeyPress&) {
        // During a drag the dialog stays closed, yet the command still reports the key as handled.
        if (keyedits::heldByDrag (c))
            return true;
        openDialog (c);
        return true;
    });
}
} // namespace glimmerkey::pianoroll::timestretch
