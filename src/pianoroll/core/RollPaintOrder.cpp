/*
 * Holds the fixed table of paint steps, lowest layer first, and turns a section value into its
 * printed name. RollPaintPasses copies the table once, when it is constructed, and then walks its
 * own copy, so a row's position here decides what covers what on screen. Painters attach to rows
 * by name, the paint probe receives a row's label after its step, and neighbouring rows with the
 * same section share one timer. The strings are therefore keys that other code matches, not mere
 * descriptions.
 */
#include "pianoroll/core/RollPaintOrder.h"

namespace glimmerkey::pianoroll
{
// Looks the name up by the section's numeric value and accepts any value, the two that are not
// real sections included. The returned pointer refers to a string literal, so callers may keep it
// without copying and never free it; it is never null, since values outside the table give an
// empty string.
const char* paintSectionName (PaintSection section) noexcept
{
    // The entries stand in the order of the PaintSection enumerators, because the value itself is
    // the index: prep is 0 and reads "paint.prep", headnav is 5 and reads "paint.headnav", dialogs
    // is 10 and reads "paint.dialogs". A section added to the enum needs its name at the same
    // position here. Without it the later names shift by one, or the last valid index reads past
    // the end of the array.
    static const char* const names[] = { "paint.prep", "paint.grid", "paint.ghosts", "paint.spectro",
                                         "paint.image", "paint.headnav", "paint.notes", "paint.lfo",
                                         "paint.control", "paint.expr", "paint.dialogs" };
    // The index stays signed so that none keeps its value of -1 and fails the lower bound below.
    // Converted to an unsigned type it would become a huge number, and only the upper bound would
    // catch it.
    const int i = (int) section;
    // Both ends are checked before the array is read. With eleven sections count is 11, so 10
    // still finds a name, while none (-1) and count (11) give the empty string.
    return i >= 0 && i < (int) PaintSection::count ? names[i] : "";
}

// Each row gives name, probe label, alwaysRuns, labelWhenSkipped and section. While nothing is
// bound to a step, alwaysRuns decides whether it counts as run: drawGrid still hands over its
// label, drawColorPicker hands over none, and drawNavBar does so because labelWhenSkipped is set.
// Once a painter is bound, alwaysRuns is not consulted, and the step runs unless its bound
// condition refuses. Names must be unique, since binding takes the first match; that is why the
// spectrogram layers under and over the notes have two names. Moving a row changes both the
// layering and the order of the probe's labels.
const std::vector<PaintSlot>& rollPaintOrder()
{
    // Bottom to top. The grid, the spectrogram layers, the notes and the LFO handles carry their own
    // sections ("filled by the passes themselves"). The probe labels are what paint_probe.txt prints, odd ones included: the
    // sounding-pitch markers report as "exprShadowRetired".
    static const std::vector<PaintSlot> order {
        { "drawGrid", "drawGrid", true, false, PaintSection::grid }, // 1
        { "drawScrollApron", "drawScrollApron", true, false, PaintSection::none }, // 2
        { "drawLinkedGhostNotes", "drawLinkedGhostNotes", true, false, PaintSection::ghosts }, // 4
        { "drawSpectrogramLayerUnder", "drawSpectrogramLayer (under notes)", false, false, PaintSection::spectro }, // 5
        { "imageOverlay", nullptr, false, false, PaintSection::image }, // 6
        { "drawBeatNumbers", "drawBeatNumbers", true, false, PaintSection::headnav }, // 7
        { "drawPlaybackBar", "drawPlaybackBar", true, false, PaintSection::headnav }, // 8
        { "drawTimelineBar", "drawTimelineBar", true, false, PaintSection::headnav }, // 9
        { "drawNavBar", "drawNavBar", false, true, PaintSection::headnav }, // 10
        { "drawLoopMarker", "drawLoopMarker", true, false, PaintSection::headnav }, // 11
        { "drawToolIcons", "drawToolIcons", true, false, PaintSection::headnav }, // 12
        { "drawCameraPath", "drawCameraPath", true, false, PaintSection::headnav }, // 13
        { "keyboardShadow", nullptr, true, false, PaintSection::none }, // 14
        { "drawNotes", "drawNotes", true, false, PaintSection::notes }, // 15
        { "noteFlashes", nullptr, true, false, PaintSection::none }, // 16
        { "drawGridLanes", nullptr, true, false, PaintSection::none }, // the lane edited in the grid, over the notes
        { "drawSpectrogramLayerOver", "drawSpectrogramLayer (over notes)", false, false, PaintSection::spectro }, // 17
        { "drawExtractPreview", "drawExtractPreview", true, false, PaintSection::none }, // 18
        { "headerShadow", nullptr, true, false, PaintSection::none }, // 19
        { "drawChannelMarks", nullptr, true, false, PaintSection::none }, // 20
        { "drawLFODepthHandles", "drawLFODepthHandles", true, false, PaintSection::lfo }, // 21
        { "drawSegmentButtonBar", "drawSegmentButtonBar", true, false, PaintSection::control }, // 22
        { "drawQuickActionBar", "drawQuickActionBar", true, false, PaintSection::control }, // 23
        { "drawHighlightRect", "drawHighlightRect", true, false, PaintSection::control }, // 24
        { "drawSelectionBoundingBox", "drawSelectionBoundingBox", true, false, PaintSection::control }, // 25
        { "drawRepeatSpan", "drawRepeatSpan", true, false, PaintSection::control }, // 26
        { "drawPointSelectionBoundingBox", "drawPointSelectionBoundingBox", true, false, PaintSection::control }, // 27
        { "drawFreeTransform", "drawFreeTransform", true, false, PaintSection::control }, // 28
        { "drawQuickDetune", "drawQuickDetune", true, false, PaintSection::control }, // 29
        { "drawRazorLine", "drawRazorLine", true, false, PaintSection::control }, // 30
        { "drawSnapGuide", nullptr, true, false, PaintSection::control }, // where a Point or Cut click lands
        { "drawBrushPreview", "drawBrushPreview", true, false, PaintSection::control }, // 31
        { "drawTracePreview", "drawTracePreview", true, false, PaintSection::control }, // 32
        { "drawStampPreview", "drawStampPreview", true, false, PaintSection::control }, // 33
        { "drawCustomStampGhost", "drawCustomStampGhost", true, false, PaintSection::control }, // 34
        { "drawStampPanel", "drawStampPanel", true, false, PaintSection::control }, // 35
        { "drawBrushPanel", "drawBrushPanel", true, false, PaintSection::control }, // 36
        { "drawPlaybackCursor", "drawPlaybackCursor", true, false, PaintSection::control }, // 37
        { "drawNoteStrikes", "drawNoteStrikes", true, false, PaintSection::control }, // 38
        { "scrubMarkersGrid", nullptr, false, false, PaintSection::control }, // 39
        { "drawPitchPointLabels", "drawPitchPointLabels", true, false, PaintSection::control }, // 40
        { "drawSaveStampDialog", "drawSaveStampDialog", false, true, PaintSection::control }, // 41
        { "drawPerformOverlay", "drawPerformOverlay", true, false, PaintSection::control }, // 42
        { "drawRunner", "drawRunner", true, false, PaintSection::control }, // 43
        { "gamepadCursor", nullptr, false, false, PaintSection::control }, // 44
        { "scanStatus", nullptr, false, false, PaintSection::control }, // 45
        { "drawScanPanel", "drawScanPanel", true, false, PaintSection::control }, // 46
        { "hoverCrosshair", nullptr, false, false, PaintSection::control }, // 47
        { "drawPianoKeys", "drawPianoKeys", true, false, PaintSection::control }, // 48
        { "scrubMarkersKeys", nullptr, false, false, PaintSection::control }, // 49
        { "soundingPitchMarkers", "exprShadowRetired", false, false, PaintSection::control }, // 50
        { "drawVelocityPanel", "drawVelocityPanel", true, false, PaintSection::expr }, // 51
        { "drawVoiceTrace", "drawVoiceTrace", false, true, PaintSection::dialogs }, // 52
        { "drawModePills", "drawModePills", true, false, PaintSection::dialogs }, // 53
        { "drawPlaybackModeBox", nullptr, false, false, PaintSection::dialogs }, // the playback mode box at the foot
        { "drawImageOverlayPanel", "drawImageOverlayPanel", true, false, PaintSection::dialogs }, // 54
        { "headerSideButtons", nullptr, true, false, PaintSection::dialogs }, // 55
        { "toolKeyCap", nullptr, false, false, PaintSection::dialogs }, // the cap a tool key shows under its button
        { "drawHeaderTip", "drawHeaderTip", true, false, PaintSection::dialogs }, // 56
        { "modifierTip", nullptr, true, false, PaintSection::dialogs }, // 57
        { "drawColorPicker", "drawColorPicker", false, false, PaintSection::dialogs }, // 58
        { "quickStartGuide", nullptr, false, false, PaintSection::dialogs }, // 59
        { "drawDesignModal", "drawDesignModal", false, false, PaintSection::dialogs }, // 60
        { "drawExportModal", "drawExportModal", false, false, PaintSection::dialogs }, // 61
        { "disabledOverlay", nullptr, false, false, PaintSection::dialogs }, // 62
        { "warningBanner", nullptr, false, false, PaintSection::dialogs }, // 63
        { "noteHoldRing", nullptr, false, false, PaintSection::dialogs }, // 64
        { "heldSegmentPoints", nullptr, false, false, PaintSection::dialogs }, // 65
        { "keyboardBanner", nullptr, false, false, PaintSection::dialogs }, // 66
        { "helpOverlay", nullptr, false, false, PaintSection::dialogs }, // 67
        { "dropOverlay", nullptr, false, false, PaintSection::dialogs }, // 68
        { "drawPreferencesModal", "drawPreferencesModal", false, false, PaintSection::dialogs }, // 69
        { "drawCameraModal", "drawCameraModal", false, false, PaintSection::dialogs }, // 71
        { "drawScanConfirmModal", "drawScanConfirmModal", false, false, PaintSection::dialogs }, // 72
        { "drawNavPopup", "drawNavPopup", false, false, PaintSection::dialogs }, // 73
        { "drawStatesPanel", "drawStatesPanel", false, false, PaintSection::dialogs }, // 75
        { "drawLinkPanel", "drawLinkPanel", false, false, PaintSection::dialogs }, // 76
        { "headerTipOverLinkPanel", nullptr, false, false, PaintSection::dialogs }, // the tip of a link panel row, over the panel
        { "synthSwapModal", nullptr, false, false, PaintSection::dialogs }, // 77
        { "drawLinkDragPreview", "drawLinkDragPreview", false, false, PaintSection::dialogs }, // 78
        { "recArmedStrip", nullptr, false, false, PaintSection::dialogs }, // 79
        { "drawRecArmPanel", "drawRecArmPanel", false, true, PaintSection::dialogs }, // 80
        { "drawMpeDefaultsModal", "drawMpeDefaultsModal", false, false, PaintSection::dialogs }, // 81
        { "drawMpeRecordModal", "drawMpeRecordModal", false, false, PaintSection::dialogs }, // 82
        { "drawTuningSnapModal", "drawTuningSnapModal", false, false, PaintSection::dialogs }, // 83
        { "drawSetPitchModal", "drawSetPitchModal", false, false, PaintSection::dialogs }, // 84
        { "drawStretchBpmModal", "drawStretchBpmModal", false, true, PaintSection::dialogs }, // 85
        { "drawPlaybackSettingsModal", "drawPlaybackSettingsModal", false, false, PaintSection::dialogs }, // 86
    };
    // The table is built on the first call and lives until the program ends, so the reference and
    // the literals its rows point to stay valid for steps that copied them. A section need not be
    // one unbroken run of rows: spectro occurs below the notes and again above them, so a timed
    // paint opens a timer on that section's slot twice. Rows marked none close the running timer
    // and open no other.
    return order;
}
} // namespace glimmerkey::pianoroll
