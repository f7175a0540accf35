/*
 * Passes the roll's pointer events to the hover, drag, release and double-click registries and
 * keeps the shared hover state in step with them. A move records the position before the hover
 * slots run, and a release may replay itself as a move so that hover marks match what lies under
 * the pointer. Steps can close the roll, so the drag and the release take a lifetime token first
 * and test it before they touch the context again. The remaining functions cancel a gesture on
 * Escape, test for full screen and decide whether an audition may sound locally.
 */
#include "pianoroll/gestures/PointerInput.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "prefs/Preferences.h"
#include "processor/LocalPlayback.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::pianoroll
{
namespace pointer
{
void moved (const RollContext& context, const RollPress& p)
{
    context.state.hover.mouse = p.point();
    context.state.hover.mouseInside = true;
    context.registries.hover.move (context, p);
}

void exited (const RollContext& context)
{
    context.state.hover.mouseInside = false;
    context.registries.hover.exit (context);
}

void dragged (const RollContext& context, const RollPress& drag, float distance)
{
    const auto alive = context.host.lifetime();
    context.registries.drags.dispatch (context, drag, distance);
    // A drag's tip (what the held keys make of a cut at release) follows the pointer.
    if (! alive.expired())
        context.hooks.updateModifierTip (drag.mods.withoutMouseButtons(), drag.point());
}

void released (const RollContext& context, const RollPress& release)
{
    // Read before the dispatch, because the release steps may end the drag that isDragging()
    // reports.
    const bool refreshHover = release.mods.isPopupMenu() || context.state.gesture.isDragging();
    // A release step may close the roll (a menu, a pattern switch): nothing here may touch it then.
    const auto alive = context.host.lifetime();
    context.registries.releases.dispatch (context, release);
    if (alive.expired() || ! refreshHover || context.host.isMouseButtonDownOnRoll())
        return;
    const auto& surface = context.surface;
    // The right and bottom edges are outside: on a roll 800 wide, x = 799.5 counts and x = 800
    // does not.
    const bool inside = release.x >= 0.0f && release.y >= 0.0f && release.x < (float) surface.width()
                        && release.y < (float) surface.height();
    if (context.host.isRollShowing() && inside)
        moved (context, { release.x, release.y, release.mods.withoutMouseButtons(), 0 });
}

void doubleClicked (const RollContext& context, const RollPress& press)
{
    context.registries.doubleClicks.dispatch (context, press);
}
} // namespace pointer

bool cancelGestureOnEscape (const RollContext& context, const juce::KeyPress& key)
{
    // A KeyPress compares its modifiers too, so Shift+Escape does not cancel.
    if (key != juce::KeyPress (juce::KeyPress::escapeKey) || ! context.gestures.isActive())
        return false;
    context.gestures.cancel (context);
    context.host.repaintRoll();
    return true;
}

bool isTopWindowFullScreen (const juce::Component* component)
{
    if (component == nullptr)
        return false;
    const auto* window = dynamic_cast<const juce::ResizableWindow*> (component->getTopLevelComponent());
    // JUCE's answer is the window's own flag off the desktop and its peer's state on it.
    return window != nullptr && window->isFullScreen();
}

bool canAuditionLocally (const RollContext& context)
{
    if (context.services.preferences->auditionWhilePlaying)
        return true;
    auto* p = processor::transportFacet (context.services.processor);
    if (p == nullptr)
        return true;
    // A local preview does not block by itself, but it falls through to the host test, so a
    // playing host still does.
    if (p->localPlaying() && ! p->previewActive())
        return false;
    return ! p->hostPlaying();
}
} // namespace glimmerkey::pianoroll
