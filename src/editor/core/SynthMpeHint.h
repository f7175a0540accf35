#pragma once

#include "hosting/scanner/PluginEntry.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::editor
{
struct EditorContext;

/** The MPE hint of the loaded synth, shown under its name in the mapping strip and coloured by
    its kind: 0 MPE ready, 1 no verdict, 2 not MPE capable, 3 uncertain. */
namespace synth_mpe_hint
{
/** The hint for a synth name: the note of the catalogue entry of the same name (any case), else
    of the longest entry name it contains, else `guide` (the synth's guide text), else the advice
    to read the synth's documentation. */
juce::String hintFor (const juce::String& synthName, const hosting::PluginEntryList& catalogue, const juce::String& guide);
/** The kind a hint's words give; the not-capable words are tested first. */
int kindFor (const juce::String& hint);
/** Recomputes the loaded synth's hint and gives the strip its synth line. */
void update (EditorContext& ctx);
/** The strip as the instrument loaded now asks, the same after a load as after whatever made the
    hosted synth go: the macro list rebuilt from the bindings, and the synth line naming the
    hosted synth with its hint, else the built-in instrument the instrument view shows, else
    nothing (the strip a window opens with). */
void refreshStrip (EditorContext& ctx);
} // namespace synth_mpe_hint
} // namespace glimmerkey::editor
