#include "theory/CustomTunings.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/OutsideJson.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace glimmerkey::theory
{
namespace
{
constexpr juce::int64 maxTuningFileBytes = 1 << 20;
constexpr juce::int64 maxScalaFileBytes = 4 << 20;
constexpr int maxListEntries = 4096;
/** A tuning's file name is its name cut to this many bytes: the whole name stays inside the file.
    A file name may hold 255 bytes, and the save's hidden temporary beside the file adds a dot,
    "_temp" and eight hex digits to the name, a taken name a suffix such as "_9999", and the
    extension follows; a long description must still save, and a short name is easier to read. */
constexpr int maxFileStemBytes = 120;
/** A tuning's name (a Scala file's description) is at most this long: a longer one made a tuning
    file the tunings' reader passes over, and every list and box shows the name whole. */
constexpr int maxTuningNameCharacters = 20000;
static_assert (maxTuningNameCharacters == 20000, "the notice names the limit");
const char* const extension = ".gktune";

std::vector<double> readNumberArray (const juce::var& value)
{
    std::vector<double> result;
    if (const auto* array = value.getArray())
        for (const auto& element : *array)
        {
            if ((int) result.size() >= maxListEntries)
                break;
            // A non-number entry keeps its place as 0 so later degrees keep their index.
            const double v = (element.isDouble() || element.isInt() || element.isInt64()) ? (double) element : 0.0;
            result.push_back (std::isfinite (v) ? v : 0.0);
        }
    return result;
}

bool isNumber (const juce::var& v) { return v.isInt() || v.isInt64() || v.isDouble(); }

double finiteOr (const juce::var& v, double fallback)
{
    if (! isNumber (v))
        return fallback;
    const double d = v;
    return std::isfinite (d) ? d : fallback;
}

juce::var numberArray (const std::vector<double>& values)
{
    juce::Array<juce::var> array;
    for (const double v : values)
        array.add (std::isfinite (v) ? v : 0.0);
    return array;
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    return file.getParentDirectory() == folder && file.hasFileExtension (extension);
}
} // namespace

juce::File tuningsFolder()
{
    return platform::AppFolders::userDataSub ("tunings");
}

juce::String customTuningFileName (const juce::String& tuningName)
{
    // One pass, written into bytes: appending to a juce::String copies it each time, and cutting
    // a long name down a character at a time measured it again at every step.
    std::string safe;
    safe.reserve ((size_t) std::min (tuningName.getNumBytesAsUTF8(), (size_t) maxFileStemBytes));
    for (auto p = tuningName.getCharPointer(); ! p.isEmpty(); ++p)
    {
        auto c = *p;
        if (c < 0x20 || c == 0x7f || (c < 0x80 && std::strchr (" /\\:*?\"<>|", (int) c) != nullptr))
            c = '_';
        // A leading dot would hide the file, and hidden files in the folder are leftovers of
        // interrupted saves that the loader skips.
        if (safe.empty() && c == '.')
            c = '_';
        char encoded[8] {};
        juce::CharPointer_UTF8 out (encoded);
        out.write (c);
        const auto length = (size_t) (out.getAddress() - encoded);
        if (safe.size() + length > (size_t) maxFileStemBytes)
            break;
        safe.append (encoded, length);
    }
    if (safe.empty())
        safe = "Custom";
    return juce::String::fromUTF8 (safe.data(), (int) safe.size()) + extension;
}

juce::String customTuningToJson (const TuningDefinition& d)
{
    auto* object = new juce::DynamicObject();
    juce::var root (object);
    object->setProperty ("name", d.name);
    object->setProperty ("category", d.category);
    object->setProperty ("rootDependent", d.rootDependent);
    object->setProperty ("numIntervals", d.numIntervals);
    object->setProperty ("centOffsets", numberArray (d.centOffsets));
    if (d.sourcePath.isNotEmpty())
        object->setProperty ("sourcePath", d.sourcePath);
    if (! d.scaleCents.empty())
    {
        object->setProperty ("scaleCents", numberArray (d.scaleCents));
        object->setProperty ("periodCents", std::isfinite (d.periodCents) ? d.periodCents : 1200.0);
    }
    if (d.kbmMiddleNote >= 0)
    {
        object->setProperty ("kbmMiddleNote", d.kbmMiddleNote);
        object->setProperty ("kbmShiftCents", std::isfinite (d.kbmShiftCents) ? d.kbmShiftCents : 0.0);
        object->setProperty ("kbmName", d.kbmName);
    }
    return juce::JSON::toString (root, true);
}

std::optional<TuningDefinition> customTuningFromJson (const juce::String& text)
{
    juce::var parsed;
    if (platform::OutsideJson::parse (text, parsed).failed() || parsed.isVoid() || parsed.isUndefined())
        return std::nullopt;

    TuningDefinition d;
    d.name = "Custom";
    d.category = "Custom";
    d.builtIn = false;

    if (auto* object = parsed.getDynamicObject())
    {
        const auto& p = object->getProperties();
        if (p["name"].isString())
            d.name = p["name"].toString();
        if (p["rootDependent"].isBool())
            d.rootDependent = (bool) p["rootDependent"];
        if (isNumber (p["numIntervals"]))
            d.numIntervals = (int) std::clamp (finiteOr (p["numIntervals"], 12.0), 0.0, (double) maxListEntries);
        d.centOffsets = readNumberArray (p["centOffsets"]);
        if (p["sourcePath"].isString())
            d.sourcePath = p["sourcePath"].toString();
        if (p["scaleCents"].isArray())
        {
            d.scaleCents = readNumberArray (p["scaleCents"]);
            d.periodCents = finiteOr (p["periodCents"], 1200.0);
            if (! d.scaleCents.empty() && std::abs (d.scaleCents.front()) > 1e-9)
                d.scaleCents.insert (d.scaleCents.begin(), 0.0);
            d.numIntervals = (int) d.scaleCents.size();
        }
        if (isNumber (p["kbmMiddleNote"]))
        {
            const double middle = finiteOr (p["kbmMiddleNote"], -1.0);
            d.kbmMiddleNote = (middle >= 0.0 && middle <= 127.0) ? (int) middle : -1;
        }
        d.kbmShiftCents = finiteOr (p["kbmShiftCents"], 0.0);
        if (p["kbmName"].isString())
            d.kbmName = p["kbmName"].toString();
    }

    if (d.kbmMiddleNote >= 0)
        d.rootDependent = false;
    return d;
}

juce::File saveCustomTuning (const TuningDefinition& definition)
{
    const auto dir = tuningsFolder();
    const auto json = customTuningToJson (definition);

    juce::File target;
    if (definition.tuningFilePath.isNotEmpty() && juce::File::isAbsolutePath (definition.tuningFilePath)
        && isInsideFolder (juce::File (definition.tuningFilePath), dir))
    {
        target = juce::File (definition.tuningFilePath);
    }
    else
    {
        const auto fileName = customTuningFileName (definition.name);
        const auto stem = fileName.dropLastCharacters ((int) std::strlen (extension));
        target = dir.getChildFile (fileName);
        // A tuning of the same name is replaced (an edited scale imported again stays one tuning);
        // another tuning whose name only maps to the same file name is never overwritten.
        const auto holdsOther = [&definition] (const juce::File& file) {
            if (! file.exists())
                return false;
            const auto held = customTuningFromJson (platform::Utf8Text::loadFile (file, maxTuningFileBytes));
            return ! held.has_value() || held->name != definition.name;
        };
        for (int suffix = 2; holdsOther (target); ++suffix)
        {
            if (suffix > 9999)
                return {};
            target = dir.getChildFile (stem + "_" + juce::String (suffix) + extension);
        }
    }

    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (platform::AtomicFileWriter::writeText (target, json))
            return target;
        juce::Thread::sleep (100);
    }
    return {};
}

std::vector<TuningDefinition> loadCustomTunings()
{
    auto files = tuningsFolder().findChildFiles (juce::File::findFiles, false, "*.gktune");
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });

    std::vector<TuningDefinition> result;
    for (const auto& file : files)
    {
        if (file.getSize() > maxTuningFileBytes || file.getFileName().startsWithChar ('.'))
            continue;
        if (auto definition = customTuningFromJson (platform::Utf8Text::loadFile (file, maxTuningFileBytes)))
        {
            definition->tuningFilePath = file.getFullPathName();
            result.push_back (std::move (*definition));
        }
    }
    return result;
}

bool deleteCustomTuning (const TuningDefinition& definition)
{
    if (definition.builtIn || definition.tuningFilePath.isEmpty()
        || ! juce::File::isAbsolutePath (definition.tuningFilePath))
        return false;
    const juce::File file (definition.tuningFilePath);
    if (! isInsideFolder (file, tuningsFolder()) || ! file.existsAsFile())
        return false;
    return file.deleteFile();
}

TuningDefinition loadScalaFile (const juce::File& file, juce::String* problem, juce::String* notice)
{
    const auto text = platform::Utf8Text::loadFile (file, maxScalaFileBytes); // byte-order marks honoured
    auto definition = TuningDefinition::fromScala (text, file.getFileNameWithoutExtension(), file.getFullPathName(), problem);
    if (definition.name.length() > maxTuningNameCharacters)
    {
        definition.name = definition.name.substring (0, maxTuningNameCharacters).trimEnd() + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
        if (notice != nullptr)
            *notice = "its description was cut to its first 20,000 characters for the tuning's name";
    }
    return definition;
}

juce::String scalaRefusalText (const juce::File& file, const juce::String& problem)
{
    return "Not a readable Scala file: " + file.getFileName() + (problem.isNotEmpty() ? " (" + problem + ")" : juce::String());
}

ScalaImport importScalaFile (const juce::File& file)
{
    ScalaImport result;
    juce::String problem;
    auto definition = loadScalaFile (file, &problem, &result.notice);
    if (definition.scaleCents.empty())
    {
        result.message = scalaRefusalText (file, problem);
        return result;
    }

    const auto saved = saveCustomTuning (definition);
    if (saved == juce::File())
    {
        result.message = "Could not save the tuning " + definition.name;
        return result;
    }
    definition.tuningFilePath = saved.getFullPathName();
    result.ok = true;
    result.definition = std::move (definition);
    return result;
}
} // namespace glimmerkey::theory
