/*
 * Draws a small folding box at the bottom centre of the roll that shows the playback mode and,
 * unfolded, offers AUTO and TRIGGER buttons. Press, hover, the cover and paint each work out the
 * box anew from the roll's size and the shared folded state, and each asks shown first, so they
 * agree on where it is and whether it is there. The choice itself goes through choosePlaybackMode;
 * the box keeps nothing but whether it is unfolded.
 */
#include "pianoroll/press/PlaybackModeBox.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/press/HeaderControlPresses.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cstring>

namespace glimmerkey::pianoroll::playbackModeBox
{
namespace
{
// The toggle band is 24 px against a folded height of 22, so the whole folded box works as the
// toggle.
constexpr int boxWidth = 280, expandedHeight = 100, collapsedHeight = 22, footGap = 8, toggleBand = 24;
const char* const modeNames[] = { "AUTO", "TRIGGER" };

// The one state object that press changes and paint reads; a copy would leave the drawing behind
// the clicks.
PlaybackModeBoxState& boxOf (const RollContext& context)
{
    return context.registries.folderStates.get<PlaybackModeBoxState>();
}

juce::Rectangle<int> boundsIn (const RollContext& context)
{
    const auto& g = context.surface.geometry();
    return bounds (g.width(), g.height(), boxOf (context).expanded);
}
} // namespace

juce::Rectangle<int> bounds (int rollWidth, int rollHeight, bool expanded) noexcept
{
    const int h = expanded ? expandedHeight : collapsedHeight;
    // The bottom edge stays 8 px above the roll's, so the box unfolds upwards: in a roll of 1000
    // by 600 it starts at x 360 and at y 570 folded or 492 unfolded.
    return { (rollWidth - boxWidth) / 2, rollHeight - footGap - h, boxWidth, h };
}

juce::Rectangle<int> modeButton (juce::Rectangle<int> box, int mode) noexcept
{
    // For a box at x 360 AUTO covers 455 to 520 and TRIGGER 524 to 589, leaving 4 px between them.
    // Painting and hit tests share these boxes.
    return { box.getX() + (mode == 0 ? 95 : 164), box.getY() + 42, 65, 20 };
}

bool shown (const RollState& state, const RollLayout& layout, juce::Rectangle<int> area) noexcept
{
    const auto& panel = state.panels.expression;
    // The box stays away while the expression panel is open and until its sliding has all but
    // ended.
    if (panel.open || panel.progress > 0.001f)
        return false;
    const auto box = area.toFloat();
    if (box.intersects (panel.expressionTab))
        return false;
    // It also gives way to the expression tab and the mode pills rather than cover them. The ids
    // are C strings, so they are compared by content.
    for (const auto& target : layout.targets)
        if (std::strcmp (target.id, "modePill") == 0 && box.intersects (target.bounds))
            return false;
    return true;
}

bool press (const RollContext& context, const RollPress& p)
{
    auto& box = boxOf (context);
    const auto area = boundsIn (context);
    if (! shown (context.state, context.surface.layout(), area))
        return false;
    const auto at = p.point().roundToInt();
    if (! area.contains (at))
        return false;
    // Folding and choosing exclude each other, so a press that unfolds the box can't also hit a
    // button that has just appeared.
    if (at.y < area.getY() + toggleBand)
        box.expanded = ! box.expanded;
    else if (box.expanded)
        for (int mode = 0; mode < 2; ++mode)
            if (modeButton (area, mode).contains (at))
                choosePlaybackMode (context, mode);
    // A press between the controls changes nothing but is taken all the same, so it does not reach
    // the notes below.
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& pointer)
{
    const auto& box = boxOf (context);
    const auto area = boundsIn (context);
    if (! shown (context.state, context.surface.layout(), area))
        return false;
    const auto at = pointer.point().roundToInt();
    if (! area.contains (at))
        return false;
    bool onControl = at.y < area.getY() + toggleBand;
    // The buttons count only while unfolded: they start 42 px down, below the folded box.
    for (int mode = 0; mode < 2 && box.expanded; ++mode)
        onControl = onControl || modeButton (area, mode).contains (at);
    if (box.expanded && modeButton (area, 0).contains (at))
        context.state.hover.controlHint = "Auto Mode  |  Playback follows DAW transport automatically";
    else if (box.expanded && modeButton (area, 1).contains (at))
        context.state.hover.controlHint = "Trigger Mode  |  Play MIDI notes on your keyboard to start/stop playback from cue points";
    context.host.setRollCursor (onControl ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    return true;
}

// Returns the area it drew in, one pixel larger on each side, or an empty rectangle when the box
// is not shown.
juce::Rectangle<int> paint (const RollPaintContext& c, const PlaybackModeBoxState& box)
{
    const auto area = bounds (c.geometry.width(), c.geometry.height(), box.expanded);
    if (! shown (c.state, c.layout, area))
        return {};
    auto& g = c.g;
    const auto r = area.toFloat();
    const auto accent = c.themes.accent();
    const int mode = c.state.tool.playbackMode;
    const auto& hover = c.state.hover;
    const auto over = [&hover] (juce::Rectangle<int> rect) { return hover.mouseInside && rect.toFloat().contains (hover.mouse); };

    g.setColour (juce::Colour (0xEA0F1523));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x73));
    g.drawRoundedRectangle (r.reduced (0.5f), 6.0f, 0.8f);

    // The top strip: the mode in force and which way a click folds the box.
    const auto top = r.withHeight ((float) juce::jmin (toggleBand, area.getHeight()));
    const bool topHovered = over (top.toNearestInt());
    g.setFont (uikit::uiCondensedFontSemiBold (11.0f));
    g.setColour (juce::Colour (0xFF94A3B8));
    g.drawText ("PLAYBACK", top.withTrimmedLeft (12.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (topHovered ? 0xFFFFFFFF : 0xFFDBE4F0));
    g.drawText (juce::String (mode == 1 ? "TRIGGER" : (mode == 0 ? "AUTO" : "OFF")), top.withTrimmedLeft (80.0f),
                juce::Justification::centredLeft, false);
    juce::Path chevron;
    const float cx = top.getRight() - 16.0f, cy = top.getCentreY();
    // Points down while unfolded and up while folded, the way the box's top edge will move.
    if (box.expanded)
        chevron.addTriangle (cx - 4.0f, cy - 2.0f, cx + 4.0f, cy - 2.0f, cx, cy + 3.0f);
    else
        chevron.addTriangle (cx - 4.0f, cy + 2.0f, cx + 4.0f, cy + 2.0f, cx, cy - 3.0f);
    g.setColour (topHovered ? accent : accent.withAlpha (0.7f));
    g.fillPath (chevron);
    if (! box.expanded)
        return area.expanded (1);

    g.setColour (juce::Colour (0x33FFFFFF));
    g.fillRect (juce::Rectangle<float> (r.getX() + 8.0f, r.getY() + (float) toggleBand, r.getWidth() - 16.0f, 1.0f));
    for (int m = 0; m < 2; ++m)
    {
        const auto button = modeButton (area, m).toFloat();
        // Any mode other than 0 and 1 lights neither button, and the strip above then reads OFF.
        const bool lit = mode == m, hovered = over (button.toNearestInt());
        g.setColour (lit ? accent.withAlpha (0.3f) : juce::Colour (hovered ? 0xFF1A2436 : 0xFF111827));
        g.fillRoundedRectangle (button, 4.0f);
        g.setColour (lit ? accent : juce::Colour (hovered ? 0xFF64748B : 0xFF334155));
        g.drawRoundedRectangle (button.reduced (0.5f), 4.0f, lit ? 1.2f : 0.8f);
        g.setFont (uikit::uiFontSemiBold (10.5f));
        g.setColour (lit ? juce::Colours::white : juce::Colour (0xFFC3CFDD));
        g.drawText (modeNames[m], button, juce::Justification::centred, false);
    }
    return area.expanded (1);
}

void registerPlaybackModeBox (RollRegistries& r)
{
    // The paint pass keeps this reference, so the state must stay at the same address for as long
    // as the pass is bound.
    const auto& box = r.folderStates.get<PlaybackModeBoxState>();
    r.presses.bind ("playbackModeBox", press);
    // Uses the same box and the same shown test as press, so a hidden box covers nothing.
    r.presses.addCover ([] (const RollContext& context, juce::Point<float> at) {
        const auto area = boundsIn (context);
        return area.toFloat().contains (at) && shown (context.state, context.surface.layout(), area);
    });
    r.hover.bindMove ("playbackModeBox", hover);
    r.paintPasses.bind ("drawPlaybackModeBox", [&box] (const RollPaintContext& c) { return paint (c, box); });
}
} // namespace glimmerkey::pianoroll::playbackModeBox
