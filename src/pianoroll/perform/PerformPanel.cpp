/*
 * Places the Perform tool's controls and turns presses and pointer moves into option changes,
 * takes and repaints. layOut works out the rectangles afresh for each press, hover and paint, so
 * no stored layout can go stale. press serves the options first and otherwise starts or arms a
 * take, leaving the pointer in PerformPanelState, where the hook bound by bindPitchHook reads it
 * for sampling. hover keeps the last row and readout position in the same state, so that it can
 * repaint the places it leaves.
 */
#include "pianoroll/perform/PerformPanel.h"

#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll::performpanel
{
namespace
{
// cancelTake in PerformRegistration.cpp sends its pitch wheel and note-off on a literal 16. The
// two must stay equal, or Escape would not end the note started here.
constexpr int performChannel = 16;
// About 30 steps a second.
constexpr int performTimerMs = 33;

/** The take's pitch at a press: the scale's nearest note while Scale Lock holds on a twelve-tone
    grid and Ctrl is up, else the exact pitch. */
double pressPitch (const RollContext& context, double pitch, const juce::ModifierKeys& mods)
{
    const auto& state = context.state;
    const PitchGrid grid (state.grid, state.scale);
    // The lock counts only while the scale is highlighted as well. The pitch is rounded and
    // limited to 0..127 before snapping, so 60.4 is snapped as 60, while the path below returns
    // 60.4 untouched.
    if (state.scale.highlight && state.scale.lock && ! grid.usesEdoGrid() && ! mods.isCtrlDown())
        return grid.snapToScale ((int) juce::jlimit (0.0, 127.0, std::round (pitch)));
    return pitch;
}

/** The sampling step asks the pitch under the pointer through the roll's hook; it is bound at
    the first press, when the roll's context exists. */
void bindPitchHook (const RollContext& context, PerformPanelState& panel)
{
    if (panel.hookBound)
        return;
    panel.hookBound = true;
    // The hook keeps a pointer to the context, so the context must outlive it. The panel's state
    // is looked up at each call, which gives the pointer as the latest drag left it.
    const RollContext* ctx = &context;
    context.hooks.pitchUnderPointer = [ctx] {
        const auto& p = ctx->registries.folderStates.get<PerformPanelState>();
        // NaN stands for "no pitch here". The release handler clears pointerKnown, so the hook
        // gives no pitch once the button is up.
        if (! p.pointerKnown)
            return std::numeric_limits<double>::quiet_NaN();
        const auto g = ctx->surface.geometry();
        // Only y is tested, and only against the top of the grid: a held pointer that drifts
        // sideways off the grid still gives a pitch.
        if (p.pointer.y < g.noteGridArea().getY())
            return std::numeric_limits<double>::quiet_NaN();
        return pitchUnder (g, p.pointer.y);
    };
}

bool hit (juce::Rectangle<float> r, juce::Point<float> at) noexcept
{
    return ! r.isEmpty() && r.contains (at);
}
} // namespace

double pitchUnder (const RollGeometry& g, float y)
{
    const int row = g.yToNoteNumber (y);
    // The offset is counted from the row's centre and is positive downwards: with the row's top at
    // 100 and a height of 20, y = 105 gives -5. The geometry turns it into semitones for that row.
    const float offset = y - g.noteRowToY (row) - g.rowHeight() / 2.0f;
    return row + g.pixelsToSemitonesAt ((double) row, offset);
}

float strengthAt (const PerformOverlayLayout& layout, float x) noexcept
{
    // 77 px into the 154 px slider gives 0.5. The width is taken as at least 1, so an empty layout
    // does not divide by zero, and an x that is not finite gives 0.
    const float u = (x - layout.detailSlider.getX()) / juce::jmax (1.0f, layout.detailSlider.getWidth());
    return std::isfinite (u) ? juce::jlimit (0.0f, 1.0f, u) : 0.0f;
}

PerformOverlayLayout layOut (const RollState& state, const RollGeometry& geometry, const PerformPanelState& panel)
{
    PerformOverlayLayout l;
    if (state.tool.tool != toolPerform || ! geometry.hasGrid())
        return l;
    const auto& take = state.gesture.perform;
    const bool playing = state.transport.playing.load();
    l.bannerText = take.recording && playing ? "REC - Painting pitch at playhead"
                   : playing                 ? "Click+drag to paint pitch at the playhead"
                                             : "Press Space, then click+drag to paint pitch live";
    const auto grid = geometry.noteGridArea();
    // paintOverlay draws the text with this same 11 px font; if only one of them changed, the
    // banner would no longer fit its text.
    const float textW = (float) uikit::uiFont (11.0f).getStringWidth (l.bannerText);
    // While recording the text sits 18 px in, right of the red dot: the banner grows by what the
    // dot takes so the text is never cut.
    const bool recording = take.recording && playing;
    // The painter trims 22 px while recording and 8 px otherwise, so the text has 2 or 12 px to
    // spare.
    const float bannerW = textW + (recording ? 24.0f : 20.0f);
    l.banner = { std::round (grid.getCentreX() - bannerW / 2.0f), grid.getY() + 6.0f, bannerW, 22.0f };
    l.optionsButton = { l.banner.getRight() + 6.0f, l.banner.getY(), 22.0f, 22.0f };
    // Returning here leaves the panel and its controls empty, which the painter and press take as
    // closed.
    if (! panel.optionsOpen)
        return l;

    const float keys = (float) geometry.keyboardWidth();
    const float buttonRight = l.optionsButton.getRight();
    // The panel's right edge lines up with the button's. It is pushed left to stay 4 px inside the
    // roll, but never over the keys: with 60 px of keys and the button ending at 560 it starts at
    // 260; with the button ending at 330 it would start at 30, so it goes to 64.
    const float x = keys + 4.0f > buttonRight - 300.0f ? keys + 4.0f
                                                       : juce::jmin (juce::jmax ((float) geometry.width() - 304.0f, keys + 4.0f), buttonRight - 300.0f);
    const float y = l.optionsButton.getBottom() + 6.0f;
    l.panel = { x, y, 300.0f, 138.0f };
    // Margins of 14 px leave 272 px of the 300 for content. The rows start 10, 34, 66, 83 and 107
    // px below the panel's top, and the last ends at 127 of 138, so a taller or added row needs a
    // taller panel.
    const float cx = x + 14.0f;
    l.title = { cx, y + 10.0f, 272.0f, 16.0f };
    const float modesTop = l.title.getY() + 24.0f;
    for (int i = 0; i < 3; ++i)
        l.modes[(size_t) i] = { cx + (float) i * 272.0f / 3.0f, modesTop, 272.0f / 3.0f, 26.0f };
    l.description = { cx, modesTop + 32.0f, 272.0f, 12.0f };
    const float detailTop = l.description.getY() + 17.0f;
    l.detailLabel = { cx, detailTop, 76.0f, 16.0f };
    l.detailSlider = { cx + 80.0f, detailTop, 154.0f, 16.0f };
    l.detailValue = { l.detailSlider.getRight() + 6.0f, detailTop, 32.0f, 16.0f };
    l.captureRow = { cx, detailTop + 24.0f, 272.0f, 20.0f };
    l.captureSwitch = { l.captureRow.getRight() - 32.0f, l.captureRow.getY() + 1.0f, 32.0f, 16.0f };
    return l;
}

PerformOverlayLayout layOut (const RollContext& context)
{
    return layOut (context.state, context.surface.geometry(), context.registries.folderStates.get<PerformPanelState>());
}

bool press (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    if (state.tool.tool != toolPerform || press.mods.isPopupMenu())
        return false;
    auto& panel = context.registries.folderStates.get<PerformPanelState>();
    const auto l = layOut (context);
    const auto at = press.point();

    // The button is tested before the panel because it lies outside it: the branch for outside
    // presses would close the panel and go on to start a take.
    if (hit (l.optionsButton, at))
    {
        panel.optionsOpen = ! panel.optionsOpen;
        context.host.repaintRoll();
        return true;
    }
    if (panel.optionsOpen && ! l.panel.isEmpty())
    {
        if (l.panel.contains (at))
        {
            // Without preferences the press is still taken, so no take starts underneath the
            // panel.
            if (context.services.preferences == nullptr)
                return true;
            prefs::PreferenceAccessors prefs (*context.services.preferences);
            for (int i = 0; i < 3; ++i)
                if (hit (l.modes[(size_t) i], at))
                {
                    prefs.setRecordSimplifyMode (i);
                    context.host.repaintRoll();
                    return true;
                }
            // The whole row toggles the capture, not just the switch.
            if (hit (l.captureRow, at))
            {
                prefs.setRecordCaptureLFOs (! prefs.recordCaptureLFOs());
                context.host.repaintRoll();
                return true;
            }
            // The slider can be grabbed 2 px beside and 4 px above or below its rectangle. Setting
            // sliderDrag makes dragPerform follow the pointer until the release, which also does
            // the saving.
            if (! l.detailSlider.isEmpty() && l.detailSlider.expanded (2.0f, 4.0f).contains (at))
                panel.sliderDrag = 0;
            if (panel.sliderDrag < 0)
                return true; // the title or a gap: nothing changes
            prefs.setRecordSimplifyStrength (strengthAt (l, press.x), false);
            context.host.repaintRoll();
            return true;
        }
        // There is no return here: the press that closes the panel goes on to start or arm a take.
        panel.optionsOpen = false;
        context.host.repaintRoll();
    }
    if (! press.mods.isLeftButtonDown())
        return false;

    // The hook and the pointer are set before the take starts, so the first sampling step already
    // finds a pitch.
    bindPitchHook (context, panel);
    panel.pointer = at;
    panel.pointerKnown = true;
    const double pitch = pressPitch (context, pitchUnder (context.surface.geometry(), press.y), press.mods);
    // With no usable pitch the press is taken, but no take begins and no note sounds.
    if (! std::isfinite (pitch))
        return true;
    auto& take = state.gesture.perform;
    if (state.transport.playing.load())
    {
        // Earlier samples are replaced by a single one at the playhead, and the armed flag is
        // cleared so the take is not both recording and waiting to start.
        take.samples.assign (1, { state.transport.playheadBeat.load(), pitch, take.laneValue });
        take.recording = true;
        take.startRequested = false;
    }
    else
        take.startRequested = true; // armed: recording starts when playback does, the button held

    if (auto* p = processor::midiFacet (context.services.processor))
    {
        // The note sounding before goes silent first, so a quick second press leaves none hanging.
        if (take.auditionNote >= 0)
            p->postEditorMidi (juce::MidiMessage::noteOff (performChannel, juce::jlimit (0, 127, take.auditionNote), (juce::uint8) 0));
        // The note heard is a whole semitone, so 60.6 sounds as 61 while the take keeps 60.6. The
        // number is stored because the later note-off must name the same note; a negative value
        // means none sounds.
        const int note = (int) juce::jlimit (0.0, 127.0, std::round (pitch));
        p->postEditorMidi (juce::MidiMessage::noteOn (performChannel, note, (juce::uint8) 100));
        take.auditionNote = note;
    }
    context.host.startRollTimer (performTimerMs);
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& move)
{
    const auto& state = context.state;
    const auto g = context.surface.geometry();
    if (state.tool.tool != toolPerform || ! g.hasGrid() || ! g.noteGridArea().contains (move.point()))
        return false;
    auto& panel = context.registries.folderStates.get<PerformPanelState>();
    const auto l = layOut (context);
    const auto at = move.point();
    const bool onControl = l.banner.contains (at) || l.optionsButton.contains (at) || (! l.panel.isEmpty() && l.panel.contains (at));
    if (onControl)
        context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    else
        rollcursors::showToolCursor (context, move.y);

    // The pointer's row band and its pitch readout follow the pointer: the old and the new places
    // are repainted, nothing else.
    const int row = g.yToNoteNumber (move.y);
    // With no earlier row there is nothing to clear. If the row is unchanged, the repaint of the
    // new band covers the old one too.
    if (panel.hoverRow != noHoverRow && panel.hoverRow != row)
        context.host.repaintRollArea (rowBand (g, panel.hoverRow));
    context.host.repaintRollArea (rowBand (g, row));
    const auto point = at.toInt();
    // forgetHover puts the marker value in x, so x alone tells whether a readout was shown.
    if (panel.hoverPoint.x != noHoverRow)
        context.host.repaintRollArea (readoutArea (panel.hoverPoint));
    context.host.repaintRollArea (readoutArea (point));
    panel.hoverRow = row;
    panel.hoverPoint = point;
    return true;
}

juce::Rectangle<int> rowBand (const RollGeometry& geometry, int row)
{
    // The top is rounded down and the height up so that fractional rows are covered: a 20 px row
    // at 100.4 gives 98 to 123.
    const int top = (int) std::floor (geometry.noteRowToY (row) - 2.0f);
    const int left = geometry.keyboardWidth();
    return { left, top, juce::jmax (0, geometry.width() - left), (int) std::ceil (geometry.rowHeight() + 5.0f) };
}

juce::Rectangle<int> readoutArea (juce::Point<int> pointer)
{
    // paintRowMarker's box starts 18 px right of the pointer and spans 10 px above and below it,
    // so this leaves a margin of at least 10 px on those three sides.
    return { pointer.x + 8, pointer.y - 20, 220, 42 };
}

void forgetHover (const RollContext& context)
{
    // Only the stored position is cleared; the caller repaints, as the hover exit in
    // PerformRegistration.cpp does.
    auto& panel = context.registries.folderStates.get<PerformPanelState>();
    panel.hoverRow = noHoverRow;
    panel.hoverPoint = { noHoverRow, 0 };
}
} // namespace glimmerkey::pianoroll::performpanel
