/*
 * Computes, paints and registers the help panel, which shows either a searchable shortcut list or,
 * in editor mode, a tab of key bindings or one of mouse modifiers. helpPanelBoxes turns the window
 * size and scale into fixed boxes for both modes, and the painting and the hit targets both start
 * from those boxes. Scrolling runs through helpScrollbar, which derives the limit and the thumb
 * from the content height; clampHelpScroll writes the limited value back into the state, while the
 * painters limit their own copy. Rows of the editor come from shared helpers, so a change to their
 * geometry moves the picture and the targets together.
 */
#include "pianoroll/paint/HelpOverlay.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHelpOverlayState.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/HelpRows.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Row heights before scaling. The painting and the scroll limit both multiply by these, so a
// height typed in directly at one place would make the last rows unreachable or leave blank space
// after them.
constexpr float listRowHeight = 32.0f;
constexpr float keyRowPitch = 38.0f;

/** Darkening by d divides each channel by 1 + d. */
juce::Colour darkerBy (juce::Colour c, float d) noexcept
{
    // With d = 0.5 the factor is 2/3, so a channel of 150 becomes 100; d = 0 leaves the colour as
    // it is.
    return darken (c, 1.0f / (1.0f + d));
}

// Only sets the fill and draws nothing. The caller has to fill its shape next, before any
// setColour replaces the gradient.
void gradient (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
}

// Leaves `font` and `colour` set on the graphics context, so a caller that draws on afterwards
// must set its own colour again.
void text (juce::Graphics& g, const juce::String& t, juce::Rectangle<float> box, const juce::Font& font, juce::Colour colour,
           juce::Justification j)
{
    g.setFont (font);
    g.setColour (colour);
    drawTextIn (g, t, box, j);
}

/** A rounded tab button: `top` to `bottom` gradient, outline, centred label. */
void tabButton (juce::Graphics& g, juce::Rectangle<float> r, float s, juce::Colour top, juce::Colour bottom,
                juce::Colour outline, const juce::String& label, const juce::Font& font, juce::Colour labelColour,
                juce::Colour topLine = {})
{
    const auto shape = uikit::roundedTabPath (r, 6.0f * s, 6.0f * s);
    gradient (g, r, top, bottom);
    g.fillPath (shape);
    // The default colour is fully transparent, so callers that pass no `topLine` get no highlight.
    if (! topLine.isTransparent())
    {
        g.setColour (topLine);
        // Inset by 6 px at scale 1 on both ends to keep clear of the rounded corners. The
        // thickness is one unscaled pixel.
        g.fillRect (juce::Rectangle<float> (r.getX() + 6.0f * s, r.getY() + 1.0f, r.getWidth() - 12.0f * s, 1.0f));
    }
    g.setColour (outline);
    g.strokePath (shape, juce::PathStrokeType (0.8f * s));
    text (g, label, r, font, labelColour, juce::Justification::centred);
}

// A larger `bottomDarken` gives a darker lower edge: 0.4 divides the accent's channels by 1.4,
// against 1.1 at the top.
void accentButton (juce::Graphics& g, juce::Rectangle<float> r, float s, juce::Colour accent, const juce::String& label,
                   const juce::Font& font, float bottomDarken)
{
    tabButton (g, r, s, darkerBy (accent, 0.1f), darkerBy (accent, bottomDarken), darkerBy (accent, 0.5f), label, font,
               juce::Colours::white, juce::Colours::white.withAlpha (0.18f));
}

void drawScrollbar (const RollPaintContext& c, const HelpScrollbar& bar)
{
    // helpScrollbar leaves the track empty when the content fits its band, so a list without
    // overflow shows no bar.
    if (bar.track.isEmpty())
        return;
    auto& g = c.g;
    g.setColour (juce::Colour (0x28000000));
    g.fillRoundedRectangle (bar.track, bar.track.getWidth() * 0.5f);
    const auto& help = c.state.help;
    juce::Colour thumb (0xff475569);
    // Dragging is tested first because the pointer can be over the thumb during a drag, and the
    // full accent must win then.
    if (help.thumbDragged)
        thumb = c.themes.accent();
    else if (help.thumbHovered)
        thumb = c.themes.accent().withAlpha (0.85f);
    g.setColour (thumb);
    const float corner = bar.track.getWidth() * 0.5f; // 4 px at the scale
    // The thumb sits one pixel inside its box, so its radius shrinks by one as well to stay
    // parallel to the track: 4 becomes 3 at scale 1. The lower bound keeps a very small scale from
    // giving a negative radius.
    g.fillRoundedRectangle (bar.thumb.reduced (1.0f), juce::jmax (0.0f, corner - 1.0f));
    if (help.thumbDragged || help.thumbHovered)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x38));
        g.fillRoundedRectangle ({ bar.thumb.getX() + 1.0f, bar.thumb.getY() + 1.0f, bar.thumb.getWidth() - 2.0f, 2.0f }, 1.0f);
    }
}

void drawFrame (const RollPaintContext& c, const HelpPanelBoxes& b)
{
    auto& g = c.g;
    const float s = b.scale;
    g.setColour (juce::Colour (0xcc000000));
    // Dims the whole window, not just the area round the panel, so it has to come before anything
    // of the panel.
    g.fillRect (juce::Rectangle<int> (c.geometry.width(), c.geometry.height()));
    const auto p = b.panel;
    g.setColour (juce::Colour (0x55000000));
    // The shadow is the panel's own shape moved down 3 px at scale 1. The panel is painted over
    // it, which leaves mainly a strip below the bottom edge.
    g.fillRoundedRectangle (p.translated (0.0f, 3.0f * s), 8.0f * s);
    gradient (g, p, juce::Colour (0xf4141c2c), juce::Colour (0xf40b111c));
    g.fillRoundedRectangle (p, 8.0f * s);
    g.setColour (juce::Colour (0x2affffff));
    // A stroke is centred on its outline, so pulling the box in by half the line width keeps the
    // border inside the panel.
    g.drawRoundedRectangle (p.reduced (s * 0.5f), 8.0f * s, s);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (juce::Rectangle<float> (p.getX() + 8.0f * s, p.getY() + 1.0f, p.getWidth() - 16.0f * s, s));
}

void drawSearch (const RollPaintContext& c, const HelpPanelBoxes& b)
{
    auto& g = c.g;
    const float s = b.scale;
    const auto r = b.search;
    const auto& search = c.state.help.search;
    g.setColour (juce::Colour (0xff080c14));
    g.fillRoundedRectangle (r, 6.0f * s);
    // An accent outline shows that a search text is filtering the list.
    g.setColour (search.isEmpty() ? juce::Colour (0x22ffffff) : c.themes.accent().withAlpha (0.6f));
    g.drawRoundedRectangle (r, 6.0f * s, s);
    const juce::Colour grey (0xff64748b);
    g.setColour (grey);
    const float cy = r.getCentreY();
    // The magnifier: at scale 1 the lens covers 6 to 13 px from the field's left edge and the
    // handle ends at 15.5 px. The text starts at 22 px and so stays clear of it.
    g.drawEllipse (r.getX() + 10.0f * s - 4.0f * s, cy - 5.0f * s, 7.0f * s, 7.0f * s, 1.2f * s);
    g.drawLine (r.getX() + 12.0f * s, cy + 1.5f * s, r.getX() + 15.5f * s, cy + 5.0f * s, 1.4f * s);
    const juce::Rectangle<float> field (r.getX() + 22.0f * s, r.getY(), r.getWidth() - 24.0f * s, r.getHeight());
    if (search.isEmpty())
        text (g, "Search shortcuts...", field, uikit::uiFont (12.0f), grey, juce::Justification::centredLeft);
    else
        text (g, search, field, uikit::uiFont (12.0f), juce::Colours::white, juce::Justification::centredLeft);
}

void drawListTabs (const RollPaintContext& c, const HelpPanelBoxes& b)
{
    auto& g = c.g;
    const float s = b.scale;
    const auto accent = c.themes.accent();
    const auto font = uikit::uiCondensedFontSemiBold (9.0f);
    // The count of eight is shared with helpPanelBoxes, which divides the width by it, and with
    // layoutHelpOverlayTargets; all three loops have to change together.
    for (int i = 0; i < 8; ++i)
    {
        const auto r = b.tabs[(size_t) i];
        const bool selected = c.state.help.tab == i;
        gradient (g, r, selected ? darkerBy (accent, 0.1f) : juce::Colour (0xe0101625),
                  selected ? darkerBy (accent, 0.45f) : juce::Colour (0xf0080c14));
        g.fillRoundedRectangle (r, 4.0f * s);
        g.setColour (selected ? darkerBy (accent, 0.55f) : juce::Colour (0xff3b475a));
        g.drawRoundedRectangle (r, 4.0f * s, s);
        text (g, helpTabName (i), r, font, selected ? juce::Colours::white : juce::Colour (0xff9fb0c6),
              juce::Justification::centred);
    }
}

juce::Rectangle<int> drawList (const RollPaintContext& c, const HelpPanelBoxes& b, const prefs::ShortcutRegistry& registry)
{
    auto& g = c.g;
    const float s = b.scale;
    const auto& help = c.state.help;
    const auto grey = juce::Colour (0xff64748b);
    const float cx = b.content.getX(), cw = b.content.getWidth();
    text (g, "GLIMMERKEY SHORTCUTS", { cx, b.panel.getY() + 16.0f * s, cw, 20.0f * s }, uikit::uiCondensedFontSemiBold (15.0f),
          juce::Colours::white, juce::Justification::centredLeft);
    text (g, "? closes  |  type to search", { b.panel.getRight() - 220.0f * s, b.panel.getY() + 16.0f * s, 200.0f * s, 20.0f * s },
          uikit::uiFont (10.0f), grey, juce::Justification::centredRight);
    drawSearch (c, b);
    drawListTabs (c, b);

    const auto rows = helpRows (registry);
    // `listed` holds indices into `rows`, not rows, so `rows` must stay alive and unchanged as
    // long as `listed` is used.
    const auto listed = listedHelpRows (rows, help.tab, help.search);
    // Used both to measure the keys and to draw them; with two different fonts the labels would
    // not fit their chips.
    const auto keyFont = uikit::uiCondensedFontSemiBold (11.0f);
    float widest = 0.0f;
    for (const int i : listed)
        widest = juce::jmax (widest, textWidth (keyFont, rows[(size_t) i].keys));
    // The key column fits the widest listed keys but is at least 200 px at scale 1 and at most
    // half the panel. Widest keys of 100 px give 128 and so 200; 240 px give 268; on a 780 px
    // panel nothing goes beyond 390. As only listed rows are measured, the column can change width
    // while the user searches.
    const float kw = juce::jmin (juce::jmax (200.0f * s, widest + 28.0f * s), b.panel.getWidth() * 0.5f);

    const auto strip = b.headerStrip;
    g.setColour (juce::Colour (0xff0b111c));
    g.fillRoundedRectangle (strip, 4.0f * s);
    g.setColour (juce::Colour (0x22ffffff));
    g.drawRoundedRectangle (strip, 4.0f * s, 0.8f * s);
    const auto headFont = uikit::uiCondensedFontSemiBold (8.5f);
    text (g, "SHORTCUT", { cx + 10.0f * s, strip.getY(), kw, strip.getHeight() }, headFont, juce::Colour (0xff8a98ad),
          juce::Justification::centredLeft);
    // The heading and the row texts share this left edge, which keeps the action column straight.
    const float actionX = cx + 10.0f * s + kw + 8.0f * s;
    text (g, "ACTION", { actionX, strip.getY(), cw - (actionX - cx), strip.getHeight() }, headFont, juce::Colour (0xff8a98ad),
          juce::Justification::centredLeft);

    const float rowH = listRowHeight * s;
    const auto bar = helpScrollbar (b.trackX, b.listBand, (float) listed.size() * rowH, help.scroll, s);
    // Painting can't change the state, so it limits a local copy of the scroll. The finite test is
    // needed because jlimit lets a NaN through, which would then spoil every row position.
    const float scroll = juce::jlimit (0.0f, bar.maxScroll, std::isfinite (help.scroll) ? help.scroll : 0.0f);
    {
        // Rows cut by the band's edge must not run into the header strip or the footer. The saved
        // state ends with this block, so the scrollbar and footer below are drawn unclipped.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (b.listBand.getSmallestIntegerContainer());
        const auto actionFont = uikit::uiFont (13.0f);
        for (size_t n = 0; n < listed.size(); ++n)
        {
            const float top = b.listBand.getY() + (float) n * rowH - scroll;
            // Rows wholly outside the band are skipped. This only saves work, as the clip would
            // hide them anyway.
            if (top + rowH < b.listBand.getY() || top > b.listBand.getBottom())
                continue;
            const juce::Rectangle<float> row (cx, top, cw, rowH);
            // Stripes follow the position in the filtered list, so they alternate under any search
            // and move with their rows while scrolling.
            if (n % 2 == 0)
            {
                g.setColour (juce::Colour (0x0affffff));
                g.fillRoundedRectangle (row, 3.0f * s);
            }
            const auto& r = rows[(size_t) listed[n]];
            // The chip is 16 px wider than its text at scale 1. The column reserved 28 px beyond
            // the widest text, so until the half-panel cap applies a chip can't touch the action
            // text.
            const juce::Rectangle<float> chip (cx + 10.0f * s, row.getCentreY() - 10.0f * s,
                                               textWidth (keyFont, r.keys) + 16.0f * s, 20.0f * s);
            gradient (g, chip, juce::Colour (0xff1c2534), juce::Colour (0xff101724));
            g.fillRoundedRectangle (chip, 4.0f * s);
            g.setColour (juce::Colour (0xff3b475a));
            g.drawRoundedRectangle (chip, 4.0f * s, 0.8f * s);
            text (g, r.keys, chip, keyFont, juce::Colour (0xffe2e8f0), juce::Justification::centred);
            text (g, r.action, { actionX, top, cx + cw - actionX, rowH }, actionFont, juce::Colour (0xffb6c2d4),
                  juce::Justification::centredLeft);
        }
    }
    drawScrollbar (c, bar);

    const float footerY = b.close.getY();
    // Counts the rows left by the tab and the search, not all the commands there are.
    text (g, juce::String ((int) listed.size()) + " commands", { cx, footerY, 200.0f * s, 36.0f * s }, uikit::uiFont (11.0f), grey,
          juce::Justification::centredLeft);
    const auto buttonFont = uikit::uiCondensedFontSemiBold (11.0f);
    tabButton (g, b.customize, s, juce::Colour (0xff1c2534), juce::Colour (0xff101724), juce::Colour (0xff475569),
               "CUSTOMIZE SHORTCUTS", buttonFont, juce::Colour (0xffe2e8f0));
    accentButton (g, b.close, s, c.themes.accent(), "CLOSE", buttonFont, 0.4f);
    return b.panel.getSmallestIntegerContainer();
}

void drawKeyChip (juce::Graphics& g, juce::Rectangle<float> chip, float s, juce::Colour fill, const juce::String& label,
                  juce::Colour labelColour, const juce::Font& font)
{
    g.setColour (fill);
    g.fillRoundedRectangle (chip, 5.0f * s);
    text (g, label, chip, font, labelColour, juce::Justification::centred);
}

void drawKeysTab (const RollPaintContext& c, const HelpPanelBoxes& b, const prefs::ShortcutRegistry& registry)
{
    auto& g = c.g;
    const float s = b.scale;
    const auto& help = c.state.help;
    const auto accent = c.themes.accent();
    // Gives the keys bar only because drawEditor calls this method in editor mode with tab 0; for
    // the modifier tab the same call returns an empty bar.
    const auto bar = currentHelpScrollbar (c.state, c.geometry, registry);
    const float scroll = juce::jlimit (0.0f, bar.maxScroll, std::isfinite (help.editorScroll) ? help.editorScroll : 0.0f);
    const auto chipFont = uikit::uiFontSemiBold (14.0f);
    const auto changed = juce::Colour (0xff2563eb), unchanged = juce::Colour (0xff334155);
    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (b.keysBand.getSmallestIntegerContainer());
        const auto& order = prefs::ShortcutRegistry::actionDisplayOrder();
        // The targets are built from this same row helper. Moving a chip here instead of there
        // would separate the picture from the area that reacts.
        for (const auto& row : visibleHelpKeyRows (b, scroll))
        {
            const int a = row.action;
            const bool rebinding = help.listening && help.listeningAction == a;
            // The stripe needs the position in the full display order. Counting only the visible
            // rows would make the stripes flip whenever a row scrolls out at the top.
            const size_t n = (size_t) (std::find (order.begin(), order.end(), a) - order.begin());
            if (rebinding || n % 2 == 0)
            {
                g.setColour (juce::Colour (rebinding ? 0xff1e3a5fu : 0x0cffffffu));
                g.fillRoundedRectangle (row.row, 5.0f * s);
            }
            // One answer for the whole action colours both chips, so a change to either key turns
            // each bound chip of the row blue.
            const bool atDefault = registry.isDefaultBinding (a);
            // Waiting for a key is tested before the bound key, so "..." replaces the old letter
            // on the one chip being rebound; the other chip keeps its normal look. A missing main
            // key shows as a red "none", whereas a missing alternate is ordinary and shows a grey
            // "+".
            if (rebinding && ! help.listeningAlternate)
                drawKeyChip (g, row.primary, s, accent, "...", juce::Colours::white, chipFont);
            else if (registry.hasKey (a))
                drawKeyChip (g, row.primary, s, atDefault ? unchanged : changed, registry.keyLetter (a), juce::Colours::white,
                             chipFont);
            else
                drawKeyChip (g, row.primary, s, juce::Colour (0x40ef4444), "none", juce::Colour (0xffef4444),
                             uikit::uiFontSemiBold (12.0f));

            if (rebinding && help.listeningAlternate)
                drawKeyChip (g, row.alternate, s, juce::Colour (0x20ffffff), "...", accent, chipFont);
            else if (registry.hasAltKey (a))
                drawKeyChip (g, row.alternate, s, atDefault ? unchanged : changed, registry.altKeyLetter (a),
                             juce::Colours::white, chipFont);
            else
                drawKeyChip (g, row.alternate, s, juce::Colour (0x20ffffff), "+", juce::Colour (0xff64748b), chipFont);

            const float cx = b.content.getX(), cw = b.content.getWidth();
            // At scale 1 the chips end 104 px into the row, so the name starts at 114 px. It stops
            // 96 px before the right edge, leaving 6 px before the category column.
            text (g, registry.bindingName (a), { cx + 114.0f * s, row.top, cw - 210.0f * s, keyRowPitch * s },
                  uikit::uiFont (14.0f), juce::Colour (0xffe2e8f0), juce::Justification::centredLeft);
            text (g, registry.binding (a).category, { cx + cw - 90.0f * s, row.top, 80.0f * s, keyRowPitch * s },
                  uikit::uiFont (12.0f), juce::Colour (0xff64748b), juce::Justification::centredRight);
        }
    }
    drawScrollbar (c, bar);
}

void drawModifiersTab (const RollPaintContext& c, const HelpPanelBoxes& b, const prefs::ShortcutRegistry& registry)
{
    auto& g = c.g;
    const float s = b.scale;
    text (g, "Click modifier to cycle: Ctrl / Alt / Shift", b.modifierLine, uikit::uiFont (13.0f), juce::Colour (0xff94a3b8),
          juce::Justification::centredLeft);
    int n = 0;
    // These rows are neither scrolled nor clipped, and the tab has no scrollbar.
    for (const auto& row : helpModifierRows (b))
    {
        const int gesture = row.gesture;
        const bool conflict = registry.modifierConflicts (gesture);
        // A conflict paints its row red whatever its position; otherwise every second row is
        // striped, counted by `n`.
        if (conflict || n % 2 == 0)
        {
            g.setColour (juce::Colour (conflict ? 0x30ef4444u : 0x0cffffffu));
            g.fillRoundedRectangle (row.row, 5.0f * s);
        }
        // Conflict comes first: red hides whether the modifier is default grey or changed blue.
        const auto chip = conflict ? juce::Colour (0xffdc2626)
                                   : juce::Colour (registry.isModifierAtDefault (gesture) ? 0xff334155u : 0xff2563ebu);
        const auto& entry = registry.modifierBinding (gesture);
        drawKeyChip (g, row.chip, s, chip, prefs::ShortcutRegistry::modifierName (entry), juce::Colours::white,
                     uikit::uiFontSemiBold (13.0f));
        const float x = b.content.getX() + 80.0f * s, w = b.content.getWidth() - 100.0f * s;
        text (g, entry.label, { x, row.row.getY(), w, 24.0f * s }, uikit::uiFont (14.0f),
              juce::Colour (conflict ? 0xfffca5a5u : 0xffe2e8f0u), juce::Justification::centredLeft);
        // The two lines of text share the 46 px row at scale 1: the label takes 0 to 24 and this
        // one 22 to 42. A conflict message takes the hint's place, so the row never grows.
        const juce::Rectangle<float> second (x, row.row.getY() + 22.0f * s, w, 20.0f * s);
        if (conflict)
            text (g, "Conflicts with " + registry.conflictingGestureName (gesture), second, uikit::uiFontSemiBold (12.0f),
                  juce::Colour (0xffef4444), juce::Justification::centredLeft);
        else
            text (g, entry.hint, second, uikit::uiFont (12.0f), juce::Colour (0xff64748b), juce::Justification::centredLeft);
        ++n;
    }
}

juce::Rectangle<int> drawEditor (const RollPaintContext& c, const HelpPanelBoxes& b, const prefs::ShortcutRegistry& registry)
{
    auto& g = c.g;
    const float s = b.scale;
    const auto& help = c.state.help;
    const auto accent = c.themes.accent();
    gradient (g, b.editorHeader, juce::Colour (0xf2141418), juce::Colour (0xf2121216));
    g.fillRect (b.editorHeader);
    const float cx = b.content.getX(), py = b.panel.getY();
    text (g, "Customize Shortcuts", { cx, py + 10.0f * s, b.content.getWidth(), 24.0f * s }, uikit::uiFontSemiBold (18.0f),
          juce::Colours::white, juce::Justification::centredLeft);
    text (g, "Work in progress - rebinding may cause unexpected interactions", { cx, py + 32.0f * s, b.content.getWidth(), 18.0f * s },
          uikit::uiFontSemiBold (12.0f), juce::Colour (0xfffbbf24), juce::Justification::centredLeft);
    text (g, "Click to rebind  |  RClick clear  |  Esc cancel",
          { b.content.getRight() - 320.0f * s, b.editorHeader.getY() + 12.0f * s, 300.0f * s, 18.0f * s }, uikit::uiFont (11.0f),
          juce::Colour (0xff64748b), juce::Justification::centredLeft);

    const char* const tabNames[] = { "Keys", "Modifiers" };
    for (int i = 0; i < 2; ++i)
    {
        // The index has the same meaning as `editorTab` and the value given to the "helpEditorTab"
        // targets: 0 for keys, 1 for modifiers.
        const auto r = b.editorTabs[(size_t) i];
        if (help.editorTab == i)
            accentButton (g, r, s, accent, tabNames[i], uikit::uiFontSemiBold (16.0f), 0.4f);
        else
            tabButton (g, r, s, juce::Colour (0xe0080c14), juce::Colour (0xf0040810), juce::Colour (0xff475569), tabNames[i],
                       uikit::uiFontSemiBold (16.0f), juce::Colour (0xff94a3b8), juce::Colour (0x15ffffff));
    }
    if (help.editorTab == 0)
        drawKeysTab (c, b, registry);
    else
        drawModifiersTab (c, b, registry);

    const auto footerFont = uikit::uiFontSemiBold (14.0f);
    tabButton (g, b.reset, s, juce::Colour (0xff5f1a1a), juce::Colour (0xff3f0d0d), juce::Colour (0xffef4444).withAlpha (0.4f),
               "Reset Defaults", footerFont, juce::Colour (0xfffca5a5));
    // Whatever width is left of the reset button. On a narrow panel that difference can fall below
    // zero, so it is held at an empty box.
    const juce::Rectangle<float> message (cx, b.footerLine.getY(), juce::jmax (0.0f, b.reset.getX() - 8.0f * s - cx),
                                          b.footerLine.getHeight());
    // A modifier conflict takes the message line from any status text and mutes the Done button.
    // This changes the look only: layoutHelpOverlayTargets adds "helpDone" in either case.
    if (registry.anyModifierConflict())
    {
        tabButton (g, b.done, s, juce::Colour (0xe0101820), juce::Colour (0xf0040810), juce::Colour (0xff475569), "Done",
                   footerFont, juce::Colour (0xff94a3b8));
        text (g, "Resolve modifier conflicts to continue", message, uikit::uiFontSemiBold (12.0f), juce::Colour (0xffef4444),
              juce::Justification::centredLeft);
    }
    else
    {
        accentButton (g, b.done, s, accent, "Done", footerFont, 0.4f);
        if (help.statusMessage.isNotEmpty())
        {
            // A status naming a taken key and a kept Shift form can be long: it wraps onto a
            // second line, never cut.
            g.setFont (uikit::uiFont (12.0f));
            g.setColour (juce::Colour (help.statusRefusesAKey() ? 0xfffca5a5 : 0xfffbbf24));
            // The 2 is the line limit, and the 1.0 is the smallest horizontal scale, so the
            // letters are not squeezed to make the text fit.
            g.drawFittedText (help.statusMessage, message.toNearestInt(), juce::Justification::centredLeft, 2, 1.0f);
        }
    }
    return b.panel.getSmallestIntegerContainer();
}
} // namespace

// Fills the boxes of both modes whatever the state, so a caller must pick those of the mode that
// is showing. Nothing here depends on the scroll; scrolled rows are worked out from the bands
// afterwards.
HelpPanelBoxes helpPanelBoxes (const RollGeometry& geometry)
{
    HelpPanelBoxes b;
    // The scale is kept in the result because the row helpers receive only these boxes, not the
    // geometry.
    const float s = b.scale = geometry.uiScale();
    const float W = (float) geometry.width(), H = (float) geometry.height();
    // The panel keeps at least 20 unscaled pixels of margin on each side. A 1000 x 600 window at
    // scale 1 gives a panel of 780 x 560 at (110, 20). A window under 40 px gives a size of zero,
    // not a negative one.
    const float pw = juce::jmax (0.0f, juce::jmin (780.0f * s, W - 40.0f));
    const float ph = juce::jmax (0.0f, juce::jmin (720.0f * s, H - 40.0f));
    b.panel = juce::Rectangle<float> (pw, ph).withCentre ({ W * 0.5f, H * 0.5f });
    const float px = b.panel.getX(), py = b.panel.getY();
    const float cx = px + 20.0f * s, cw = juce::jmax (0.0f, pw - 40.0f * s);
    b.content = { cx, py, cw, ph };
    // The track is 8 px wide at scale 1 and ends exactly at the content's right edge, so it lies
    // over the last 8 px of the rows, not beside them. The key rows' category text ends 10 px
    // before that edge.
    b.trackX = b.panel.getRight() - 28.0f * s;

    b.search = { cx, py + 44.0f * s, cw, 26.0f * s };
    const float tabsTop = b.search.getBottom() + 8.0f * s;
    // Eight tabs leave seven gaps of 4 px, hence 28. With content 740 px wide at scale 1 each tab
    // gets (740 - 28) / 8 = 89 px.
    const float tabW = juce::jmax (0.0f, (cw - 28.0f * s) / 8.0f);
    for (int i = 0; i < 8; ++i)
        b.tabs[(size_t) i] = { cx + (float) i * (tabW + 4.0f * s), tabsTop, tabW, 20.0f * s };
    b.headerStrip = { cx, tabsTop + 28.0f * s, cw, 20.0f * s };
    const float listBottom = b.panel.getBottom() - 70.0f * s;
    // The band takes the height left between the strip and 70 px above the panel's bottom at scale
    // 1, which is 18 px clear of the footer. In a panel too short for both it becomes empty
    // instead of negative.
    b.listBand = { cx, b.headerStrip.getBottom(), cw, juce::jmax (0.0f, listBottom - b.headerStrip.getBottom()) };
    const float footerY = b.panel.getBottom() - 52.0f * s;
    b.close = { cx + cw - 96.0f * s, footerY, 96.0f * s, 36.0f * s };
    // Footer buttons are placed from right to left, each from its neighbour, so widening Close
    // pushes this one along.
    b.customize = { b.close.getX() - 10.0f * s - 190.0f * s, footerY, 190.0f * s, 36.0f * s };

    const float editorTabsTop = py + 56.0f * s;
    // Half the width of the pair: two tabs of 160 px and the 6 px between them make 326 px, so
    // starting 163 px left of the middle centres them.
    const float tabsLeft = b.panel.getCentreX() - 163.0f * s;
    b.editorTabs[0] = { tabsLeft, editorTabsTop, 160.0f * s, 40.0f * s };
    b.editorTabs[1] = b.editorTabs[0].translated (166.0f * s, 0.0f);
    const float editorTabsBottom = editorTabsTop + 40.0f * s;
    // Reaches 6 px below the tabs at scale 1, then shrinks on all sides so that its fill does not
    // cover the panel's border.
    b.editorHeader = juce::Rectangle<float> (px, py, pw, editorTabsBottom + 6.0f * s - py).reduced (s);
    const float keysTop = editorTabsBottom + 10.0f * s;
    // Ends 4 px above the footer line at scale 1, so that a key row cut off at the bottom does not
    // touch the buttons.
    b.keysBand = { cx, keysTop, cw, juce::jmax (0.0f, b.panel.getBottom() - 54.0f * s - keysTop) };
    b.modifierLine = { cx, editorTabsBottom + 14.0f * s, cw, 22.0f * s };
    b.footerLine = { cx, b.panel.getBottom() - 50.0f * s, cw, 36.0f * s };
    b.done = { b.panel.getRight() - 20.0f * s - 80.0f * s, b.footerLine.getY(), 80.0f * s, 36.0f * s };
    b.reset = { b.done.getX() - 10.0f * s - 140.0f * s, b.footerLine.getY(), 140.0f * s, 36.0f * s };
    return b;
}

// `contentHeight` and `scroll` are in pixels, already scaled. For a band of 364 and 40 rows of 32
// px the content is 1280, so maxScroll is 916 and the thumb about 104 px high. A scroll of 458 is
// half way and puts the thumb half way along its free travel of about 260 px.
HelpScrollbar helpScrollbar (float trackX, juce::Rectangle<float> band, float contentHeight, float scroll, float s)
{
    HelpScrollbar bar;
    bar.maxScroll = juce::jmax (0.0f, contentHeight - band.getHeight());
    // Past this point the content is higher than a band of positive height, so neither division
    // below can be by zero.
    if (bar.maxScroll <= 0.0f || band.getHeight() <= 0.0f)
        return bar;
    bar.track = { trackX, band.getY(), 8.0f * s, band.getHeight() };
    // The thumb has the same share of the track as the band has of the content. A minimum of 28 px
    // at scale 1 keeps it easy to grab in long lists, but it never outgrows a band smaller than
    // that.
    const float thumbH = juce::jmin (band.getHeight(), juce::jmax (28.0f * s, band.getHeight() * band.getHeight() / contentHeight));
    // A scroll beyond the limit, left over from a longer list for instance, pins the thumb to the
    // end of the track instead of pushing it out.
    const float at = juce::jlimit (0.0f, 1.0f, std::isfinite (scroll) ? scroll / bar.maxScroll : 0.0f);
    bar.thumb = { trackX, band.getY() + at * (band.getHeight() - thumbH), 8.0f * s, thumbH };
    return bar;
}

// Chooses the bar of the view the state selects, for the key tab's painting, the hit targets and
// clampHelpScroll. In list mode it builds and filters the rows anew on each call.
HelpScrollbar currentHelpScrollbar (const RollState& state, const RollGeometry& geometry, const prefs::ShortcutRegistry& registry)
{
    const auto b = helpPanelBoxes (geometry);
    const auto& help = state.help;
    if (! help.editorMode)
    {
        const auto listed = listedHelpRows (helpRows (registry), help.tab, help.search);
        // Must use the same row count, height and band as drawList, which works out its own bar
        // from rows it already has. If they differed, the thumb would be drawn in one place and
        // grabbed in another.
        return helpScrollbar (b.trackX, b.listBand, (float) listed.size() * listRowHeight * b.scale, help.scroll, b.scale);
    }
    if (help.editorTab != 0)
        return {};
    const auto rows = (float) prefs::ShortcutRegistry::actionDisplayOrder().size();
    return helpScrollbar (b.trackX, b.keysBand, rows * keyRowPitch * b.scale, help.editorScroll, b.scale);
}

// Expects a scroll already limited to the bar's range. Rows partly inside the band are returned
// whole, so a painter has to clip them and a hit target has to be cut to the band.
std::vector<HelpKeyRow> visibleHelpKeyRows (const HelpPanelBoxes& b, float scroll)
{
    std::vector<HelpKeyRow> out;
    const float s = b.scale, cx = b.content.getX();
    float top = b.keysBand.getY() - scroll;
    for (const int action : prefs::ShortcutRegistry::actionDisplayOrder())
    {
        const float rowTop = top;
        // Moves on before the visibility test, because skipped rows take up room too. At scale 1
        // with a scroll of 50, row 0 spans -50 to -12 from the band's top and is dropped, while
        // row 1 spans -12 to 26 and is kept.
        top += keyRowPitch * s;
        if (rowTop + keyRowPitch * s <= b.keysBand.getY() || rowTop >= b.keysBand.getBottom())
            continue;
        HelpKeyRow row;
        row.action = action;
        row.top = rowTop;
        // Two pixels lower than the pitch of 38 at scale 1, which leaves a gap between the row
        // backgrounds.
        row.row = { cx, rowTop, b.content.getWidth(), 36.0f * s };
        row.primary = { cx + 10.0f * s, rowTop + 7.0f * s, 44.0f * s, 24.0f * s };
        // The main chip is 44 px wide at scale 1, so a shift of 50 leaves 6 px between the two.
        row.alternate = row.primary.translated (50.0f * s, 0.0f);
        out.push_back (row);
    }
    return out;
}

std::vector<HelpModifierRow> helpModifierRows (const HelpPanelBoxes& b)
{
    std::vector<HelpModifierRow> out;
    const float s = b.scale, cx = b.content.getX();
    int i = 0;
    for (const int gesture : prefs::ShortcutRegistry::gestureIds())
    {
        // Rows follow each other every 48 px and are 46 px high at scale 1; the third starts 28 +
        // 96 = 124 px below the hint line's top. The increment happens here, so `i` must not be
        // used again within the loop.
        const float top = b.modifierLine.getY() + 28.0f * s + 48.0f * s * (float) i++;
        out.push_back ({ gesture, { cx, top, b.content.getWidth(), 46.0f * s }, { cx + 10.0f * s, top + 10.0f * s, 60.0f * s, 28.0f * s } });
    }
    return out;
}

// Needed after anything that shortens the content or enlarges the window. If a search cuts 40 rows
// to 10 in a band of 364 px, the content is 320 px, the limit 0, and a stored scroll of 900 goes
// back to 0.
void clampHelpScroll (RollState& state, const RollGeometry& geometry, const prefs::ShortcutRegistry& registry)
{
    auto& help = state.help;
    if (! state.panels.helpShown)
        return;
    const float max = currentHelpScrollbar (state, geometry, registry).maxScroll;
    auto& scroll = help.editorMode ? help.editorScroll : help.scroll;
    const float held = juce::jlimit (0.0f, max, std::isfinite (scroll) ? scroll : 0.0f);
    // Written only when it differs, so a valid scroll doesn't cause a new layout each time. A NaN
    // compares unequal to everything and is therefore replaced as well.
    if (held != scroll)
    {
        scroll = held;
        // The targets of the key chips and the thumb were placed with the old scroll and have to
        // be built again.
        state.layoutStale = true;
    }
}

// Targets overlap by design: the panel lies under its controls and the thumb inside its track.
// They are added from the enclosing box to the enclosed one, and that order should be kept.
void layoutHelpOverlayTargets (const RollState& state, const RollGeometry& geometry, const prefs::ShortcutRegistry& registry,
                               RollLayout& layout)
{
    if (! state.panels.helpShown || geometry.width() <= 0 || geometry.height() <= 0)
        return;
    const auto b = helpPanelBoxes (geometry);
    const auto& help = state.help;
    // The whole panel: a press inside it never reaches what lies under the overlay.
    layout.addTarget ("helpPanel", b.panel);
    if (! help.editorMode)
    {
        // The number passed with each target tells equal names apart: here the tab index, further
        // down the action or the gesture.
        for (int i = 0; i < 8; ++i)
            layout.addTarget ("helpTab", b.tabs[(size_t) i], i);
        layout.addTarget ("helpCustomize", b.customize);
        layout.addTarget ("helpClose", b.close);
    }
    else
    {
        layout.addTarget ("helpEditorTab", b.editorTabs[0], 0);
        layout.addTarget ("helpEditorTab", b.editorTabs[1], 1);
        if (help.editorTab == 0)
        {
            // The limit comes from the same bar that drawKeysTab uses, so the chips react where
            // they are painted.
            const float max = currentHelpScrollbar (state, geometry, registry).maxScroll;
            for (const auto& row : visibleHelpKeyRows (b, juce::jlimit (0.0f, max, help.editorScroll)))
            {
                // Chips half outside the band are only hit inside it.
                layout.addTarget ("helpKeyChip", row.primary.getIntersection (b.keysBand), row.action);
                layout.addTarget ("helpAltChip", row.alternate.getIntersection (b.keysBand), row.action);
            }
        }
        else
        {
            for (const auto& row : helpModifierRows (b))
                layout.addTarget ("helpModifierChip", row.chip, row.gesture);
        }
        layout.addTarget ("helpReset", b.reset);
        layout.addTarget ("helpDone", b.done);
    }
    const auto bar = currentHelpScrollbar (state, geometry, registry);
    // The track is empty when everything fits and on the modifier tab, and then there is nothing
    // to drag.
    if (! bar.track.isEmpty())
    {
        layout.addTarget ("helpScrollTrack", bar.track);
        layout.addTarget ("helpScrollThumb", bar.thumb);
    }
}

bool helpOverlayShown (const RollPaintContext& c)
{
    return c.state.panels.helpShown;
}

// Doesn't look at `helpShown` itself; helpOverlayShown answers that separately. The frame goes
// first because both views paint straight onto it, and the returned area is the panel without the
// dimmed surroundings.
juce::Rectangle<int> drawHelpOverlay (const RollPaintContext& c)
{
    if (c.geometry.width() <= 0 || c.geometry.height() <= 0)
        return {};
    const auto& registry = c.shortcuts;
    const auto b = helpPanelBoxes (c.geometry);
    drawFrame (c, b);
    return c.state.help.editorMode ? drawEditor (c, b, registry) : drawList (c, b, registry);
}
} // namespace glimmerkey::pianoroll
