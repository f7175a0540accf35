#include "pianoroll/gestures/PerformRelease.h"

#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/PerformStep.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int performChannel = 16;

/** The continuous pitch under y: the row there plus how far y lies from the row's centre. */
double pitchUnder (const RollContext& context, float y)
{
    const auto g = context.surface.geometry();
    const int row = g.yToNoteNumber (y);
    const float centre = g.noteRowToY (row) - 0.5f * g.semitonesToPixels (1.0);
    return row + g.pixelsToSemitonesAt ((double) row, y - centre);
}
} // namespace

ReleaseOutcome releasePerformNote (const RollContext& context, const RollPress&)
{
    if (context.state.tool.tool != toolPerform)
        return ReleaseOutcome::goOn;
    auto& take = context.state.gesture.perform;
    if (take.auditionNote >= 0)
    {
        if (auto* p = processor::midiFacet (context.services.processor))
        {
            // Centre the wheel first: a take that ended bent would leave channel 16 out of tune
            // for the next audition or playback note there.
            p->postEditorMidi (juce::MidiMessage::pitchWheel (performChannel, 8192));
            p->postEditorMidi (juce::MidiMessage::noteOff (performChannel, juce::jlimit (0, 127, take.auditionNote), (juce::uint8) 0));
        }
        take.auditionNote = -1;
    }
    context.host.repaintRoll();
    return ReleaseOutcome::goOn;
}

ReleaseOutcome releasePerformRecording (const RollContext& context, const RollPress& release)
{
    auto& state = context.state;
    auto& take = state.gesture.perform;
    if (state.tool.tool != toolPerform || ! take.recording)
        return ReleaseOutcome::goOn;
    take.recording = false;
    const double now = state.transport.playheadBeat.load();
    double pitch = pitchUnder (context, release.y);
    if (! std::isfinite (pitch) && ! take.samples.empty())
        pitch = take.samples.back().pitch;
    if (std::isfinite (now) && std::isfinite (pitch))
        take.samples.push_back ({ now, pitch, take.laneValue });

    if (take.samples.size() >= 2)
    {
        // Playback wrapped to the loop start since the take began: the take ran to the end.
        const double start = take.samples.front().beat;
        const double end = loopflags::playbackEnd (state.time, context.model.notes());
        if (start - 0.5 > now && end > start)
            take.samples.back().beat = end;
        const int id = finishPerformTake (context, std::numeric_limits<double>::quiet_NaN(), true);
        if (id >= 0)
        {
            auto& selection = state.selection;
            selection.notes.clear();
            selection.notes.insert (id);
            selection.primaryId = id;
        }
    }
    take.samples.clear();
    context.model.syncNotes();
    context.host.repaintRoll();
    return ReleaseOutcome::goOn;
}
} // namespace glimmerkey::pianoroll
