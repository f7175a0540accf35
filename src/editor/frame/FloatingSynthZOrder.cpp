/*
 * Restacks the detached synth window as the pointer enters and leaves the editor's window.
 * Entering puts it directly below and marks the view as stepped behind, a mark that makes further
 * enter events return early; leaving has the view reassert it on top.
 */
#include "editor/frame/FloatingSynthZOrder.h"

#include "editor/EditorServices.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "prefs/Preferences.h"
#include "uikit/WindowStacking.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/HostedPluginEditor.h"

namespace glimmerkey::editor
{
FloatingSynthZOrder::FloatingSynthZOrder (EditorContext& context) : ctx (context)
{
    // True includes nested children, so crossing from one child to another also delivers enter and
    // exit events here.
    ctx.window.addMouseListener (this, true);
}

FloatingSynthZOrder::~FloatingSynthZOrder()
{
    // The window is reached through a reference, so it must outlive this object.
    ctx.window.removeMouseListener (this);
}

void FloatingSynthZOrder::mouseEnter (const juce::MouseEvent&)
{
    auto& view = ctx.views.synthView;
    auto* floating = view.getFloatingWindow();
    if (floating == nullptr || ! view.isDetached() || view.isSteppedBehind() || ctx.services.preferences.detachedSynthOnTop
        || juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    // Stacking concerns native windows, so both need a peer first.
    auto* top = ctx.window.getTopLevelComponent();
    if (floating->getPeer() == nullptr || top == nullptr || top->getPeer() == nullptr)
        return;
    // A restack of the two top-level windows: neither is activated, moved or resized.
    uikit::stackDirectlyBelow (*floating, *top);
    view.setSteppedBehind (true);
}

void FloatingSynthZOrder::mouseExit (const juce::MouseEvent& e)
{
    // Moving between the window's own children is not leaving it.
    if (ctx.window.getScreenBounds().contains (e.getScreenPosition()))
        return;
    if (ctx.views.synthView.isDetached())
        ctx.views.synthView.reassertTopmost();
}
} // namespace glimmerkey::editor
