#include "dialogs/lfo/LfoCurveJson.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CheckedNumbers.h"
#include "platform/OutsideJson.h"
#include "platform/Utf8Text.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
double numberOf (const juce::var& object, const juce::Identifier& key)
{
    const auto v = object.getProperty (key, {});
    return v.isDouble() || v.isInt() || v.isInt64() || v.isBool() ? (double) v : 0.0;
}
} // namespace

JsonObjectRead parseJsonObject (const juce::String& text)
{
    JsonObjectRead read;
    if (text.getNumBytesAsUTF8() > (size_t) LfoFileLimits::maxFileBytes)
    {
        read.error = "The file is too large (over 1 MB).";
        return read;
    }
    juce::var parsed;
    // Outside text: nesting depth and risky numbers are checked before the library parses it.
    const auto result = platform::OutsideJson::parse (text, parsed);
    if (result.failed())
        read.error = "The file is not valid JSON: " + result.getErrorMessage();
    else if (parsed.getDynamicObject() == nullptr)
        read.error = "The file does not hold a JSON object.";
    else
        read.object = parsed;
    return read;
}

JsonObjectRead readJsonObjectFile (const juce::File& file)
{
    JsonObjectRead read;
    if (! file.existsAsFile())
    {
        read.error = "The file does not exist.";
        return read;
    }
    if (file.getSize() > LfoFileLimits::maxFileBytes)
    {
        read.error = "The file is too large (over 1 MB).";
        return read;
    }
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
    {
        read.error = "The file could not be read.";
        return read;
    }
    // Outside bytes become text only through the checked reading: bytes that are not UTF-8 would
    // otherwise read as other characters in the JSON parser than in the checks before it.
    return parseJsonObject (platform::Utf8Text::fromFileData (data.getData(), data.getSize()));
}

juce::var curvePointsToJson (const std::vector<model::PitchPoint>& points)
{
    if (points.empty())
        return {};
    juce::Array<juce::var> list;
    for (const auto& p : points)
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("t", p.time);
        o->setProperty ("v", p.pitch);
        o->setProperty ("hix", p.handleInX);
        o->setProperty ("hiy", p.handleInY);
        o->setProperty ("hox", p.handleOutX);
        o->setProperty ("hoy", p.handleOutY);
        o->setProperty ("hb", p.broken);
        list.add (juce::var (o));
    }
    return list;
}

std::vector<model::PitchPoint> curvePointsFromJson (const juce::var& json)
{
    std::vector<model::PitchPoint> points;
    const auto* list = json.getArray();
    if (list == nullptr)
        return points;
    points.reserve ((size_t) list->size());
    for (const auto& element : *list)
    {
        model::PitchPoint p;
        if (element.isObject())
        {
            p.time = numberOf (element, "t");
            p.pitch = numberOf (element, "v");
            p.handleInX = numberOf (element, "hix");
            p.handleInY = numberOf (element, "hiy");
            p.handleOutX = numberOf (element, "hox");
            p.handleOutY = numberOf (element, "hoy");
            p.broken = (bool) element.getProperty ("hb", false);
        }
        points.push_back (p);
    }
    return points;
}

juce::String checkCurveSize (const juce::var& json, const juce::String& what)
{
    if (const auto* list = json.getArray(); list != nullptr && list->size() > LfoFileLimits::maxPointsPerCurve)
        return "The " + what + " holds " + juce::String (list->size()) + " points; at most "
               + juce::String (LfoFileLimits::maxPointsPerCurve) + " are allowed.";
    return {};
}

std::optional<double> finiteNumberOf (const juce::var& object, const char* key, double fallback, juce::String& error,
                                      bool textToo)
{
    const auto v = object.getProperty (key, {});
    if (v.isVoid() || v.isUndefined())
        return fallback;
    double d = fallback;
    if (v.isDouble() || v.isInt() || v.isInt64() || v.isBool())
        d = (double) v;
    else if (textToo && v.isString())
        d = platform::CheckedNumbers::doubleValue (v.toString());
    if (! std::isfinite (d))
    {
        error = juce::String ("\"") + key + "\" is not a finite number.";
        return std::nullopt;
    }
    return d;
}

juce::String checkCurve (const std::vector<model::PitchPoint>& points, const juce::String& what)
{
    if ((int) points.size() > LfoFileLimits::maxPointsPerCurve)
        return "The " + what + " holds too many points.";
    for (const auto& p : points)
        for (const double v : { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
            if (! std::isfinite (v) || std::abs (v) > 1.0e6)
                return "The " + what + " holds a number out of range.";
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].time < 0.0 || points[i].time > 1.0 || (i > 0 && points[i].time < points[i - 1].time))
            return "The " + what + "'s points are not in time order within 0 to 1.";
    return {};
}

juce::String jsonFileText (const juce::var& object)
{
    return juce::JSON::toString (object, false, 15).replace ("\r\n", "\n").replace ("\n", "\r\n");
}

bool writeJsonFile (const juce::File& file, const juce::var& object)
{
    // Every line end as CR LF; through a temporary file whose every write is checked, so a full
    // disk keeps the file that was there.
    return platform::AtomicFileWriter::writeText (file, jsonFileText (object));
}

juce::File documentsRoot()
{
    // The program's one documents folder, with its fallback when there is no usable home.
    return platform::AppFolders::documents();
}
} // namespace glimmerkey::dialogs
