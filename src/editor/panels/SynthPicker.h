#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::hosting
{
class PluginScannerControls;
}

namespace glimmerkey::editor
{
struct EditorContext;

/** The synth picker of the synth view's "Browse..." button: the three built-in instruments, a
    VST3 file, the synths the scanner found, a scan of all plug-ins and the unloading of the hosted
    synth. A chosen plug-in loads with the synth view showing its loading screen. */
namespace synth_picker
{
constexpr int builtInSynthId = 50, samplerId = 51, soundFontId = 52, browseId = 1, unloadId = 2, scanId = 3, firstEntryId = 100;

/** The menu as it stands: `mode` is the built-in-instrument switch, `loadedName` the hosted
    synth's name (empty when none is loaded). Every item id is `idOffset` higher than the ids
    above (a menu that holds the picker among items of its own); without `withUnload` the menu has
    no unload item. */
juce::PopupMenu build (int mode, const juce::String& loadedName, const hosting::PluginScannerControls& scanner, int idOffset = 0,
                       bool withUnload = true);
/** Starts the plug-in scan when the scanner has nothing to offer yet (no entries, no cached deep
    scan), so the menu lists the synths the next time it opens. */
void scanIfEmpty (EditorContext& ctx);
void show (EditorContext& ctx);
void handleResult (EditorContext& ctx, int id);
/** Loads a plug-in file as the hosted synth: the view shows "Loading <name>..." until it is in.
    `fromCatalogue` (a scanned entry) writes a breadcrumb when the load's answer arrives, which
    then attaches the new editor (hosted_attach::attachHostedEditor). */
void loadHostedSynth (EditorContext& ctx, const juce::File& file, bool fromCatalogue = false);
/** The warning for a synth found in catalogue tier `tier` (0, 1 or 3; 3 also when not found) in
    MPE output; both empty when there is nothing to warn about. */
std::pair<juce::String, juce::String> mpeListHint (const juce::String& synthName, int tier, bool mpeOutput);
/** Shows the pending warning on the roll when the roll is shown; else it waits. */
void showPendingSynthHint (EditorContext& ctx);
} // namespace synth_picker
} // namespace glimmerkey::editor
