/*
 * Measures the selected notes, keeps the stored repeat span in step with them, and lays out and
 * draws its brackets and duplicate button. syncRepeatSpan is the writer: it updates the span in
 * the state. repeatSpanView only reads that span and turns it into pixel positions, and
 * drawRepeatSpan paints from the view. Syncing and viewing both take the selection's range from
 * one memo per thread, which is measured again when the stamp of notes and selection changes.
 */
#include "pianoroll/paint/RepeatSpan.h"

#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/SelectedNotesStamp.h"
#include "pianoroll/paint/NotePainter.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerkey::pianoroll
{
bool showsSegmentButtons (const RollState& state)
{
    const auto& selection = state.selection;
    if (state.panels.freeTransformOpen || (selection.primaryId < 0 && selection.notes.empty()) || state.overlays.band.active
        || isOverlayOpen (state) || state.panels.helpShown)
        return false;
    // The Pencil's click selection is a note being edited, not a block to repeat: only its box of
    // whole notes (select-all, a Ctrl box) carries the span.
    const int tool = state.tool.tool;
    if (! (tool == toolSelect || (tool == toolPencil && selection.wholeNoteSelection)))
        return false;
    // A drag of the span itself answers here, before the kind of the active gesture can hide the
    // buttons.
    if (state.repeatSpan.mode != 0)
        return true;
    const auto* kind = state.gesture.activeKind;
    return kind == nullptr || ! kind->hidesSegmentButtons;
}

namespace
{
/** What the span is measured from: the selected notes' ids (the primary note among them), sorted,
    and the beats and pitches those notes cover. */
struct RepeatSpanExtent
{
    std::vector<int> ids;
    // Stays false when no selected id matches a note; the beats and pitches below then mean
    // nothing.
    bool any = false;
    double start = 0.0, end = 0.0, lowestPitch = 0.0, highestPitch = 0.0;
};

RepeatSpanExtent measureRepeatSpanExtent (const RollSelection& sel, const RollNotes& notes)
{
    RepeatSpanExtent e;
    e.ids = sel.notes.toVector();
    // The primary note may lie outside the set. Inserting it at its sorted place, and only when
    // absent, keeps the list comparable with the one stored in the span, where a different order
    // would look like a new selection.
    if (sel.primaryId >= 0 && ! sel.notes.contains (sel.primaryId))
        e.ids.insert (std::lower_bound (e.ids.begin(), e.ids.end(), sel.primaryId), sel.primaryId);
    for (int id : e.ids)
        if (const auto* n = notes.findById (id))
        {
            // Pitch points are relative to the note: a note at 60 with points at -2 and +3 covers
            // 58 to 63. Starting from the note's own pitch keeps it in the range even if its
            // points all lie above or below.
            double lo = n->effectivePitch(), hi = lo;
            for (const auto& p : n->pitchPoints)
            {
                lo = juce::jmin (lo, n->effectivePitch() + p.pitch);
                hi = juce::jmax (hi, n->effectivePitch() + p.pitch);
            }
            // The first note found sets the range outright. Taking the minimum with the initial 0
            // would make notes at beats 4 and 6 start at 0.
            e.start = e.any ? juce::jmin (e.start, n->startBeat) : n->startBeat;
            e.end = e.any ? juce::jmax (e.end, n->endBeat()) : n->endBeat();
            e.lowestPitch = e.any ? juce::jmin (e.lowestPitch, lo) : lo;
            e.highestPitch = e.any ? juce::jmax (e.highestPitch, hi) : hi;
            e.any = true;
        }
    return e;
}

/** The extent last measured, under the stamps of the notes and the selected set: every paint
    keeps the span in step and draws it, and with every note of a large sketch selected nothing
    has changed between most paints. The roll lives on the message thread; a thread of its own
    keeps its own answer. */
struct RepeatSpanExtentMemo
{
    bool valid = false;
    SelectedNotesStamp stamp;
    RepeatSpanExtent extent;
};

thread_local RepeatSpanExtentMemo repeatSpanExtentMemo;

// The reference points into this thread's memo, so a later call with other notes or another
// selection overwrites what it refers to.
const RepeatSpanExtent& repeatSpanExtent (const RollSelection& sel, const RollNotes& notes)
{
    auto& m = repeatSpanExtentMemo;
    const auto stamp = SelectedNotesStamp::of (notes, sel);
    if (! m.valid || m.stamp != stamp)
        m = { true, stamp, measureRepeatSpanExtent (sel, notes) };
    return m.extent;
}
} // namespace

void syncRepeatSpan (RollState& state, const RollNotes& notes)
{
    auto& span = state.repeatSpan;
    const auto& extent = repeatSpanExtent (state.selection, notes);
    const auto& ids = extent.ids;
    const bool any = extent.any;
    const double from = extent.start, to = extent.end;
    // Both lists are sorted, so they differ only when the selected set itself changed.
    if (ids != span.ids)
    {
        span.ids = ids;
        if (any)
        {
            span.start = from;
            span.end = to;
        }
    }
    else if (any && (from != span.selectionStart || to != span.selectionEnd))
    {
        // Each end moves by its own difference, which keeps a span the user widened. With notes at
        // 4..8 and a span of 4..10, moving the notes by 2 gives 6..12, while lengthening them to 9
        // gives 4..11.
        span.start += from - span.selectionStart;
        span.end += to - span.selectionEnd;
        if (span.end - span.start <= 0.001)
        {
            span.start = from;
            span.end = to;
        }
    }
    // The range is remembered only after the comparison above; storing it earlier would make every
    // difference zero and leave the span behind.
    if (any)
    {
        span.selectionStart = from;
        span.selectionEnd = to;
    }
}

RepeatSpanView repeatSpanView (const RollState& state, const RollGeometry& geo, const RollNotes& notes,
                               juce::Rectangle<float> grid)
{
    // Early returns may already carry beats or edges, so callers must test shown before using the
    // rest.
    RepeatSpanView v;
    if (! showsSegmentButtons (state) || ! geo.hasGrid())
        return v;
    const auto& extent = repeatSpanExtent (state.selection, notes);
    const auto& ids = extent.ids;
    if (extent.any)
    {
        v.selectionStart = extent.start;
        v.selectionEnd = extent.end;
        v.lowestPitch = extent.lowestPitch;
        v.highestPitch = extent.highestPitch;
    }
    // A selection of zero length has nothing to repeat.
    if (! extent.any || ! (v.selectionStart < v.selectionEnd))
        return v;

    // The stored span follows its selection: moved with it, or replaced when the selection changed.
    const auto& span = state.repeatSpan;
    if (span.ids == ids && span.start < span.end)
    {
        // Both ends shift by the movement of the selection's start, so the length is kept. After a
        // sync with the same notes this is 0.
        const double moved = v.selectionStart - span.selectionStart;
        v.start = span.start + moved;
        v.end = span.end + moved;
    }
    else
    {
        v.start = v.selectionStart;
        v.end = v.selectionEnd;
    }
    if (! (v.start < v.end))
        return v;

    const float r = geo.rowHeight();
    // The edges take in both the notes and the span, so the button sits to the right of whichever
    // reaches further.
    v.left = juce::jmin (geo.beatToX (v.selectionStart), geo.beatToX (v.start));
    v.right = juce::jmax (geo.beatToX (v.selectionEnd), geo.beatToX (v.end));
    v.top = geo.pitchToY (v.highestPitch) + 0.15f * r;
    v.bottom = geo.pitchToY (v.lowestPitch) + 0.85f * r;
    // The 50 px margin covers the duplicate button, which ends 45 px past the right edge and can
    // still be visible when the span is not.
    if (v.right + 50.0f < grid.getX() || v.left > grid.getRight() || v.bottom < grid.getY() || v.top > grid.getBottom())
        return v;
    v.shown = true;
    // Handles float above the top note but stay inside the grid: the centre is at least 10.5 px
    // down and half a handle is 7.5 px, leaving 3 px.
    v.handleY = juce::jmax (v.top - 17.0f, grid.getY() + 10.5f);
    v.leftHandle = { geo.beatToX (v.start) - 6.5f, v.handleY - 7.5f, 13.0f, 15.0f };
    v.rightHandle = { geo.beatToX (v.end) - 6.5f, v.handleY - 7.5f, 13.0f, 15.0f };
    // The inner maximum keeps the upper limit from dropping below the lower one in a grid under 28
    // px high.
    v.middle = juce::jlimit (grid.getY() + 14.0f, juce::jmax (grid.getY() + 14.0f, grid.getBottom() - 14.0f),
                             (v.top + v.bottom) * 0.5f);
    v.duplicateButton = { v.right + 15.0f, v.middle - 12.0f, 30.0f, 24.0f };
    return v;
}

juce::Rectangle<int> drawRepeatSpan (const RollPaintContext& c, RollPaintMemory& m)
{
    const auto grid = c.layout.grid;
    const auto v = repeatSpanView (c.state, c.geometry, c.notes, grid);
    if (! v.shown)
        return {};
    const auto& geo = c.geometry;
    const auto& span = c.state.repeatSpan;
    const auto& themes = c.themes;
    const auto accent = themes.accent();
    auto& g = c.g;
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (grid.getSmallestIntegerContainer());

    // Ghost copies while the duplicate button is dragged.
    if (span.mode == 3 && span.copyCount != 0)
    {
        // At most 64 ghosts are drawn, though the pill shows the full count.
        const int copies = juce::jmin (64, std::abs (span.copyCount));
        // Copies step by the span's length, not the notes': with notes at 4..8 and a span of 4..9
        // they land 5 beats apart, leaving a one beat gap. A negative count steps to the left.
        const double length = (v.end - v.start) * (span.copyCount < 0 ? -1.0 : 1.0);
        const NotePainter painter (c, m);
        // One layer fades all the ghosts together, so overlapping copies do not add up to a
        // stronger colour.
        g.beginTransparencyLayer (0.4f);
        for (int k = 1; k <= copies; ++k)
            for (int id : span.ids)
                if (const auto* n = c.notes.findById (id))
                {
                    // The shift is applied to a copy, so the note in the sketch keeps its start.
                    auto copy = *n;
                    copy.startBeat += k * length;
                    painter.drawNote (g, copy, false);
                }
        g.endTransparencyLayer();
    }

    // The bracket lines and their handles.
    g.setColour (accent.withAlpha ((juce::uint8) 140));
    for (const double beat : { v.start, v.end })
        drawDashedVerticalLine (g, geo.beatToX (beat), v.handleY + 7.5f, v.bottom + 6.0f, 4.0f, 3.0f, 1.0f);
    const auto bracketText = perceivedBrightness (accent) > 0.55f ? juce::Colour (0xff0b1020) : juce::Colours::white;
    for (int j : { 1, 2 })
    {
        const auto box = j == 1 ? v.leftHandle : v.rightHandle;
        // Parts are numbered 1 left, 2 right and 3 duplicate, in both mode and hovered. Hover
        // counts only while mode is 0, so during a drag just the dragged part lights up.
        const bool lit = span.mode == j || (span.mode == 0 && span.hovered == j);
        g.setColour (lit ? lighten (accent, 0.6896551f) : accent);
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 89));
        g.drawRoundedRectangle (box, 3.0f, 0.8f);
        g.setColour (bracketText);
        g.setFont (uikit::uiCondensedFontSemiBold (12.0f));
        g.drawText (j == 1 ? "[" : "]", box.translated (0.0f, -0.5f), juce::Justification::centred, false);
    }

    // The duplicate button.
    const auto button = v.duplicateButton;
    const float mid = v.middle;
    const bool active = span.mode == 3 || (span.mode == 0 && span.hovered == 3);
    juce::Colour glyph;
    if (active)
    {
        g.setGradientFill (juce::ColourGradient::vertical (darken (accent, 0.8333333f), button.getY(),
                                                           darken (accent, 0.6451613f), button.getBottom()));
        g.fillRoundedRectangle (button, 5.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 46));
        g.fillRect (juce::Rectangle<float> (v.right + 20.0f, mid - 12.0f, 20.0f, 1.5f));
        g.setColour (darken (accent, 0.5882353f));
        g.drawRoundedRectangle (button, 5.0f, 0.8f);
        glyph = juce::Colours::white;
    }
    else
    {
        const bool dark = brightnessOf (themes.background()) <= 0.5f;
        const auto topColour = themes.buttonFill (juce::Colour (dark ? 0xff0a0e18 : 0xffe2e8f0), false);
        g.setGradientFill (juce::ColourGradient::vertical (topColour, button.getY(),
                                                           themes.buttonEdge (juce::Colour (dark ? 0xff050810 : 0xffcbd5e1)),
                                                           button.getBottom()));
        g.fillRoundedRectangle (button, 5.0f);
        g.setColour (themes.buttonOverlay (juce::Colour (dark ? 0x15ffffff : 0x10000000)));
        g.fillRect (juce::Rectangle<float> (v.right + 20.0f, mid - 12.0f, 20.0f, 1.0f));
        g.setColour (themes.buttonHighlight (juce::Colour (dark ? 0xff475569 : 0xff94a3b8)));
        g.drawRoundedRectangle (button, 5.0f, 0.8f);
        // Contrast is judged on the fill the theme returned, not on the default passed to it.
        glyph = perceivedBrightness (topColour) > 0.5f ? juce::Colour (0xff1e293b) : juce::Colour (0xffdbe4f0);
    }
    const float gx = v.right + 29.0f;
    g.setColour (glyph);
    g.fillRoundedRectangle (gx - 11.0f, mid - 4.5f, 7.0f, 3.2f, 1.0f);
    g.fillRoundedRectangle (gx - 9.5f, mid + 1.5f, 7.0f, 3.2f, 1.0f);
    juce::Path arrow;
    arrow.startNewSubPath (gx - 1.5f, mid);
    arrow.lineTo (gx + 2.5f, mid);
    arrow.startNewSubPath (gx + 0.5f, mid - 2.2f);
    arrow.lineTo (gx + 2.8f, mid);
    arrow.lineTo (gx + 0.5f, mid + 2.2f);
    g.strokePath (arrow, juce::PathStrokeType (1.4f));
    g.drawRoundedRectangle (gx + 4.5f, mid - 4.5f, 7.0f, 3.2f, 1.0f, 1.0f);
    g.drawRoundedRectangle (gx + 6.0f, mid + 1.5f, 7.0f, 3.2f, 1.0f, 1.0f);

    // The count pill while the button is dragged.
    juce::Rectangle<float> drawn = v.leftHandle.getUnion (v.rightHandle).getUnion (button);
    if (span.mode == 3)
    {
        const int n = std::abs (span.copyCount);
        // The multiplication sign is given as UTF-8 bytes, so it needs the explicit pointer type.
        // A count of -3 reads "before ×3".
        const juce::String times (juce::CharPointer_UTF8 ("\xc3\x97"));
        const juce::String text = span.copyCount == 0 ? juce::String ("drag left / right")
                                                      : (span.copyCount < 0 ? "before " : "") + times + juce::String (n);
        const auto font = uikit::uiCondensedFontSemiBold (11.5f);
        // The pill starts 6 px right of the button and grows with its text.
        const juce::Rectangle<float> pill (v.right + 51.0f, mid - 10.0f, textWidth (font, text) + 12.0f, 20.0f);
        g.setColour (juce::Colour (0xea0f1523));
        g.fillRoundedRectangle (pill, 4.0f);
        g.setColour (accent.withAlpha ((juce::uint8) 153));
        g.drawRoundedRectangle (pill, 4.0f, 0.8f);
        g.setColour (juce::Colour (0xffdbe4f0));
        g.setFont (font);
        g.drawText (text, pill, juce::Justification::centred, false);
        drawn = drawn.getUnion (pill);
    }
    return drawn.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
