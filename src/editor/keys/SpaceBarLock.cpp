#include "editor/keys/SpaceBarLock.h"

#include "editor/EditorServices.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/keys/X11KeyState.h"
#include "hosting/HostedWindowHooks.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingSketch.h"
#include "processor/state/BuiltInViewKeys.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/HostedPluginEditor.h"

namespace glimmerkey::editor
{
SpaceBarLock::SpaceBarLock (EditorContext& context) : ctx (context), probes (desktopProbes()) {}

SpaceBarLock::Probes SpaceBarLock::desktopProbes()
{
    Probes p;
    p.spaceDown = [] { return x11keys::isSpaceDown(); };
    p.focusInsideHostedSynth = [c = &ctx] {
        return x11keys::isFocusInsideChildOf ({ &c->window, c->views.synthView.getFloatingWindow() });
    };
    return p;
}

void SpaceBarLock::tick()
{
    const bool armed = ctx.services.preferences.synthSpaceLock && processor::instrumentsFacet (ctx.processor()).hostedSynthLoaded();
    if (! armed || ! probes.spaceDown)
    {
        wasDown = false;
        return;
    }
    const bool down = probes.spaceDown();
    const bool pressed = down && ! wasDown;
    wasDown = down;
    if (! pressed || juce::Component::getCurrentlyModalComponent() != nullptr || ! probes.focusInsideHostedSynth
        || ! probes.focusInsideHostedSynth())
        return;

    const bool toHost = processor::sketchFacet (ctx.processor()).viewValue (processor::state::viewkeys::spaceBarDAW);
    hosting::HostedWindowHooks::hostBreadcrumb ("space lock: poll fired - focus inside the hosted synth, handing Space to the roll (mode: "
                                                + juce::String (toHost ? "DAW" : "PLUGIN") + ")");
    const juce::KeyPress space (juce::KeyPress::spaceKey, juce::ModifierKeys(), ' ');
    if (! ctx.views.roll.keyPressed (space))
        ctx.parts.keys.keyPressed (space);
}
} // namespace glimmerkey::editor
