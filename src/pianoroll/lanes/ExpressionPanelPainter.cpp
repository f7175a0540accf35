/*
 * Paints the expression bar and, while the panel is open or still closing, the tab strip, ruler
 * and lane below it. drawExpressionPanel lays the bar out first, because the buttons, tabs and
 * ruler are drawn from the rectangles that layoutExpressionBar writes into the lanes state. The
 * ruler returns the x positions of its time cursors, which are carried on through the lane after
 * the lane has been painted. The result is the area the panel takes up: the toggle alone when
 * collapsed, the full width down to the component's bottom when open.
 */
#include "model/CCAutomationLane.h"
#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/ExpressionBarLayout.h"
#include "pianoroll/lanes/ExpressionPanelWidgets.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/paint/RollIconPictures.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Takes the place of a null lane list. It lives at namespace scope so that references and the
// pointer handed to the layout stay valid.
const std::vector<model::CCAutomationLane> noLanes;

void drawChevron (juce::Graphics& g, float cx, float cy, float s, bool up, juce::Colour bar)
{
    const float hw = 3.5f * s, hh = 2.0f * s;
    juce::Path p;
    if (up)
        p.addTriangle (cx - hw, cy + hh, cx + hw, cy + hh, cx, cy - hh);
    else
        p.addTriangle (cx - hw, cy - hh, cx + hw, cy - hh, cx, cy + hh);
    // The ink contrasts with the bar it sits on: black on a bright bar, white on a dark one.
    g.setColour ((bar.getBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white).withAlpha (0.65f));
    g.fillPath (p);
}

// Marks the stretch from a to b inside r with a fill and a one-pixel line at each end. Callers
// must pass the ends in order, since a reversed pair draws nothing.
void drawSpan (juce::Graphics& g, float a, float b, juce::Rectangle<float> r, juce::uint32 fill, juce::uint32 edge)
{
    a = juce::jmax (a, r.getX());
    b = juce::jmin (b, r.getRight());
    // Written as a negation so that a NaN end is turned away along with a stretch that lies wholly
    // outside r.
    if (! (b > a))
        return;
    g.setColour (juce::Colour (fill));
    g.fillRect (a, r.getY(), b - a, r.getHeight());
    g.setColour (juce::Colour (edge));
    g.fillRect ((float) (int) a, r.getY(), 1.0f, r.getHeight());
    g.fillRect ((float) (int) b, r.getY(), 1.0f, r.getHeight());
}

/** Where the ruler's time cursors stand: their lines go on down through the lane, drawn once
    the lane is, so that its background does not cover them. */
struct RulerCursors
{
    // Two slots are enough: drawRuler adds at most one cursor for the primary note and one for the
    // CC lane.
    float x[2] {};
    int count = 0;
};

// Returns the clamped x, so the line through the lane stands under the marker even when the
// cursor's time is scrolled out of view and the marker rests at the ruler's edge.
float drawCursor (juce::Graphics& g, float x, juce::Rectangle<float> r, juce::Colour accent)
{
    x = juce::jlimit (r.getX(), r.getRight(), x);
    g.setColour (accent.withAlpha (0.9f));
    g.fillRect ((float) (int) x, r.getY(), 1.0f, r.getHeight());
    juce::Path t;
    t.addTriangle (x - 4, r.getY(), x + 4, r.getY(), x, r.getY() + 6);
    g.setColour (accent);
    g.fillPath (t);
    return x;
}

void drawCursorsThroughLane (juce::Graphics& g, const RulerCursors& cursors, float top, float bottom, juce::Colour accent)
{
    g.setColour (accent.withAlpha (0.45f));
    // Cut to a whole pixel just as in drawCursor, which keeps both parts of the line in the same
    // pixel column.
    for (int i = 0; i < cursors.count; ++i)
        g.fillRect ((float) (int) cursors.x[i], top, 1.0f, juce::jmax (0.0f, bottom - top));
}

RulerCursors drawRuler (const RollPaintContext& c, const LanesState& lanes, int tab)
{
    RulerCursors cursors;
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto& theme = c.themes.currentTheme();
    const float s = geo.uiScale();
    const float width = (float) geo.width();
    const auto lane = geo.expressionLaneArea().toFloat();
    // The ruler takes the 18 pixels directly above the lane, a height that does not follow the UI
    // scale. The width is held at zero or more for a component narrower than the keyboard.
    const juce::Rectangle<float> R ((float) geo.keyboardWidth(), lane.getY() - 18.0f, juce::jmax (0.0f, width - (float) geo.keyboardWidth()), 18.0f);
    const auto ruler = theme.rulerBg != 0 ? juce::Colour (theme.rulerBg) : juce::Colour (theme.headerBg);
    const bool light = ruler.getBrightness() > 0.5f;
    const auto ink = light ? juce::Colours::black : juce::Colours::white;
    const auto accent = c.themes.accent();
    g.setColour (ruler);
    // The background starts at x 0, not at the ruler's own left edge, so the stretch above the
    // keyboard column is filled too.
    g.fillRect (0.0f, R.getY(), juce::jmax (0.0f, R.getRight()), R.getHeight());

    g.setColour (light ? juce::Colours::black.withAlpha (0.18f) : accent.withAlpha (0.28f));
    const auto sel = lanes.areas.selectedTabVisible;
    const int topY = (int) R.getY();
    // The line along the ruler's top is left open below the selected tab, so the tab seems to run
    // into the ruler. For a tab from 100 to 186 it covers 0 to 101 and resumes at 185. A selected
    // tab scrolled out of the viewport has an empty rectangle, and the line then runs unbroken.
    if (sel.getWidth() > 0 && sel.getHeight() > 0)
    {
        if (sel.getX() + 1 > 0)
            g.fillRect (0.0f, (float) topY, sel.getX() + 1, 1.0f);
        if (width > sel.getRight() - 1)
            g.fillRect (sel.getRight() - 1, (float) topY, width - (sel.getRight() - 1), 1.0f);
    }
    else
    {
        g.fillRect (0.0f, (float) topY, width, 1.0f);
    }
    g.setColour (ink.withAlpha (0.16f));
    g.fillRect (0, (int) (R.getY() + R.getHeight()), (int) width, 1);

    // Both parts are held at 1 or more because den is a divisor just below and q divides the song
    // length.
    const int num = juce::jmax (1, c.state.time.numerator), den = juce::jmax (1, c.state.time.denominator);
    // Beats are quarter notes here, so q is a bar's length and tick the step within it: 6/8 gives
    // q 3.0 and tick 0.5, while 4/4 gives 4.0 and 1.0.
    const double q = num * 4.0 / den, tick = 4.0 / den;
    const double songEnd = (double) c.state.view.contentBeats;
    const auto font = uikit::uiCondensedFontSemiBold (9.5f);
    const float numberW = font.getStringWidthFloat ("0000");
    const double ppb = geo.pixelsPerBeat();
    // Bar numbers are all shown or all hidden, depending on whether a bar is wide enough for four
    // digits and a small margin, so they do not run into the next bar.
    const bool numbers = q * ppb >= 6.0 * s + numberW;
    // The line that closes the song is included: 16 beats of 4/4 give bar index 4, whose first
    // line falls on beat 16, and its later ticks stop at the songEnd test.
    const int lastBar = (int) std::floor (songEnd / q);
    // Only the bars in view: the first visible bar from the left edge.
    const int firstBar = juce::jmax (0, (int) std::floor (geo.xToBeat (R.getX()) / q) - 1);
    g.setFont (font);
    for (int b = firstBar; b <= lastBar; ++b)
    {
        if (geo.beatToX (b * q) > R.getRight())
            break;
        for (int t = 0; t < num; ++t)
        {
            const double beat = b * q + t * tick;
            if (beat > songEnd)
                break;
            const float x = geo.beatToX (beat);
            // The loop starts one bar early as a margin, so ticks left of the ruler do turn up and
            // are skipped one by one rather than ending the loop.
            if (x < R.getX() || x > R.getRight())
                continue;
            if (t == 0)
            {
                g.setColour (ink.withAlpha ((juce::uint8) 0x52));
                g.fillRect ((float) (int) x, R.getY() + 1, 1.0f, R.getHeight() - 1);
                if (numbers)
                {
                    g.setColour (juce::Colour (light ? 0xff0f172a : 0xfff1f5f9));
                    g.drawText (juce::String (b + 1), (int) (x + 3 * s), (int) R.getY() + 1, (int) std::ceil (numberW),
                                (int) R.getHeight() - 2, juce::Justification::centredLeft, true);
                }
            }
            else if (R.getHeight() - 9 > 0)
            {
                g.setColour (ink.withAlpha ((juce::uint8) 0x24));
                g.fillRect ((float) (int) x, R.getY() + 6, 1.0f, R.getHeight() - 9);
            }
        }
    }

    const auto* primary = c.notes.findById (c.state.selection.primaryId);
    // Without a primary note, neither its span nor the range and cursor tied to it is drawn.
    if (primary != nullptr)
    {
        const float x0 = geo.beatToX (primary->startBeat), x1 = geo.beatToX (primary->endBeat());
        // While a CC lane is locked to notes, the note's span takes the LOCK button's colour.
        if (tab == 4 && lanes.ccLockToNotes)
            drawSpan (c.g, x0, x1, R, 0x20f59e0b, 0x88f59e0b);
        else
            drawSpan (c.g, x0, x1, R, 0x1852a0ff, 0x6652a0ff);
        // f0 and f1 are fractions of the note's length and may come in either order. On a note
        // drawn from x 200 to 400, 0.75 and 0.25 mark 250 to 350. The id test keeps a range set on
        // one note from showing on another.
        const auto& range = lanes.noteTimeRange;
        if (range.on && range.noteId == primary->id)
            drawSpan (c.g, x0 + (x1 - x0) * (float) juce::jmin (range.f0, range.f1), x0 + (x1 - x0) * (float) juce::jmax (range.f0, range.f1),
                      R, 0x55ff3333, 0xccff3333);
        const auto& cursor = lanes.noteTimeCursor;
        if (cursor.on && cursor.noteId == primary->id)
            cursors.x[cursors.count++] = drawCursor (g, x0 + (x1 - x0) * (float) cursor.f, R, accent);
    }
    if (tab == 4)
    {
        // CC ranges are held in beats, not in fractions of a note, so they go straight through
        // beatToX and need no selected note.
        if (lanes.ccTimeRange.on)
            drawSpan (c.g, geo.beatToX (juce::jmin (lanes.ccTimeRange.b0, lanes.ccTimeRange.b1)),
                      geo.beatToX (juce::jmax (lanes.ccTimeRange.b0, lanes.ccTimeRange.b1)), R, 0x55ff3333, 0xccff3333);
        if (lanes.ccTimeCursor.on)
            cursors.x[cursors.count++] = drawCursor (g, geo.beatToX (lanes.ccTimeCursor.beat), R, accent);
    }
    return cursors;
}

// Draws the scrolling row from the rectangles of the last layout, then the parts that keep their
// place: the velocity switch, the edge fades and the scroll arrows.
void drawTabStrip (const RollPaintContext& c, const LanesState& lanes, int tab, int ccLaneId, float barTop, float barHeight,
                   juce::Colour laneColour)
{
    auto& g = c.g;
    const auto& a = lanes.areas;
    const float s = c.geometry.uiScale();
    const float barBottom = barTop + barHeight;
    const auto pointer = c.state.hover.mouse;
    const auto& ccLanes = c.lanes != nullptr ? *c.lanes : noLanes;
    {
        // The clip cuts off tabs scrolled past the viewport. It must end with this block, because
        // the switch and the arrows lie outside the viewport.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (a.tabViewport.toNearestInt());
        const float chipY = barTop + 3.0f * s, chipH = barHeight - 4.0f * s;
        // Only x is taken from the stored rectangles, which reach down to the bar's bottom. At
        // scale 1 with a bar 40 high they are 37 high, while the painted tab is 36.
        for (int i = 0; i < 4; ++i)
            lanewidgets::drawLaneTab (g, { a.tabs[(size_t) i].getX(), chipY, 86.0f * s, chipH }, laneTabLabel (i), tab == i,
                                      laneTabColour (i), 12.0f, pointer, s, barBottom);
        // Bounded by both sizes, so neither vector is read past its end if the chips and the lanes
        // differ in number.
        for (size_t j = 0; j < a.ccChips.size() && j < ccLanes.size(); ++j)
        {
            const auto& lane = ccLanes[j];
            const juce::Rectangle<float> chip (a.ccChips[j].getX(), chipY, a.chipWidth, chipH);
            // The chip of the lane being learned is drawn in the REC button's colour, selected or
            // not, and skips the usual tab drawing that would cover it.
            if (lane.laneId == lanes.ccLaneLearnId)
            {
                const auto path = lanewidgets::makeLaneTabPath ({ chip.getX() + 0.5f, chipY, juce::jmax (0.0f, a.chipWidth - 1), chipH }, chipY,
                                                                barBottom - s, true, s);
                g.setColour (juce::Colour (0x30ef4444));
                g.fillPath (path);
                g.setColour (juce::Colour (0xffef4444));
                g.strokePath (path, juce::PathStrokeType (1.5f));
                g.setFont (uikit::uiCondensedFontSemiBold (9.5f));
                g.drawText (ccLaneChipText (lane), juce::Rectangle<float> (chip.getX(), chipY, a.chipWidth, barBottom - s - chipY).toNearestInt(),
                            juce::Justification::centred, true);
                continue;
            }
            // The id alone does not select a chip: ccLaneId may still name a lane while one of the
            // fixed tabs is shown, hence the test for tab 4.
            lanewidgets::drawLaneTab (g, chip, ccLaneChipText (lane), tab == 4 && lane.laneId == ccLaneId, juce::Colour (lane.colour),
                                      9.5f, pointer, s, barBottom);
        }
        const juce::Rectangle<float> add (a.addChip.getX(), chipY, 28.0f * s, chipH);
        // Drawn with an empty label because the plus sign follows separately in a larger font.
        lanewidgets::drawLaneTab (g, add, {}, false, c.themes.accent(), 9.5f, pointer, s, barBottom);
        g.setColour (c.themes.accent());
        g.setFont (uikit::uiFontSemiBold (14.0f));
        g.drawText ("+", add.toNearestInt(), juce::Justification::centred, true);
    }
    // The Strike / Release switch keeps its place beside the scrolled tabs, whole.
    if (tab == 0)
    {
        const bool light = c.themes.isLight();
        for (int i = 0; i < 2; ++i)
        {
            const auto r = a.velocityModes[(size_t) i];
            g.setColour (juce::Colours::black.withAlpha (light ? 0.14f : 0.3f));
            g.fillRoundedRectangle (r.translated (0.0f, 1.5f * s), 3.0f * s);
            lanewidgets::drawVelocityModeTab (g, r, i == 0 ? "Strike" : "Release", lanes.velocityLaneMode == i, c.themes.accent2(),
                                              11.0f, pointer, s);
        }
    }
    // The half-pixel margin keeps rounding leftovers from counting as something to scroll to.
    if (a.tabMaxScroll > 0.5f)
    {
        const float left = a.tabViewport.getX(), right = a.tabViewport.getRight(), fade = 18.0f * s;
        // A fade shows only on a side with more tabs beyond it. With a maximum scroll of 120,
        // position 0 fades the right side, 60 both and 120 the left.
        if (lanes.laneTabScroll > 0.5f)
        {
            g.setGradientFill (juce::ColourGradient (laneColour, left, 0, laneColour.withAlpha (0.0f), left + fade, 0, false));
            g.fillRect (left, barTop + 1, fade, barHeight - 1);
        }
        if (lanes.laneTabScroll < a.tabMaxScroll - 0.5f)
        {
            g.setGradientFill (juce::ColourGradient (laneColour.withAlpha (0.0f), right - fade, 0, laneColour, right, 0, false));
            g.fillRect (right - fade, barTop + 1, fade, barHeight - 1);
        }
    }
    for (int side = 0; side < 2; ++side)
    {
        const auto r = a.tabScrollArrows[(size_t) side];
        // The layout leaves both arrows empty when the tabs fit or when the room is too small to
        // hold them.
        if (r.isEmpty())
            continue;
        // Dimmed at the end it points to: the row goes no further that way.
        const bool further = side == 0 ? lanes.laneTabScroll > 0.5f : lanes.laneTabScroll < a.tabMaxScroll - 0.5f;
        const bool hovered = r.contains (pointer);
        const auto ink = c.themes.isLight() ? juce::Colour (0xff1e293b) : juce::Colour (0xffe2e8f0);
        g.setColour (ink.withAlpha (hovered && further ? 0.22f : 0.1f));
        g.fillRoundedRectangle (r, 3.0f * s);
        g.setColour (ink.withAlpha (further ? 0.9f : 0.3f));
        const float w = juce::jmin (r.getWidth() * 0.3f, 5.0f * s), h = juce::jmin (r.getHeight() * 0.3f, 8.0f * s);
        const auto centre = r.getCentre();
        // Mirrors one shape for both sides: at 1 the tip lies left of the centre, at -1 right of
        // it.
        const float d = side == 0 ? 1.0f : -1.0f;
        juce::Path chevron;
        chevron.startNewSubPath (centre.x + d * w * 0.5f, centre.y - h * 0.5f);
        chevron.lineTo (centre.x - d * w * 0.5f, centre.y);
        chevron.lineTo (centre.x + d * w * 0.5f, centre.y + h * 0.5f);
        g.strokePath (chevron, juce::PathStrokeType (juce::jmax (1.2f, 1.6f * s), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
} // namespace

// Lays out and paints the whole panel, and changes lanes on the way: the layout replaces its areas
// and may move the tab scroll to reveal a newly selected tab. The caller gets back the covered
// area in whole pixels, rounded outwards.
juce::Rectangle<int> drawExpressionPanel (const RollPaintContext& c, LanesState& lanes)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto& panel = c.state.panels.expression;
    const auto& theme = c.themes.currentTheme();
    const float s = geo.uiScale();
    const auto grid = geo.noteGridArea();
    const float barTop = grid.getBottom();
    const float barHeight = (float) panel.bandHeight;
    const float width = (float) geo.width(), height = (float) geo.height();
    const auto laneColour = theme.laneColour();
    const auto bar = lanewidgets::expressionBarColour (laneColour, theme);
    const auto accent = c.themes.accent();
    // The label uses the accent colour, except on a bright bar in a light theme with a pale
    // accent, where dark ink keeps it readable.
    const auto labelColour = bar.getBrightness() <= 0.5f ? accent
                             : (c.themes.isLight() && accent.getPerceivedBrightness() > 0.7f ? juce::Colour (0xff1b2432) : accent);
    // A closing panel counts as open until its progress has all but reached zero, so the lane
    // stays drawn during the animation.
    const bool open = panel.open || panel.progress > 0.001f;
    const auto& ccLanes = c.lanes != nullptr ? *c.lanes : noLanes;
    // From here on tab is used instead of panel.laneKind: if the chosen CC lane has been removed,
    // layout, buttons, ruler and lane all fall back to velocity together.
    const int tab = shownLaneTab (panel.laneKind, panel.laneId, ccLanes);

    ExpressionBarInputs in;
    in.scale = s;
    in.barTop = barTop;
    in.barHeight = barHeight;
    in.componentWidth = width;
    in.gridRight = grid.getRight();
    if (c.state.panels.helpShown)
        in.helpPanel = helpPanelBoxes (geo).panel; // the collapsed bar's slot stops short of the help card
    in.open = open;
    in.tab = tab;
    in.ccLaneId = panel.laneId;
    in.lanes = &ccLanes;
    // This is a reference to lanes.areas, not a copy, so resetting or laying out the areas further
    // down would change the rectangles still to be drawn.
    const auto& a = layoutExpressionBar (in, lanes);
    const float w = expressionLabelWidth (s);
    // The toggle starts at x 0, so its width is also where the label box ends and the tabs' side
    // begins.
    const float tabsX = a.toggle.getWidth();

    if (open)
    {
        g.setColour (laneColour);
        g.fillRect (0.0f, barTop + barHeight, width, juce::jmax (0.0f, height - barTop - barHeight));
    }
    lanewidgets::drawExpressionLabelBox (g, bar, barTop, tabsX, barHeight, 3.0f * s, ! open);
    g.setColour (labelColour);
    g.setFont (uikit::uiCondensedFontSemiBold (12.5f));
    g.drawText ("EXPRESSION", (int) (12.0f * s), (int) barTop, (int) (w + 4), (int) barHeight, juce::Justification::centredLeft, true);
    if (open)
    {
        // Open, the toggle shows the roll's small tab with its down arrow: a click folds the panel.
        const auto& tabPicture = iconpictures::shared().tab();
        const auto box = juce::Rectangle<float> (16.0f * s, 13.0f * s).withCentre ({ 27.0f * s + w + 4, barTop + barHeight / 2 });
        g.drawImage (tabPicture, box, juce::RectanglePlacement::stretchToFit);
    }
    else
        drawChevron (g, 27.0f * s + w + 4, barTop + barHeight / 2, s, true, bar);
    // Collapsed, only the toggle is claimed and nothing below is painted. A toggle 142.6 wide is
    // reported as 143.
    if (! open)
        return juce::Rectangle<float> (0.0f, barTop, tabsX, barHeight).getSmallestIntegerContainer();

    g.setColour (juce::Colour (0x2effffff));
    g.fillRect (tabsX, barTop + 6 * s, juce::jmax (s, 1.0f), barHeight - 12 * s);

    const auto pointer = c.state.hover.mouse;
    // The four fixed tabs index the arm flags directly, which is why tab 4 must take the other
    // branch. CC lanes are looked up by id, and one without an entry counts as not armed.
    const bool recLit = tab < 4 ? lanes.expressionRecArm[(size_t) tab]
                                : (lanes.ccLaneRecArm.count (panel.laneId) != 0 && lanes.ccLaneRecArm.at (panel.laneId));
    // On the velocity tab the layout fills only the rec rectangle, and lock is filled for a CC
    // lane alone. The others keep the empty rectangle they were reset to.
    lanewidgets::drawPanelButton (g, a.simplify, "SIMP", false, accent, 9.5f, false, pointer, s);
    lanewidgets::drawPanelButton (g, a.rec, "REC", recLit, juce::Colour (0xffef4444), 9.5f, true, pointer, s);
    lanewidgets::drawPanelButton (g, a.lock, "LOCK", lanes.ccLockToNotes, juce::Colour (0xfff59e0b), 9.5f, false, pointer, s);
    lanewidgets::drawPanelButton (g, a.snap, "SNAP", lanes.expressionSnap, c.themes.playColour(), 9.5f, false, pointer, s);
    drawTabStrip (c, lanes, tab, panel.laneId, barTop, barHeight, laneColour);
    // Needs the areas of this paint's layout, since the gap in its top line follows the selected
    // tab.
    const auto cursors = drawRuler (c, lanes, tab);
    if (tab == 0)
        drawVelocityLane (c, lanes);
    else if (tab < 4)
        drawExpressionCurveLane (c, lanes, tab);
    else
        drawCcAutomationLane (c, lanes, panel.laneId);
    // Comes after the lane, whose background would otherwise cover the lines.
    drawCursorsThroughLane (g, cursors, geo.expressionLaneArea().toFloat().getY(), height, accent);
    return juce::Rectangle<float> (0.0f, barTop, width, juce::jmax (0.0f, height - barTop)).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
