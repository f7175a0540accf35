#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace glimmerkey::dialogs
{
/** What an LFO preset, saved shape or wave file may hold: larger files and longer curves are
    refused whole, so a hostile file cannot exhaust memory or stall the dialog. */
struct LfoFileLimits
{
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;
    static constexpr int maxPointsPerCurve = 4096;
};

/** A JSON object read from a file, or why there is none (a message for the user). */
struct JsonObjectRead
{
    juce::var object;
    juce::String error;
    bool ok() const { return error.isEmpty(); }
};

/** Reads and parses a file that must hold one JSON object, within LfoFileLimits::maxFileBytes. */
JsonObjectRead readJsonObjectFile (const juce::File& file);
/** The same for text already read. */
JsonObjectRead parseJsonObject (const juce::String& text);

/** The curve as a JSON array of point objects ("t", "v", "hix", "hiy", "hox", "hoy", "hb");
    null for an empty curve. */
juce::var curvePointsToJson (const std::vector<model::PitchPoint>& points);

/** The curve of a JSON value: an empty list for anything but an array; an element that is not an
    object reads as a zero point, a missing number as 0. */
std::vector<model::PitchPoint> curvePointsFromJson (const juce::var& json);

/** Checks a curve read from a file before anything uses it: the point cap and finite numbers.
    Returns an empty string when it may be used, else the reason, naming `what`. */
juce::String checkCurve (const std::vector<model::PitchPoint>& points, const juce::String& what);
/** The array length of a JSON value before it is read, so an oversized list is refused unread. */
juce::String checkCurveSize (const juce::var& json, const juce::String& what);

/** A number property of an object read from a file: `fallback` when it is absent, a number (or,
    with `textToo`, a text read as one); nullopt, with the reason in `error`, when it is not finite. */
std::optional<double> finiteNumberOf (const juce::var& object, const char* key, double fallback, juce::String& error,
                                      bool textToo = false);

/** The text form of an object: the JSON writer's multi-line layout, CR LF line ends. */
juce::String jsonFileText (const juce::var& object);
/** Writes the text through a temporary file that replaces the target; false when it failed. */
bool writeJsonFile (const juce::File& file, const juce::var& object);

/** The folder under the user's documents that holds the program's files ("Glimmerkey"). */
juce::File documentsRoot();
} // namespace glimmerkey::dialogs
