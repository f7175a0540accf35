/*
 * Sizes and places the editor window through one shared record, ctx.state.frame, plus the resize
 * limits kept in the window's constrainer. Opening picks a display and a size, then posts a second
 * resize. Grip callbacks run begin, drag and end in that order; a drag stores a pending size that
 * is applied at once or by a one-shot timer. The plug-in fits compute a size, update the limits,
 * then resize and clamp. Full screen saves the frame's bounds and title bar on the way in and uses
 * them on the way out, and the clamp and the drag stand still while it lasts.
 */
#include "editor/frame/WindowFrame.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/PostedJob.h"
#include "editor/frame/DisplayQuery.h"
#include "editor/frame/FrameFocus.h"
#include "editor/frame/HeldKeyRepeats.h"
#include "editor/frame/KeyboardReturn.h"
#include "editor/frame/XInputBacklog.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"
#include "uikit/HostWindowGeometry.h"

#include <cmath>

namespace glimmerkey::editor
{
/** Applies a pending drag size once the rate limit allows. */
class WindowFrame::DragFlush : public juce::Timer
{
public:
    explicit DragFlush (WindowFrame& f) : frame (f) {}
    void timerCallback() override
    {
        // A juce::Timer repeats until it is stopped, so stopping it first makes each start deliver
        // one flush.
        stopTimer();
        frame.flushWindowDrag();
    }

private:
    WindowFrame& frame;
};

// The lambdas look up the roll and the overlay when they are called, through a reference to the
// context, so the context must outlive the frame.
WindowFrame::WindowFrame (EditorContext& context)
    : ctx (context), flush (std::make_unique<DragFlush> (*this)), focus (std::make_unique<FrameFocus> (context.window)),
      keyboardReturn (std::make_unique<KeyboardReturn> (
          context.window, [&context]() -> juce::Component* { return &context.views.roll; }, context.isStandalone(),
          [&context]() -> juce::Component* { return context.parts.keyboardOverlay(); })),
      inputBacklog (std::make_unique<XInputBacklog>()), heldKeyRepeats (std::make_unique<HeldKeyRepeats>())
{
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full types.
WindowFrame::~WindowFrame()
{
    flush->stopTimer();
}

bool WindowFrame::passRestingKey (const juce::KeyPress& key)
{
    return keyboardReturn->passRestingKey (key);
}

//==============================================================================
void WindowFrame::applyInitialSize()
{
    const auto& sketch = processor::sketchFacet (ctx.processor());
    const int savedW = sketch.viewValue (processor::state::viewkeys::editorW);
    const int savedH = sketch.viewValue (processor::state::viewkeys::editorH);
    const float s = ctx.scale();

    const auto displays = DisplayQuery::current();
    const DisplayArea* chosen = nullptr;
    // A plug-in window opens for the display the mouse is on. The stand-alone window, or a mouse
    // that is on no known display, falls back to the main one.
    if (! ctx.isStandalone())
        if (const auto mouse = DisplayQuery::mousePosition())
            chosen = displayContaining (displays, *mouse);
    if (chosen == nullptr)
        chosen = mainDisplay (displays);
    if (chosen != nullptr)
    {
        // Copied, because `chosen` points into the local display list, which is gone when this
        // method returns.
        openingArea = *chosen;
        hasOpeningDisplay = true;
    }

    const auto size = initialWindowSize (savedW, savedH, s, displays, chosen);
    auto& window = ctx.window;
    window.setResizable (true, false);
    window.setResizeLimits (size.limits.minWidth, size.limits.minHeight, size.limits.maxWidth, size.limits.maxHeight);
    ctx.state.frame.minWidth = size.limits.minWidth;
    ctx.state.frame.minHeight = size.limits.minHeight;

    createGrips (false);
    window.setSize (size.width, size.height);
    // The size set above may not last once the host has placed the window, so the same size is
    // posted again and clamped where the window then is.
    postResize (size.width, size.height, size.limits.minWidth, size.limits.minHeight);
}

void WindowFrame::postResize (int width, int height, int minWidth, int minHeight)
{
    // Holds the minimums by value but reads the size, position and displays afresh on each run, so
    // the later clamp judges the window as it is then.
    auto clampNow = [minWidth, minHeight] (juce::AudioProcessorEditor& e) {
        int w = e.getWidth(), h = e.getHeight();
        if (clampSizeToDisplay (w, h, e.getScreenBounds(), DisplayQuery::current(), minWidth, minHeight, 8))
            e.setSize (w, h);
    };
    // The job captures no `this`: it works only on the editor it is handed, so it does not depend
    // on the frame still being there.
    postWhileAlive (ctx.window, [width, height, clampNow] (juce::AudioProcessorEditor& e) {
        e.setSize (width, height);
        clampNow (e);
        postWhileAliveAfter (400, e, clampNow);
        // "useSoftwareRenderer": Linux windows only have the software renderer.
    });
}

void WindowFrame::createGrips (bool withEdgeGrips)
{
    // The callbacks capture the frame, which also owns the grips.
    auto make = [this] (WindowGrip::Kind kind) {
        auto grip = std::make_unique<WindowGrip> (kind);
        grip->onBegin = [this] { beginWindowDrag(); };
        grip->onDrag = [this] (int dx, int dy) { dragWindowBy (dx, dy); };
        grip->onEnd = [this] { endWindowDrag(); };
        ctx.window.addAndMakeVisible (*grip);
        return grip;
    };
    // May be called again: a grip that exists is kept, so a later call with `withEdgeGrips` adds
    // just the edges.
    if (corner == nullptr)
        corner = make (WindowGrip::corner);
    // The two edge grips are made together, which lets placeGrips and hasEdgeGrips test the right
    // one alone.
    if (withEdgeGrips && rightGrip == nullptr)
    {
        rightGrip = make (WindowGrip::rightEdge);
        bottomGrip = make (WindowGrip::bottomEdge);
    }
}

void WindowFrame::placeGrips (const BodyLayout& body)
{
    if (corner != nullptr)
    {
        corner->setBounds (body.cornerGrip);
        // Raised above the other children on each layout; false leaves the keyboard focus where it
        // is.
        corner->toFront (false);
    }
    if (rightGrip != nullptr)
    {
        rightGrip->setBounds (body.rightGrip);
        bottomGrip->setBounds (body.bottomGrip);
    }
}

//==============================================================================
juce::Rectangle<int> WindowFrame::editorScreenBounds() const
{
    return ctx.window.getScreenBounds();
}

const DisplayArea* WindowFrame::currentDisplay (const DisplayList& displays) const
{
    // Without a peer the window is not on the desktop yet and its screen bounds say nothing about
    // a display.
    if (ctx.window.getPeer() != nullptr)
        if (const auto* d = displayWithLargestPart (displays, editorScreenBounds()))
            return d;
    // The list is new on each query, so the opening display is found again by its total area. If
    // it was unplugged or changed its resolution, nothing matches and the main display is used.
    if (hasOpeningDisplay)
        for (const auto& d : displays)
            if (d.total == openingArea.total)
                return &d;
    return mainDisplay (displays);
}

// The limits set here are also what dragWindowBy holds a drag to, and where clampToDisplay gets
// its minimums.
void WindowFrame::updateSizeLimits (int wantedWidth, int wantedHeight)
{
    const auto displays = DisplayQuery::current();
    const auto limits = sizeLimitsFor (wantedWidth, wantedHeight, ctx.scale(), displays, currentDisplay (displays));
    ctx.window.setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

void WindowFrame::clampToDisplay()
{
    // Full-screen bounds reach one pixel past the display on each side, so a clamp would fight
    // them.
    if (ctx.state.frame.fullscreen)
        return;
    // Used only when the window has no constrainer to ask.
    int minW = 320, minH = 240;
    if (auto* c = ctx.window.getConstrainer())
    {
        minW = c->getMinimumWidth();
        minH = c->getMinimumHeight();
    }
    int w = ctx.window.getWidth(), h = ctx.window.getHeight();
    if (clampSizeToDisplay (w, h, editorScreenBounds(), DisplayQuery::current(), minW, minH, 8))
        ctx.window.setSize (w, h);
}

bool WindowFrame::embedsPluginEditor() const
{
    const auto& synth = ctx.views.synthView;
    return synth.getPluginEditor() != nullptr && ! synth.isDetached();
}

void WindowFrame::fitWindowToPluginEditor (bool exact)
{
    auto& synth = ctx.views.synthView;
    auto* plugin = synth.getPluginEditor();
    // An editor that has no size yet gives nothing to fit around, and a detached one does not take
    // room in this window.
    if (ctx.state.frame.fullscreen || synth.isDetached() || plugin == nullptr || plugin->getWidth() <= 0
        || plugin->getHeight() <= 0)
        return;

    const auto displays = DisplayQuery::current();
    const auto* display = displayContaining (displays, editorScreenBounds().getCentre());
    PluginFitInput in;
    in.pluginWidth = plugin->getWidth();
    in.pluginHeight = plugin->getHeight();
    // With no display under the window's centre the fit goes on with a scale of 1 and an empty
    // user area.
    in.displayScale = display != nullptr ? display->scale : 1.0;
    in.synthViewWidth = synth.getWidth();
    in.synthViewHeight = synth.getHeight();
    in.editorWidth = ctx.window.getWidth();
    in.editorHeight = ctx.window.getHeight();
    in.headerMargin = ctx.state.layout.body.headerMargin;
    in.uiScale = ctx.scale();
    in.exact = exact;
    in.userArea = display != nullptr ? display->user : juce::Rectangle<int>();
    const auto size = fitSizeForPluginEditor (in);

    updateSizeLimits (size.x, size.y);
    // Setting an unchanged size triggers no resized(), so the layout has to be asked for directly.
    if (size.x == ctx.window.getWidth() && size.y == ctx.window.getHeight())
        ctx.relayout();
    else
        ctx.window.setSize (size.x, size.y);
    clampToDisplay();
}

void WindowFrame::growAroundAttachedEditor()
{
    auto& synth = ctx.views.synthView;
    auto* plugin = synth.getPluginEditor();
    if (plugin == nullptr || synth.isDetached())
        return;
    const auto displays = DisplayQuery::current();
    const auto* display = displayContaining (displays, editorScreenBounds().getCentre());
    AttachedEditorGrowInput in;
    in.pluginWidth = plugin->getWidth();
    in.pluginHeight = plugin->getHeight();
    in.displayScale = display != nullptr ? display->scale : 1.0;
    in.uiScale = ctx.scale();
    in.stripVisible = ctx.views.paramStrip.isVisible();
    in.windowWidth = ctx.window.getWidth();
    in.windowHeight = ctx.window.getHeight();
    in.userArea = display != nullptr ? display->user : juce::Rectangle<int>();
    const auto size = windowSizeForAttachedEditor (in);

    updateSizeLimits (size.x, size.y);
    if (! ctx.state.frame.fullscreen)
        ctx.window.setSize (size.x, size.y); // the position stays
    // Runs after the growth because it measures the window and the synth view as they are now. In
    // full screen it returns at once.
    fitWindowToPluginEditor (false);
}

//==============================================================================
void WindowFrame::beginWindowDrag()
{
    // A flush left over from an earlier drag must not resize the window during this one.
    flush->stopTimer();
    auto& drag = ctx.state.frame.drag;
    drag.pending = false;
    drag.pendingWidth = drag.pendingHeight = 0;
    // Zero means nothing was applied in this drag yet, so the first move skips the rate limit.
    drag.lastApplySeconds = 0.0;
    drag.dragging = true;
    drag.startBounds = ctx.window.getBounds();
    drag.startMouse = juce::Desktop::getMousePosition();
}

void WindowFrame::dragWindowBy (int dx, int dy)
{
    auto& drag = ctx.state.frame.drag;
    if (! drag.dragging || ctx.state.frame.fullscreen)
        return;

    // Counted from the size at the start of the drag, as dx and dy are totals, not steps. From 800
    // wide, a dx of 50 and then 30 asks for 850 and then 830, not 880.
    int w = drag.startBounds.getWidth() + dx;
    int h = drag.startBounds.getHeight() + dy;
    if (auto* c = ctx.window.getConstrainer())
    {
        // The inner jmax keeps the upper limit from falling below the lower one, which jlimit
        // requires: with a minimum of 400 and a maximum of 300, the width is held at 400.
        w = juce::jlimit (c->getMinimumWidth(), juce::jmax (c->getMinimumWidth(), c->getMaximumWidth()), w);
        h = juce::jlimit (c->getMinimumHeight(), juce::jmax (c->getMinimumHeight(), c->getMaximumHeight()), h);
    }
    drag.pendingWidth = w;
    drag.pendingHeight = h;
    // The mouse came back to the size the window already has, so a size still waiting for the
    // timer is dropped too.
    if (w == ctx.window.getWidth() && h == ctx.window.getHeight())
    {
        drag.pending = false;
        flush->stopTimer();
        return;
    }
    drag.pending = true;

    // A hosted plug-in's editor re-lays itself out on every size: at most one resize per 25 ms.
    if (ctx.window.isShowing() && embedsPluginEditor() && drag.lastApplySeconds > 0.0)
    {
        const double sinceMs = (ctx.services.clock.nowSeconds() - drag.lastApplySeconds) * 1000.0;
        if (sinceMs < 25.0)
        {
            // Waits out the rest of the interval, rounded up: 10.4 ms after the last resize the
            // timer gets 15 ms. Moves made meanwhile only replace the pending size, so a running
            // timer is left alone and applies the newest one.
            if (! flush->isTimerRunning())
                flush->startTimer (juce::jmax (1, (int) std::ceil (25.0 - sinceMs)));
            return;
        }
    }
    flush->stopTimer();
    flushWindowDrag();
}

void WindowFrame::flushWindowDrag()
{
    auto& drag = ctx.state.frame.drag;
    if (! drag.pending)
        return;
    // Cleared and timed before the resize, so a call made from within it finds nothing pending.
    // The interval also counts the time the layout takes: after a resize of 30 ms the next move
    // applies at once.
    drag.pending = false;
    drag.lastApplySeconds = ctx.services.clock.nowSeconds();
    ctx.window.setBounds (ctx.window.getX(), ctx.window.getY(), drag.pendingWidth, drag.pendingHeight);
}

void WindowFrame::endWindowDrag()
{
    flush->stopTimer();
    // Applies a size the rate limit was still holding back, so the window ends where the mouse let
    // go.
    flushWindowDrag();
    ctx.state.frame.drag.dragging = false;
}

//==============================================================================
void WindowFrame::toggleFullscreen()
{
    if (! ctx.isStandalone())
        return;
    auto* top = ctx.window.getTopLevelComponent();
    if (top == nullptr)
        return;
    // Switching the native title bar gives the window a new desktop peer, which drops keyboard
    // focus: without it the next F11 or Escape would never reach the window.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // The focus to restore must lie in this window; if it is elsewhere or nowhere, the window
    // itself gets it.
    if (focused == nullptr || ! ctx.window.isParentOf (focused))
        focused = &ctx.window;
    if (ctx.state.frame.fullscreen)
        leaveFullscreen (*top);
    else
        enterFullscreen (*top);
    focus->returnFocusAfterPeerChange (*focused);
}

void WindowFrame::enterFullscreen (juce::Component& top)
{
    auto& frame = ctx.state.frame;
    // leaveFullscreen sets keepSavedBounds when it covers the display again, so the windowed
    // bounds are not overwritten with full-screen ones.
    if (! frame.keepSavedBounds)
        frame.savedBounds = top.getScreenBounds();

    const auto displays = DisplayQuery::current();
    const auto* display = displayWithLargestPart (displays, top.getScreenBounds());
    const auto area = display != nullptr ? display->total : unionOfDisplays (displays);

    // The limits must admit the full-screen size. On a 1920 by 1080 display the maximum becomes at
    // least 1984 by 1144, while the window is set to 1922 by 1082.
    if (auto* c = ctx.window.getConstrainer())
        ctx.window.setResizeLimits (c->getMinimumWidth(), c->getMinimumHeight(),
                                    juce::jmax (c->getMaximumWidth(), area.getWidth() + 64),
                                    juce::jmax (c->getMaximumHeight(), area.getHeight() + 64));

    if (auto* window = dynamic_cast<juce::ResizableWindow*> (&top))
    {
        // Only the largest size grows: the smallest stays as it is (a constrainer refuses a
        // smallest size of 0, which the window's own one may well have).
        if (auto* c = window->getConstrainer(); c != nullptr && window->isResizable())
        {
            c->setMaximumSize (juce::jmax (c->getMinimumWidth(), c->getMaximumWidth(), area.getWidth() + 64),
                               juce::jmax (c->getMinimumHeight(), c->getMaximumHeight(), area.getHeight() + 64));
        }
        frame.savedResizable = window->isResizable();
        window->setResizable (false, false);
        if (auto* document = dynamic_cast<juce::DocumentWindow*> (window))
        {
            // The native bar goes first: while it is in use, getTitleBarHeight returns 0 and the
            // real height would not be saved.
            document->setUsingNativeTitleBar (false);
            frame.savedTitleBarHeight = document->getTitleBarHeight();
            document->setTitleBarHeight (0);
        }
    }
    if (corner != nullptr)
        corner->setVisible (false);

    top.setBounds (area.expanded (1));
    // Set after the bounds, so the relayout below is the pass that runs with the flag on.
    frame.fullscreen = true;
    ctx.relayout();
    ctx.views.fullscreenButton.repaint();
}

void WindowFrame::leaveFullscreen (juce::Component& top)
{
    auto& frame = ctx.state.frame;
    const auto displays = DisplayQuery::current();
    const auto* display = displayWithLargestPart (displays, top.getScreenBounds());
    const auto total = display != nullptr ? display->total : unionOfDisplays (displays);

    // The user shrank the full-screen window by hand: cover the display again.
    if (top.getWidth() < total.getWidth() - 40 || top.getHeight() < total.getHeight() - 40)
    {
        frame.keepSavedBounds = true;
        frame.fullscreen = false;
        enterFullscreen (top);
        frame.keepSavedBounds = false;
        return;
    }

    // Cleared before the bounds change, so whatever that resize runs already sees a windowed
    // frame.
    frame.fullscreen = false;
    if (auto* window = dynamic_cast<juce::ResizableWindow*> (&top))
    {
        if (auto* document = dynamic_cast<juce::DocumentWindow*> (window))
        {
            document->setTitleBarHeight (frame.savedTitleBarHeight);
            document->setUsingNativeTitleBar (true);
        }
        window->setResizable (frame.savedResizable, false);
    }
    if (corner != nullptr)
        corner->setVisible (true);

    // The window returns to the user area, whereas full screen covered the total area.
    const auto area = display != nullptr ? display->user : unionOfDisplays (displays);
    const auto bounds = boundsAfterFullscreen (frame.savedBounds, area);
    top.setBounds (bounds);
    // Bounds that changed between this call and the next turn of the message loop are set once
    // more.
    postWhileAlive (top, [bounds] (juce::Component& c) {
        if (c.getBounds() != bounds)
            c.setBounds (bounds);
    });
    ctx.views.fullscreenButton.repaint();
}

void WindowFrame::keepFullscreenBounds()
{
    if (! ctx.state.frame.fullscreen)
        return;
    auto* top = ctx.window.getTopLevelComponent();
    if (top == nullptr)
        return;
    const auto displays = DisplayQuery::current();
    // Follows the display that now holds most of the window, with the same one-pixel overlap as
    // enterFullscreen, and leaves bounds that already match alone.
    if (const auto* d = displayWithLargestPart (displays, top->getScreenBounds()))
        if (top->getBounds() != d->total.expanded (1))
            top->setBounds (d->total.expanded (1));
}

void WindowFrame::fitToHostView()
{
    if (ctx.isStandalone())
        return;
    auto& state = ctx.state;
    const auto now = ctx.services.clock.nowMs();
    // The caller may run this as often as it likes; the work is done at most once in 500 ms.
    if (now - state.fitViewCheckMs < 500)
        return;
    state.fitViewCheckMs = now;
    // While the window is still opening, or a mouse button is down and a resize may be under way,
    // the sizes are in flux, so the count starts over.
    if (now - state.openedAtMs < 2500 || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        state.fitViewStrikes = 0;
        return;
    }

    auto* parent = ctx.window.getParentComponent();
    if (parent == nullptr || parent->getWidth() < 100 || parent->getHeight() < 100)
        return;
    // The parent's area in the editor's own coordinates, so the sizes compared below share one
    // scale.
    auto visible = ctx.window.getLocalArea (parent, parent->getLocalBounds());
    // The host's own window may leave less room than the component it gave the editor.
    if (const auto room = uikit::hostWindowGeometry (ctx.window); ! room.isEmpty())
        visible.setSize (juce::jmin (visible.getWidth(), room.getWidth()), juce::jmin (visible.getHeight(), room.getHeight()));
    auto& window = ctx.window;
    if (window.getWidth() > visible.getWidth() + 2 || window.getHeight() > visible.getHeight() + 2)
    {
        // Must be too large at two checks in a row, at least 500 ms apart, so a passing state does
        // not shrink it. A 900 wide editor in a 700 wide view counts one strike, then becomes 700
        // wide; a check that fits clears the count.
        if (++state.fitViewStrikes < 2)
            return;
        state.fitViewStrikes = 0;
        state.hostFitLog << "fit " << window.getWidth() << "x" << window.getHeight() << " -> view "
                         << visible.getWidth() << "x" << visible.getHeight() << "; ";
        // The minimums come down first, or they would stay above the size set next. Each axis is
        // cut on its own, so one that fits keeps its size.
        if (auto* c = window.getConstrainer())
            window.setResizeLimits (juce::jmin (c->getMinimumWidth(), visible.getWidth()),
                                    juce::jmin (c->getMinimumHeight(), visible.getHeight()), c->getMaximumWidth(),
                                    c->getMaximumHeight());
        window.setSize (juce::jmin (window.getWidth(), visible.getWidth()), juce::jmin (window.getHeight(), visible.getHeight()));
    }
    else
        state.fitViewStrikes = 0;
}

void WindowFrame::setScaleFactor (float scale)
{
    // Only the log changes: a scale of 1.5 is added as 1.500 and a space.
    ctx.state.hostScaleLog << juce::String (scale, 3) << " ";
}
} // namespace glimmerkey::editor
