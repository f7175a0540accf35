#include "dialogs/tune/TunePreviewText.h"

#include "theory/BassIndex.h"
#include "theory/TuningApplication.h"
#include "theory/TuningLabels.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

int bassAt (const theory::BassIndex& bass, double beat, const model::NoteData& own)
{
    const bool atEnd = own.lengthBeats > 0.0 && beat >= own.startBeat + own.lengthBeats - 1.0e-9;
    return bass.pitchClassAt (beat, own.id, atEnd);
}
} // namespace

juce::String build (const std::vector<model::NoteData>& notes, const theory::TuningDefinition& tuning, bool automaticRoot,
                    int fixedRoot, double referenceHz)
{
    juce::String text;
    const bool followBass = automaticRoot && tuning.rootDependent && notes.size() >= 2;
    const bool anyPoints = std::any_of (notes.begin(), notes.end(), [] (const model::NoteData& n) { return ! n.pitchPoints.empty(); });
    // Built only when the bass decides the root: one question per line follows.
    const std::optional<theory::BassIndex> bass = followBass ? std::optional<theory::BassIndex> (std::in_place, notes, 0.0) : std::nullopt;
    if (followBass && anyPoints)
    {
        const juce::String rule = juce::String (juce::CharPointer_UTF8 ("\xe2\x94\x80\xe2\x94\x80"));
        double headingBeat = -999.0;
        for (const auto& event : eventsOf (notes))
        {
            const auto& note = notes[(size_t) event.noteIndex];
            const int root = bassAt (*bass, event.beat, note);
            if (std::abs (event.beat - headingBeat) > sameBeat)
            {
                text << rule << " Beat " << juce::String (event.beat, 1) << ": Root " << theory::pitchClassName (root) << " " << rule
                     << "\n";
                headingBeat = event.beat;
            }
            text << theory::tuningChangeText (note.noteNumber, tuning, root, referenceHz, event.key) << "\n";
        }
        return text;
    }
    for (const auto& note : notes)
    {
        const int root = followBass ? bass->pitchClassAt (note.startBeat, note.id, false) : fixedRoot;
        text << theory::tuningChangeText (note.noteNumber, tuning, root, referenceHz) << "\n";
    }
    return text;
}
} // namespace glimmerkey::dialogs::tunePreview
