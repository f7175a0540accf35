/*
 * Plays what lies under the pointer for as long as a scrub is held. The press step raises
 * scrubActive in the shared audition state, the drag step acts only while it is up, and the
 * release step lowers it and silences the voices. Press and drag both go through scrubTo, which
 * sounds the beat, then the stamp chord, and last picks the cursor from the voices those two left.
 * Alt and the right button are tested at the press alone, so letting go of Alt does not end a
 * running scrub.
 */
#include "pianoroll/keys/ScrubGesture.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/ThemeStore.h"

#include <algorithm>

namespace glimmerkey::pianoroll::scrubgesture
{
namespace
{
/** The Stamp tool hears the chord it would place under the pointer while scrubbing. */
void soundStampChordAt (const RollContext& context, juce::Point<float> pointer)
{
    if (context.state.tool.tool != toolStamp)
        return;
    // The chord builder takes no position argument, so the ghost is moved in the shared stamp
    // state before it is called.
    stampStateOf (context).ghostX = pointer.x;
    stampStateOf (context).ghostY = pointer.y;
    std::vector<model::NoteData> chord;
    double start = 0.0, length = 0.0;
    // A failed build still reaches the audition update, with an empty chord, so the update is not
    // skipped and half-built notes are not passed on.
    if (! buildStampGhostNotes (context, chord, start, length))
        chord.clear();
    previews::updateStampAudition (context, chord);
}

/** The speaker cursor: with waves while the scrub holds notes, muted over silence. */
void showScrubCursor (const RollContext& context)
{
    auto* roll = context.host.rollComponent();
    if (roll == nullptr)
        return;
    const auto& preview = context.registries.folderStates.get<PreviewAuditionState>();
    const bool sounding = ! preview.scrub.empty() || ! preview.stampHover.empty();
    rollcursors::setCursorNow (*roll, rollcursors::of (context).themedCursor (sounding, context.services.themes->accent()));
}

// A drag may leave the grid, so the audition uses an x held to the grid's edges, while the stamp
// ghost gets the pointer as it is.
void scrubTo (const RollContext& context, juce::Point<float> pointer)
{
    const auto g = context.surface.geometry();
    const auto grid = g.noteGridArea();
    auto& audition = context.state.audition;
    // The inner max keeps the upper limit from falling below the lower one when the grid has no
    // width, as jlimit needs an ordered range.
    audition.scrubX = juce::jlimit (grid.getX(), std::max (grid.getX(), grid.getRight()), pointer.x);
    previews::auditionAtBeat (context, std::max (0.0, g.xToBeat (audition.scrubX)));
    soundStampChordAt (context, pointer);
    showScrubCursor (context);
}

// Without a running scrub the drag is passed on to the other candidates.
DragOutcome dragScrub (const RollContext& context, const RollPress& drag)
{
    if (! context.state.audition.scrubActive)
        return DragOutcome::goOn;
    scrubTo (context, drag.point());
    context.host.repaintRoll(); // the markers follow the pointer
    return DragOutcome::taken;
}
} // namespace

bool pressScrub (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isAltDown() || ! press.mods.isRightButtonDown())
        return false;
    // The grid test applies to the press only; later drag points may lie outside.
    if (context.registries.modals.anyOverlayOpen (context.state)
        || ! context.surface.geometry().noteGridArea().contains (press.point()))
        return false;
    context.state.audition.scrubActive = true;
    context.state.audition.scrubX = press.x;
    scrubTo (context, press.point());
    context.host.repaintRoll();
    return true;
}

void registerScrub (RollRegistries& r)
{
    r.presses.bind ("scrub", pressScrub);
    r.drags.bind ("scrub", dragScrub);
    // The scrub ends before anything else a release might commit; the hover help and the cursor
    // follow the pointer again at once.
    r.releases.bind ("scrub", [&r] (const RollContext& context, const RollPress& release) {
        // The flag drops before the hover and cursor calls, so they run with the scrub already
        // over. The lambda holds the registries by reference, so these must outlive the binding.
        auto& audition = context.state.audition;
        if (! audition.scrubActive)
            return ReleaseOutcome::goOn;
        audition.scrubActive = false;
        audition.scrubX = -1.0f;
        previews::stopPreview (context);
        sendHeldNoteOffs (context);
        rollcursors::showToolCursor (context, release.y);
        r.hover.move (context, release);
        context.host.repaintRoll();
        return ReleaseOutcome::done;
    });
}
} // namespace glimmerkey::pianoroll::scrubgesture
