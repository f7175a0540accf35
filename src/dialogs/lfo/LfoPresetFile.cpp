#include "dialogs/lfo/LfoPresetFile.h"

#include "dialogs/lfo/LfoCurveJson.h"
#include "model/CurveEvaluation.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
bool readLfoCurve (const juce::var& object, const char* key, const char* what, std::vector<model::PitchPoint>& out, juce::String& error)
{
    const auto json = object.getProperty (key, {});
    error = checkCurveSize (json, what);
    if (error.isNotEmpty())
        return false;
    out = curvePointsFromJson (json);
    error = checkCurve (out, what);
    return error.isEmpty();
}
} // namespace

LfoPresetRead parseLfoPreset (const juce::String& text)
{
    LfoPresetRead read;
    const auto json = parseJsonObject (text);
    if (! json.ok())
    {
        read.error = json.error;
        return read;
    }
    const auto& o = json.object;
    LfoPreset p;
    const auto cycles = finiteNumberOf (o, "cycles", 4.0, read.error);
    const auto depth = finiteNumberOf (o, "depth", 2.0, read.error);
    const auto beats = finiteNumberOf (o, "noteBeats", 0.0, read.error);
    const auto anchor = finiteNumberOf (o, "speedAnchor", 0.0, read.error);
    if (! cycles || ! depth || ! beats || ! anchor)
        return read;
    p.cycles = juce::jlimit (lfoMinCycles, lfoMaxCycles, *cycles);
    p.depth = juce::jlimit (0.0, lfoMaxDepth, *depth);
    p.noteBeats = juce::jlimit (0.0, 1.0e6, *beats);
    p.speedAnchor = (int) juce::jlimit (0.0, 2.0, *anchor);
    p.tiedEndpoints = (bool) o.getProperty ("tiedEndpoints", true);
    p.perpMode = (bool) o.getProperty ("perpMode", false);
    if (! readLfoCurve (o, "shape", "shape", p.shape, read.error) || ! readLfoCurve (o, "depthEnv", "depth envelope", p.depthEnv, read.error)
        || ! readLfoCurve (o, "speedEnv", "speed envelope", p.speedEnv, read.error))
        return read;
    read.preset = std::move (p);
    return read;
}

LfoPresetRead readLfoPresetFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return { std::nullopt, "The preset file does not exist." };
    if (file.getSize() > LfoFileLimits::maxFileBytes)
        return { std::nullopt, "The preset file is too large (over 1 MB)." };
    return parseLfoPreset (platform::Utf8Text::loadFile (file, LfoFileLimits::maxFileBytes));
}

juce::var lfoPresetToJson (const LfoPreset& preset)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("version", 2);
    o->setProperty ("cycles", preset.cycles);
    o->setProperty ("depth", preset.depth);
    o->setProperty ("noteBeats", preset.noteBeats);
    o->setProperty ("tiedEndpoints", preset.tiedEndpoints);
    o->setProperty ("perpMode", preset.perpMode);
    o->setProperty ("speedAnchor", preset.speedAnchor);
    o->setProperty ("shape", curvePointsToJson (preset.shape));
    o->setProperty ("depthEnv", curvePointsToJson (preset.depthEnv));
    o->setProperty ("speedEnv", curvePointsToJson (preset.speedEnv));
    return juce::var (o);
}

bool writeLfoPresetFile (const juce::File& file, const LfoPreset& preset)
{
    return writeJsonFile (file.withFileExtension (".gklfop"), lfoPresetToJson (preset));
}

juce::File lfoPresetsFolder (const juce::File& root)
{
    const auto folder = root.getChildFile ("LFO Presets");
    folder.createDirectory();
    return folder;
}

juce::Array<juce::File> listLfoPresetFiles (const juce::File& folder)
{
    // By name, so the list and the cards keep one order whatever order the file system lists in.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.gklfop");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName().compareNatural (b.getFileName()) < 0;
    });
    return files;
}

juce::String lfoPresetName (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::String lfoPresetSummary (const LfoPreset& preset)
{
    auto text = juce::String (preset.cycles, 1) + " cyc | " + juce::String (preset.depth, 1) + " st";
    if (preset.noteBeats > 0.0)
        text << "  |  " << juce::String (preset.noteBeats, 1) << " beats";
    return text;
}

juce::Path buildPresetThumbnail (const LfoPreset& preset)
{
    const auto& V = preset.speedEnv;
    const auto speed = [&V] (double x) { return V.empty() ? 1.0 : juce::jlimit (0.01, 4.0, model::evaluateLfoEnvelope (V, x)); };
    double integral[97] {};
    for (int j = 1; j <= 96; ++j)
        integral[j] = integral[j - 1] + speed ((j - 0.5) / 96.0) / 96.0;
    const bool flat = V.empty() || (V.size() == 2 && std::abs (V[0].pitch - V[1].pitch) < 0.01 && std::abs (V[0].pitch - 1.0) <= 0.01);
    const int n = flat ? 256 : 2048;
    double total = 0.0;
    for (int k = 0; k < n; ++k)
        total += speed ((k + 0.5) / n) / n;
    const double c = preset.cycles;
    double scale = c, offset = 0.0;
    if (preset.speedAnchor == 1)
    {
        offset = std::ceil (total * c - 0.000001) - total * c;
        if (offset < 0.000001 || offset > 0.999999)
            offset = 0.0;
    }
    else if (preset.speedAnchor == 2)
        scale = total > 0.0 ? c / total : 0.0;

    juce::Path path;
    for (int l = 0; l <= 96; ++l)
    {
        const double x = l / 96.0;
        const double phase = std::fmod (scale * integral[l] + offset, 1.0);
        const double d = preset.depthEnv.empty() ? 1.0 : juce::jlimit (0.0, 1.0, model::evaluateLfoEnvelope (preset.depthEnv, x));
        const double y = preset.shape.empty() ? 0.0 : juce::jlimit (-1.0, 1.0, d * model::evaluateLfoEnvelope (preset.shape, phase));
        if (l == 0)
            path.startNewSubPath ((float) x, (float) y);
        else
            path.lineTo ((float) x, (float) y);
    }
    return path;
}
} // namespace glimmerkey::dialogs
