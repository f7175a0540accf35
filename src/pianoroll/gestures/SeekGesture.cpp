#include "pianoroll/gestures/SeekGesture.h"

#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void seekTo (const RollContext& context, const RollPress& press)
{
    const double beat = juce::jmax (0.0, context.surface.geometry().xToBeat (press.x));
    const double snapped = snapBeat (context, beat, press.mods.isAltDown());
    const double at = std::isfinite (snapped) ? juce::jmax (0.0, snapped) : 0.0;
    // The click moves where play starts; the playhead shows it at once (the transport's own
    // position takes over again at the window's next tick while it plays).
    setPlayStartBeat (context.state, at);
    context.state.transport.playheadBeat.store (at);
    context.state.audition.seeking = true;
    // With the ruler's sound on, the ruler plays what lies under the pointer as it moves.
    if (context.services.preferences->rulerSound)
        previews::auditionAtBeat (context, beat);
}

void SeekGesture::drag (const RollContext& context, const RollPress& press)
{
    // Without the ruler's sound, the notes a scrub or the Stamp tool left sounding stop once the
    // start position moves; with it, seekTo sounds what lies under the pointer instead.
    const auto& held = context.registries.folderStates.get<PreviewAuditionState>();
    if (! context.services.preferences->rulerSound && (! held.scrub.empty() || ! held.stampHover.empty()))
        previews::stopPreview (context);
    seekTo (context, press);
    context.state.marks.markerDragging = true;
    context.host.repaintRoll();
}

void SeekGesture::end (const RollContext& context, const RollPress&)
{
    const auto& held = context.registries.folderStates.get<PreviewAuditionState>();
    if (! held.scrub.empty() || ! held.stampHover.empty())
        previews::stopPreview (context);
    context.state.audition.seeking = false;
    context.state.marks.markerDragging = false;
    context.host.repaintRoll();
}

void SeekGesture::cancel (const RollContext& context)
{
    context.state.audition.seeking = false;
    context.state.marks.markerDragging = false;
}
} // namespace glimmerkey::pianoroll
