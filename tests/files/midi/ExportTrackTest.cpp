#include "files/midi/MidiExportEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace glimmerkey::test
{
namespace
{
using files::ExportTrack;

/** Each event is tagged with the order it was added in (its data bytes), so a result shows
    both the times and which of several equal-time events came first. */
std::vector<std::pair<double, int>> timesAndTags (const ExportTrack::Events& events)
{
    std::vector<std::pair<double, int>> result;
    for (const auto& e : events)
        result.emplace_back (e.tick, e.bytes[1] << 7 | e.bytes[2]);
    return result;
}
} // namespace

TEST (ExportTrack, SortOrdersLikeAStableSortWhateverTheRuns)
{
    struct Case
    {
        const char* name;
        int notes, eventsPerNote;
        double noteSpacing, eventSpacing;
        int tickGrid; // ticks rounded to this grid, so many events share a time
    };
    const Case cases[] = {
        { "empty", 0, 0, 0, 0, 1 },
        { "one run", 1, 50, 0, 3, 1 },
        { "overlapping notes", 60, 40, 25, 3, 1 },
        { "every note at once", 30, 20, 0, 5, 1 },
        { "coarse grid, many ties", 80, 30, 17, 4, 40 },
        { "notes far apart", 20, 10, 1000, 2, 1 },
    };
    std::mt19937 random (7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ExportTrack track;
        std::vector<std::pair<double, int>> added;
        int tag = 0;
        const auto add = [&] (double tick)
        {
            tick = std::round (tick / c.tickGrid) * c.tickGrid;
            track.add (juce::MidiMessage::controllerEvent (1, tag >> 7, tag & 0x7f), tick);
            added.emplace_back (tick, tag++);
        };
        // Meta-like events at 0 first, then each note's events in its own time order with a
        // little jitter, as the formats write them, then a lane sweeping over everything.
        for (int i = 0; i < 5; ++i)
            add (0.0);
        for (int n = 0; n < c.notes; ++n)
        {
            const double start = n * c.noteSpacing + (double) (random() % 7);
            for (int e = 0; e < c.eventsPerNote; ++e)
                add (start + e * c.eventSpacing + (double) (random() % 3));
        }
        for (int e = 0; e < 40; ++e)
            add (e * 20.0);

        std::stable_sort (added.begin(), added.end(),
                          [] (const auto& a, const auto& b) { return a.first < b.first; });
        track.sort();
        EXPECT_EQ (timesAndTags (track.all()), added);
    }
}
} // namespace glimmerkey::test
