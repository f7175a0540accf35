// "Switch Synth?": the mapping strip's New Synth asks before the hosted synth and its settings go.
#include "editor/header/HeaderMenus.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/core/SynthMpeHint.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"
#include "uikit/ConfirmDialog.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "views/routing/MpeGuideDialog.h"

namespace glimmerkey::editor
{
void HeaderMenus::confirmSynthSwitch()
{
    showConfirm (std::make_unique<uikit::ConfirmDialog> (ctx.services.preferences, ctx.services.themes, "Switch Synth?", "Your current synth settings will be lost.", "Switch", 1, "Cancel"),
                 [] (HeaderMenus& menus, bool yes) { menus.applySynthSwitch (yes); });
}

void HeaderMenus::applySynthSwitch (bool confirmed)
{
    closeConfirm(); // the plug-in's view comes back
    if (! confirmed)
        return;
    auto& v = ctx.views;
    auto& p = processor::instrumentsFacet (ctx.processor());
    v.synthView.clearFloatingEditor();
    v.synthView.removePluginEditor();
    p.unloadHostedSynth();
    p.setInstrumentMode (0);
    auto& shell = v.instrumentShell;
    if (shell.isFloating)
        ctx.parts.panels.dockBuiltInPanel();
    shell.builtInViewActive = false;
    shell.setVisible (false);
    ctx.parts.panels.placeParamControls();
    // No instrument now: the browser shows to pick the next one.
    ctx.parts.panels.showSynthView();
    synth_mpe_hint::refreshStrip (ctx);
    ctx.relayout();
    ctx.window.repaint();
}
void HeaderMenus::showGuide (const juce::String& title, const juce::String& text)
{
    ctx.views.synthView.hidePluginView();
    if (guide != nullptr)
        uikit::removeAndDeleteLater (ctx.window, guide);
    guide = std::make_unique<MpeGuideDialog> (ctx.services.preferences, ctx.services.themes, title, text);
    std::weak_ptr<HeaderMenus*> weak = alive;
    // The close comes from inside the dialog: it goes on a later message.
    guide->onClose = [weak] {
        if (auto self = weak.lock(); self != nullptr && *self != nullptr)
            (*self)->closeGuide();
    };
    ctx.window.addAndMakeVisible (*guide);
    guide->setBounds (ctx.window.getLocalBounds());
    guide->toFront (true);
    if (guide->isShowing())
        guide->grabKeyboardFocus();
}

void HeaderMenus::closeGuide()
{
    if (guide != nullptr)
        uikit::removeAndDeleteLater (ctx.window, guide);
    ctx.views.synthView.restorePluginView();
}
} // namespace glimmerkey::editor
