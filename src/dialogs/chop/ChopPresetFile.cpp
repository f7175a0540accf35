/*
 * Turns a chop preset into JSON text and back, and lists the preset files of a folder. Reading
 * goes from file to text to parseChopPreset, which holds the numbers to their ranges, passes the
 * three curves through readChopCurve and hands out a preset only when every part was accepted.
 * Writing builds the JSON object first and then its text, under the same keys the reader looks up.
 */
#include "dialogs/chop/ChopPresetFile.h"

#include "dialogs/lfo/LfoCurveJson.h"
#include "platform/AppFolders.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
// Refuses through the return value and error together; out can already hold the rejected points by
// then, so a caller must drop it on false.
bool readChopCurve (const juce::var& object, const char* key, const char* what, std::vector<model::PitchPoint>& out, juce::String& error)
{
    const auto json = object.getProperty (key, {});
    error = checkCurveSize (json, what);
    if (error.isNotEmpty())
        return false;
    out = curvePointsFromJson (json);
    // Must come before the clamp and the sort: a NaN time would break the ordering the sort relies
    // on. The handles are checked here too, since nothing later limits them.
    for (const auto& p : out)
        for (const double v : { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
            if (! std::isfinite (v))
            {
                error = juce::String ("The ") + what + " holds a number that is not finite.";
                return false;
            }
    if (out.size() < 2)
    {
        out = flatChopCurve();
        return true;
    }
    for (auto& p : out)
    {
        p.time = juce::jlimit (0.0, 1.0, p.time);
        p.pitch = juce::jlimit (0.0, 1.0, p.pitch);
        p.original = false;
    }
    // Stable, so points sharing a time keep their file order and a vertical step in the curve does
    // not flip.
    std::stable_sort (out.begin(), out.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    return true;
}
} // namespace

std::vector<model::PitchPoint> flatChopCurve()
{
    std::vector<model::PitchPoint> points (2);
    points[0].pitch = 1.0;
    points[1].time = 1.0;
    points[1].pitch = 1.0;
    return points;
}

ChopPresetRead parseChopPreset (const juce::String& text)
{
    ChopPresetRead read;
    const auto json = parseJsonObject (text);
    if (! json.ok())
    {
        read.error = json.error;
        return read;
    }
    const auto& o = json.object;
    ChopPreset p;
    const auto mode = finiteNumberOf (o, "mode", 0.0, read.error, true);
    const auto slices = finiteNumberOf (o, "slices", 4.0, read.error, true);
    const auto gap = finiteNumberOf (o, "gap", 0.1, read.error, true);
    const auto rate = finiteNumberOf (o, "rate", 1.0, read.error, true);
    // Asks whether each read gave a value, not whether it is zero, so mode 0 passes.
    if (! mode || ! slices || ! gap || ! rate)
        return read;
    // Limited as a double before the cast, because converting a huge double to int is undefined.
    // The cast drops the fraction: mode 0.9 becomes 0 and slices 7.9 becomes 7.
    p.mode = (int) juce::jlimit (0.0, 1.0, *mode);
    p.slices = (int) juce::jlimit (2.0, 256.0, *slices);
    p.gap = juce::jlimit (0.0, 0.99, *gap);
    p.rate = juce::jlimit (0.1, 8.0, *rate);
    p.followCurve = (bool) o.getProperty ("followCurve", true);
    if (o.hasProperty ("rhythm"))
        p.rhythm = o.getProperty ("rhythm", {}).toString().substring (0, 256);
    if (! readChopCurve (o, "speedEnv", "speed curve", p.speed, read.error) || ! readChopCurve (o, "gapEnv", "gap curve", p.gapCurve, read.error)
        || ! readChopCurve (o, "velocityEnv", "velocity curve", p.velocity, read.error))
        return read;
    // Set last, so each earlier return leaves preset empty.
    read.preset = std::move (p);
    return read;
}

ChopPresetRead readChopPresetFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return { std::nullopt, "The preset file does not exist." };
    // Checked before loading, so an oversized file is never pulled into memory.
    if (file.getSize() > LfoFileLimits::maxFileBytes)
        return { std::nullopt, "The preset file is too large (over 1 MB)." };
    return parseChopPreset (file.loadFileAsString());
}

juce::var chopPresetToJson (const ChopPreset& preset)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("version", 1);
    o->setProperty ("mode", preset.mode);
    o->setProperty ("slices", preset.slices);
    o->setProperty ("gap", preset.gap);
    o->setProperty ("followCurve", preset.followCurve);
    o->setProperty ("rate", preset.rate);
    if (preset.rhythm.has_value())
        o->setProperty ("rhythm", *preset.rhythm);
    o->setProperty ("speedEnv", curvePointsToJson (preset.speed));
    o->setProperty ("gapEnv", curvePointsToJson (preset.gapCurve));
    o->setProperty ("velocityEnv", curvePointsToJson (preset.velocity));
    // The var takes a counted reference to the object and frees it with the last one.
    return juce::var (o);
}

juce::String chopPresetText (const ChopPreset& preset)
{
    return jsonFileText (chopPresetToJson (preset));
}

juce::File chopPresetsFolder()
{
    const auto folder = platform::AppFolders::documents().getChildFile ("Chop Presets");
    folder.createDirectory();
    return folder;
}

juce::Array<juce::File> listChopPresetFiles (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.gkchop");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });
    return files;
}
} // namespace glimmerkey::dialogs
