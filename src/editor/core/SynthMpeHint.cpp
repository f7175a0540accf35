/*
 * Turns a synth's name into a line of MPE advice and a colour kind and hands both to the parameter
 * strip. The text is chosen first and the kind is then read from its words, so rewording a
 * catalogue note can also change its colour. refreshStrip is the wider entry: it rebuilds the
 * macro list and goes through update only while a hosted synth is loaded.
 */
#include "editor/core/SynthMpeHint.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "hosting/scanner/PluginScannerControls.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"
#include "views/instruments/BuiltInSynthShell.h"

namespace glimmerkey::editor::synth_mpe_hint
{
juce::String hintFor (const juce::String& name, const hosting::PluginEntryList& catalogue, const juce::String& guide)
{
    // The first entry of that name speaks for it; an entry with nothing to say lets the search go on.
    for (const auto& e : catalogue)
        if (e.name.equalsIgnoreCase (name))
        {
            if (e.note.isNotEmpty())
                return e.note;
            break;
        }
    // The longest contained name wins: for "Foo Pro 2", an entry "Foo Pro" beats "Foo". At equal
    // length the earlier entry stays, since the comparison is strict.
    const hosting::PluginEntry* best = nullptr;
    for (const auto& e : catalogue)
        if (e.name.isNotEmpty() && e.note.isNotEmpty() && name.containsIgnoreCase (e.name)
            && (best == nullptr || e.name.length() > best->name.length()))
            best = &e;
    if (best != nullptr)
        return best->note;
    if (name.trim().isNotEmpty() && guide.trim().isNotEmpty())
        return guide;
    return name + " may or may not be MPE compatible.\nPlease refer to " + name + "'s documentation for MPE setup instructions.";
}

int kindFor (const juce::String& hint)
{
    // "MPE not supported out of the box" holds words of both lists and gives 2, because the first
    // match returns.
    const auto h = hint.toLowerCase();
    for (const char* w : { "no mpe", "not supported", "basic midi only" })
        if (h.contains (w))
            return 2;
    for (const char* w : { "ready", "out of the box", "mpe presets" })
        if (h.contains (w))
            return 0;
    // The last text of hintFor carries these words, which is how it comes out as uncertain.
    return h.contains ("may or may not") ? 3 : 1;
}

void update (EditorContext& ctx)
{
    auto& p = processor::instrumentsFacet (ctx.processor());
    const auto name = p.hostedSynthLoaded() ? p.hostedSynthName() : juce::String();
    auto& scanner = p.pluginScannerControls();
    // The cached scan is read only while the catalogue is empty, before the guide and entries are
    // looked up.
    if (! scanner.hasEntries())
        scanner.loadScanResultsCache();
    const auto guide = name.trim().isNotEmpty() ? scanner.guideTextFor (name.trim().toLowerCase()) : juce::String();
    const auto hint = hintFor (name, scanner.entries(), guide);
    ctx.views.paramStrip.setSynthInfo (name, hint, kindFor (hint));
}

void refreshStrip (EditorContext& ctx)
{
    const auto& instruments = processor::instrumentsFacet (ctx.processor());
    auto& strip = ctx.views.paramStrip;
    strip.refreshParamList();
    const int mode = instruments.instrumentMode();
    if (instruments.hostedSynthLoaded())
        update (ctx);
    else if (ctx.views.instrumentShell.builtInViewActive && mode != 0)
        // The built-in instrument the user chose is what the instrument view shows.
        strip.setSynthInfo (BuiltInSynthShell::tabTitle (mode - 1), "Fully MPE compatible out of the box", 0);
    else
        strip.setSynthInfo ({}, {}, 0);
}
} // namespace glimmerkey::editor::synth_mpe_hint
