#include "editor/panels/HostedEditorAttach.h"

#include "editor/EditorServices.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/core/SynthMpeHint.h"
#include "editor/panels/SynthPicker.h"
#include "hosting/LoadBreadcrumbs.h"
#include "hosting/scanner/PluginScannerControls.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingSettings.h"

namespace glimmerkey::editor::hosted_attach
{
namespace
{
/** The old editor goes (the instrument makes one editor at a time), the new one is made and
    handed to the synth view. Each step is written to the breadcrumbs first, all under one time,
    so a crash inside the plug-in names the step it died in. True when the synth has an editor. */
bool putEditorIn (EditorContext& ctx, const juce::String& name)
{
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    auto& view = ctx.views.synthView;
    view.clearFloatingEditor();
    view.removePluginEditor();
    using hosting::LoadBreadcrumbs;
    const auto at = juce::Time::getCurrentTime();
    LoadBreadcrumbs::appendTimed ("  [9] createHostedEditor()...", at);
    auto editor = instruments.createHostedSynthEditor();
    LoadBreadcrumbs::appendTimed ("  [10] createHostedEditor() returned "
                                      + (editor != nullptr ? "OK (" + juce::String (editor->getWidth()) + "x" + juce::String (editor->getHeight()) + ")"
                                                           : juce::String ("nullptr")),
                                  at);
    const bool created = editor != nullptr;
    if (created)
        LoadBreadcrumbs::appendTimed (juce::String::fromUTF8 ("  [11] setEditor() \xe2\x80\x94 hosting mode: ") + name
                                          + "  (our editor onDesktop=" + (ctx.window.isOnDesktop() ? "yes" : "NO")
                                          + " peer=" + (ctx.window.getPeer() != nullptr ? "yes" : "NO") + ")",
                                      at);
    view.setEditor (std::move (editor), name);
    LoadBreadcrumbs::appendTimed ("  [12] setEditor() complete", at);
    return created;
}

/** A new editor opens floating when the user last chose so; docked, the window makes room. */
void placeNewEditor (EditorContext& ctx, bool created, bool growFirst)
{
    auto& view = ctx.views.synthView;
    if (! created)
        return;
    if (ctx.services.preferences.synthOpensDetached)
        view.setDetached (true);
    if (view.isDetached())
        return;
    if (growFirst)
        ctx.parts.frame.growAroundAttachedEditor();
    else
        ctx.parts.frame.fitWindowToPluginEditor (false);
}

/** The tick compares the instance with the one it last took in: this one is taken in now. */
void markTakenIn (EditorContext& ctx)
{
    const auto presence = processor::instrumentsFacet (ctx.processor()).hostedSynthPresence();
    ctx.state.tick.hostedLoaded = presence.loaded;
    ctx.state.tick.hostedInstance = presence.instance;
}

/** Where the catalogue lists the synth: tiers 0, 1 and 3 in that order, by path or by name; 3 when
    it is in none of them. */
int catalogueTier (const hosting::PluginScannerControls& scanner, const juce::String& path, const juce::String& name)
{
    for (const int tier : { 0, 1, 3 })
        for (const auto& e : scanner.entriesInColumn (tier))
            if ((path.isNotEmpty() && e.path.equalsIgnoreCase (path)) || (e.name.isNotEmpty() && e.name.equalsIgnoreCase (name)))
                return tier;
    return 3;
}
} // namespace

void attachHostedEditor (EditorContext& ctx, bool success, const juce::String& error)
{
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    auto& settings = processor::settingsFacet (ctx.processor());
    auto& v = ctx.views;
    if (! success)
    {
        // The synth loaded before stays: its editor comes back, and the user reads why.
        if (instruments.hostedSynthLoaded() && v.synthView.getPluginEditor() == nullptr)
            if (const auto instanceName = instruments.hostedSynthInstanceName())
            {
                // Named even without an editor of its own: the view must not claim nothing is loaded.
                v.synthView.setEditor (instruments.createHostedSynthEditor(), *instanceName);
                ctx.parts.panels.showCurrentView();
            }
        markTakenIn (ctx);
        // The strip names the synth that came back, or nothing when none did.
        synth_mpe_hint::refreshStrip (ctx);
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Failed to load plugin", error);
        return;
    }

    if (ctx.parts.quickStart.isShowing())
        ctx.parts.quickStart.dismiss();

    instruments.setInstrumentMode (0);
    for (int i = 0; i < processor::ProcessorParameters::numMacros; ++i)
        settings.clearMacroMapping (i);
    v.paramStrip.refreshParamList();
    const auto name = instruments.hostedSynthLoaded() ? instruments.hostedSynthName() : juce::String();
    const auto path = instruments.hostedSynthLoaded() ? instruments.hostedSynthFilePath() : juce::String();
    ctx.parts.panels.updateSynthTabLabel (name);

    const bool created = putEditorIn (ctx, name);
    markTakenIn (ctx);
    ctx.parts.mpeCheck.synthLoaded();

    auto& pending = ctx.state.mpeCheck;
    pending.pendingHintTitle.clear();
    pending.pendingHintText.clear();
    std::tie (pending.pendingHintTitle, pending.pendingHintText)
        = synth_picker::mpeListHint (name, catalogueTier (instruments.pluginScannerControls(), path, name), settings.processorSettings().midiOutputMode.load() == 0);
    synth_picker::showPendingSynthHint (ctx);

    placeNewEditor (ctx, created, true);
    ctx.parts.panels.showCurrentView(); // the synth view with the new editor, or the sketch with the new synth sounding it

    v.synthView.setRecentPaths (instruments.hostedSynthRecentPaths());
    if (v.synthView.getPluginEditor() == nullptr)
        v.synthView.repaint();
    synth_mpe_hint::update (ctx);
    // The tab names the synth while the roll shows and offers the way back from the synth view.
    ctx.parts.panels.updateSynthTabLabel (name);
    v.synthTab.repaint();
}

void takeInLoadedInstance (EditorContext& ctx)
{
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    const auto instanceName = instruments.hostedSynthInstanceName();
    if (! instanceName.has_value())
        return;
    auto& v = ctx.views;
    const auto name = *instanceName;
    ctx.parts.panels.relabelSynthTab();
    ctx.parts.mpeCheck.synthLoaded();
    v.paramStrip.refreshParamList();
    const bool created = putEditorIn (ctx, name);
    markTakenIn (ctx);
    // The strip's synth line: the name and how well the synth does MPE.
    synth_mpe_hint::update (ctx);
    v.synthView.setRecentPaths (instruments.hostedSynthRecentPaths());
    placeNewEditor (ctx, created, false);
}
} // namespace glimmerkey::editor::hosted_attach
