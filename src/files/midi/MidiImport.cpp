#include "files/midi/MidiImport.h"

#include "files/midi/MidiFileLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

namespace glimmerkey::files
{
namespace
{
/** One expression value a note received, linked to the next of the same kind and note. All
    notes share one list: a vector per note and kind, grown event by event, cost most of an
    import's time in allocations. */
struct Sample
{
    double beat, value;
    int next = -1;
};

enum Kind
{
    bendKind,
    pressureKind,
    slideKind
};

/** The samples of one kind of one note, in the order they came. */
struct SampleChain
{
    int first = -1, last = -1;

    bool empty() const noexcept { return first < 0; }

    void append (std::vector<Sample>& samples, double beat, double value)
    {
        const int index = (int) samples.size();
        samples.push_back ({ beat, value, -1 });
        (last >= 0 ? samples[(size_t) last].next : first) = index;
        last = index;
    }
};

struct SoundingNote
{
    int noteNumber = 0;
    int velocity = 0;
    double start = 0.0;
    double startBend = 0.0;
    SampleChain chains[3]; ///< by Kind
};

struct FinishedNote
{
    SoundingNote note;
    int channel = 0;
    double end = 0.0;
};

struct ChannelState
{
    double bend = 0.0;
    double bendRange = -1.0; ///< -1: never set by RPN 0
    int rpnMsb = 127;
    int rpnLsb = 127;
};

/** Sounding notes by channel and note number, each a stack (the latest note-on on top). */
class SoundingNotes
{
public:
    std::vector<SoundingNote>& stack (int channel, int note) { return stacks[(size_t) (channel * 128 + (note & 0x7f))]; }
    int countOn (int channel) const noexcept { return counts[(size_t) channel]; }

    void push (int channel, SoundingNote note)
    {
        const int n = note.noteNumber & 0x7f;
        stack (channel, n).push_back (std::move (note));
        ++counts[(size_t) channel];
        sounding[(size_t) channel][(size_t) (n >> 6)] |= std::uint64_t { 1 } << (n & 63);
    }

    bool pop (int channel, int note, SoundingNote& out)
    {
        auto& s = stack (channel, note);
        if (s.empty())
            return false;
        out = std::move (s.back());
        s.pop_back();
        --counts[(size_t) channel];
        if (s.empty())
            sounding[(size_t) channel][(size_t) ((note & 0x7f) >> 6)] &= ~(std::uint64_t { 1 } << (note & 63));
        return true;
    }

    template <typename Fn>
    void forEachOnChannel (int channel, Fn&& fn)
    {
        if (counts[(size_t) channel] == 0)
            return;
        // Only the note numbers that sound: a controller stream on a busy file would otherwise
        // visit all 128 stacks for every event.
        for (int word = 0; word < 2; ++word)
            for (auto bits = sounding[(size_t) channel][(size_t) word]; bits != 0; bits &= bits - 1)
                for (auto& note : stack (channel, word * 64 + lowestBit (bits)))
                    fn (note);
    }

private:
    std::vector<std::vector<SoundingNote>> stacks = std::vector<std::vector<SoundingNote>> (17 * 128);
    static int lowestBit (std::uint64_t bits) noexcept { return __builtin_ctzll (bits); }

    std::array<int, 17> counts {};
    std::array<std::array<std::uint64_t, 2>, 17> sounding {}; ///< per channel, which stacks hold notes
};

/** A thinned curve: the first value opens it, the last closes it, and points in between are kept
    when they lie inside the note and move far enough from the last kept one. */
template <typename Point, typename Value, typename MakePoint>
std::vector<Point> thinnedCurve (double firstValue, const std::vector<Sample>& samples, SampleChain chain,
                                 Value&& valueOf, double start, double length, double valueTolerance,
                                 MakePoint&& makePoint)
{
    // Two walks over the samples, the first only counting, so the curve is allocated once at its
    // final size.
    double lastValue = firstValue;
    const auto walk = [&] (auto&& keep)
    {
        double keptX = 0.0, keptValue = firstValue;
        for (int i = chain.first; i >= 0; i = samples[(size_t) i].next)
        {
            const auto& e = samples[(size_t) i];
            const double value = valueOf (e.value);
            const double x = (e.beat - start) / length;
            lastValue = value;
            if (x <= 0.0 || x >= 1.0 || (x - keptX < 0.004 && std::abs (value - keptValue) < valueTolerance))
                continue;
            keep (x, value);
            keptX = x;
            keptValue = value;
        }
    };
    size_t kept = 0;
    walk ([&kept] (double, double) { ++kept; });
    std::vector<Point> points;
    points.reserve (kept + 2);
    points.push_back (makePoint (0.0, firstValue));
    walk ([&] (double x, double value) { points.push_back (makePoint (x, value)); });
    points.push_back (makePoint (1.0, lastValue));
    return points;
}

model::AutomationPoint automationPoint (double x, double v)
{
    model::AutomationPoint p;
    p.time = juce::jlimit (0.0, 1.0, x);
    p.value = juce::jlimit (0.0, 1.0, v);
    return p;
}

model::PitchPoint pitchPoint (double x, double semitones)
{
    model::PitchPoint p;
    p.time = x;
    p.pitch = semitones;
    return p;
}

bool hasMidiExtension (const juce::File& file)
{
    const auto extension = file.getFileExtension();
    return extension.equalsIgnoreCase (".mid") || extension.equalsIgnoreCase (".midi");
}
} // namespace

namespace
{
/** The notes of a file's messages, gathered from all tracks in track order. */
MidiImportResult notesFromMessages (std::vector<const juce::MidiMessage*>& events, double bpm)
{
    const auto earlier = [] (const auto* a, const auto* b) { return a->getTimeStamp() < b->getTimeStamp(); };
    if (! std::is_sorted (events.begin(), events.end(), earlier)) // a one-track file already is
        std::stable_sort (events.begin(), events.end(), earlier);

    std::array<ChannelState, 17> channels;
    SoundingNotes sounding;
    std::vector<Sample> samples;
    samples.reserve (events.size());
    std::vector<FinishedNote> finished;
    std::set<int> channelsWithNotes;
    const double beatsPerSecond = bpm / 60.0;

    for (const auto* e : events)
    {
        const auto& m = *e;
        if (m.getRawDataSize() < 1)
            continue;
        const auto* raw = m.getRawData();
        const int status = raw[0];
        if (status >= 0xf0 || status < 0x80)
            continue;
        const int data1 = m.getRawDataSize() > 1 ? (raw[1] & 0x7f) : 0;
        const int data2 = m.getRawDataSize() > 2 ? (raw[2] & 0x7f) : 0;
        const double beat = m.getTimeStamp() * beatsPerSecond;
        if (! std::isfinite (beat))
            continue;
        const int channel = (status & 0x0f) + 1;
        auto& state = channels[(size_t) channel];

        switch (status & 0xf0)
        {
            case 0xb0:
                if (data1 == 101)
                    state.rpnMsb = data2;
                else if (data1 == 100)
                    state.rpnLsb = data2;
                else if (data1 == 6 && state.rpnMsb == 0 && state.rpnLsb == 0)
                    state.bendRange = data2;
                else if (data1 == 74)
                    sounding.forEachOnChannel (channel, [&] (SoundingNote& n) { n.chains[slideKind].append (samples, beat, data2 / 127.0); });
                break;
            case 0xe0:
                state.bend = (double) ((data2 << 7 | data1) - 8192) / 8192.0;
                sounding.forEachOnChannel (channel, [&] (SoundingNote& n) { n.chains[bendKind].append (samples, beat, state.bend); });
                break;
            case 0xd0:
                sounding.forEachOnChannel (channel, [&] (SoundingNote& n) { n.chains[pressureKind].append (samples, beat, data1 / 127.0); });
                break;
            case 0xa0:
            {
                auto& stack = sounding.stack (channel, data1);
                if (! stack.empty())
                    stack.back().chains[pressureKind].append (samples, beat, data2 / 127.0);
                break;
            }
            case 0x90:
                if (data2 > 0)
                {
                    channelsWithNotes.insert (channel);
                    SoundingNote n;
                    n.noteNumber = data1;
                    n.velocity = data2;
                    n.start = beat;
                    n.startBend = state.bend;
                    sounding.push (channel, std::move (n));
                    break;
                }
                [[fallthrough]]; // a note-on of velocity 0 is a note-off
            case 0x80:
            {
                FinishedNote f;
                if (sounding.pop (channel, data1, f.note))
                {
                    f.channel = channel;
                    f.end = beat;
                    finished.push_back (std::move (f));
                }
                break;
            }
            default: break;
        }
    }

    MidiImportResult result;
    result.notes.reserve (finished.size());
    const double defaultRange = channelsWithNotes.size() > 1 ? 48.0 : 2.0;
    for (auto& f : finished)
    {
        const auto& s = f.note;
        const double channelRange = channels[(size_t) f.channel].bendRange;
        const double range = channelRange >= 0.0 ? channelRange : defaultRange;
        result.bendRange = range;

        auto& note = result.notes.emplace_back();
        note.noteNumber = s.noteNumber;
        note.startBeat = s.start;
        note.lengthBeats = f.end - s.start;
        if (note.lengthBeats < 0.01)
            note.lengthBeats = 0.25;
        note.velocity = juce::jlimit (1, 127, s.velocity);

        const auto same = [] (double v) { return v; };
        const auto& bends = s.chains[bendKind];
        if (std::abs (s.startBend) > 0.0001 || ! bends.empty())
        {
            ++result.bentNoteCount;
            note.pitchPoints = thinnedCurve<model::PitchPoint> (
                range * s.startBend, samples, bends, [range] (double v) { return range * v; }, note.startBeat,
                note.lengthBeats, 0.02, pitchPoint);
        }
        if (const auto& pressures = s.chains[pressureKind]; ! pressures.empty())
        {
            note.pressurePoints = thinnedCurve<model::AutomationPoint> (samples[(size_t) pressures.first].value, samples,
                                                                        pressures, same, note.startBeat,
                                                                        note.lengthBeats, 0.015, automationPoint);
            note.pressureEdited = true;
        }
        if (const auto& slides = s.chains[slideKind]; ! slides.empty())
        {
            note.slidePoints = thinnedCurve<model::AutomationPoint> (samples[(size_t) slides.first].value, samples,
                                                                     slides, same, note.startBeat, note.lengthBeats,
                                                                     0.015, automationPoint);
            note.slideEdited = true;
        }
    }
    return result;
}
} // namespace

MidiImportResult midiFileToNotes (const juce::MidiFile& file, double bpm)
{
    std::vector<const juce::MidiMessage*> events;
    for (int t = 0; t < file.getNumTracks(); ++t)
        for (const auto* e : *file.getTrack (t))
            events.push_back (&e->message);
    return notesFromMessages (events, bpm);
}

MidiImportResult midiFileToNotes (const MidiFileTracks& file, double bpm)
{
    std::vector<const juce::MidiMessage*> events;
    for (const auto& track : file.tracks)
        for (const auto& m : track)
            events.push_back (&m);
    return notesFromMessages (events, bpm);
}

MidiFileTempo readMidiFileTempo (const juce::File& file)
{
    MidiFileTempo tempo;
    if (! hasMidiExtension (file))
        return tempo;
    juce::MidiFile midi;
    if (MidiFileLoader::load (file, midi).failed())
        return tempo;
    for (const auto* e : *midi.getTrack (0))
    {
        if (! e->message.isTempoMetaEvent())
            continue;
        const double seconds = e->message.getTempoSecondsPerQuarterNote();
        if (seconds > 0.0)
        {
            tempo.bpm = juce::jlimit (20.0, 999.0, 60.0 / seconds);
            tempo.found = true;
        }
        break;
    }
    return tempo;
}
} // namespace glimmerkey::files
