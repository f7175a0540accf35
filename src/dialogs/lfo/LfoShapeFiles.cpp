#include "dialogs/lfo/LfoShapeFiles.h"

#include "dialogs/lfo/LfoCurveJson.h"
#include "model/CurveEvaluation.h"
#include "platform/Utf8Text.h"
#include "platform/FileTrash.h"

namespace glimmerkey::dialogs
{
juce::File shapeLibraryFolder (const juce::File& root)
{
    const auto folder = root.getChildFile ("Shapes");
    folder.createDirectory();
    return folder;
}

juce::String shapeFileName (int tab, int number)
{
    const char* kind = tab == 1 ? "Depth" : tab == 2 ? "Speed" : "Shape";
    return juce::String (kind) + " " + juce::String (number).paddedLeft ('0', 2) + ".gkshape";
}

juce::File nextShapeFile (const juce::File& folder, int tab)
{
    int n = 1;
    while (folder.getChildFile (shapeFileName (tab, n)).existsAsFile())
        ++n;
    return folder.getChildFile (shapeFileName (tab, n));
}

bool writeShapeFile (const juce::File& file, const std::vector<model::PitchPoint>& points, bool range01)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("points", curvePointsToJson (points));
    o->setProperty ("range01", range01);
    return writeJsonFile (file, juce::var (o));
}

std::vector<SavedShapeEntry> listSavedShapes (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.gkshape");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });
    std::vector<SavedShapeEntry> entries;
    for (const auto& file : files)
    {
        const auto json = readJsonObjectFile (file);
        if (! json.ok() || checkCurveSize (json.object.getProperty ("points", {}), "shape").isNotEmpty())
            continue;
        auto points = curvePointsFromJson (json.object.getProperty ("points", {}));
        if (points.size() < 2 || checkCurve (points, "shape").isNotEmpty())
            continue;
        entries.push_back ({ file, file.getFileNameWithoutExtension(), std::move (points), (bool) json.object.getProperty ("range01", false) });
    }
    return entries;
}

bool trashSavedShape (const juce::File& file)
{
    return platform::moveFileToTrash (file).existsAsFile();
}

WaveRead parseWave (const juce::String& text)
{
    WaveRead read;
    const auto json = parseJsonObject (text);
    if (! json.ok())
    {
        read.error = json.error;
        return read;
    }
    const auto list = json.object.getProperty ("points", {});
    read.error = checkCurveSize (list, "waveform");
    if (read.error.isNotEmpty())
        return read;
    auto points = curvePointsFromJson (list);
    if (points.empty())
        read.error = "The file holds no waveform points.";
    else
        read.error = checkCurve (points, "waveform");
    if (read.ok())
        read.points = std::move (points);
    return read;
}

WaveRead readWaveFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return { {}, "The waveform file does not exist." };
    if (file.getSize() > LfoFileLimits::maxFileBytes)
        return { {}, "The waveform file is too large (over 1 MB)." };
    return parseWave (platform::Utf8Text::loadFile (file, LfoFileLimits::maxFileBytes));
}

bool writeWaveFile (const juce::File& file, const std::vector<model::PitchPoint>& points)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("points", curvePointsToJson (points));
    o->setProperty ("version", 1);
    return writeJsonFile (file.withFileExtension (".gkwav"), juce::var (o));
}

std::vector<model::PitchPoint> convertSavedShape (std::vector<model::PitchPoint> points, bool fromRange01, bool toRange01,
                                                  double rangeMin, double rangeMax)
{
    for (auto& p : points)
    {
        if (fromRange01 && ! toRange01)
        {
            p.pitch = 2.0 * p.pitch - 1.0;
            p.handleInY *= 2.0;
            p.handleOutY *= 2.0;
        }
        else if (! fromRange01 && toRange01)
        {
            p.pitch = 0.5 * p.pitch + 0.5;
            p.handleInY *= 0.5;
            p.handleOutY *= 0.5;
        }
        p.pitch = juce::jlimit (rangeMin, rangeMax, p.pitch);
    }
    return points;
}

juce::Image makeShapeThumbnail (const std::vector<model::PitchPoint>& points, bool range01, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 56, 22, true);
    juce::Path path;
    for (int i = 0; i <= 48; ++i)
    {
        const double x = i / 48.0;
        double y = model::evaluateLfoEnvelope (points, x);
        if (range01)
            y = 2.0 * y - 1.0;
        const juce::Point<float> p ((float) (x * 52.0 + 2.0), (float) (11.0 - juce::jlimit (-1.0, 1.0, y) * 9.0));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    juce::Graphics g (image);
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    return image;
}
} // namespace glimmerkey::dialogs
