#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace glimmerkey::dialogs
{
/** The settings a chop preset file (".gkchop") holds. */
struct ChopPreset
{
    int mode = 0; ///< 0 Slices, 1 Rhythm
    int slices = 4;
    double gap = 0.1; ///< fraction 0..0.99
    bool followCurve = true;
    double rate = 1.0;
    /** The selected rhythm's name; left out of the file when no rhythm is selected. */
    std::optional<juce::String> rhythm;
    std::vector<model::PitchPoint> speed, gapCurve, velocity;
};

/** A preset read from a file, or why it could not be (nothing of it is used then). */
struct ChopPresetRead
{
    std::optional<ChopPreset> preset;
    juce::String error;
};

/** Reads a preset from JSON text. Missing keys take their defaults; "mode" is held to 0..1,
    "slices" to 2..256, "gap" to 0..0.99, "rate" to 0.1..8. A curve with fewer than two points
    reads as flat at 1; curve points are sorted by time and kept inside 0..1. A file that is not
    a JSON object, holds a number that is not finite or a curve longer than the cap is refused. */
ChopPresetRead parseChopPreset (const juce::String& text);
ChopPresetRead readChopPresetFile (const juce::File& file);

/** The preset as its JSON object, keys in file order ("version" 1 first). */
juce::var chopPresetToJson (const ChopPreset& preset);
/** The file text: the JSON writer's multi-line layout with CR LF line ends. */
juce::String chopPresetText (const ChopPreset& preset);

/** Documents/Glimmerkey/Chop Presets (created when missing). */
juce::File chopPresetsFolder();
/** The preset files directly in the folder, sorted by path without regard to case. */
juce::Array<juce::File> listChopPresetFiles (const juce::File& folder);

/** The two points (0, 1) and (1, 1): a curve that changes nothing. */
std::vector<model::PitchPoint> flatChopCurve();
} // namespace glimmerkey::dialogs
