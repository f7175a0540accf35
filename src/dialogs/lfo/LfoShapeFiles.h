#pragma once

#include "model/CurvePoints.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace glimmerkey::dialogs
{
/** One saved shape of the library (".gkshape"). */
struct SavedShapeEntry
{
    juce::File file;
    juce::String name;
    std::vector<model::PitchPoint> points;
    bool range01 = false; ///< an envelope (0..1), else a shape (-1..1)
};

/** Documents/Glimmerkey/Shapes under `root` (created when missing). */
juce::File shapeLibraryFolder (const juce::File& root);
/** "Shape 07", "Depth 12", "Speed 100" plus ".gkshape"; the kind from the tab (0, 1, 2). */
juce::String shapeFileName (int tab, int number);
/** The first free numbered file of the tab's kind in the folder (gaps are filled first). */
juce::File nextShapeFile (const juce::File& folder, int tab);
/** Writes a saved shape ("points", "range01"); false when writing failed. */
bool writeShapeFile (const juce::File& file, const std::vector<model::PitchPoint>& points, bool range01);
/** The library's usable shapes, sorted by path ignoring case; files that are not an object with
    at least two valid points are left out. */
std::vector<SavedShapeEntry> listSavedShapes (const juce::File& folder);

/** Moves a saved shape to the desktop's trash; false (the file left as it was) when it could
    not be moved. */
bool trashSavedShape (const juce::File& file);

/** A wave file's curve, or why it could not be read (nothing is used then). */
struct WaveRead
{
    std::vector<model::PitchPoint> points;
    juce::String error;
    bool ok() const { return error.isEmpty(); }
};
WaveRead readWaveFile (const juce::File& file);
WaveRead parseWave (const juce::String& text);
/** Writes {"points", "version": 1} with the extension ".gkwav"; false when writing failed. */
bool writeWaveFile (const juce::File& file, const std::vector<model::PitchPoint>& points);

/** A saved curve for a canvas of another range: 0..1 values become -1..1 (2v - 1, y handles
    doubled) or the other way, then values (not handles) are held to [rangeMin, rangeMax]. */
std::vector<model::PitchPoint> convertSavedShape (std::vector<model::PitchPoint> points, bool fromRange01, bool toRange01,
                                                  double rangeMin, double rangeMax);

/** A 56 x 22 miniature of the curve, stroked in `colour` (the theme accent). */
juce::Image makeShapeThumbnail (const std::vector<model::PitchPoint>& points, bool range01, juce::Colour colour);
} // namespace glimmerkey::dialogs
