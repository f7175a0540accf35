/*
 * Turns the chord list into JSON and back. Loading parses the file, then hands each array element
 * to readChord, which fills in defaults and bounds the values, so one damaged entry becomes a
 * plain chord instead of failing the load. Saving writes the same four keys that readChord looks
 * up, so a key renamed on one side must be renamed on the other.
 */
#include "pianoroll/stamps/CustomChords.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/OutsideJson.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// A key that is present but holds an empty string stays empty; the fallback stands in only for a
// void or undefined value.
juce::String textOr (const juce::var& value, const char* fallback)
{
    return value.isVoid() || value.isUndefined() ? juce::String (fallback) : value.toString();
}

CustomChord readChord (const juce::var& element)
{
    CustomChord chord;
    const auto* object = element.getDynamicObject();
    if (object == nullptr)
        return chord;
    chord.name = textOr (object->getProperty ("name"), "Custom");
    chord.family = textOr (object->getProperty ("family"), "Custom");
    const auto inversions = object->getProperty ("allowInversions");
    chord.allowInversions = inversions.isVoid() || inversions.isUndefined() ? true : (bool) inversions;

    // A new chord already holds the root 0, so it is cleared first or every loaded chord would
    // gain an extra 0 in front. The 0 comes back below only if nothing usable was read.
    chord.intervals.clear();
    if (const auto* values = object->getProperty ("intervals").getArray())
        for (const auto& v : *values)
        {
            if ((int) chord.intervals.size() >= CustomChordList::maxIntervals)
                break;
            if (! (v.isInt() || v.isInt64() || v.isDouble() || v.isBool()))
                continue;
            const double d = (double) v;
            if (! std::isfinite (d))
                continue;
            // Truncated toward zero like the integer conversion the file's writer expects.
            const double limit = CustomChordList::maxInterval;
            // Clamped while still a double, because casting a value outside int's range is
            // undefined. For example 3.9 becomes 3, 500 becomes 127 and -500 becomes -127.
            chord.intervals.push_back ((int) juce::jlimit (-limit, limit, d));
        }
    if (chord.intervals.empty())
        chord.intervals.push_back (0);
    return chord;
}
} // namespace

juce::File CustomChordList::defaultFile()
{
    return platform::AppFolders::userData().getChildFile ("custom_chords.json");
}

bool CustomChordList::load (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    juce::var parsed;
    if (platform::OutsideJson::parseFile (file, maxFileBytes, parsed).failed())
        return false;
    const auto* elements = parsed.getArray();
    if (elements == nullptr)
        return false;
    // Cleared only once the file has parsed to an array, so the failures above leave the old
    // chords untouched.
    chords.clear();
    for (const auto& element : *elements)
    {
        if ((int) chords.size() >= maxChords)
            break;
        chords.push_back (readChord (element));
    }
    return true;
}

bool CustomChordList::save (const juce::File& file) const
{
    juce::Array<juce::var> list;
    for (const auto& chord : chords)
    {
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty ("name", chord.name);
        object->setProperty ("family", chord.family);
        object->setProperty ("allowInversions", chord.allowInversions);
        juce::Array<juce::var> intervals;
        for (int i : chord.intervals)
            intervals.add (i);
        object->setProperty ("intervals", intervals);
        // The var takes over the object and counts references to it, hence the release.
        list.add (juce::var (object.release()));
    }
    return platform::AtomicFileWriter::writeText (file, juce::JSON::toString (juce::var (list), true));
}
} // namespace glimmerkey::pianoroll
