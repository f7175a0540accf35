/*
 * Shows a small tip beside the pointer saying what the held modifier keys will do, either during a
 * cut drag or over empty grid with the Pencil or Point tool. Pointer moves arrive through the
 * bound hook, key changes through the timer poll or the key handler, and all of them end in
 * updateModifierTipAt, which sets the texts and the time to show. The painter records whether and
 * where the tip was drawn; the poll uses that to keep the timer busy, and the other steps use it
 * to erase the old box. All of this lives in one ModifierTipState shared through the registries.
 */
#include "pianoroll/tips/ModifierTip.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/ShortcutRegistry.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Applies to the selection tip only; a cut drag's tip is due at once.
constexpr double selectTipDelayMs = 450.0;

ModifierTipState& tipOf (const RollContext& context)
{
    return context.registries.folderStates.get<ModifierTipState>();
}

// An empty rectangle stays empty; expanding it would ask for a repaint of a small square around
// its origin.
juce::Rectangle<int> grownBounds (juce::Rectangle<int> r)
{
    return r.isEmpty() ? r : r.expanded (4);
}

// True only over grid with no note under the pointer, no button down and no overlay or help open.
// Ctrl must be held alone, and the selection shortcut must itself be bound to a Ctrl kind.
bool selectTipApplies (const RollContext& context, juce::ModifierKeys held)
{
    const auto& state = context.state;
    const auto p = state.hover.mouse;
    if (isOverlayOpen (state) || state.panels.helpShown || ! state.hover.mouseInside || context.host.isMouseButtonDownOnRoll())
        return false;
    if (state.tool.tool != toolPencil && state.tool.tool != toolPoint)
        return false;
    const auto* keys = context.services.shortcuts;
    if (keys == nullptr)
        return false;
    const auto& binding = keys->modifierBinding (prefs::ShortcutRegistry::highlightSelect);
    const bool ctrlKind = binding.current == prefs::ModifierKind::ctrl || binding.current == prefs::ModifierKind::rawctrl;
    if (! ctrlKind || ! held.isCtrlDown() || held.isShiftDown() || held.isAltDown())
        return false;
    return context.surface.geometry().noteGridArea().contains (p) && hits::noteIdAt (context, p.x, p.y) < 0;
}
} // namespace

void updateModifierTip (const RollContext& context, juce::ModifierKeys held)
{
    updateModifierTipAt (context, held, context.state.hover.mouse);
}

// The pointer passed in only positions the box; whether the selection tip applies is judged at the
// hover state's mouse position.
void updateModifierTipAt (const RollContext& context, juce::ModifierKeys held, juce::Point<float> pointer)
{
    auto& tip = tipOf (context);
    const auto& state = context.state;
    const bool cutDrag = state.tool.tool == toolCut && state.gesture.isDragging();
    juce::String l1, l2;
    bool warning = false;
    if (cutDrag)
    {
        // Ctrl is tested first, so it decides the text when Shift is held too.
        if (held.isCtrlDown())
            l1 = "Release: delete the part after the cut", warning = true;
        else if (held.isShiftDown())
            l1 = "Release: delete the part before the cut", warning = true;
        else
            l1 = "Ctrl at release: delete after", l2 = "Shift at release: delete before";
    }
    else if (selectTipApplies (context, held))
    {
        // The shortcuts pointer is not null here: selectTipApplies returns false without it.
        const auto name = prefs::ShortcutRegistry::modifierName (
            context.services.shortcuts->modifierBinding (prefs::ShortcutRegistry::highlightSelect));
        l1 = name + " + drag: select notes";
        l2 = name + " + right-drag: select points";
    }
    if (l1.isEmpty())
    {
        clearModifierTip (context);
        return;
    }
    const double now = juce::Time::getMillisecondCounterHiRes();
    // Only a change of text restarts the wait. If Ctrl goes down at 1000 ms the tip is due at
    // 1450, and a move at 1200 with the same text leaves that time alone.
    if (l1 != tip.line1 || l2 != tip.line2)
    {
        // Marks the new text as not yet drawn, which keeps the poll busy until the painter has
        // shown it.
        if (! cutDrag)
            tip.painted = false;
        tip.line1 = l1;
        tip.line2 = l2;
        tip.warning = warning;
        tip.showAtMs = cutDrag ? now : now + selectTipDelayMs;
        context.host.repaintRollArea (grownBounds (tip.paintedBounds));
        // The wait can end while the pointer rests, so a timer has to be running to bring the tip
        // up.
        if (! context.host.isRollTimerRunning())
            context.host.startRollTimer (33);
    }
    // Clears the box at its old place. The new position must be stored before the repaint below,
    // since modifierTipBounds reads it from the tip.
    if (tip.mouse != pointer)
    {
        tip.mouse = pointer;
        context.host.repaintRollArea (grownBounds (tip.paintedBounds));
    }
    if (now >= tip.showAtMs)
    {
        const auto& geo = context.surface.geometry();
        context.host.repaintRollArea (
            grownBounds (modifierTipBounds (tip, (float) geo.width(), (float) geo.height(), geo.uiScale()).getSmallestIntegerContainer()));
    }
}

// Timer step that catches key changes while the pointer rests, and asks for the repaint once the
// wait is over.
TickResult pollModifierTipKeys (const RollContext& context)
{
    auto& tip = tipOf (context);
    const auto& state = context.state;
    const bool cutDrag = state.tool.tool == toolCut && state.gesture.isDragging();
    if (! state.hover.mouseInside && ! cutDrag)
    {
        // No masked key state is negative, so -1 makes the next poll in the roll count as a change
        // and rebuild the tip.
        tip.polledKeys = -1;
        clearModifierTip (context);
        return {};
    }
    // Only the Pencil, the Point tool and a cut drag have a tip to offer.
    if (! cutDrag && state.tool.tool != toolPencil && state.tool.tool != toolPoint)
        return {};
    // Masked to Shift, Ctrl and Alt, so that mouse button flags do not count as a key change.
    const int held = context.host.currentModifiers().getRawFlags()
                     & (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    if (held != tip.polledKeys)
    {
        tip.polledKeys = held;
        updateModifierTip (context, juce::ModifierKeys (held));
    }
    // A tip that waited its time shows without the pointer having to move; until it is drawn the
    // timer must not rest.
    const bool waiting = tip.line1.isNotEmpty() && ! tip.painted;
    if (waiting && juce::Time::getMillisecondCounterHiRes() >= tip.showAtMs)
    {
        const auto& geo = context.surface.geometry();
        context.host.repaintRollArea (
            grownBounds (modifierTipBounds (tip, (float) geo.width(), (float) geo.height(), geo.uiScale()).getSmallestIntegerContainer()));
    }
    TickResult result;
    // Stays busy from the moment a text is set until the painter has drawn the whole box.
    result.busy = waiting;
    return result;
}

// Does the poll's work straight from a key event. Both compare with and store polledKeys, so
// whichever sees a change first handles it and the other skips it. Unlike the poll, it leaves the
// tip as it is when the pointer is outside.
void modifierTipKeysChanged (const RollContext& context, juce::ModifierKeys held)
{
    auto& tip = tipOf (context);
    const auto& state = context.state;
    const bool cutDrag = state.tool.tool == toolCut && state.gesture.isDragging();
    if (! state.hover.mouseInside && ! cutDrag)
        return;
    if (! cutDrag && state.tool.tool != toolPencil && state.tool.tool != toolPoint)
        return;
    const int keys = held.getRawFlags()
                     & (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    if (keys == tip.polledKeys)
        return;
    tip.polledKeys = keys;
    updateModifierTip (context, juce::ModifierKeys (keys));
    // A tip still waiting to be drawn depends on the poll, so the timer is started if it rests.
    if (tip.line1.isNotEmpty() && ! tip.painted && ! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}

void clearModifierTip (const RollContext& context)
{
    auto& tip = tipOf (context);
    if (tip.line1.isEmpty())
        return;
    // Taken before the reset, which wipes the bounds needed to erase the box.
    const auto was = tip.paintedBounds;
    const bool bound = tip.hooksBound;
    const int polled = tip.polledKeys;
    tip = ModifierTipState();
    // These two describe the hooks and the keyboard rather than the tip, so they survive the
    // reset; without the first, the hooks would be bound again.
    tip.hooksBound = bound;
    tip.polledKeys = polled;
    context.host.repaintRollArea (grownBounds (was));
}

// Sits right of the pointer and flips to its left when it would pass the edge. With the mouse at
// 700, a width of 150 and a roll of 800, 724 + 150 passes 796, so x becomes 544. The bottom edge
// works the same way, with y held at 2 or more.
juce::Rectangle<float> modifierTipBounds (const ModifierTipState& tip, float rollWidth, float rollHeight, float s)
{
    const auto font = uikit::uiFont (11.0f);
    const float lineHeight = 3.0f * s + font.getHeight();
    const int lines = tip.line2.isNotEmpty() ? 2 : 1;
    const float w = 14.0f * s + juce::jmax (font.getStringWidthFloat (tip.line1), font.getStringWidthFloat (tip.line2)) + 2.0f;
    const float h = lineHeight * (float) lines + 14.0f * s - 3.0f * s;
    float x = tip.mouse.x + 24.0f;
    if (x + w > rollWidth - 4.0f)
        x = tip.mouse.x - w - 6.0f;
    float y = tip.mouse.y - 2.0f;
    if (y + h > rollHeight - 4.0f)
        y = tip.mouse.y - h - 6.0f;
    return { x, juce::jmax (2.0f, y), w, h };
}

juce::Rectangle<int> drawModifierTip (const RollPaintContext& c, ModifierTipState& tip)
{
    // The fallback is the same counter that showAtMs was set from.
    const double now = c.nowHiResMs > 0.0 ? c.nowHiResMs : juce::Time::getMillisecondCounterHiRes();
    if (tip.line1.isEmpty() || now < tip.showAtMs)
    {
        // Nothing is on screen after this paint, so later repaints have no old box to erase.
        tip.painted = false;
        tip.paintedBounds = {};
        return {};
    }
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    const auto box = modifierTipBounds (tip, (float) c.geometry.width(), (float) c.geometry.height(), s);
    g.setColour (juce::Colour (0xf20e1220));
    g.fillRoundedRectangle (box, 4.0f * s);
    g.setColour (tip.warning ? juce::Colour (0xff7f1d1d) : juce::Colour (0xff334155));
    g.drawRoundedRectangle (box.reduced (0.5f), 4.0f * s, 1.0f);
    const auto font = uikit::uiFont (11.0f);
    const float lineHeight = 3.0f * s + font.getHeight();
    g.setFont (font);
    g.setColour (tip.warning ? juce::Colour (0xfff87171) : juce::Colour (0xffe2e8f0));
    g.drawText (tip.line1, juce::Rectangle<float> (box.getX() + 7.0f * s, box.getY() + 5.5f * s, box.getWidth(), font.getHeight()),
                juce::Justification::centredLeft, false);
    if (tip.line2.isNotEmpty())
    {
        g.setColour (juce::Colour (0xffcbd5e1));
        g.drawText (tip.line2, juce::Rectangle<float> (box.getX() + 7.0f * s, box.getY() + 5.5f * s + lineHeight, box.getWidth(), font.getHeight()),
                    juce::Justification::centredLeft, false);
    }
    const auto whole = box.getSmallestIntegerContainer();
    // Counts as drawn only when the clip held the whole box. After a partial paint the poll stays
    // busy and requests the full area again.
    tip.painted = g.getClipBounds().contains (whole);
    tip.paintedBounds = tip.painted ? whole : juce::Rectangle<int>();
    return whole;
}

// Binds once per stored tip state. The hooks keep the context's address, so the context must
// outlive them.
void bindModifierTipHooks (const RollContext& context)
{
    auto& tip = tipOf (context);
    if (tip.hooksBound)
        return;
    tip.hooksBound = true;
    const RollContext* ctx = &context;
    context.hooks.updateModifierTip = [ctx] (juce::ModifierKeys held, juce::Point<float> pointer) {
        updateModifierTipAt (*ctx, held, pointer);
    };
    context.hooks.clearModifierTip = [ctx] { clearModifierTip (*ctx); };
}
} // namespace glimmerkey::pianoroll
