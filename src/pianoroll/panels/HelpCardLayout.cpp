/*
 * Works out what the help card says and where its parts sit, without drawing. pageLines builds the
 * text of a page, and boxesFor turns its line count, the grid geometry and the open renderer row
 * into rectangles; currentBoxes runs this chain for a live roll. The page number is process-wide,
 * while the open row comes from the roll's registries. Text must come before boxes, since the
 * number of lines sets the card's height and so its top edge.
 */
#include "pianoroll/panels/HelpCard.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/HeaderSideButtons.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "uikit/UiFonts.h"

#include <atomic>

namespace glimmerkey::pianoroll::helpcard
{
namespace
{
std::atomic<int> sharedPage { 0 };

using prefs::ShortcutAction;

juce::String keyOf (const prefs::ShortcutRegistry& shortcuts, ShortcutAction action)
{
    return shortcuts.keyLetter (prefs::asInt (action));
}
} // namespace

const char* pageName (int page)
{
    static const char* const names[pageCount] = { "Notes", "Curves", "Select", "Navigate", "Synth", "More", "Trackpad" };
    // Out-of-range pages are clamped, so -1 gives Notes and 9 gives Trackpad instead of reading
    // past the table.
    return names[juce::jlimit (0, pageCount - 1, page)];
}

int currentPage() noexcept
{
    return juce::jlimit (0, pageCount - 1, sharedPage.load());
}

void setCurrentPage (int page) noexcept
{
    sharedPage.store (juce::jlimit (0, pageCount - 1, page));
}

juce::StringArray pageLines (int page, const prefs::ShortcutRegistry& shortcuts, int rightClickMode)
{
    // Looked up on each call, so tips built from the modifier or a key follow a rebinding the next
    // time the lines are built.
    const auto modifier = prefs::ShortcutRegistry::modifierName (shortcuts.modifierBinding (prefs::ShortcutRegistry::highlightSelect));
    const auto key = [&] (ShortcutAction a) { return keyOf (shortcuts, a); };
    juce::StringArray lines;
    // The clamp leaves 6 as the only value that reaches the default case.
    switch (juce::jlimit (0, pageCount - 1, page))
    {
        case 0:
            lines = { "Click to place a note", "Shift+drag = set length",
                      rightClickMode == 1 ? "Right-click drag = erase" : "Right-click = context menu",
                      modifier + "+drag to highlight", "Dbl-click for pitch pts", "Alt = free time",
                      "Press, then Ctrl+drag = pitch desnap", "Esc = stop all notes", "Shift+Right-drag = linked smart copy" };
            break;
        case 1:
            lines = { "Drag pitch points around", "Mid / Alt+click = curve", "Alt+drag handle = bezier",
                      key (ShortcutAction::quickJoin) + " = join notes/points",
                      key (ShortcutAction::quickLFO) + " = quick LFO, Ctrl+L = editor",
                      key (ShortcutAction::quickRamp) + " = quick ramp, Ctrl+R = editor", "Delete = remove points",
                      "Scroll to zoom" };
            break;
        case 2:
            lines = { modifier + "+drag = box select", modifier + "+Right-drag = select points", "Hold+drag = whole note",
                      "Shift+click = multi-select", "Ctrl+A = select all", "Ctrl+C / Ctrl+V to copy",
                      "Ctrl+B = duplicate at end", "Shift+drag = duplicate", "Highlight top bar = loop" };
            break;
        case 3:
            lines = { "Scroll = pan horizontally", "Mid-click+drag = pan view", "Ctrl+Scroll = H zoom", "Alt+Scroll = V zoom",
                      key (ShortcutAction::zoomToFit) + " = zoom to fit all notes",
                      key (ShortcutAction::zoomToFit) + " (with selection) = fit sel",
                      key (ShortcutAction::cycleFollow) + " = toggle follow mode", "Loop: click the ruler flag, drag = end",
                      "Alt+Right-drag = hear any moment" };
            break;
        case 4:
            lines = { "Click synth panel top right", "Pick an MPE synth for full compat", "Load a VST3 plugin",
                      "Pitch bend range: 48st", "Space = play/stop your DAW", "Esc = kill stuck notes",
                      "Velocity in bottom panel", "Param strip maps CCs" };
            break;
        case 5:
            lines = { "Drag+drop file icon = MIDI", "Starting bar sets offset", "File > New Workspace",
                      shortcuts.keysText (prefs::asInt (ShortcutAction::toggleHelp)) + " = shortcuts reference",
                      "Shift+Up/Down = transpose", "Ctrl+Z = undo, Ctrl+Y = redo",
                      key (ShortcutAction::toolPencil) + "=Pencil " + key (ShortcutAction::toolPoint) + "=Point "
                          + key (ShortcutAction::toolSelect) + "=Select",
                      key (ShortcutAction::toolCut) + "=Cut " + key (ShortcutAction::toolBrush) + "=Brush "
                          + key (ShortcutAction::toolStamp) + "=Stamp",
                      "Ctrl+Shift+Up/Down = duplicate & move" };
            break;
        default:
            lines = { "Two-finger drag = pan view", "Ctrl + scroll = H zoom", "Alt + scroll = V zoom", "Alt+click = mid-click",
                      "Pinch to zoom (if supported)", "Alt+click curve = bend it", "Alt+click point = bezier",
                      "No middle button needed" };
            break;
    }
    // A page ends at its first empty line.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].isEmpty())
        {
            lines.removeRange (i, lines.size() - i);
            break;
        }
    // HelpCardBoxes has nine line slots, so a tenth line would have no box.
    if (lines.size() > 9)
        lines.removeRange (9, lines.size() - 9);
    return lines;
}

HelpCardBoxes boxesFor (const RollGeometry& geometry, int lineCount, bool expanded)
{
    HelpCardBoxes b;
    // Without a grid the boxes stay empty, which paint takes as nothing to draw.
    if (! geometry.hasGrid())
        return b;
    const float L = geometry.uiScale();
    b.scale = L;
    b.lineCount = juce::jlimit (0, 9, lineCount);
    // Lines fill two columns, so an odd last line still takes a row: 9 lines give 5 rows, 8 give
    // 4.
    const int rows = (b.lineCount + 1) / 2;
    const auto button = headerSideButtonBoxes (geometry).help;
    const float cw = juce::jmin ((float) geometry.width() - 40.0f, 560.0f * L);
    // Top to bottom: title, tabs, gap, 30 per row, gap, footer and the optional renderer row. Nine
    // lines at scale 1 make 45 + 30 + 8 + 150 + 8 + 38 = 279, or 309 expanded. The offsets below
    // repeat these numbers, so a change here must be carried through to them.
    const float ch = (45.0f + 30.0f + 8.0f + 30.0f * (float) rows + 8.0f + 38.0f + (expanded ? 30.0f : 0.0f)) * L;
    if (cw <= 0.0f)
        return b;
    // Anchored by its lower right corner to the help button, so extra rows push the top edge up
    // and the bottom stays put.
    const float x0 = button.getRight() - cw, y0 = button.getBottom() - ch;
    b.card = { x0, y0, cw, ch };
    b.close = { x0 + cw - 38.0f * L, y0 + 8.0f * L, 24.0f * L, 24.0f * L };

    // The same font as in drawLinkButton, since the widths measured here must fit the text drawn
    // there. The buttons are placed leftwards from the close box.
    const auto buttonFont = uikit::uiCondensedFontSemiBold (9.0f);
    const float allW = buttonFont.getStringWidthFloat ("ALL SHORTCUTS") + 18.0f * L;
    b.allShortcuts = { b.close.getX() - 8.0f * L - allW, y0 + 10.0f * L, allW, 20.0f * L };
    const float docsW = buttonFont.getStringWidthFloat ("ASK THE DOCS") + 18.0f * L;
    b.askDocs = { b.allShortcuts.getX() - 6.0f * L - docsW, y0 + 10.0f * L, docsW, 20.0f * L };

    // Seven tabs of 62 make 434, centred: in a 560 card at scale 1 the strip starts 63 from the
    // left.
    const float rowX = x0 + (cw - 434.0f * L) / 2.0f;
    for (int i = 0; i < pageCount; ++i)
        b.tabs[(size_t) i] = { rowX + 62.0f * L * (float) i, y0 + 45.0f * L, 62.0f * L, 26.0f * L };

    const float column = (cw - 48.0f * L) / 2.0f;
    for (int k = 0; k < b.lineCount; ++k)
    {
        // k % 2 picks the column and k / 2 the row, so k = 3 sits in the right column of the
        // second row.
        const float x = x0 + 24.0f * L + (float) (k % 2) * column;
        const float y = y0 + (45.0f + 30.0f + 8.0f) * L + (float) (k / 2) * 30.0f * L;
        b.lines[(size_t) k] = { x + 14.0f * L, y, column - 18.0f * L, 30.0f * L };
    }

    const float f = y0 + ch - 38.0f * L - (expanded ? 30.0f * L : 0.0f);
    b.footerTop = f;
    b.showOnStartupBox = { x0 + 16.0f * L, f + 12.0f * L, 14.0f * L, 14.0f * L };
    // Reaches 2 pixels above and below the tick box and runs on to the right over its label.
    b.showOnStartup = { x0 + 16.0f * L, f + 12.0f * L - 2.0f, 120.0f * L, 14.0f * L + 4.0f };
    b.themeSwitch = { x0 + cw - 16.0f * L - 104.0f * L, f + 6.0f * L, 104.0f * L, 26.0f * L };
    b.dark = b.themeSwitch.withWidth (52.0f * L);
    b.light = b.dark.withX (b.dark.getRight());
    const float scalesX = b.themeSwitch.getX() - 10.0f * L - 6.0f * 34.0f * L;
    for (int i = 0; i < 6; ++i)
        b.scales[(size_t) i] = { scalesX + 34.0f * L * (float) i, f + 6.0f * L, 34.0f * L, 26.0f * L };
    const float laggyX = x0 + 16.0f * L + 122.0f * L, laggyW = scalesX - 8.0f * L - laggyX;
    // The label gets what the scale cells leave over. At scale 1 a 560 card leaves 80 and shows
    // it; a 556 card leaves 76, which fails the test, and the box stays empty.
    if (laggyW > 76.0f * L)
        b.laggy = { laggyX, f, laggyW, 38.0f * L };
    if (expanded)
    {
        b.compatibility = { x0 + 16.0f * L, f + 38.0f * L, cw - 32.0f * L, 30.0f * L };
        b.compatibilityBox = { x0 + 16.0f * L, f + 46.0f * L, 14.0f * L, 14.0f * L };
    }
    return b;
}

HelpCardState& cardOf (const RollContext& context)
{
    return context.registries.folderStates.get<HelpCardState>();
}

HelpCardBoxes currentBoxes (const RollContext& context)
{
    const auto* preferences = context.services.preferences;
    // Page, mode and expanded flag must match what paint uses, or the boxes would not fit what is
    // drawn. Preferences may be null, which counts as mode 0; the shortcuts must be present.
    const auto lines = pageLines (currentPage(), *context.services.shortcuts, preferences != nullptr ? preferences->rightClickMode : 0);
    return boxesFor (context.surface.geometry(), lines.size(), cardOf (context).expanded);
}

float fadeOpacity (std::uint32_t stampMs, std::uint32_t nowMs) noexcept
{
    // Unsigned subtraction stays right when the millisecond counter wraps past zero between the
    // two times. The curve slows towards the end: 75 ms gives t = 0.5 and opacity 0.75, and from
    // 150 ms on it is 1.
    const float t = juce::jlimit (0.0f, 1.0f, (float) (std::uint32_t) (nowMs - stampMs) / 150.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}
} // namespace glimmerkey::pianoroll::helpcard
