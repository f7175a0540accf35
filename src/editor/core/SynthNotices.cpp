#include "editor/core/SynthNotices.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"

namespace glimmerkey::editor::synth_notices
{
juce::String crashNoticeText (const juce::String& name)
{
    return name + " crashed while processing audio and was unloaded. The built-in synth is active; reload the plugin to try again.";
}

void showSynthCrashNotice (EditorContext& ctx, const juce::String& name)
{
    auto& v = ctx.views;
    // The built-in synth sounds the sketch from now on; the strip shows its line.
    ctx.parts.panels.showBuiltInInstrument (0, false);
    ctx.parts.panels.putBuiltInSynthInSynthViewsPlace();
    v.roll.showToast (crashNoticeText (name), 9000);
}

void install (EditorContext& ctx)
{
    auto* c = &ctx;
    const auto onFault = [c] (const juce::String& name) { showSynthCrashNotice (*c, name); };
    const auto onRemoving = [c] {
        // The editor belongs to the plug-in about to go; off the message thread nothing may touch it.
        if (! juce::MessageManager::existsAndIsCurrentThread())
            return;
        // Retired editors hold the plug-in: it goes once they are deleted, after the calls
        // the window system queued for them.
        c->views.synthView.clearFloatingEditor();
        c->views.synthView.removePluginEditor();
    };
    processor::instrumentsFacet (ctx.processor()).setHostedSynthNotices (onFault, onRemoving);
}

void remove (EditorContext& ctx)
{
    // Editors closed with the window are deleted from a message and hold their plug-in until
    // then, however soon the processor closes after its window.
    processor::instrumentsFacet (ctx.processor()).setHostedSynthNotices (nullptr, nullptr);
}
} // namespace glimmerkey::editor::synth_notices
