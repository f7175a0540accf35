#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::hosting
{
class PluginScanner;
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
    synth's name (empty when none is loaded). */
juce::PopupMenu build (int mode, const juce::String& loadedName, const hosting::PluginScanner& scanner);
void show (EditorContext& ctx);
void handleResult (EditorContext& ctx, int id);
/** Loads a plug-in file as the hosted synth: the view shows "Loading <name>..." until it is in. */
void loadHostedSynth (EditorContext& ctx, const juce::File& file);
} // namespace synth_picker
} // namespace glimmerkey::editor
