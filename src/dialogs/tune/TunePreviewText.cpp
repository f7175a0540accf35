#include "dialogs/tune/TunePreviewText.h"

#include "theory/TuningApplication.h"
#include "theory/TuningLabels.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::dialogs::tunePreview
{
namespace
{
/** One line of the per-beat preview: a note without points, or one point of a note. */
struct PreviewEvent
{
    double beat = 0.0;
    int noteIndex = 0;
    int pointIndex = -1;
    int key = 0;
};

constexpr double sameBeat = 0.01;

int roundedKey (double pitch)
{
    // Halves away from zero, as every key rounding of the tuning code.
    return (int) std::round (pitch);
}

std::vector<PreviewEvent> eventsOf (const std::vector<model::NoteData>& notes)
{
    std::vector<PreviewEvent> events;
    for (int i = 0; i < (int) notes.size(); ++i)
    {
        const auto& note = notes[(size_t) i];
        if (note.pitchPoints.empty())
        {
            events.push_back ({ note.startBeat, i, -1, note.noteNumber });
            continue;
        }
        for (int j = 0; j < (int) note.pitchPoints.size(); ++j)
        {
            const auto& point = note.pitchPoints[(size_t) j];
            events.push_back ({ note.startBeat + point.time * note.lengthBeats, i, j, roundedKey (note.noteNumber + point.pitch) });
        }
    }
    // By beat; beats closer than 0.01 count as one moment, and within a moment by key. Sorting by
    // beat first and then each run of near beats by key keeps the ordering well defined.
    std::stable_sort (events.begin(), events.end(), [] (const PreviewEvent& a, const PreviewEvent& b) { return a.beat < b.beat; });
    for (size_t first = 0; first < events.size();)
    {
        size_t end = first + 1;
        while (end < events.size() && events[end].beat - events[end - 1].beat < sameBeat)
            ++end;
        std::stable_sort (events.begin() + (std::ptrdiff_t) first, events.begin() + (std::ptrdiff_t) end,
                          [] (const PreviewEvent& a, const PreviewEvent& b) { return a.key < b.key; });
        first = end;
    }
    return events;
}
} // namespace

Lines::Lines (std::shared_ptr<const std::vector<model::NoteData>> given, theory::TuningDefinition definition, bool automaticRoot,
              int root, double reference)
    : notes (std::move (given)), tuning (std::move (definition)), fixedRoot (root), referenceHz (reference)
{
    if (notes == nullptr)
        return;
    followBass = automaticRoot && tuning.rootDependent && notes->size() >= 2;
    const bool anyPoints = std::any_of (notes->begin(), notes->end(), [] (const model::NoteData& n) { return ! n.pitchPoints.empty(); });
    byBeat = followBass && anyPoints;
    if (! byBeat)
    {
        rows.reserve (notes->size());
        for (int i = 0; i < (int) notes->size(); ++i)
            rows.push_back ({ (*notes)[(size_t) i].startBeat, i, -1, false });
        return;
    }
    const auto events = eventsOf (*notes);
    rows.reserve (events.size() + events.size() / 4);
    double headingBeat = -999.0;
    for (const auto& event : events)
    {
        // A heading names the bass under the first line of its moment.
        if (std::abs (event.beat - headingBeat) > sameBeat)
        {
            rows.push_back ({ event.beat, event.noteIndex, event.key, true });
            headingBeat = event.beat;
        }
        rows.push_back ({ event.beat, event.noteIndex, event.key, false });
    }
}

int Lines::rootOf (const Row& row) const
{
    if (! followBass)
        return fixedRoot;
    if (bass == nullptr)
        bass = std::make_unique<theory::BassIndex> (*notes, 0.0);
    const auto& own = (*notes)[(size_t) row.noteIndex];
    if (! byBeat)
        return bass->pitchClassAt (own.startBeat, own.id, false);
    const bool atEnd = own.lengthBeats > 0.0 && row.beat >= own.startBeat + own.lengthBeats - 1.0e-9;
    return bass->pitchClassAt (row.beat, own.id, atEnd);
}

juce::String Lines::operator[] (int row) const
{
    if (row < 0 || row >= size())
        return {};
    const auto& r = rows[(size_t) row];
    const int root = rootOf (r);
    if (r.heading)
    {
        const juce::String rule (juce::CharPointer_UTF8 ("\xe2\x94\x80\xe2\x94\x80"));
        return rule + " Beat " + juce::String (r.beat, 1) + ": Root " + theory::pitchClassName (root) + " " + rule;
    }
    return theory::tuningChangeText ((*notes)[(size_t) r.noteIndex].noteNumber, tuning, root, referenceHz, r.key);
}

juce::String joined (const Lines& lines)
{
    // Through a stream that grows geometrically: appending line by line to a juce::String measures
    // and copies the whole text each time, which grows with the square of the lines.
    juce::MemoryOutputStream text;
    for (int i = 0; i < lines.size(); ++i)
        text << lines[i] << "\n";
    return text.toUTF8();
}

juce::String build (const std::vector<model::NoteData>& notes, const theory::TuningDefinition& tuning, bool automaticRoot,
                    int fixedRoot, double referenceHz)
{
    return joined (Lines (std::make_shared<const std::vector<model::NoteData>> (notes), tuning, automaticRoot, fixedRoot, referenceHz));
}
} // namespace glimmerkey::dialogs::tunePreview
