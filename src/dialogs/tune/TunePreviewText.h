#pragma once

#include "model/NoteData.h"
#include "theory/TuningDefinition.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::dialogs::tunePreview
{
/** The tune dialog's preview: one line per note (or per pitch point) naming its key and how many
    cents the tuning moves it, each line ended by a newline. With the automatic root on, a tuning
    that depends on its root and two or more notes, every line uses the bass sounding at that
    moment; when some note carries pitch points the lines go by beat, under a heading per beat
    ("── Beat 1.5: Root D ──"), points within 0.01 beat sharing one heading and ordered by key.
    Otherwise each note gets one line with `fixedRoot`. `notes` are in the dialog's order (by
    note number). */
juce::String build (const std::vector<model::NoteData>& notes, const theory::TuningDefinition& tuning, bool automaticRoot,
                    int fixedRoot, double referenceHz);
} // namespace glimmerkey::dialogs::tunePreview
