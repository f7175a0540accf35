/*
 * Places, paints and answers the small pill that offers the warp shortcut near the selection box.
 * No position is stored: press and hover call place again with the current selection box, so a hit
 * is tested against the present layout. An empty result contains no point, so a dismissed or
 * unplaceable hint ignores the mouse without a check of its own.
 */
#include "pianoroll/notes/WarpHint.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/SelectionBoxPainting.h"
#include "pianoroll/paint/RepeatSpan.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/transform/FreeTransformSession.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::warpHint
{
namespace
{
// Used both to measure the pill and to draw its text, so the two must keep sharing one font for
// the text to fit.
juce::Font hintFont() { return uikit::uiCondensedFontSemiBold (11.5f); }

} // namespace

juce::String text()
{
#if JUCE_MAC
    return "Cmd+T to Warp";
#else
    return "Ctrl+T to Warp";
#endif
}

Boxes place (const RollGeometry& geometry, const RollState& state, const prefs::Preferences& preferences, juce::Rectangle<float> box)
{
    if (preferences.warpHintDismissed || box.getWidth() <= 0.0f)
        return {};
    const auto grid = geometry.noteGridArea();
    // The 18 is 9 px of padding on either side of the text, and the 24 is the close button. The
    // same 9 and 24 are trimmed in draw, so change them together.
    const float width = hintFont().getStringWidthFloat (text()) + 18.0f + 24.0f, height = 24.0f;
    // The inner jmax keeps the upper limit from falling below the lower one in a narrow grid. For
    // a grid from 0 to 400 and a pill 130 wide, a box at 350 puts the pill at 266.
    const float x = juce::jlimit (grid.getX() + 4.0f, juce::jmax (grid.getX() + 4.0f, grid.getRight() - width - 4.0f), box.getX());
    // Starting 40 px up leaves a 16 px gap under the 24 px pill, and the segment buttons claim 14
    // more. If that rises too near the grid's top, the pill goes below the box with the same gap,
    // or 2 px above the grid's bottom at the lowest.
    float y = box.getY() - 40.0f - (showsSegmentButtons (state) ? 14.0f : 0.0f);
    if (y < grid.getY() + 2.0f)
        y = juce::jmin (box.getBottom() + 16.0f, grid.getBottom() - 26.0f);
    // This can still fail after the move below, when the grid is too short to hold the pill at
    // all.
    if (y < grid.getY() || y + height > grid.getBottom())
        return {};
    Boxes b;
    b.pill = { x, y, width, height };
    b.close = b.pill.withTrimmedLeft (width - 24.0f);
    return b;
}

void draw (const RollPaintContext& c, const Boxes& boxes)
{
    if (boxes.pill.isEmpty())
        return;
    auto& g = c.g;
    const auto pill = boxes.pill;
    g.setColour (juce::Colour (0xEA0F1523));
    g.fillRoundedRectangle (pill, 5.0f);
    // The cast selects the 0 to 255 overload of withAlpha over the float one, so 0x73 is about 45
    // percent.
    g.setColour (c.themes.accent().withAlpha ((juce::uint8) 0x73));
    g.drawRoundedRectangle (pill, 5.0f, 0.8f);
    g.setColour (juce::Colour (0xFFDBE4F0));
    g.setFont (hintFont());
    g.drawText (text(), pill.withTrimmedLeft (9.0f).withTrimmedRight (24.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0x33FFFFFF));
    g.fillRect (juce::Rectangle<float> (boxes.close.getX(), pill.getY() + 5.0f, 1.0f, 14.0f));
    const auto cross = juce::Rectangle<float> (8.0f, 8.0f).withCentre (boxes.close.getCentre());
    g.setColour (juce::Colour (0xFFC3CFDD));
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 1.7f);
    g.drawLine ({ cross.getBottomLeft(), cross.getTopRight() }, 1.7f);
}

bool press (const RollContext& context, const RollPress& press)
{
    auto* preferences = context.services.preferences;
    if (preferences == nullptr || press.mods.isPopupMenu())
        return false;
    const auto boxes = place (context.surface.geometry(), context.state, *preferences,
                              selectionBoxPainting::shownSelectionBox (context.state, context.surface.geometry(), context.model.notes()));
    if (! boxes.pill.contains (press.point()))
        return false;
    // The close button lies inside the pill, so it has to be tested before the rest of the pill
    // counts as the body.
    if (boxes.close.contains (press.point()))
    {
        // Setting the flag makes place return empty boxes from now on, and the repaint below then
        // removes the pill.
        preferences->warpHintDismissed = true;
        preferences->save();
    }
    else
        freetransform::toggleFreeTransform (context);
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& pointer)
{
    const auto* preferences = context.services.preferences;
    if (preferences == nullptr)
        return false;
    const auto boxes = place (context.surface.geometry(), context.state, *preferences,
                              selectionBoxPainting::shownSelectionBox (context.state, context.surface.geometry(), context.model.notes()));
    if (! boxes.pill.contains (pointer.point()))
        return false;
    context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    return true;
}
} // namespace glimmerkey::pianoroll::warpHint
