/*
 * Answers a pointer move over the scan panel by choosing the mouse cursor and filling in the
 * roll's shared hover tip and status hint. hover() is the entry: it takes a fresh layout, asks
 * onControl() whether a control lies under the pointer, then walks the table that tipsOf() builds
 * from the same layout and stops at the first area holding the pointer. ScanPanelState remembers
 * the last tip's texts, due time and shown flag, which lets one move carry on the tip of the move
 * before. Rows missing from the current layout become empty rectangles, and the walk skips those.
 */
#include "pianoroll/scan/ScanPanelTips.h"

#include "pianoroll/core/HoverTipTiming.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "spectral/ScanLayerControls.h"

namespace glimmerkey::pianoroll::scanPanelTips
{
namespace
{
// One entry of the tip table, which is built for a single pointer move and then dropped. The title
// and detail point at string literals, so they outlive the table; a pointer to a temporary string
// would not.
struct Tip
{
    juce::Rectangle<float> area;
    // True: the tip answers anywhere in the panel. False: the pointer must also be inside the
    // body, because a row's rectangle alone does not tell whether that part of the scrolled row is
    // in view.
    bool bar;
    const char* title;
    juce::String body;
    const char* detail;
};

// Searches the laid-out rows by id and returns a pointer into the layout's own vector, so it is
// good only while that layout lives unchanged. Null means the layout holds no such row, which is
// normal: the rows belong to different tabs.
const ScanBodyRow* rowOf (const ScanPanelLayout& l, ScanBodyRow::Id id)
{
    for (const auto& r : l.bodyRows)
        if (r.id == id)
            return &r;
    return nullptr;
}

// An absent row gives an empty rectangle instead of an error, so the table can name the rows of
// several tabs at once.
juce::Rectangle<float> hitOf (const ScanPanelLayout& l, ScanBodyRow::Id id) { return rowOf (l, id) != nullptr ? rowOf (l, id)->hit : juce::Rectangle<float>(); }
// The i-th choice of a row, counted from 0 in the order it was laid out. A missing row or an index
// past its choices gives an empty rectangle, which turns that tip off.
juce::Rectangle<float> optionOf (const ScanPanelLayout& l, ScanBodyRow::Id id, size_t i)
{
    const auto* r = rowOf (l, id);
    return r != nullptr && i < r->optionRects.size() ? r->optionRects[i] : juce::Rectangle<float>();
}

// Builds the whole table for one layout. `wholeLayerReference` changes nothing but the level
// curve's text, which must name the reference that the layer's levels are measured against.
std::vector<Tip> tipsOf (const ScanPanelLayout& l, bool wholeLayerReference)
{
    using Id = ScanBodyRow::Id;
    const auto box = hitOf (l, Id::curveBox);
    // The curve box is split in two so that its parts have separate tips: the lowest 12 scaled
    // units are the colour strip, the rest is the curve. At scale 1 a box 100 high gives a curve
    // of 88 with a strip of 12 under it. Both lines must use the same 12, or the areas overlap or
    // leave a gap.
    const auto strip = box.isEmpty() ? box : juce::Rectangle<float> (box.getX(), box.getBottom() - 12.0f * l.scale, box.getWidth(), 12.0f * l.scale);
    const auto curve = box.isEmpty() ? box : box.withTrimmedBottom (12.0f * l.scale);
    // The reset area belongs to the advanced row and the minus and plus areas to the octave row;
    // these rows are fetched whole because hitOf() would return just their main area.
    const auto* advanced = rowOf (l, Id::advanced);
    const auto* octave = rowOf (l, Id::octave);
    const auto& e = l.extract;
    // Order matters where areas overlap, since hover() takes the first match: a smaller area lying
    // inside a larger one has to come before it. The two Octave entries carry identical texts on
    // purpose of the key check in hover(): moving from minus to plus keeps the tip up instead of
    // starting its delay again.
    return {
        { curve, false, "Level curve",
          wholeLayerReference ? "x = dB below the layer's loudest, y = how strongly it draws, painted in the layer's colours."
                              : "x = dB below the frame's peak, y = how strongly it draws, painted in the layer's colours.",
          "TIP: Click to add a point, drag one out of the box to remove it." },
        { strip, false, "Colour strip",
          "The gradient along the level axis. Click a stop to pick its colour, drag to move it, right-click to remove; click the strip to add one.",
          "TIP: The first click keeps the preset's colours." },
        { optionOf (l, Id::curve, 0), false, "Simple curve", "Threshold and Brightness sliders shape the curve.", "TIP: This is the way back from a custom curve." },
        { optionOf (l, Id::curve, 1), false, "Custom curve", "Edit the curve by its points; the sliders hide.",
          "TIP: Starts from the current slider curve, nothing changes until you drag." },
        { hitOf (l, Id::fineView), false, "Fine view",
          "Draws the visible window from the scan's peak records at screen resolution - thin lines at their exact pitch.", "TIP: Off shows the coarser grid image." },
        { hitOf (l, Id::visibleRange), false, "Visible range", "Clips what the layer shows on the keyboard. Display only - not an extraction band.",
          "TIP: Full range = 0 / 0." },
        { hitOf (l, Id::advanced), false, "Advanced detail",
          "Line width, noise suppression and ridge smoothing - representation controls a level curve cannot express.",
          "TIP: MODIFIED means one of them is off its default." },
        { advanced != nullptr ? advanced->reset : juce::Rectangle<float>(), false, "Reset detail",
          "Puts line width, noise suppression, ridge smoothing and the hidden knee back to their defaults.", "TIP: Only these four change." },
        { optionOf (l, Id::scanPlace, 0), false, "Scan behind notes", "The heatmap draws under your notes.", "TIP: Roll-wide view setting." },
        { optionOf (l, Id::scanPlace, 1), false, "Scan above notes", "The heatmap draws over your notes, for tracing against dense material.",
          "TIP: Roll-wide view setting." },
        { hitOf (l, Id::dimNotes), false, "Dim unselected notes",
          "Unselected notes recede while a scan is loaded. Visual only - nothing is ghosted or muted.", "TIP: Select a note to bring it forward." },
        { hitOf (l, Id::stretch), false, "Stretch to BPM",
          "Fits this layer to the project tempo from its source BPM: the picture is re-placed and the monitor audio is time-stretched (pitch kept). "
          "Follows tempo changes. Off keeps the number but stops applying it.",
          "TIP: Per layer." },
        { hitOf (l, Id::snapAnchor), false, "Snap anchor", "The grab tab at the scan's start snaps to the grid while you drag it.",
          "TIP: Hold Alt for the finer step." },
        { octave != nullptr ? octave->minus : juce::Rectangle<float>(), false, "Octave",
          "Shifts the display by octaves - playback and your notes are untouched.", "TIP: Use it when a bass scan reads an octave off." },
        { octave != nullptr ? octave->plus : juce::Rectangle<float>(), false, "Octave",
          "Shifts the display by octaves - playback and your notes are untouched.", "TIP: Use it when a bass scan reads an octave off." },
        { l.monitorChoices[0], true, "Monitor: audio", "You hear the scanned reference audio alone.", "TIP: Reference level sets its volume." },
        { l.monitorChoices[1], true, "Monitor: synth", "You hear Glimmerkey's own output alone.", "TIP: Both stacks them for an A/B." },
        { l.monitorChoices[2], true, "Monitor: both", "Reference audio and Glimmerkey's output together.", "TIP: Balance with Reference level." },
        { l.monitorSlider, true, "Reference level", "Volume of the scanned reference audio while monitoring.", "TIP: Not a master mix." },
        { l.trace, true, "Trace", "Pitch-point drags snap onto the scan's ridges.", "TIP: Smoothing and Quantize shape the snap." },
        { l.compare, true, "Compare layers",
          "Flips the top two scan layers and follows the newly visible one - LOOK, trace and monitoring follow it too.", "TIP: Needs two layers." },
        { l.fftButton, true, "FFT size", "Longer windows resolve pitch, shorter ones resolve time. Blend combines several.",
          "TIP: 1024 is the default; 4096 for chords, 512 for fast runs." },
        { l.clear, true, "Clear scan", "Removes every scan layer and its audio. The notes in the sketch are untouched.",
          "TIP: One layer goes with the x on its row." },
        { l.tabs[0], true, "Layers", "The scanned files: active layer, visibility, solo, colour, opacity, remove.", "TIP: Up to 8 layers; A|B flips the top two." },
        { l.tabs[1], true, "Look", "How the picture reads: level reference, the level curve and colour strip, detail.",
          "TIP: Drag the curve points; right-click a stop to remove it." },
        { l.tabs[2], true, "Notes", "Where the scan sits against the notes, dimming, and the trace shaping sliders.", "TIP: Trace on/off lives in the bar below." },
        { l.tabs[3], true, "Align", "Tempo, tuning and placement of the active layer: source BPM, stretch, anchor snap, octave.",
          "TIP: Drag the tab on the scan's top pitch to move it in time." },
        { l.tabs[4], true, "Extract", "Audio to MIDI with the new engine: analyze the active layer, preview the notes on the roll, accept them in one step.",
          "TIP: The classic extractor stays on the Scan tab." },
        { e.notes[0], false, "Straight", "Plain integer notes - no bends, no expression.", "TIP: Change this after analyzing; it never re-analyses." },
        { e.keepTuning, false, "Keep tuning", "Each straight note keeps one micro-pitch from its stable middle (JI and drift survive).", "TIP: Pitch points stay flat." },
        { e.notes[1], false, "Bent",
          "The pitch trajectory becomes pitch points: glides, vibrato, scoops. Bends beyond the receiver's range are kept and flagged.",
          "TIP: Warnings show under this row." },
        { e.engine[0], false, "Native", "The new engine: pitch evidence + note segmenter, previewed on the roll before anything enters the sketch.",
          "TIP: Best on a dry, single-voice source." },
        { e.engine[1], false, "Classic",
          "The previous grid extractor: reads the heatmap on screen and inserts notes straight away, cleaned like a voice take.",
          "TIP: Undo reverts the whole insertion." },
        { e.buttons[0], false, "Analyze", "Runs the new engine on the whole active layer in the background; a newer request replaces an older one.",
          "TIP: Click again to cancel." },
        { e.buttons[1], false, "Accept", "Inserts the previewed notes into the sketch as one undo step, if the sketch has not changed since the preview.",
          "TIP: Ctrl+Z removes all of them." },
        { e.buttons[2], false, "Discard", "Drops the preview and cancels any analysis still running.", "TIP: Nothing in the sketch changes." },
    };
}

/** Every control rectangle of the panel, tip or not (the cursor's hand). */
bool onControl (const ScanPanelLayout& l, juce::Point<float> p, bool& bar)
{
    // Cleared first, so that `bar` is true on return only if one of the fixed rectangles below was
    // hit. A false `bar` with a true result means a control for which the caller still has to
    // check that the pointer is inside the body.
    bar = false;
    // Tested before the rows, so where a scrolled row's rectangle reaches under one of these, the
    // fixed control wins and the hand cursor shows even outside the body.
    const juce::Rectangle<float> barRects[] = { l.fftButton, l.clear, l.compare, l.monitorSlider, l.trace, l.monitorChoices[0], l.monitorChoices[1],
                                                l.monitorChoices[2], l.tabs[0], l.tabs[1], l.tabs[2], l.tabs[3], l.tabs[4] };
    for (const auto& r : barRects)
        if (r.contains (p))
            return bar = true;
    // `rowCount` tells how many entries of `rows` are in use, so the loop stops there and does not
    // run over the container's full size.
    for (int i = 0; i < l.rowCount; ++i)
        if (l.rows[(size_t) i].row.contains (p))
            return true;
    // A row may have several separate targets besides its main area. Parts that a row does not use
    // are expected to be empty, and an empty rectangle contains no point, so they need no test of
    // the row's kind.
    for (const auto& r : l.bodyRows)
    {
        if (r.hit.contains (p) || r.minus.contains (p) || r.plus.contains (p) || r.reset.contains (p))
            return true;
        for (const auto& o : r.optionRects)
            if (o.contains (p))
                return true;
    }
    const auto& e = l.extract;
    // The extraction controls are kept apart from the body rows, so they need this pass of their
    // own; a control added there must be listed here to get the hand cursor.
    for (const auto& r : { e.engine[0], e.engine[1], e.notes[0], e.notes[1], e.keepTuning, e.buttons[0], e.buttons[1], e.buttons[2] })
        if (r.contains (p))
            return true;
    return false;
}
} // namespace

bool hover (const RollContext& context, const RollPress& pointer)
{
    // Laid out first in any case: it keeps the areas the wheel scrolls in line with the panel.
    const auto l = scanPanel::layoutOf (context);
    const auto p = pointer.point();
    auto& panel = scanPanel::stateOf (context);
    // Leaving the panel or locking it forgets the last texts. Coming back to the same control then
    // counts as a new tip and waits the full delay. Returning false leaves the cursor and the hint
    // untouched.
    if (scanPanel::stateOf (context).scroll.locked || ! l.panel.contains (p))
    {
        panel.lastTip.clear();
        return false;
    }
    const bool inBody = l.body.contains (p);
    bool bar = false;
    const bool control = onControl (l, p, bar);
    // A body control whose rectangle is scrolled out of view must not show the hand, hence the
    // test on `inBody`; the fixed controls are exempt. The cursor is set on every move that gets
    // this far, so the hand also goes away again.
    context.host.setRollCursor (control && (bar || inBody) ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    const auto* active = context.services.scanLayers->activeLayer();
    auto& hover = context.state.hover;
    // With no active layer the level curve's tip falls back to the wording about the frame's peak.
    for (const auto& tip : tipsOf (l, active != nullptr && active->analyzer->wholeLayerLevelReference))
    {
        // Skips absent controls, areas elsewhere, and body tips while the pointer is outside the
        // body.
        if (tip.area.isEmpty() || ! tip.area.contains (p) || (! tip.bar && ! inBody))
            continue;
        auto& t = hover.tip;
        // The same texts as the last move's only move the tip's anchor (the roll drops a tip whose
        // anchor the pointer left; it comes back as it was), so the box neither flickers nor waits.
        const juce::String key = juce::String (tip.title) + "\n" + tip.body + "\n" + tip.detail;
        if (key == panel.lastTip)
        {
            // The due time is restored, not counted anew: with a delay of 500 ms, moves at 0, 200
            // and 400 ms over one control still leave the tip due at 500.
            t.showAtMs = panel.lastTipDue;
            // The flag may have been set since the last move or cleared with the dropped tip, so
            // either the remembered or the present value keeps the box up.
            t.shown = panel.lastTipShown || t.shown;
        }
        else
        {
            t.shown = false;
            t.showAtMs = hovertips::nowMs (context) + hovertips::delayMs;
            if (! context.host.isRollTimerRunning()) // it stops when idle, and the box would wait for another repaint
                context.host.startRollTimer (idleTickMs);
        }
        t.title = tip.title;
        t.body = tip.body;
        t.detail = tip.detail;
        t.area = tip.area;
        // The box opens right under the panel, as wide as it; above it when there is no room.
        const float s = context.surface.geometry().uiScale();
        // The y lies a gap below the panel and the height is the panel's own plus that gap, so y
        // minus height gives the panel's top again. At scale 1, a panel at 100 that is 200 high
        // gives y 306 and height 206, and 306 - 206 = 100.
        t.box = { l.panel.getX(), l.panel.getBottom() + 6.0f * s, l.panel.getWidth(), l.panel.getHeight() + 6.0f * s };
        // Stored after the tip is filled in, so the next move compares with and restores exactly
        // what this one left.
        panel.lastTip = key;
        panel.lastTipDue = t.showAtMs;
        panel.lastTipShown = t.shown;
        hover.hoverHelp = juce::String (tip.title) + "  |  " + tip.body;
        context.host.repaintRoll();
        return true;
    }
    // Over the panel but on nothing with a tip: the texts are forgotten, so the next control
    // starts its own delay, and the general hint replaces the last control's.
    panel.lastTip.clear();
    hover.hoverHelp = "Scan  |  Right-click: hide settings or lock the panel";
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll::scanPanelTips
