/*
 * Supplies chop rhythms and turns rhythms or speed curves into slice positions. Rhythms come from
 * a built-in table or from MIDI files, where a folder scan passes each file through size checks,
 * the MIDI loader and rhythmFromMidiFile; a refused file ends up as a rhythm without events. Both
 * slicers sum the speed curve with speedIntegral and look positions up backwards with inverseOf,
 * so a faster stretch of the note uses up more of the rhythm or more slices. Event times are in
 * beats, while slice positions are fractions of the note.
 */
#include "dialogs/chop/ChopRhythms.h"

#include "files/midi/MidiFileLoader.h"
#include "model/CurveEvaluation.h"
#include "platform/AtomicFileWriter.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace glimmerkey::dialogs
{
namespace
{
using Events = std::vector<std::pair<double, double>>;

ChopRhythm rhythmOf (double length, Events events)
{
    return { length, std::move (events) };
}

// Alternates steps of 0.75 and 0.25 beat, each sounding for 85% of its step: 0 to 0.6375, then
// 0.75 to 0.9625. These steps add up exactly in binary, so t lands on 4.0 and the loop stops after
// eight events.
Events dottedEighths()
{
    Events e;
    double t = 0.0;
    for (int i = 0; t < 4.0; ++i)
    {
        const double d = i % 2 == 0 ? 0.75 : 0.25;
        e.emplace_back (t, std::min (4.0, t + 0.85 * d));
        t += d;
    }
    return e;
}

Events swing()
{
    Events e;
    for (int i = 0; i < 4; ++i)
    {
        e.emplace_back (i, i + 0.58);
        e.emplace_back (i + 0.667, i + 0.9);
    }
    return e;
}

Events offBeats()
{
    Events e;
    for (int i = 0; i < 4; ++i)
        e.emplace_back (i + 0.5, i + 0.9);
    return e;
}

// Five hits on a grid of eight half-beat steps, starting at beats 0, 0.5, 1.5, 2 and 3.
Events euclidean()
{
    Events e;
    for (const int k : { 0, 1, 3, 4, 6 })
        e.emplace_back (0.5 * k, 0.5 * k + 0.425);
    return e;
}

/** The speed curve sampled over 256 steps, each sample held to lo..hi and scaled: the running
    sums c[0..256]. An empty curve counts as flat at 1. */
std::array<double, 257> speedIntegral (const std::vector<model::PitchPoint>& speed, double lo, double hi, double scale)
{
    std::array<double, 257> c {};
    for (int i = 0; i < 256; ++i)
    {
        // Samples the middle of each step. A sample that is not finite counts as lo, and since lo
        // is above zero in both callers the sums keep rising, which inverseOf depends on.
        const double raw = speed.empty() ? 1.0 : model::evaluateLfoEnvelope (speed, (i + 0.5) / 256.0);
        const double v = std::isfinite (raw) ? juce::jlimit (lo, hi, raw) : lo;
        c[(size_t) i + 1] = c[(size_t) i] + v * scale / 256.0;
    }
    return c;
}

// Finds the first step whose end reaches the target and interpolates inside it. With a flat curve
// at scale 1, target 0.5 is reached at the end of step 127, giving about 128 / 256 = 0.5. The
// 1e-12 keeps the division defined for a step without growth; a target above the total gives 1.
double inverseOf (const std::array<double, 257>& c, double target)
{
    for (int j = 0; j < 256; ++j)
        if (c[(size_t) j + 1] >= target)
            return (j + (target - c[(size_t) j]) / (c[(size_t) j + 1] - c[(size_t) j] + 1e-12)) / 256.0;
    return 1.0;
}
} // namespace

// Starts rise within every rhythm; chopRhythmSlices needs that order, because it leaves a pass at
// the first event beyond the note's end.
std::vector<NamedChopRhythm> builtInChopRhythms()
{
    return {
        { "Dotted 8th", rhythmOf (4.0, dottedEighths()) },
        { "Swing", rhythmOf (4.0, swing()) },
        { "Off-Beat", rhythmOf (4.0, offBeats()) },
        { "Tresillo", rhythmOf (4.0, { { 0, 0.7 }, { 0.75, 1.45 }, { 1.5, 2.0 }, { 2.0, 2.7 }, { 2.75, 3.45 }, { 3.5, 4.0 } }) },
        { "Clave", rhythmOf (4.0, { { 0, 0.2 }, { 0.75, 0.95 }, { 1.5, 1.7 }, { 2.0, 2.2 }, { 3.0, 3.2 } }) },
        { "Trap", rhythmOf (4.0, { { 0, 0.18 }, { 0.5, 0.56 }, { 0.625, 0.685 }, { 1.0, 1.18 }, { 1.5, 1.68 }, { 1.75, 1.93 }, { 2.0, 2.18 },
                                  { 2.5, 2.56 }, { 2.625, 2.685 }, { 2.75, 2.93 }, { 3.0, 3.18 }, { 3.5, 3.68 }, { 3.75, 3.93 } }) },
        { "Waltz", rhythmOf (3.0, { { 0, 0.85 }, { 1, 1.6 }, { 2, 2.6 } }) },
        { "Euclidean", rhythmOf (4.0, euclidean()) },
        // Kept as its event list: nine notes of a one-bar figure at 480 ticks per quarter note.
        { "TolvanRhythm", rhythmOf (4.0, { { 0, 0.25 }, { 0.625, 0.875 }, { 1.0, 1.25 }, { 1.625, 1.875 }, { 2.0, 2.25 }, { 2.625, 2.875 },
                                           { 3.0, 3.25 }, { 3.3125, 3.5 }, { 3.625, 3.875 } }) },
    };
}

ChopRhythm rhythmFromMidiFile (const files::MidiFileTracks& file)
{
    double bpm = 120.0;
    for (const auto& track : file.tracks)
        for (const auto& m : track)
            if (m.isTempoMetaEvent())
            {
                const double secondsPerQuarter = m.getTempoSecondsPerQuarterNote();
                if (secondsPerQuarter > 0.0 && std::isfinite (secondsPerQuarter))
                    bpm = 60.0 / secondsPerQuarter;
                // Leaves only the current track, so a later track with a valid first tempo
                // replaces this one.
                break;
            }
    // One tempo converts the whole file: at 0.5 seconds per quarter, a note at 1.0 second falls on
    // beat 2.
    const double secondsPerBeat = 60.0 / bpm;

    ChopRhythm rhythm;
    // Start beat of each sounding note, keyed by note number alone, so channels are not told
    // apart. A second note-on before the note-off replaces the start.
    std::map<int, double> open;
    double latestEnd = 0.0;
    for (const auto& track : file.tracks)
    {
        for (const auto& m : track)
        {
            const double beat = m.getTimeStamp() / secondsPerBeat;
            if (! std::isfinite (beat))
                continue;
            if (m.isNoteOn() && m.getVelocity() > 0)
                open[m.getNoteNumber()] = beat;
            else if (m.isNoteOff() || m.isNoteOn())
            {
                const auto it = open.find (m.getNoteNumber());
                if (it == open.end())
                    continue;
                if ((int) rhythm.events.size() >= ChopRhythmLimits::maxEvents)
                    return {};
                rhythm.events.emplace_back (it->second, beat);
                latestEnd = std::max (latestEnd, beat);
                open.erase (it);
            }
        }
    }
    // Events were added in the order their notes ended, so they are put in start order here for
    // chopRhythmSlices.
    std::sort (rhythm.events.begin(), rhythm.events.end());
    // Rounds up to whole bars: a last end at 3.875 gives 4 beats, one at 4.5 gives 8. A length of
    // 0, as without events, becomes 4 below.
    const double length = std::ceil (latestEnd / 4.0) * 4.0;
    if (length > ChopRhythmLimits::maxLengthBeats)
        return {};
    rhythm.length = length < 1.0 ? 4.0 : length;
    return rhythm;
}

ChopRhythm readChopRhythmBytes (const juce::MemoryBlock& bytes)
{
    // Checked here as well as in readChopRhythmFile, since bytes can be passed in directly.
    if ((juce::int64) bytes.getSize() > ChopRhythmLimits::maxFileBytes)
        return {};
    files::MidiFileTracks tracks;
    if (files::MidiFileLoader::load (bytes, tracks).failed())
        return {};
    return rhythmFromMidiFile (tracks);
}

ChopRhythm readChopRhythmFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The folder is read as the dialog opens: a pipe named like a rhythm would wait there for ever.
    if (! file.existsAsFile() || ! platform::isRegularFile (file) || file.getSize() > ChopRhythmLimits::maxFileBytes
        || ! file.loadFileAsData (bytes))
        return {};
    return readChopRhythmBytes (bytes);
}

std::vector<NamedChopRhythm> loadChopRhythmFolder (const juce::File& folder)
{
    std::vector<NamedChopRhythm> out;
    if (! folder.isDirectory())
        return out;
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.mid;*.midi");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });
    juce::int64 budget = ChopRhythmLimits::maxFolderBytes;
    for (const auto& f : files)
    {
        // Counts the rhythms kept, not the files looked at.
        if ((int) out.size() >= ChopRhythmLimits::maxUserFiles)
            break;
        const auto size = f.getSize();
        if (size > ChopRhythmLimits::maxFileBytes)
            continue;
        // Ends the scan instead of trying smaller files further on. The budget covers 16 files at
        // the size cap; files above that cap were skipped and cost nothing, while files without
        // events still do.
        if (size > budget)
            break;
        budget -= size;
        auto rhythm = readChopRhythmFile (f);
        if (! rhythm.events.empty())
            out.push_back ({ f.getFileNameWithoutExtension().toStdString(), std::move (rhythm) });
    }
    return out;
}

bool writeRhythmMidiFile (const juce::File& target, Events events)
{
    // Has to precede the sort, as NaN values have no valid order.
    events.erase (std::remove_if (events.begin(), events.end(),
                                  [] (const auto& e) { return ! std::isfinite (e.first) || ! std::isfinite (e.second); }),
                  events.end());
    std::sort (events.begin(), events.end());
    Events kept;
    for (const auto& e : events)
    {
        if (! kept.empty() && std::abs (e.first - kept.back().first) < 1e-4)
            kept.back().second = std::max (kept.back().second, e.second);
        else
            kept.push_back (e);
    }
    // Every note is written with the same number, so overlapping ones could not be paired again on
    // reading. Events (0, 1) and (0.5, 0.8) become (0, 0.5) and (0.5, 0.8).
    for (size_t i = 0; i + 1 < kept.size(); ++i)
        kept[i].second = std::min (kept[i].second, kept[i + 1].first);

    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    int added = 0;
    for (const auto& [start, end] : kept)
    {
        // Also skips events that end before they start. 0.001 beat is just under one tick at 960
        // ticks per beat.
        if (end - start < 0.001)
            continue;
        track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), (double) juce::roundToInt (start * 960.0));
        track.addEvent (juce::MidiMessage::noteOff (1, 60, (juce::uint8) 0), (double) juce::roundToInt (end * 960.0));
        ++added;
    }
    if (added == 0)
        return false;
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);

    if (! target.getParentDirectory().createDirectory())
        return false;
    // The whole file is built in memory first, so a failure in the MIDI writer leaves the target
    // untouched.
    juce::MemoryOutputStream bytes;
    if (! file.writeTo (bytes, 1))
        return false;
    // Through a temporary file whose every write is checked: a full disk keeps the file that was there.
    return platform::AtomicFileWriter::writeBytes (target, bytes.getData(), bytes.getDataSize());
}

// Gives each slice an equal share of the curve's sum. With speed 2 over the first half and 1 over
// the second, the total is 1.5; three slices aim at 0, 0.5, 1 and 1.5 and cut at about 0, 0.25,
// 0.5 and 1.
std::vector<double> chopSliceCuts (int n, const std::vector<model::PitchPoint>& speed)
{
    if (n < 2)
        return {};
    const auto c = speedIntegral (speed, 0.05, 4.0, 1.0);
    const double total = c[256];
    if (total < 0.001)
        return {};
    std::vector<double> cuts;
    cuts.reserve ((size_t) n + 1);
    for (int k = 0; k <= n; ++k)
        cuts.push_back (inverseOf (c, (double) k * total / n));
    return cuts;
}

Events chopRhythmSlices (const ChopRhythm& rhythm, const std::vector<model::PitchPoint>& speed, double rate)
{
    Events out;
    const double L = rhythm.length;
    // Written as a negated comparison so that a NaN length is turned away too.
    if (rhythm.events.empty() || ! (L >= 0.001))
        return out;
    const double r = std::max (std::isfinite (rate) ? rate : 1.0, 0.1);
    const auto c = speedIntegral (speed, 0.01, 4.0, r);
    // How many times the loop runs over the note: a flat curve at rate 1.5 gives 1.5, so two
    // passes with the second cut halfway.
    const double T = c[256];
    if (T < 0.001)
        return out;
    int visited = 0;
    const int passes = (int) std::ceil (T);
    for (int k = 0; k < passes && visited < ChopRhythmLimits::maxSlices; ++k)
        for (const auto& [s, e] : rhythm.events)
        {
            // Counts events that yield no slice as well, so the work stays bounded even when all
            // are too short to keep.
            ++visited;
            // Positions are counted in loops. At rate 2 on a flat curve, event (1, 2) of a 4-beat
            // loop spans 0.25 to 0.5 and then 1.25 to 1.5, landing at about 0.125 to 0.25 and
            // 0.625 to 0.75 of the note.
            const double a = s / L + k;
            if (a >= T)
                break;
            const double b = std::min (T, e / L + k);
            const double x0 = juce::jlimit (0.0, 1.0, inverseOf (c, a));
            const double x1 = juce::jlimit (0.0, 1.0, inverseOf (c, b));
            if (x1 > x0 + 0.001)
                out.emplace_back (x0, x1);
        }
    return out;
}

// Boundaries alternate between gap and slice, so slice i lies between cuts 2i + 1 and 2i + 2. A
// first slice starting at 0 therefore gives 0 twice, and that empty gap has to stay to keep the
// count.
std::vector<double> rhythmSliceCuts (const Events& slices)
{
    std::vector<double> cuts;
    if (slices.empty())
        return cuts;
    cuts.push_back (0.0);
    for (const auto& [s, e] : slices)
    {
        cuts.push_back (s);
        cuts.push_back (e);
    }
    if (cuts.back() < 1.0)
        cuts.push_back (1.0);
    return cuts;
}

int chopDivisionSlices (double noteBeats, int chip, int feel)
{
    static constexpr double beats[] = { 1.0, 0.5, 0.25, 0.125 };
    static constexpr double feels[] = { 1.0, 2.0 / 3.0, 1.5 };
    // Out-of-range choices take the nearest entry. Four beats with chip 1 and feel 1 give steps of
    // 0.5 x 2/3 beat, so 12 slices; feel 2 gives 0.75 and 5.33 rounds to 5.
    const double x = beats[juce::jlimit (0, 3, chip)] * feels[juce::jlimit (0, 2, feel)];
    if (x <= 0.0 || ! std::isfinite (noteBeats))
        return 0;
    const double count = std::round (noteBeats / x);
    // Capped while still a double, as a larger count might not fit an int.
    return count > 100000.0 ? 100000 : (int) count;
}
} // namespace glimmerkey::dialogs
