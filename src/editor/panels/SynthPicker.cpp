/*
 * Turns the choice of an instrument into a menu and carries out what was picked. The menu is built
 * from the processor's state and the scanner's entries, and the picked id comes back later to one
 * handler, which switches panels, asks for a file, unloads, scans or starts a load. The ids are
 * the one link between menu and handler, so both must use the same numbering. Answers that arrive
 * later go through a safe pointer to the window, because the raw context pointer may be used only
 * while the window lives.
 */
#include "editor/panels/SynthPicker.h"

#include "editor/deferred/MemoryRefusal.h"
#include "editor/deferred/PostedJob.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/EditorServices.h"
#include "editor/core/EditorState.h"
#include "editor/panels/HostedEditorAttach.h"
#include "editor/core/SynthMpeHint.h"
#include "hosting/LoadBreadcrumbs.h"
#include "hosting/scanner/PluginScannerControls.h"
#include "platform/FileChooserPresenter.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"
#include "uikit/MenuPlacement.h"

#include <memory>

namespace glimmerkey::editor::synth_picker
{
// The synthesiser is ticked only when no hosted synth is named, while modes 2 and 3 tick their
// item whatever is loaded. With an `idOffset` of 1000 the sampler gets id 1051 and the third
// scanned entry 1102; a caller must take the offset off again before handleResult, which compares
// the plain ids.
juce::PopupMenu build (int mode, const juce::String& loadedName, const hosting::PluginScannerControls& scanner, int idOffset, bool withUnload)
{
    const auto mark = [] (bool on, const char* text) { return (on ? juce::String::fromUTF8 ("\xe2\x9c\x93 ") : juce::String()) + text; };
    juce::PopupMenu menu;
    menu.addItem (idOffset + builtInSynthId, mark (mode == 1 && loadedName.isEmpty(), "Glimmerkey Synth"));
    menu.addItem (idOffset + samplerId, mark (mode == 2, "Glimmerkey Sampler"));
    menu.addItem (idOffset + soundFontId, mark (mode == 3, "Glimmerkey SF Loader"));
    menu.addSeparator();
    menu.addItem (idOffset + browseId, "Browse for VST3...");
    const auto entries = scanner.entries();
    if (! entries.isEmpty())
    {
        menu.addSeparator();
        menu.addSectionHeader ("Detected Synths");
        // The id carries the entry's index, not its path: handleResult reads the scanner's list
        // again and looks the index up there, so the items must keep the order of entries().
        for (int i = 0; i < entries.size(); ++i)
            menu.addItem (idOffset + firstEntryId + i, entries.getReference (i).name);
    }
    menu.addSeparator();
    menu.addItem (idOffset + scanId, scanner.hasDeepScanResults() ? "Re-scan for all VSTs..." : "Scan for all VSTs...");
    if (withUnload && loadedName.isNotEmpty())
    {
        menu.addSeparator();
        menu.addItem (idOffset + unloadId, "Unload: " + loadedName);
    }
    return menu;
}

void scanIfEmpty (EditorContext& ctx)
{
    auto& scanner = processor::instrumentsFacet (ctx.processor()).pluginScannerControls();
    ctx.views.synthView.setScanner (&scanner);
    // The cache is tried only when there are no entries, and a scan starts only when that fails
    // too. The view has been given its scanner by then.
    if (! scanner.hasEntries() && ! scanner.loadScanResultsCache())
        ctx.views.synthView.startPluginScan (false);
}

void show (EditorContext& ctx)
{
    auto& p = ctx.processor();
    scanIfEmpty (ctx);
    auto& scanner = processor::instrumentsFacet (p).pluginScannerControls();
    const auto loaded = processor::instrumentsFacet (p).hostedSynthLoaded() ? processor::instrumentsFacet (p).hostedSynthName() : juce::String();
    auto* c = &ctx;
    // The menu answers after this function has returned, perhaps when the window is already
    // closed, so the callback tests this pointer before it touches the context.
    juce::Component::SafePointer<juce::Component> window (&ctx.window);
    auto menu = build (processor::instrumentsFacet (p).instrumentMode(), loaded, scanner);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, ctx.views.synthView.getBrowseButton()), [c, window] (int id) {
            if (window != nullptr)
                outOfMemory::refusing (*window, [&] { handleResult (*c, id); });
        });
}

void loadHostedSynth (EditorContext& ctx, const juce::File& file, bool fromCatalogue)
{
    auto& view = ctx.views.synthView;
    // The old synth's editor leaves the view, floating or docked, before the host is asked to
    // load, since a plug-in's editor must not outlive its processor.
    view.clearFloatingEditor();
    view.removePluginEditor();
    view.setLoadState (true, file.getFileNameWithoutExtension());
    // Picked in the synth view, the synth loads there and its editor shows there; picked from the
    // roll, the user goes on with the sketch while it loads.
    if (ctx.state.tab == Tab::synth)
        ctx.parts.panels.showSynthView();
    else
        ctx.parts.panels.refreshSynthSlot();
    auto* c = &ctx;
    juce::Component::SafePointer<juce::Component> window (&ctx.window);
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    // The instrument that plays now, with its settings: the host lets it go as the new one
    // starts loading, and a new one that fails brings it back.
    std::shared_ptr<juce::XmlElement> playing (instruments.hostedSynthLoaded() ? instruments.hostedSynthState() : nullptr);
    // `playing` is shared by both lambdas, so the saved settings last until the answer has been
    // dealt with. It is null when no synth was loaded, and a failed load then has nothing to bring
    // back.
    instruments.loadHostedSynth (file.getFullPathName(), [c, window, fromCatalogue, playing] (bool success, const juce::String& error) {
        // The host may finish on its loading thread.
        postWhileAliveFromAnyThread (window, [c, success, error, fromCatalogue, playing] (juce::Component&) {
            auto& rack = processor::instrumentsFacet (c->processor());
            // The last test keeps the old synth from replacing one that the host holds by the time
            // the answer is handled.
            if (! success && playing != nullptr && ! rack.hostedSynthLoaded())
                rack.restoreHostedSynth (*playing); // its editor comes back with the window's next look at the host
            if (fromCatalogue)
                hosting::LoadBreadcrumbs::appendTimed (juce::String ("  [8b] callAsync callback entered (success=")
                                                       + (success ? "true" : "false") + ")");
            auto& synthView = c->views.synthView;
            // The loading screen ends on failure as well as on success; the attach step below gets
            // the result and the error text.
            synthView.setLoadState (false, {});
            synthView.setBrowserVisible (true);
            synthView.repaint();
            hosted_attach::attachHostedEditor (*c, success, error);
        });
    });
}

// Returns title and text. Any tier other than 0 and 1 gets the "not in the MPE list" wording, so
// tier 3 warns in MPE output and stays silent otherwise.
std::pair<juce::String, juce::String> mpeListHint (const juce::String& name, int tier, bool mpeOutput)
{
    if (! mpeOutput || tier == 0)
        return {};
    if (tier == 1)
        return { name + " is not MPE-compatible", "Switch the output to PW (click the MPE pill) and match its pitch bend range to hear bends." };
    return { name + " is not in the MPE list", "If bends don't sound: switch the output to PW (MPE pill) and match the pitch bend range." };
}

void showPendingSynthHint (EditorContext& ctx)
{
    auto& pending = ctx.state.mpeCheck;
    // The title alone marks a hint as pending. Off the roll nothing is cleared, so the hint is
    // kept for a later call; once shown it is emptied and does not come up twice.
    if (pending.pendingHintTitle.isEmpty() || ctx.state.tab != Tab::roll)
        return;
    ctx.views.roll.showWarning (pending.pendingHintTitle, pending.pendingHintText);
    pending.pendingHintTitle.clear();
    pending.pendingHintText.clear();
}

void handleResult (EditorContext& ctx, int id)
{
    auto& v = ctx.views;
    auto& p = ctx.processor();
    const auto unload = [&] {
        // The editor goes before the synth it belongs to; the other order would leave an editor on
        // a processor that is gone.
        v.synthView.clearFloatingEditor();
        v.synthView.removePluginEditor();
        processor::instrumentsFacet (p).unloadHostedSynth();
    };
    switch (id)
    {
        // The kinds passed here count from 0, whereas build's `mode` counts the same three
        // instruments from 1. The `true` asks for the hosted synth to be unloaded.
        case builtInSynthId: ctx.parts.panels.showBuiltInInstrument (0, true); break;
        case samplerId: ctx.parts.panels.showBuiltInInstrument (1, true); break;
        case soundFontId: ctx.parts.panels.showBuiltInInstrument (2, true); break;
        case browseId:
        {
            auto* c = &ctx;
            juce::Component::SafePointer<juce::Component> window (&ctx.window);
            ctx.services.fileChoosers.chooseFile ({ "Select a VST3 plugin", {}, "*.vst3" }, [c, window] (const juce::File& chosen) {
                // An empty path means that the chooser was closed without a choice.
                if (window != nullptr && chosen.getFullPathName().isNotEmpty())
                    loadHostedSynth (*c, chosen);
            });
            break;
        }
        case unloadId:
            unload();
            synth_mpe_hint::refreshStrip (ctx);
            ctx.parts.panels.updateSynthTabLabel ("Synth");
            ctx.window.repaint();
            break;
        case scanId: v.synthView.confirmDeepScan(); break;
        default:
            // A dismissed menu answers 0 and ends here without effect. Id 103 means index 3; the
            // list is read afresh, so an index past its present end is ignored, as is an entry
            // without a path.
            if (id >= firstEntryId)
            {
                const auto entries = processor::instrumentsFacet (p).pluginScannerControls().entries();
                const int index = id - firstEntryId;
                if (index < entries.size() && entries.getReference (index).path.isNotEmpty())
                    loadHostedSynth (ctx, juce::File (entries.getReference (index).path), true);
            }
            break;
    }
}
} // namespace glimmerkey::editor::synth_picker
