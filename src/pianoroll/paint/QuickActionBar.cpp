/*
 * Lays out, animates and draws a column of buttons at the right edge: eight action rows, a flip
 * button, a chevron that folds the bar, and two extras that slide out to the left. quickBarBoxes()
 * works out the rectangles from state and geometry, and both layoutQuickBarTargets() and
 * drawQuickActionBar() use it, so presses land on what is drawn. advanceQuickBarSlides() moves the
 * slide values those boxes are built from and marks the layout stale when one changes. Texts,
 * icons and press targets of the actions share one row index.
 */
#include "pianoroll/paint/QuickActionBar.h"

#include "pianoroll/paint/RollIconPictures.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/core/PaintProbe.h"
#include "pianoroll/paint/QuickBarIcons.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "uikit/ShadowPictures.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiStyleKit.h"

#include <cmath>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
using uikit::ShadowPictures;

constexpr int actionRows = 8;
constexpr double slideMs = 180.0;
constexpr double closeAfterMs = 150.0;
// Index of Arpeggiate in the tables below; quickBarBoxes() gives this row no gear.
constexpr int arpeggiateRow = 6;

const char* const actionTexts[actionRows] = {
    "Ramp  |  Click: ramp the selection  |  Gear: settings",
    "LFO  |  Click: add the last LFO  |  Gear: settings",
    "Strum  |  Click: strum with the last settings  |  Gear: settings",
    "Join  |  Click: join the selected notes  |  Gear: settings",
    "Chop  |  Click: chop with the last settings  |  Gear: settings",
    "Detune  |  Click: detuned unison with the last settings  |  Gear: settings",
    "Arpeggiate  |  Generate arpeggiation from selected notes",
    "Quantize  |  Click: quantize with the last settings  |  Gear: settings",
};
// In the same order as actionTexts, since both are read with the row index.
const char* const shortNames[actionRows] = { "Ramp", "LFO", "Strum", "Join", "Chop", "Detune", "Arp", "Quantize" };

bool isCollapsed (const RollState& state) noexcept
{
    return state.panels.quickBarCollapsed;
}

/** Advances one slide; true while it moves or waits to close. */
bool advanceSlide (SlideOut& slide, double now)
{
    // A pending leave closes the slide once more than 150 ms have passed, and the same call then
    // starts the way back.
    if (slide.open && slide.leavePending && now - slide.leaveMs > closeAfterMs)
    {
        slide.open = false;
        slide.leavePending = false;
    }
    const float target = slide.open ? 1.0f : 0.0f;
    // The new slide starts from the value reached so far, so turning back midway does not jump:
    // closed at 0.4, it runs from 0.4 to 0 over a full 180 ms.
    if (target != slide.target)
    {
        slide.startValue = slide.value;
        slide.target = target;
        slide.startMs = now;
    }
    if (now < slide.startMs) // the clock wrapped: finish the slide rather than stall it
        slide.startMs = now - slideMs;
    const double t = juce::jlimit (0.0, 1.0, (now - slide.startMs) / slideMs);
    // Quick at first and slow at the end: 90 ms in, t is 0.5 and eased is 1 - 0.125 = 0.875.
    const double eased = 1.0 - std::pow (1.0 - t, 3.0);
    slide.value = (float) (slide.startValue + (slide.target - slide.startValue) * eased);
    if (! std::isfinite (slide.value))
        slide.value = slide.target;
    // A pending leave counts as movement even while the value stands still, because the wait can
    // only end in a later call.
    return t < 1.0 || slide.leavePending;
}

juce::Colour scaled (juce::Colour c, float f) noexcept
{
    return darken (c, f);
}

void dropShadow (ShadowPictures& shadows, juce::Graphics& g, const juce::Path& shape, float bodyAlpha)
{
    // At most 96 of 255, for a fully opaque body; a body at 0.35 gets a shadow of 34.
    const int alpha = juce::jmin (255, juce::roundToInt (bodyAlpha * 96.0f));
    if (alpha <= 0)
        return;
    shadows.draw (g, shape, juce::Colours::black.withAlpha ((juce::uint8) alpha), 4, { 0, 3 });
}

// The button colours, worked out once per paint by lookOf() and handed to the draw functions
// below.
struct Look
{
    juce::Colour fill, edge, highlight;
    bool buttonLight = false; ///< the button colour counts as light
    juce::Colour buttonColour;
};

Look lookOf (const prefs::ThemeStore& themes)
{
    const bool light = themes.isLight();
    Look l;
    l.fill = themes.buttonFill (juce::Colour (light ? 0xffe2e8f0 : 0xff0a0e18), false);
    l.edge = themes.buttonEdge (juce::Colour (light ? 0xffcbd5e1 : 0xff050810));
    l.highlight = themes.buttonHighlight (juce::Colour (light ? 0xff94a3b8 : 0xff475569));
    // A buttonBg of 0 counts as not set, and the light or dark theme decides instead.
    const auto bg = themes.currentTheme().buttonBg;
    l.buttonLight = bg != 0 ? brightnessOf (juce::Colour (bg)) > 0.5f : light;
    l.buttonColour = bg != 0 ? juce::Colour (bg) : juce::Colour (light ? 0xffe2e8f0 : 0xff0a0e18);
    return l;
}

void fillGradient (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom, float corner)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
    g.fillRoundedRectangle (r, corner);
}

/** The pressed-in look of an active button in `colour` (the accent, or the play colour). */
void drawActiveBody (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, float s, bool bottomLine)
{
    fillGradient (g, r, scaled (colour, 0.8333333f), scaled (colour, 0.6451613f), 5.0f * s);
    // The lines stop short of both ends by the corner radius, so they do not stick out past the
    // rounded corners.
    const float x0 = r.getX() + 5.0f * s, x1 = r.getRight() - 5.0f * s;
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillRect (juce::Rectangle<float> (x0, r.getY(), x1 - x0, 1.5f));
    if (bottomLine)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (x0, r.getBottom() - 1.5f, x1 - x0, 1.5f));
    }
    g.setColour (scaled (colour, 0.58823526f));
    g.drawRoundedRectangle (r, 5.0f * s, 0.8f);
}

// `a` fades the fill, the top line and the outline alike, which lets a button look faint without a
// selection or fade in as it slides out.
void drawNormalBody (juce::Graphics& g, juce::Rectangle<float> r, const Look& look, float a, float s, bool topLine)
{
    fillGradient (g, r, alphaTimes (look.fill, a), alphaTimes (look.edge, a), 5.0f * s);
    if (topLine)
    {
        g.setColour (alphaTimes (juce::Colour (look.buttonLight ? 0x10000000u : 0x15ffffffu), a));
        g.fillRect (juce::Rectangle<float> (r.getX() + 5.0f * s, r.getY(), r.getWidth() - 10.0f * s, 1.0f));
    }
    g.setColour (alphaTimes (look.highlight, a));
    g.drawRoundedRectangle (r, 5.0f * s, 0.8f);
}

/** Fills build their edge tables over the whole clip, and while the roll paints its grid that
    clip is the roll's height: each button's body and icon are drawn with the clip cut to the
    button (its outline and the smoothing of its edge included), so a repaint costs what the
    button's own pixels cost. `shown` is false when none of the button is in the clip. */
struct CutToButton
{
    CutToButton (juce::Graphics& g, juce::Rectangle<float> r)
        : keep (g), shown (g.reduceClipRegion (r.expanded (2.0f).getSmallestIntegerContainer()))
    {
    }
    // Declared before `shown` because members are initialised in that order: the state has to be
    // saved before the clip is cut, or the cut would outlast this object.
    const juce::Graphics::ScopedSaveState keep;
    const bool shown;
};

juce::Rectangle<float> iconBox (juce::Rectangle<float> button, float s)
{
    return juce::Rectangle<float> (16.5f * s, 16.5f * s).withCentre (button.getCentre());
}

void drawActionButtons (const RollPaintContext& c, ShadowPictures& shadows, const QuickBarBoxes& boxes, const Look& look,
                        bool selection)
{
    auto& g = c.g;
    const auto& bar = c.state.quickBar;
    const float s = boxes.scale;
    const auto accent = c.themes.accent();
    for (int row = 0; row < actionRows; ++row)
    {
        const auto r = boxes.buttons[(size_t) row];
        // A row whose gear is open keeps its highlight when the pointer moves off it and onto the
        // gear.
        const bool gearHere = bar.gear.open && bar.gearRow == row;
        const bool hovered = bar.hoveredButton == row || gearHere;
        // Idle, with no selection and the bar at full opacity, this gives 0.75 x 0.35 = 0.2625. An
        // open gear lifts its row to the bar's full opacity even with nothing selected.
        const float a = bar.opacity * (hovered ? 1.0f : 0.75f) * (selection || gearHere ? 1.0f : 0.35f);
        juce::Path shape;
        shape.addRectangle (r);
        // Drawn before the clip is cut to the button, since the shadow reaches outside it.
        dropShadow (shadows, g, shape, a);
        const CutToButton cut (g, r);
        if (! cut.shown)
            continue;
        // Without a selection the pointer makes the button stronger but does not give it the
        // pressed-in look.
        const bool active = hovered && selection;
        if (active)
            drawActiveBody (g, r, accent, s, true);
        else
            drawNormalBody (g, r, look, a, s, true);

        juce::Colour icon = juce::Colours::white;
        if (! active)
        {
            icon = perceivedBrightness (look.buttonColour) > 0.5f ? juce::Colour (0xff1e293b) : juce::Colour (0xffdbe4f0);
            icon = at (icon, hovered ? 1.0f : (selection ? 0.72f : 0.32f));
        }
        drawQuickBarIcon (g, row, iconBox (r, s), icon);
    }
}

void drawFlipPair (const RollPaintContext& c, ShadowPictures& shadows, const QuickBarBoxes& boxes, const Look& look,
                   bool selection)
{
    auto& g = c.g;
    const auto& bar = c.state.quickBar;
    const float s = boxes.scale;
    const bool light = c.themes.isLight();
    const bool open = bar.flipPair.open;
    const float d = (selection ? 1.0f : 0.35f) * bar.opacity * (open ? 1.0f : 0.75f);
    const auto main = boxes.mainFlip;
    // The cut lives only as long as this statement, so the wider clip is back before the second
    // button is drawn.
    if (const CutToButton cut (g, main); cut.shown)
    {
        juce::Colour icon;
        if (open && selection)
        {
            drawActiveBody (g, main, c.themes.playColour(), s, false);
            icon = light ? juce::Colour (0xff0f172a) : juce::Colours::white;
        }
        else
        {
            drawNormalBody (g, main, look, d, s, false);
            icon = at (juce::Colour (light ? 0xff1e293b : 0xffcbd5e1), open ? 1.0f : (selection ? 0.72f : 0.28f));
        }
        // The main icon shows the direction in flipVertical and the second button the opposite
        // one, as quickBarHoverText() words them.
        drawFlipIcon (g, bar.flipVertical, iconBox (main, s), icon);
    }

    const float v = bar.flipPair.value;
    if (boxes.secondFlip.isEmpty())
        return;
    // It slides out from under the main button, which keeps its presses where they overlap.
    const juce::Graphics::ScopedSaveState underMain (g);
    g.excludeClipRegion (main.getSmallestIntegerContainer());
    juce::Path shape;
    shape.addRoundedRectangle (boxes.secondFlip, 5.0f * s);
    // Comes after the exclusion above, so the shadow does not darken the main button either. It
    // fades in with the slide value.
    dropShadow (shadows, g, shape, d * v);
    const CutToButton cut (g, boxes.secondFlip);
    if (! cut.shown)
        return;
    drawNormalBody (g, boxes.secondFlip, look, d * v, s, false);
    drawFlipIcon (g, ! bar.flipVertical, iconBox (boxes.secondFlip, s),
                  at (juce::Colour (light ? 0xff1e293b : 0xffcbd5e1), 0.72f * v));
}

void drawGear (const RollPaintContext& c, ShadowPictures& shadows, const QuickBarBoxes& boxes, const Look& look)
{
    // A box that is not empty also means gearRow is a valid row, because quickBarBoxes() checks
    // that first; the index into the buttons below relies on it.
    if (boxes.gear.isEmpty())
        return;
    auto& g = c.g;
    const auto& bar = c.state.quickBar;
    const float s = boxes.scale, v = bar.gear.value;
    const auto r = boxes.gear;
    // It slides out from under its row's button, which keeps its presses where they overlap.
    const juce::Graphics::ScopedSaveState underButton (g);
    g.excludeClipRegion (boxes.buttons[(size_t) bar.gearRow].getSmallestIntegerContainer());
    juce::Path shape;
    shape.addRoundedRectangle (r, 5.0f * s);
    dropShadow (shadows, g, shape, v);
    const CutToButton cut (g, r);
    if (! cut.shown)
        return;
    fillGradient (g, r, alphaTimes (look.fill, v), alphaTimes (look.edge, v), 5.0f * s);
    if (bar.gearHovered)
    {
        g.setColour (alphaTimes (c.themes.accent(), v));
        g.drawRoundedRectangle (r, 5.0f * s, 1.2f);
    }
    else
    {
        g.setColour (alphaTimes (look.highlight, v));
        g.drawRoundedRectangle (r, 5.0f * s, 0.8f);
    }
    const auto glyph = perceivedBrightness (look.fill) > 0.5f ? juce::Colour (0xff1e293b) : juce::Colour (0xffe2e8f0);
    uikit::drawSvgPathIcon (g, uikit::gearIconPath(), r.reduced (r.getWidth() * 0.24f), at (glyph, v), 1.7f * s);
}

/** The fold chevron: the roll's chevron picture, turned down while the bar is folded and up while
    it is open, faint until the pointer is over it. */
void drawChevron (const RollPaintContext& c, const QuickBarBoxes& boxes, const juce::Image& chevron)
{
    auto& g = c.g;
    const auto r = boxes.chevron;
    const bool hovered = c.state.quickBar.chevronHovered;
    if (hovered)
    {
        g.setColour (juce::Colour (0xcc1e293b));
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour (juce::Colour (0xff334155));
        g.drawRoundedRectangle (r, 3.0f, 0.7f);
    }
    // Without a picture the hover plate above still shows.
    if (! chevron.isValid())
        return;
    // At scale 1 the box is 32 x 18, so the side is 18 x 1.2 = 21.6, slightly more than the box's
    // height.
    const float side = juce::jmin (r.getWidth(), r.getHeight()) * 1.2f;
    const float quarter = juce::MathConstants<float>::halfPi * (boxes.collapsed ? 1.0f : -1.0f);
    // The picture's centre goes to the origin first, so that the turn and the scaling happen
    // around it; the last step moves it to the middle of the box.
    const auto place = juce::AffineTransform::translation (-0.5f * (float) chevron.getWidth(), -0.5f * (float) chevron.getHeight())
                           .rotated (quarter)
                           .scaled (side / (float) chevron.getWidth())
                           .translated (r.getCentre());
    g.setOpacity (hovered ? 0.85f : 0.3f);
    g.drawImageTransformed (chevron, place);
    // The graphics context is shared with what is drawn afterwards, so the opacity is put back.
    g.setOpacity (1.0f);
}

void probeLabel (const RollPaintContext& c, const char* label)
{
    if (c.probe != nullptr)
        c.probe->record (label);
}
} // namespace

// Shrinks the bar to the room it has. 359 is its height at scale 1: nine rows of 38 less the last
// gap of 5 make 337, then come 4 and the chevron's 18. With u = 1, 300 available gives 0.836,
// while 180 would give 0.501 and is held at 0.55. At 120 or less the scale stays at u, and with u
// = 1 quickBarBoxes() then folds the bar.
float quickBarScale (float u, float available) noexcept
{
    if (available > 120.0f && available < 359.0f * u)
        return u * juce::jmax (available / (359.0f * u), 0.55f);
    return u;
}

// A primary note alone is enough, even with the notes list empty, and an id of 0 counts as a note.
bool quickBarHasSelection (const RollState& state) noexcept
{
    return state.selection.primaryId >= 0 || ! state.selection.notes.empty();
}

QuickBarBoxes quickBarBoxes (const RollState& state, const RollGeometry& geometry)
{
    QuickBarBoxes b;
    const float u = geometry.uiScale();
    const auto grid = geometry.noteGridArea();
    // The lowest y the bar may use: above the status strip, inside the grid and, while the quick
    // start panel shows, no lower than its top.
    float lower = juce::jmin (geometry.statusStripY() - 4.0f, grid.getBottom());
    if (state.panels.quickStartShown)
        lower = juce::jmin (lower, state.panels.quickStartTop);
    // The gap at the top is taken at `u`, since the final scale depends on this result. With the
    // grid at 40, u = 1 and `lower` at 400 this is 346, so the scale becomes 346 / 359 = 0.964.
    const float available = lower - (grid.getY() + 8.0f * u) - 6.0f;
    const float s = b.scale = quickBarScale (u, available);
    const float W = (float) geometry.width();
    b.columnX = W - 36.0f * s - 4.0f * s;
    // A room too short for the column even at its smallest shows the bar folded to its chevron,
    // so it never runs over the buttons below it; it unfolds again when the room comes back.
    b.collapsed = isCollapsed (state) || 359.0f * s > available + 0.5f;
    const float top = grid.getY() + 8.0f * s;
    // Folded, the chevron moves up to where the first row would start; open, it sits 4 below the
    // flip button, whose lower edge is at 337 x s.
    b.chevron = { W - 38.0f * s, b.collapsed ? top : top + 337.0f * s + 4.0f, 32.0f * s, 18.0f * s };
    // The button boxes are not set in this case, so callers test `collapsed` before they use them.
    if (b.collapsed)
        return b;

    // Rows repeat every 38 and are 33 high, which leaves gaps of 5: row 2 starts 76 x s below the
    // top.
    const auto rowBox = [&] (int row) { return juce::Rectangle<float> (b.columnX, top + 38.0f * s * (float) row, 36.0f * s, 33.0f * s); };
    for (int row = 0; row < actionRows; ++row)
        b.buttons[(size_t) row] = rowBox (row);
    // The flip button takes the ninth row, right after the actions.
    b.mainFlip = rowBox (actionRows);
    const auto& bar = state.quickBar;
    // Fully out, the second button lies 41 to the left: the width of 36 and a gap of 5. At 0.01 or
    // less it gets no box, and so neither drawing nor press target.
    if (bar.flipPair.value > 0.01f)
        b.secondFlip = b.mainFlip.withX (b.columnX - 41.0f * s * bar.flipPair.value);
    // The gear is 33 wide, so a shift of 38 leaves the same gap of 5. gearRow is checked here so
    // that later code can index with it.
    if (bar.gear.value > 0.01f && bar.gearRow >= 0 && bar.gearRow < actionRows && bar.gearRow != arpeggiateRow)
        b.gear = { b.columnX - 38.0f * s * bar.gear.value, rowBox (bar.gearRow).getY(), 33.0f * s, 33.0f * s };
    return b;
}

juce::String quickBarHoverText (const RollState& state, const char* id, int index)
{
    const bool selection = quickBarHasSelection (state);
    const juce::String needsSelection = selection ? "" : "  |  (Select notes first)";
    // The ids compared here must match those layoutQuickBarTargets() registers. An unknown id or a
    // row out of range ends in an empty text.
    if (std::strcmp (id, "quickBarButton") == 0 && index >= 0 && index < actionRows)
        return actionTexts[index] + needsSelection;
    if (std::strcmp (id, "quickBarFlip") == 0)
    {
        // The main button flips in the main direction, the second one the other way.
        const bool vertical = (index == 0) == state.quickBar.flipVertical;
        return juce::String (vertical ? "Flip Vertical  |  Mirror pitch (up/down)" : "Flip Horizontal  |  Reverse note order")
               + needsSelection;
    }
    if (std::strcmp (id, "quickBarGear") == 0 && index >= 0 && index < actionRows)
        return juce::String (shortNames[index]) + " settings";
    if (std::strcmp (id, "quickBarChevron") == 0)
        return isCollapsed (state) ? "Expand toolbar  |  Show RAMP / LFO / STRUM / JOIN / CHOP / UNISON"
                                   : "Collapse toolbar  |  Hide action buttons";
    return {};
}

void layoutQuickBarTargets (const RollState& state, const RollGeometry& geometry, RollLayout& layout)
{
    if (! geometry.hasGrid())
        return;
    const auto b = quickBarBoxes (state, geometry);
    if (! b.collapsed)
    {
        // The gear and the second flip slide out from under the button the pointer is on, so
        // they go in first: where they still overlap it, its press is the button's (the later
        // target wins), as its highlight and hint already say.
        if (! b.gear.isEmpty())
            layout.addTarget ("quickBarGear", b.gear, state.quickBar.gearRow);
        if (! b.secondFlip.isEmpty())
            layout.addTarget ("quickBarFlip", b.secondFlip, 1);
        for (int row = 0; row < actionRows; ++row)
            layout.addTarget ("quickBarButton", b.buttons[(size_t) row], row);
        layout.addTarget ("quickBarFlip", b.mainFlip, 0);
    }
    // Added in both states, as it is the only target the bar has while it is folded.
    layout.addTarget ("quickBarChevron", b.chevron);
}

// Answers for a given time without changing the slide. The limit agrees with advanceSlide(): at
// exactly 150 ms both still treat it as open.
bool quickBarSlideShown (const SlideOut& slide, double nowMs) noexcept
{
    return slide.open && (! slide.leavePending || nowMs - slide.leaveMs <= closeAfterMs);
}

bool advanceQuickBarSlides (RollState& state, double nowMs)
{
    auto& bar = state.quickBar;
    const float flipBefore = bar.flipPair.value, gearBefore = bar.gear.value;
    // Both slides advance before the results are combined; called inside the || below, a moving
    // flip pair would keep the gear from advancing.
    const bool flipMoving = advanceSlide (bar.flipPair, nowMs);
    const bool gearMoving = advanceSlide (bar.gear, nowMs);
    // The boxes follow these values, so the press targets have to be laid out again.
    if (bar.flipPair.value != flipBefore || bar.gear.value != gearBefore)
        state.layoutStale = true;
    return flipMoving || gearMoving;
}

// Returns whole pixels that cover the boxes drawn, or an empty rectangle without a grid. The
// shadows are not counted in.
juce::Rectangle<int> drawQuickActionBar (const RollPaintContext& c, RollPaintMemory& m, const RollIconPictures& pictures)
{
    if (! c.geometry.hasGrid())
        return {};
    const auto boxes = quickBarBoxes (c.state, c.geometry);
    probeLabel (c, "  qab: after fit rule");
    juce::Rectangle<float> drawn = boxes.chevron;
    if (! boxes.collapsed)
    {
        const auto look = lookOf (c.themes);
        const bool selection = quickBarHasSelection (c.state);
        drawActionButtons (c, m.shadows, boxes, look, selection);
        probeLabel (c, "  qab: after 8 buttons");
        drawFlipPair (c, m.shadows, boxes, look, selection);
        probeLabel (c, "  qab: after flip pair");
        drawGear (c, m.shadows, boxes, look);
        probeLabel (c, "  qab: after join flyout");
        // The first row and the flip button are the two ends of the column, so their union covers
        // the rows between them.
        drawn = drawn.getUnion (boxes.buttons[0]).getUnion (boxes.mainFlip);
        if (! boxes.secondFlip.isEmpty())
            drawn = drawn.getUnion (boxes.secondFlip);
        if (! boxes.gear.isEmpty())
            drawn = drawn.getUnion (boxes.gear);
    }
    probeLabel (c, "  qab: before chevron");
    drawChevron (c, boxes, pictures.chevron());
    return drawn.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
