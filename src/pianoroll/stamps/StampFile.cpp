/*
 * Turns pattern records into JSON text and back. Reading goes from the file through a size-limited
 * parse to a property tree, then down through the note and point readers, which put an absent,
 * mistyped or non-finite number back to its default and clamp the rest. Writing builds the same
 * tree from a record and leaves out keys whose absence reads back as the default, so a new key
 * needs matching changes on both sides. Derived totals are recomputed after reading, not taken
 * from the text.
 */
#include "pianoroll/stamps/StampFile.h"

#include "platform/AtomicFileWriter.h"
#include "platform/OutsideJson.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Text does not count as a number even where it looks like one, so "12" in quotes takes the
// fallback. A boolean does count: true reads as 1 and false as 0.
bool isNumber (const juce::var& v)
{
    return v.isInt() || v.isInt64() || v.isDouble() || v.isBool();
}

/** The property as a finite number inside [lo, hi], or the fallback when it is missing or no number. */
double number (const juce::DynamicObject* o, const char* key, double fallback, double lo, double hi)
{
    if (o == nullptr)
        return fallback;
    const auto& v = o->getProperty (key);
    if (! isNumber (v))
        return fallback;
    const double d = (double) v;
    // Finiteness is tested before clamping, so an infinite value takes the fallback and not the
    // nearest limit. A velocity of 300 becomes 127, while one that overflowed to infinity becomes
    // 100.
    return std::isfinite (d) ? juce::jlimit (lo, hi, d) : fallback;
}

// Clamping happens before the cast, so a huge value cannot overflow the int. Fractions are cut
// toward zero: 99.9 gives 99 and -1.7 gives -1.
int integer (const juce::DynamicObject* o, const char* key, int fallback, int lo, int hi)
{
    return (int) std::trunc (number (o, key, fallback, lo, hi));
}

constexpr double maxHandle = 1000.0, maxSemitones = 256.0;

template <typename Point>
void readHandles (const juce::DynamicObject* o, Point& p)
{
    p.handleInX = number (o, "hix", 0.0, -maxHandle, maxHandle);
    p.handleInY = number (o, "hiy", 0.0, -maxHandle, maxHandle);
    p.handleOutX = number (o, "hox", 0.0, -maxHandle, maxHandle);
    p.handleOutY = number (o, "hoy", 0.0, -maxHandle, maxHandle);
}

// Decides whether a point needs its four handle keys in the file. Anything within 0.0001 of zero
// counts as no handle, and the reader puts 0.0 back for the absent keys.
template <typename Point>
bool hasHandles (const Point& p)
{
    return std::abs (p.handleInX) > 0.0001 || std::abs (p.handleInY) > 0.0001 || std::abs (p.handleOutX) > 0.0001
           || std::abs (p.handleOutY) > 0.0001;
}

template <typename Point>
void writeHandles (juce::DynamicObject& o, const Point& p)
{
    o.setProperty ("hix", p.handleInX);
    o.setProperty ("hiy", p.handleInY);
    o.setProperty ("hox", p.handleOutX);
    o.setProperty ("hoy", p.handleOutY);
}

// Reads one curve; a null note or a property that is no array gives an empty one. The cap applies
// in file order before the sort, so points past the limit are dropped even if their times are
// early. Points with equal times keep their file order, which preserves a vertical step. The
// comparison relies on the point readers having replaced non-finite times.
template <typename Point, typename ReadOne>
std::vector<Point> readPoints (const juce::DynamicObject* note, const char* key, ReadOne readOne)
{
    std::vector<Point> points;
    if (note == nullptr)
        return points;
    if (const auto* array = note->getProperty (key).getArray())
        for (const auto& element : *array)
        {
            if ((int) points.size() >= StampFile::maxPoints)
                break;
            points.push_back (readOne (platform::OutsideJson::objectIn (element)));
        }
    // Placing a pattern pairs the i-th stored point with the i-th point of the curve in time order.
    std::stable_sort (points.begin(), points.end(), [] (const Point& a, const Point& b) { return a.time < b.time; });
    return points;
}

model::PitchPoint readPitchPoint (const juce::DynamicObject* o)
{
    model::PitchPoint p;
    p.time = number (o, "t", 0.0, 0.0, 1.0);
    p.pitch = number (o, "p", 0.0, -maxSemitones, maxSemitones);
    readHandles (o, p);
    p.broken = o != nullptr && (bool) o->getProperty ("brk");
    // Set when the number truncates to exactly 1: 1, 1.9 and true set it, 0 and 2 do not.
    p.original = integer (o, "org", 0, 0, 255) == 1;
    return p;
}

model::AutomationPoint readLanePoint (const juce::DynamicObject* o)
{
    model::AutomationPoint p;
    p.time = number (o, "t", 0.0, 0.0, 1.0);
    p.value = number (o, "v", 0.5, 0.0, 1.0);
    readHandles (o, p);
    return p;
}

// A null object is accepted and gives a note made of the defaults: beat 0, offset 0, one beat
// long, velocity 100. The lower limit on the length keeps a stored 0 or negative length from
// producing a note without duration.
StampNote readNote (const juce::DynamicObject* o)
{
    StampNote n;
    n.beatOffset = number (o, "beatOffset", 0.0, 0.0, StampFile::maxBeats);
    n.pitchOffset = integer (o, "pitchOffset", 0, -127, 127);
    n.microPitch = number (o, "microPitch", 0.0, -0.5, 0.5);
    n.lengthBeats = number (o, "lengthBeats", 1.0, 1.0 / 1024.0, StampFile::maxBeats);
    n.velocity = integer (o, "velocity", 100, 1, 127);
    n.pitchPoints = readPoints<model::PitchPoint> (o, "pitchPoints", readPitchPoint);
    n.pressure = readPoints<model::AutomationPoint> (o, "pressure", readLanePoint);
    n.slide = readPoints<model::AutomationPoint> (o, "slide", readLanePoint);
    n.pan = readPoints<model::AutomationPoint> (o, "pan", readLanePoint);
    return n;
}

juce::var lanePoints (const std::vector<model::AutomationPoint>& points)
{
    juce::Array<juce::var> out;
    for (const auto& p : points)
    {
        // The var made from the raw pointer takes a reference to the object and so owns it from
        // then on; nothing here deletes it.
        auto* o = new juce::DynamicObject();
        o->setProperty ("t", p.time);
        o->setProperty ("v", p.value);
        if (hasHandles (p))
            writeHandles (*o, p);
        out.add (juce::var (o));
    }
    return out;
}

// Keys appear in the file in the order they are set here, as DynamicObject keeps insertion order.
juce::var noteObject (const StampNote& n)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("beatOffset", n.beatOffset);
    o->setProperty ("pitchOffset", n.pitchOffset);
    if (n.microPitch != 0.0)
        o->setProperty ("microPitch", n.microPitch);
    o->setProperty ("lengthBeats", n.lengthBeats);
    o->setProperty ("velocity", n.velocity);
    if (! n.pitchPoints.empty())
    {
        juce::Array<juce::var> points;
        for (const auto& p : n.pitchPoints)
        {
            auto* po = new juce::DynamicObject();
            po->setProperty ("t", p.time);
            po->setProperty ("p", p.pitch);
            if (hasHandles (p))
            {
                // The broken flag is stored beside handles, since it describes how the two handles
                // relate.
                writeHandles (*po, p);
                if (p.broken)
                    po->setProperty ("brk", true);
            }
            if (p.original)
                po->setProperty ("org", 1);
            points.add (juce::var (po));
        }
        o->setProperty ("pitchPoints", points);
    }
    if (! n.pressure.empty())
        o->setProperty ("pressure", lanePoints (n.pressure));
    if (! n.slide.empty())
        o->setProperty ("slide", lanePoints (n.slide));
    if (! n.pan.empty())
        o->setProperty ("pan", lanePoints (n.pan));
    return juce::var (o);
}
} // namespace

// Gives a usable record for any input: with no object it has the fallback name and no notes. A
// JSON null as the name also gives the fallback, but an empty string is kept as the name. The
// stored version, totalBeats and pitchSpan are not read.
Stamp StampFile::parse (const juce::var& json, const juce::String& fallbackName)
{
    Stamp stamp;
    const auto* o = platform::OutsideJson::objectIn (json);
    stamp.name = fallbackName;
    if (o != nullptr)
    {
        const auto& name = o->getProperty ("name");
        if (! name.isVoid() && ! name.isUndefined())
            stamp.name = name.toString();
        stamp.createdDate = o->getProperty ("createdDate").isString() ? o->getProperty ("createdDate").toString() : juce::String();
        if (const auto* tags = o->getProperty ("tags").getArray())
            for (const auto& t : *tags)
                if (stamp.tags.size() < maxNotes)
                    stamp.tags.add (t.toString());
        if (const auto* notes = o->getProperty ("notes").getArray())
            for (const auto& element : *notes)
            {
                if ((int) stamp.notes.size() >= maxNotes)
                    break;
                stamp.notes.push_back (readNote (platform::OutsideJson::objectIn (element)));
            }
    }
    // Must follow the note loop, because the derived fields are computed from the notes just read.
    stamp.updateStats();
    return stamp;
}

juce::String StampFile::toText (const Stamp& stamp)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("name", stamp.name);
    o->setProperty ("version", 1);
    o->setProperty ("totalBeats", stamp.totalBeats);
    o->setProperty ("pitchSpan", stamp.pitchSpan);
    o->setProperty ("createdDate", stamp.createdDate);
    juce::Array<juce::var> tags;
    for (const auto& t : stamp.tags)
        tags.add (t);
    o->setProperty ("tags", tags);
    juce::Array<juce::var> notes;
    for (const auto& n : stamp.notes)
        notes.add (noteObject (n));
    o->setProperty ("notes", notes);
    return juce::JSON::toString (juce::var (o), true);
}

Stamp StampFile::read (const juce::File& file, bool isFactory, juce::String* error)
{
    juce::var json;
    const auto result = platform::OutsideJson::parseFile (file, maxFileBytes, json);
    Stamp stamp;
    if (result.failed())
    {
        if (error != nullptr)
            *error = result.getErrorMessage();
    }
    else
    {
        // Valid JSON such as [1, 2] reports this error, yet is still parsed into an empty record
        // named after the file. On success the error string is left untouched.
        if (! platform::OutsideJson::isObject (json) && error != nullptr)
            *error = "not a pattern: the file holds no JSON object";
        stamp = parse (json, file.getFileNameWithoutExtension());
    }
    // Set after parsing, because the assignment from parse replaces the whole record.
    stamp.file = file;
    stamp.isFactory = isFactory;
    stamp.thumbnailDirty = true;
    return stamp;
}

// Refuses a record without a file and a factory record before touching the disk.
bool StampFile::write (const Stamp& stamp)
{
    if (stamp.file == juce::File() || stamp.isFactory)
        return false;
    return platform::AtomicFileWriter::writeText (stamp.file, toText (stamp));
}
} // namespace glimmerkey::pianoroll
