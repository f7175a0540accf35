/*
 * Turns the panel's inputs and state into one ScanPanelLayout: the card's size and place first,
 * then header, tabs, body and footer, and last the controls of the chosen tab. Painting uses the
 * same function, so a rectangle moved here moves what is drawn too. Distances are units at scale 1
 * multiplied by s, measured inside a card 320 units wide with 16-unit margins. The scroll state is
 * both read and written: its offsets are clamped before anything is placed by them, and its areas
 * are cleared first and refilled as the layout reaches them.
 */
#include "pianoroll/scan/ScanPanelLayout.h"

#include "pianoroll/core/RollPanelState.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "spectral/ScanLayerControls.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::scanPanel
{
const char* const tabNames[5] = { "LAYERS", "LOOK", "NOTES", "ALIGN", "EXTRACT" };

// Body height of a tab before scrolling. The list shows at most four rows and adds 12 units for
// the hint line from five layers on, so six layers give 4 * 30 + 12 = 132. The EXTRACT sum is 262
// and must match the steps layOut takes down that tab. For LOOK, NOTES and ALIGN layOut replaces
// this value with the measured rows whenever preferences are given.
float bodyHeight (int tab, int layerCount, float s)
{
    switch (tab)
    {
        case 0: return 30.0f * s * (float) juce::jmin (4, layerCount) + (layerCount >= 5 ? 12.0f * s : 0.0f);
        case 1: return (24.0f + 68.0f + 106.0f + 24.0f + 26.0f + 24.0f + 24.0f) * s;
        case 2: return (24.0f + 26.0f + 2.0f * 34.0f) * s;
        case 3: return (5.0f * 24.0f + 2.0f * 26.0f) * s;
        default: return (4.0f * 24.0f + 26.0f + 2.0f * 16.0f + 6.0f + 3.0f * 34.0f) * s;
    }
}

ScanPanelLayout layOut (const PanelInputs& in, const ScanPanelState& state, ScanPanelScroll& scroll)
{
    ScanPanelLayout l;
    const float s = in.scale > 0.0f ? in.scale : 1.0f;
    l.scale = s;
    l.tab = juce::jlimit (0, 4, in.tab);
    // Cleared before the early returns, so a collapsed or absent panel leaves no old wheel areas
    // behind.
    scroll.layerList = {};
    scroll.body.bounds = {};
    const auto* set = in.layers;
    const auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr)
        return l;
    const int count = (int) set->layers().size();

    const float w = 320.0f * s;
    float body = bodyHeight (l.tab, count, s);
    if (l.tab >= 1 && l.tab <= 3 && in.preferences != nullptr)
    {
        l.bodyRows = scanPanelRows::rowsFor (l.tab, *active->analyzer, *in.preferences, state, in.anchorSnap, in.rangeLabel);
        // First of two passes: placed at the origin, the rows give the height that the card's size
        // depends on. The width of 288 equals the later 16 to 304 span.
        body = scanPanelRows::layOut (l.bodyRows, 0.0f, 0.0f, 288.0f * s, s);
    }
    const float content = state.collapsed ? 34.0f * s : (34.0f + 8.0f + 26.0f + 10.0f + 34.0f) * s + body;
    l.contentHeight = content;
    const auto g = in.grid;
    // The card shrinks to the grid less 24 units, but not below 114. With s = 1, six listed layers
    // and a grid 200 high, content is 112 + 132 = 244, h is 176 and the scroll maximum is 68.
    const float h = state.collapsed ? content : juce::jmin (content, juce::jmax (114.0f * s, g.getHeight() - 24.0f * s));
    scroll.body.maximum = state.collapsed ? 0.0f : juce::jmax (0.0f, content - h);
    // Collapsing makes the maximum 0, which also returns the offset to the top.
    scroll.body.offset = juce::jlimit (0.0f, scroll.body.maximum, scroll.body.offset);
    float x = g.getRight() - w - 52.0f * s + state.offset.x;
    float y = g.getBottom() - h - 12.0f * s + state.offset.y;
    // The inner jmax keeps the upper limit from falling below the lower one when the card is wider
    // or taller than the space it has.
    x = juce::jlimit (g.getX(), juce::jmax (g.getX(), in.hostRight - w), x);
    y = juce::jlimit (g.getY(), juce::jmax (g.getY(), g.getBottom() - h), y);
    l.panel = { x, y, w, h };
    l.header = { x, y, w, 34.0f * s };
    // Settings hidden: only the title and the lock badge; no header button is drawn or taken.
    if (state.collapsed)
        return l;

    // Header buttons, right to left.
    l.fftText = "FFT " + active->analyzer->fftLabel() + " " + juce::String::fromUTF8 ("\xe2\x96\xbc");
    const auto headerFont = uikit::uiFontSemiBold (11.0f);
    const float fftW = (float) headerFont.getStringWidthFloat (l.fftText) + 18.0f * s;
    // The font size does not take s, so at small scales the text height takes over from the 22
    // units.
    const float fftH = juce::jmax (22.0f * s, headerFont.getHeight() + 6.0f * s);
    l.fftButton = { x + 308.0f * s - fftW, l.header.getCentreY() - fftH * 0.5f, fftW, fftH };
    // Left empty when there is nothing to compare, while CLEAR keeps its place as if the button
    // were there.
    if (set->canCompare())
        l.compare = { x + 166.0f * s, l.header.getCentreY() - 11.0f * s, 42.0f * s, 22.0f * s };
    const juce::String clearText = juce::String::fromUTF8 ("\xe2\x9c\x95") + "  CLEAR";
    const float clearW = (float) headerFont.getStringWidthFloat (clearText) + 16.0f * s;
    l.clear = { x + 166.0f * s - 8.0f * s - clearW, l.header.getCentreY() - 11.0f * s, clearW, 22.0f * s };

    // Five tabs and four gaps of 3 units fill 288, so each tab is 55.2 units wide.
    const float tabW = (288.0f * s - 12.0f * s) / 5.0f;
    for (int i = 0; i < 5; ++i)
        l.tabs[(size_t) i] = { x + 16.0f * s + (float) i * (tabW + 3.0f * s), y + 42.0f * s, tabW, 22.0f * s };
    l.body = { x, y + 68.0f * s, w, juce::jmax (0.0f, h - 68.0f * s - 34.0f * s) };
    scroll.body.bounds = l.body;
    l.footer = { x, y + h - 34.0f * s, w, 34.0f * s };

    // The footer: monitor choices on the left, TRACE on the right, the level between them.
    const auto chipFont = uikit::uiFontSemiBold (10.5f);
    const float chipY = l.footer.getCentreY() - 10.0f * s;
    float cx = x + 16.0f * s;
    const char* choices[] = { "AUDIO", "SYNTH", "BOTH" };
    for (int i = 0; i < 3; ++i)
    {
        const float cw = (float) chipFont.getStringWidthFloat (choices[i]) + 14.0f * s;
        l.monitorChoices[(size_t) i] = { cx, chipY, cw, 20.0f * s };
        cx += cw + 3.0f * s;
    }
    const float traceW = (float) chipFont.getStringWidthFloat ("TRACE") + 14.0f * s;
    l.trace = { x + 304.0f * s - traceW, chipY, traceW, 20.0f * s };
    const float sliderX = l.monitorChoices[2].getRight() + 13.0f * s;
    // The level takes what remains between BOTH and TRACE, with a floor of 20 units.
    const float sliderW = juce::jmax (20.0f * s, l.trace.getX() - 12.0f * s - sliderX);
    const float lineY = l.footer.getCentreY();
    l.monitorTrack = { sliderX, lineY - 2.0f * s, sliderW, 4.0f * s };
    l.monitorSlider = { sliderX, lineY - 8.0f * s, sliderW, 20.0f * s };

    if (! l.bodyRows.empty())
    {
        // Second pass, now at the real position and moved up by the clamped offset.
        scanPanelRows::layOut (l.bodyRows, l.body.getY() - scroll.body.offset, x + 16.0f * s, x + 304.0f * s, s);
        // Rows scrolled out of the body cannot be hit.
        for (auto& r : l.bodyRows)
            if (! l.body.contains (r.row.getCentre()))
            {
                r.hit = r.minus = r.plus = r.reset = {};
                for (auto& o : r.optionRects)
                    o = {};
            }
    }
    if (l.tab == 4)
    {
        auto& e = l.extract;
        const float left = x + 16.0f * s, right = x + 304.0f * s;
        float top = l.body.getY() - scroll.body.offset;
        // Two right-aligned choices in the row at the current top, which is captured by reference,
        // so each call must come before top moves on. The painter repeats these widths and gaps
        // and has to stay in step.
        const auto pills = [&] (std::array<juce::Rectangle<float>, 2>& out, const char* a, const char* b) {
            const auto font = uikit::uiFontSemiBold (10.5f);
            const float wb = (float) font.getStringWidthFloat (b) + 16.0f * s, wa = (float) font.getStringWidthFloat (a) + 16.0f * s;
            out[1] = { right - wb, top + 2.5f * s, wb, 19.0f * s };
            out[0] = { out[1].getX() - 4.0f * s - wa, top + 2.5f * s, wa, 19.0f * s };
        };
        e.sourceTop = top;
        top += 24.0f * s;
        e.rangeTop = top;
        top += 24.0f * s;
        e.engineTop = top;
        pills (e.engine, "NATIVE", "CLASSIC");
        top += 24.0f * s;
        e.notesTop = top;
        pills (e.notes, "STRAIGHT", "BENT");
        top += 24.0f * s;
        e.keepTop = top;
        // Bent notes drop this row: keepTrack stays empty, which tells the painter to leave it
        // out, and the rows below move up 26 units.
        if (! in.bent)
        {
            e.keepTrack = { right - 36.0f * s, top + 4.0f * s, 36.0f * s, 18.0f * s };
            e.keepTuning = e.keepTrack.expanded (4.0f * s, 3.0f * s);
            top += 26.0f * s;
        }
        // The classic engine loses the hit areas of both options, but keepTrack and notesTop
        // remain, so they are still drawn.
        if (in.engine == 1)
        {
            e.notes = {};
            e.keepTuning = {};
        }
        e.statusTop = top;
        top += 16.0f * s;
        e.warningTop = top;
        top += 16.0f * s + 6.0f * s;
        const bool enabled[] = { in.canAnalyze, in.canAccept, in.canDiscard };
        for (int i = 0; i < 3; ++i)
        {
            e.buttonBars[(size_t) i] = { left, top + 6.0f * s, right - left, 28.0f * s };
            // A button gets its rectangle when it is enabled and its centre lies in the visible
            // body; the bar is stored in either case for drawing.
            if (enabled[i] && l.body.contains (e.buttonBars[(size_t) i].getCentre()))
                e.buttons[(size_t) i] = e.buttonBars[(size_t) i];
            top += 34.0f * s;
        }
    }
    if (l.tab == 0)
    {
        // Six layers allow a first row of 0 to 2. At 2 the rows show layers 2 to 5, with two above
        // and none below.
        scroll.firstLayerRow = juce::jlimit (0, juce::jmax (0, count - 4), scroll.firstLayerRow);
        const float left = x + 16.0f * s, right = x + 304.0f * s;
        float top = l.body.getY() - scroll.body.offset;
        const int first = scroll.firstLayerRow;
        for (int i = first; i < juce::jmin (count, first + 4); ++i)
        {
            auto& r = l.rows[(size_t) l.rowCount++];
            r.layerId = set->layers()[(size_t) i]->id;
            r.row = { left, top, right - left, 30.0f * s };
            const float mid = r.row.getCentreY();
            r.visibility = { left + 3.0f * s, mid - 7.0f * s, 17.0f * s, 14.0f * s };
            r.swatch = { left + 23.0f * s, mid - 6.0f * s, 12.0f * s, 12.0f * s };
            r.opacity = { right - 116.0f * s, mid - 6.0f * s, 48.0f * s, 12.0f * s };
            float chip = right - 64.0f * s;
            r.solo = { chip, mid - 8.0f * s, 16.0f * s, 16.0f * s };
            chip += 18.0f * s;
            r.up = { chip, mid - 8.0f * s, 13.0f * s, 16.0f * s };
            chip += 15.0f * s;
            r.down = { chip, mid - 8.0f * s, 13.0f * s, 16.0f * s };
            chip += 15.0f * s;
            r.remove = { chip, mid - 8.0f * s, 16.0f * s, 16.0f * s };
            top += 30.0f * s;
        }
        l.rowsAbove = first;
        l.rowsBelow = juce::jmax (0, count - first - 4);
        // Must run before the loop below empties scrolled-out rows, since it joins the first and
        // last row rectangles.
        if (l.rowCount > 0)
            l.layerList = l.rows[0].row.getUnion (l.rows[(size_t) l.rowCount - 1].row).getIntersection (l.body);
        scroll.layerList = l.layerList;
        // Rows scrolled out of the body cannot be hit.
        for (int i = 0; i < l.rowCount; ++i)
            if (! l.body.contains (l.rows[(size_t) i].row.getCentre()))
                l.rows[(size_t) i] = { l.rows[(size_t) i].layerId, {}, {}, {}, {}, {}, {}, {}, {} };
    }
    return l;
}
} // namespace glimmerkey::pianoroll::scanPanel
