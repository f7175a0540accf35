/*
 * Turns the mouse's presses, drags, releases and moves into changes of the panel's state and of
 * the shortcut registry. A press goes first to the scrollbar, then to the editor or the reference
 * list as editorMode says; the editor hands it on by tab to the key rows or the modifier rows.
 * Those rows change the registry at once or arm a capture, which the key handler completes. Boxes
 * are worked out anew for each event, so only state.help and the thumb's grab last between them.
 */
#include "pianoroll/panels/ShortcutsPanel.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

#include <cmath>

namespace glimmerkey::pianoroll::shortcutspanel
{
namespace
{
/** The thumb drag's grab: where on the thumb the pointer took it. Only the panel reads it. */
struct ShortcutsThumbGrab
{
    // Pixels from the thumb's top down to the pointer, set by pressScrollbar and read by
    // dragThumb; negative in the margin above the thumb.
    float offset = 0.0f;
};

prefs::ShortcutRegistry& registryOf (const RollContext& context)
{
    return *context.services.shortcuts;
}

void saveBindings (const RollContext& context)
{
    if (context.services.preferences != nullptr)
        context.services.preferences->save();
}

// A reference, so scrollThumbTo writes to the view on show: the editor and the reference list keep
// separate offsets.
float& listScroll (RollState& state)
{
    return state.help.editorMode ? state.help.editorScroll : state.help.scroll;
}

/** Moves the list so that the thumb's top lies `grab` above the pointer. */
void scrollThumbTo (RollState& state, const HelpScrollbar& bar, float pointerY, float grab)
{
    // The floor of 1 px avoids a division by zero when the thumb fills its track. With a 200 px
    // track at y 100, a 50 px thumb, the pointer at 200 and a grab of 25, `at` is (200 - 25 - 100)
    // / 150 = 0.5: half of maxScroll.
    const float travel = juce::jmax (1.0f, bar.track.getHeight() - bar.thumb.getHeight());
    const float at = juce::jlimit (0.0f, 1.0f, (pointerY - grab - bar.track.getY()) / travel);
    listScroll (state) = at * bar.maxScroll;
}

bool pressScrollbar (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    const auto bar = currentHelpScrollbar (state, context.surface.geometry(), registryOf (context));
    if (bar.track.isEmpty() || bar.maxScroll <= 0.0f)
        return false;
    const auto track = bar.track.expanded (4.0f, 0.0f);
    if (! track.contains (press.point()))
        return false;
    auto& grab = context.registries.folderStates.get<ShortcutsThumbGrab>().offset;
    // Taking the thumb itself leaves the list still: the recorded grab lets the first drag go on
    // from the present offset instead of jumping.
    if (bar.thumb.expanded (4.0f).contains (press.point()))
        grab = press.y - bar.thumb.getY();
    else
    {
        // A press beside the thumb brings the thumb's middle to the pointer, then drags from there.
        grab = bar.thumb.getHeight() * 0.5f;
        scrollThumbTo (state, bar, press.y, grab);
    }
    // dragThumb and releaseThumb act only while this is set, so a drag begun elsewhere on the
    // panel does not scroll the list.
    state.help.thumbDragged = true;
    return true;
}

void pressReference (const RollContext& context, const RollPress& press, const HelpPanelBoxes& b)
{
    auto& state = context.state;
    auto& help = state.help;
    const float s = b.scale;
    const auto p = press.point();
    if (! b.close.isEmpty() && b.close.contains (p))
    {
        close (state);
        return;
    }
    if (b.customize.contains (p))
    {
        help.editorMode = true;
        help.listening = false;
        help.statusMessage.clear();
        help.scroll = help.editorScroll = 0.0f;
        return;
    }
    const float left = b.panel.getX(), top = b.panel.getY(), W = b.panel.getWidth();
    if (press.y >= top + 78.0f * s && press.y <= top + 98.0f * s && press.x >= left + 20.0f * s && press.x <= left + W - 20.0f * s)
    {
        // The cells are tested by pitch, so the gap after a cell belongs to that cell.
        const float cell = (W - 40.0f * s - 28.0f * s) / 8.0f;
        // Eight cells and seven gaps of 4 fill the width inside the margins. At scale 1 and W 708
        // a cell is 80 and the pitch 84, so a press 170 past the left margin gives 170 / 84 =
        // 2.02: tab 2. The floor keeps the divisor positive in a very narrow panel.
        const float pitch = juce::jmax (1.0e-3f, cell + 4.0f * s);
        help.tab = juce::jlimit (0, 7, (int) std::floor ((press.x - (left + 20.0f * s)) / pitch));
        help.scroll = 0.0f;
        return;
    }
    if (! b.panel.contains (p))
        close (state);
}

// close leaves editorMode and listening as they are, so both are reset here before the panel
// hides.
void leaveAndClose (RollState& state)
{
    state.help.editorMode = false;
    state.help.listening = false;
    close (state);
}

// A press in the Keys tab. A right press on one of a row's two boxes changes the binding and saves
// at once; any other press on a row only arms a capture, and the binding changes when captureKey
// gets a usable key.
void pressKeyRows (const RollContext& context, const RollPress& press, const HelpPanelBoxes& b)
{
    auto& state = context.state;
    auto& help = state.help;
    auto& registry = registryOf (context);
    const float s = b.scale;
    const float left = b.panel.getX(), top = b.panel.getY(), W = b.panel.getWidth(), H = b.panel.getHeight();
    const float y0 = top + 106.0f * s;
    const float listHeight = (top + H - 50.0f * s) - y0 - 4.0f * s;
    const bool inList = press.x >= left + 20.0f * s && press.x <= left + W - 20.0f * s && press.y >= y0 && press.y < y0 + listHeight;
    if (! inList)
    {
        if (! b.panel.contains (press.point()))
            leaveAndClose (state); // conflicts of the gestures do not hold this one back
        return;
    }
    const float pitch = 38.0f * s;
    // Adding the scroll back finds the row: at scale 1, scrolled by 50, a press 30 below y0 gives
    // (30 + 50) / 38 = 2.1, row 2, whose top is drawn at y0 + 76 - 50 = y0 + 26.
    const int row = (int) std::floor ((press.y - y0 + help.editorScroll) / pitch);
    const auto& order = prefs::ShortcutRegistry::actionDisplayOrder();
    if (row < 0 || row >= (int) order.size())
        return;
    const int action = order[(size_t) row];
    const float rowTop = y0 + (float) row * pitch - help.editorScroll;
    const juce::Rectangle<float> keyBox (left + 30.0f * s, rowTop + (pitch - 24.0f * s) * 0.5f, 44.0f * s, 24.0f * s);
    const auto altBox = keyBox.withX (left + 80.0f * s);
    const bool onKey = keyBox.contains (press.point()), onAlt = altBox.contains (press.point());
    const auto label = "\"" + registry.bindingName (action) + "\"";
    if (press.mods.isRightButtonDown() && (onKey || onAlt))
    {
        if (onAlt)
        {
            registry.clearAltKey (action);
            help.statusMessage = "Cleared alt key for " + label;
        }
        else if (registry.hasAltKey (action))
        {
            // The alternate key is copied to the primary before it is cleared; the other way round
            // there would be nothing left to copy. With no alternate key, the same right press
            // clears the whole binding instead.
            registry.assignKey (action, (juce::juce_wchar) registry.binding (action).altKey);
            registry.clearAltKey (action);
            help.statusMessage = "Moved alt key to primary for " + label;
        }
        else
        {
            registry.clearBinding (action);
            help.statusMessage = "Cleared " + label;
        }
        saveBindings (context);
        return;
    }
    // Any other press on the row arms a capture: of the alternate key when it hit that box.
    help.listening = true;
    // captureKey reads these to know what to rebind; a press on the row outside the alternate box
    // means the primary key.
    help.listeningAction = action;
    help.listeningAlternate = onAlt;
    help.statusMessage.clear();
}

// Each press steps through ctrl, alt, shift and back to ctrl; rawctrl also leads to ctrl, but no
// step leads to rawctrl.
prefs::ModifierKind nextModifier (prefs::ModifierKind kind) noexcept
{
    switch (kind)
    {
        case prefs::ModifierKind::ctrl: return prefs::ModifierKind::alt;
        case prefs::ModifierKind::alt: return prefs::ModifierKind::shift;
        case prefs::ModifierKind::shift:
        case prefs::ModifierKind::rawctrl: break;
    }
    return prefs::ModifierKind::ctrl;
}

// Steps the modifier of the gesture whose pill was hit. A press that hits no pill does nothing
// inside the panel; outside, it closes the panel, unless gestures conflict, when it only sets the
// status message.
void pressModifierRows (const RollContext& context, const RollPress& press, const HelpPanelBoxes& b)
{
    auto& state = context.state;
    auto& help = state.help;
    auto& registry = registryOf (context);
    const float s = b.scale;
    const float left = b.panel.getX(), top = b.panel.getY();
    const auto& gestures = prefs::ShortcutRegistry::gestureIds();
    for (size_t i = 0; i < gestures.size(); ++i)
    {
        const float rowTop = top + 138.0f * s + 48.0f * s * (float) i;
        const juce::Rectangle<float> pill (left + 30.0f * s, rowTop + (48.0f * s - 28.0f * s) * 0.5f, 60.0f * s, 28.0f * s);
        if (! pill.contains (press.point()))
            continue;
        const int gesture = gestures[i];
        registry.setModifier (gesture, nextModifier (registry.modifierFor (gesture)));
        const auto& entry = registry.modifierBinding (gesture);
        // A conflicting choice is shown but not written until a later change resolves it.
        if (registry.modifierConflicts (gesture))
            help.statusMessage = entry.label + " conflicts with " + registry.conflictingGestureName (gesture);
        else
        {
            help.statusMessage = entry.label + " set to " + prefs::ShortcutRegistry::modifierName (entry);
            saveBindings (context);
        }
        return;
    }
    if (b.panel.contains (press.point()))
        return;
    if (registry.anyModifierConflict())
        help.statusMessage = "Fix conflicts first!";
    else
        leaveAndClose (state);
}

// Done, reset and the tabs are tested before the rows, so they answer in both tabs: 0 (keys) and 1
// (modifiers).
void pressEditor (const RollContext& context, const RollPress& press, const HelpPanelBoxes& b)
{
    auto& help = context.state.help;
    auto& registry = registryOf (context);
    const auto p = press.point();
    if (b.done.contains (p))
    {
        if (registry.anyModifierConflict())
        {
            help.statusMessage = "Fix conflicts first!";
            help.editorTab = 1;
            return;
        }
        // Back to the list, which now shows the new bindings; Escape or CLOSE gives the roll
        // its keys again.
        help.editorMode = false;
        help.listening = false;
        help.statusMessage.clear();
        saveBindings (context);
        return;
    }
    if (b.reset.contains (p))
    {
        registry.resetToDefaults();
        // Drops a capture armed before the reset, so that the next key does not rebind an action
        // just restored.
        help.listening = false;
        help.statusMessage = "Reset to defaults";
        saveBindings (context);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (b.editorTabs[(size_t) i].contains (p))
        {
            help.editorTab = i;
            help.listening = false;
            help.statusMessage.clear();
            // Both tabs share editorScroll, so an offset from the one being left must not carry
            // over to the other.
            help.editorScroll = 0.0f;
            return;
        }
    if (help.editorTab == 0)
        pressKeyRows (context, press, b);
    else
        pressModifierRows (context, press, b);
}

// Leaves the drag to other handlers unless pressScrollbar began it. The bar is computed afresh, so
// a change of layout during the drag is followed; with the track gone, the drag is still taken but
// scrolls nothing.
DragOutcome dragThumb (const RollContext& context, const RollPress& drag)
{
    auto& state = context.state;
    if (! state.panels.helpShown || ! state.help.thumbDragged)
        return DragOutcome::goOn;
    const auto bar = currentHelpScrollbar (state, context.surface.geometry(), registryOf (context));
    if (! bar.track.isEmpty())
        scrollThumbTo (state, bar, drag.y, context.registries.folderStates.get<ShortcutsThumbGrab>().offset);
    state.layoutStale = true;
    return DragOutcome::taken;
}

ReleaseOutcome releaseThumb (const RollContext& context, const RollPress&)
{
    auto& help = context.state.help;
    if (! help.thumbDragged)
        return ReleaseOutcome::goOn;
    help.thumbDragged = false;
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}
} // namespace

void openReference (RollState& state)
{
    state.panels.helpShown = true;
    auto& help = state.help;
    help.search.clear();
    help.scroll = 0.0f;
    // The plain list, whatever view it was left in, with nothing being captured.
    help.editorMode = false;
    help.listening = false;
    help.statusMessage.clear();
    state.layoutStale = true;
}

void openShortcutEditor (RollState& state)
{
    // This has to come first: it switches editorMode off, so calling it last would show the
    // reference list instead.
    openReference (state);
    auto& help = state.help;
    help.editorMode = true;
    help.editorTab = 0;
    help.editorScroll = 0.0f;
    help.listening = false;
    help.statusMessage.clear();
}

void close (RollState& state)
{
    state.panels.helpShown = false;
    state.help.search.clear();
    state.help.scroll = 0.0f;
    state.help.thumbDragged = false;
    state.layoutStale = true;
}

bool press (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    if (! state.panels.helpShown)
        return false;
    const auto b = helpPanelBoxes (context.surface.geometry());
    // The scrollbar goes first, so that a press in its widened hit area does not also arm a row's
    // capture.
    if (! pressScrollbar (context, press))
    {
        if (state.help.editorMode)
            pressEditor (context, press, b);
        else
            pressReference (context, press, b);
    }
    // Done for every press while the panel shows, because the handlers do not report whether they
    // changed anything.
    state.layoutStale = true;
    context.host.repaintRoll();
    return true;
}

namespace
{
/** The thumb lights under the pointer (4 px around it count) and gives the hand. */
bool hoverThumb (const RollContext& context, const RollPress& move)
{
    auto& state = context.state;
    if (! state.panels.helpShown)
        return false;
    const auto bar = currentHelpScrollbar (state, context.surface.geometry(), registryOf (context));
    if (bar.thumb.isEmpty())
        return false;
    const bool hovered = bar.thumb.expanded (4.0f).contains (move.point());
    // Repaints only when the highlight flips, not on every move. Once the pointer has left, false
    // lets the move go on to others.
    if (hovered != state.help.thumbHovered)
    {
        state.help.thumbHovered = hovered;
        context.host.repaintRoll();
    }
    if (! hovered)
        return false;
    context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    return true;
}
} // namespace

void registerPanel (RollRegistries& registries)
{
    registries.presses.bind ("shortcutsPanel", press);
    registries.hover.bindMove ("shortcutsScrollbar", hoverThumb);
    registries.drags.bind ("panelScrolls", dragThumb);
    registries.releases.bind ("shortcutThumb", releaseThumb);
    registries.commands.bindKeyRow ("helpOverlay", key);
}
} // namespace glimmerkey::pianoroll::shortcutspanel
