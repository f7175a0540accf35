/*
 * Starts or stops the processor's own transport for the roll, setting the roll's held playback end
 * before an armed start and clearing it after a stop.
 */
#include "editor/playhead/RollTransportToggle.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/core/LoopFlags.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::editor
{
void toggleRollTransport (EditorContext& context, double beat)
{
    auto& transport = processor::transportFacet (context.processor());
    auto& roll = context.views.roll;
    // Read before the toggle, which changes the very state that both branches depend on.
    const bool wasPlaying = transport.localPlaying();
    if (! wasPlaying && processor::settingsFacet (context.processor()).processorSettings().recordingArmed.load())
    {
        // Only an end playback reaches is held: with looping off there is none to keep.
        const double end = roll.playbackEndBeat();
        // An end at or above the limit is stored as 0.0, the value a stop writes too.
        roll.storedPlaybackEnd = end < pianoroll::loopflags::loopingLimit ? end : 0.0;
    }
    transport.toggleLocalPlayback (beat);
    if (wasPlaying)
        roll.storedPlaybackEnd = 0.0;
}
} // namespace glimmerkey::editor
