/*
 * Connects the painting code to the roll's registries: the paint passes, the layout steps and the
 * tool key cap. Binding draws nothing; it stores a callable under a pass name, to be called later
 * with a paint context. Painters that keep something between paints share one RollPaintMemory,
 * which the bindings reach through a captured pointer, while the others take the context alone.
 */
#include "pianoroll/paint/RollPaintRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/paint/ChannelOutlines.h"
#include "pianoroll/paint/GridOverlays.h"
#include "pianoroll/paint/GridPasses.h"
#include "pianoroll/paint/HeaderBarPainter.h"
#include "pianoroll/paint/HeaderSideButtons.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/paint/LfoHandles.h"
#include "pianoroll/paint/LoopMarkerPaint.h"
#include "pianoroll/paint/ModePills.h"
#include "pianoroll/paint/NavigationBar.h"
#include "pianoroll/paint/NoteFlashes.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/paint/PianoKeys.h"
#include "pianoroll/paint/PitchPointLabels.h"
#include "pianoroll/paint/RepeatSpan.h"
#include "pianoroll/paint/RunnerPass.h"
#include "pianoroll/paint/ScrubMarkers.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "pianoroll/paint/QuickActionBar.h"
#include "pianoroll/paint/RollIconPictures.h"
#include "pianoroll/paint/Ruler.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/paint/RollPaintLayout.h"
#include "pianoroll/core/RollPaintPasses.h"
#include "pianoroll/paint/ShadowPasses.h"
#include "pianoroll/paint/ToolIcons.h"
#include "pianoroll/paint/ToolKeyCap.h"
#include "pianoroll/paint/VoiceTracePainter.h"

namespace glimmerkey::pianoroll
{
void registerPaint (RollRegistries& r)
{
    // The memory comes from the registries' folder states and is handed over by reference. The
    // bindings keep its address, so it must outlive the passes and stay where it is.
    registerRollPaintPasses (r.paintPasses, r.folderStates.get<RollPaintMemory>());
    registerRollPaintLayout (r.layoutSteps);
    toolkeycap::registerToolKeyCap (r);
}

void registerRollPaintPasses (RollPaintPasses& passes, RollPaintMemory& memory)
{
    // A pointer, so that the lambdas below can copy it; they are still called after this function
    // has returned.
    auto* m = &memory;
    // Turns a painter that takes the context and the memory into one that takes the context alone.
    // The inner lambda holds its own copies of both pointers and does not depend on this helper
    // staying alive. Only functions with exactly this signature fit; painters with other
    // parameters need their own lambda.
    const auto with = [m] (juce::Rectangle<int> (*draw) (const RollPaintContext&, RollPaintMemory&)) {
        return [m, draw] (const RollPaintContext& c) { return draw (c, *m); };
    };
    // The grid is the first step of every paint: it starts the frame's memory.
    passes.bind ("drawGrid", with (drawGrid));
    passes.bind ("drawScrollApron", drawScrollApron);
    passes.bind ("drawBeatNumbers", with (drawBeatNumbers));
    passes.bind ("drawPlaybackBar", with (drawPlaybackBar));
    passes.bind ("drawTimelineBar", with (drawTimelineBar));
    // This pass hands over a second function beside its painter, as do the navigation popup, the
    // voice trace and the help overlay.
    passes.bind ("drawNavBar", with (drawNavBar), navBarShown);
    passes.bind ("drawNavPopup", with (drawNavPopup), navPopupShown);
    passes.bind ("drawLoopMarker", loopmarkerpaint::drawLoopMarker);
    passes.bind ("keyboardShadow", drawKeyboardShadow);
    passes.bind ("drawNotes", with (drawNotes));
    passes.bind ("noteFlashes", with (drawNoteFlashes));
    passes.bind ("headerShadow", drawHeaderShadow);
    // Here channelOutlines is the namespace; the memory has a member of the same name, which is
    // reached only through the pointer.
    passes.bind ("drawChannelMarks", with (channelOutlines::draw));
    passes.bind ("drawPlaybackCursor", with (drawPlaybackCursor));
    passes.bind ("drawPianoKeys", with (drawPianoKeys));
    passes.bind ("drawRunner", with (drawRunner));
    passes.bind ("imageOverlay", drawImageOverlay);
    // The string is the pass's key and need not match the function's name: this one runs
    // drawGamepadOverlay, and noteHoldRing runs drawCurveHoldRing.
    passes.bind ("gamepadCursor", drawGamepadOverlay);
    passes.bind ("scanStatus", drawScanStatus);
    passes.bind ("hoverCrosshair", drawHoverCrosshair);
    passes.bind ("soundingPitchMarkers", drawSoundingPitchMarkers);
    passes.bind ("noteHoldRing", drawCurveHoldRing);
    passes.bind ("heldSegmentPoints", drawHeldSegmentPoints);
    passes.bind ("dropOverlay", drawDropOverlay);
    passes.bind ("disabledOverlay", drawDisabledOverlay);
    passes.bind ("warningBanner", drawWarningBanner);
    passes.bind ("keyboardBanner", drawKeyboardBanner);
    passes.bind ("synthSwapModal", drawSynthSwapModal);
    passes.bind ("recArmedStrip", drawRecArmedStrip);
    passes.bind ("drawVoiceTrace", drawVoiceTrace, voiceTraceShown);
    passes.bind ("drawModePills", drawModePills);
    // Takes two members of the memory instead of the whole, so the helper above does not fit.
    passes.bind ("drawToolIcons", [m] (const RollPaintContext& c) { return drawToolIcons (c, m->toolIcons, &m->toolButtons); });
    passes.bind ("drawPitchPointLabels", drawPitchPointLabels);
    passes.bind ("drawLFODepthHandles", with (drawLfoDepthHandles));
    passes.bind ("drawRepeatSpan", with (drawRepeatSpan));
    passes.bind ("scrubMarkersGrid", drawScrubMarkersOnGrid);
    passes.bind ("scrubMarkersKeys", drawScrubMarkersOnKeys);
    // The shared pictures are asked for inside the lambda, so registering does not draw them; if
    // nothing else has asked before, the first run of this pass does.
    passes.bind ("drawQuickActionBar", [m] (const RollPaintContext& c) { return drawQuickActionBar (c, *m, iconpictures::shared()); });
    passes.bind ("headerSideButtons", drawHeaderSideButtons);
    passes.bind ("helpOverlay", drawHelpOverlay, helpOverlayShown);
}
} // namespace glimmerkey::pianoroll
