#pragma once

#include "model/CurvePoints.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace glimmerkey::dialogs
{
/** The settings an LFO preset file (".gklfop") holds. */
struct LfoPreset
{
    double cycles = 4.0;
    double depth = 2.0;
    double noteBeats = 0.0;
    bool tiedEndpoints = true;
    bool perpMode = false;
    int speedAnchor = 0; ///< 0 START, 1 END, 2 BOTH
    std::vector<model::PitchPoint> shape, depthEnv, speedEnv;
};

/** A preset read from a file, or why it could not be (nothing of it is used then). */
struct LfoPresetRead
{
    std::optional<LfoPreset> preset;
    juce::String error;
};

/** Limits of the dialog's two value controls; values read from a file are held to them. */
constexpr double lfoMinCycles = 0.1, lfoMaxCycles = 1000.0, lfoMaxDepth = 48.0;

/** Reads a preset from JSON text; missing keys take their defaults, "speedAnchor" is clamped to
    0..2, cycles and depth to the dialog's ranges. */
LfoPresetRead parseLfoPreset (const juce::String& text);
LfoPresetRead readLfoPresetFile (const juce::File& file);

/** The preset as its JSON object, keys in file order ("version" 2 first). */
juce::var lfoPresetToJson (const LfoPreset& preset);
/** Writes the preset (the extension becomes ".gklfop"); false when writing failed. */
bool writeLfoPresetFile (const juce::File& file, const LfoPreset& preset);

/** Documents/Glimmerkey/LFO Presets under `root` (created when missing). */
juce::File lfoPresetsFolder (const juce::File& root);
/** The preset files of the folder, by name. */
juce::Array<juce::File> listLfoPresetFiles (const juce::File& folder);
/** A preset's name: its file name without the extension. */
juce::String lfoPresetName (const juce::File& file);

/** "4.0 cyc | 2.0 st  |  4.0 beats" (the beats only when above 0). */
juce::String lfoPresetSummary (const LfoPreset& preset);
/** The LFO over a note as a 97-point path, x 0..1 and y -1..1. */
juce::Path buildPresetThumbnail (const LfoPreset& preset);
} // namespace glimmerkey::dialogs
