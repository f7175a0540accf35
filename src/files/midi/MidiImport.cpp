#include "files/midi/MidiImport.h"

#include "files/midi/MidiFileLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace glimmerkey::files
{
namespace
{
/** One channel-wide expression value (pitch bend, channel pressure or controller 74). Every
    note sounding on the channel takes it, so it is kept once in the channel's stream and a note
    holds the stretch of the stream it sounded over: a copy per sounding note made 128 held keys
    under ten thousand bends ask for gigabytes. */
struct Sample
{
    double beat, value;
};

/** A polyphonic aftertouch value: it belongs to one note, and is linked to that note's next.
    `order` is the length of the channel's pressure stream when it came, which places it among the
    channel pressure values the note also takes. */
struct KeySample
{
    double beat, value;
    size_t order;
    int next = -1;
};

enum Kind
{
    bendKind,
    pressureKind,
    slideKind
};

/** The aftertouch values of one note, in the order they came. */
struct KeyChain
{
    int first = -1, last = -1;

    bool empty() const noexcept { return first < 0; }

    void append (std::vector<KeySample>& samples, double beat, double value, size_t order)
    {
        const int index = (int) samples.size();
        samples.push_back ({ beat, value, order, -1 });
        (last >= 0 ? samples[(size_t) last].next : first) = index;
        last = index;
    }
};

struct SoundingNote
{
    int noteNumber = 0;
    int velocity = 0;
    double start = 0.0;
    double trackEnd = 0.0; ///< where the note's track ends: a note still held there ends with it
    double startBend = 0.0;
    size_t from[3] {}; ///< by Kind: where the note's stretch of each channel stream begins
    KeyChain aftertouch;
};

struct FinishedNote
{
    SoundingNote note;
    int channel = 0;
    double end = 0.0;
    size_t to[3] {}; ///< by Kind: where the note's stretch of each channel stream ends
};

struct ChannelState
{
    std::vector<Sample> streams[3]; ///< by Kind, in the order the values came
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

/** The values one curve of one note is made from, in the order they came: a stretch of its
    channel's stream, and for pressure the note's own aftertouch values among them. */
class CurveSource
{
public:
    CurveSource (const std::vector<Sample>& stream, size_t from, size_t to, const std::vector<KeySample>* keys = nullptr,
                 KeyChain chain = {})
        : shared (stream), begin (from), end (to), keySamples (keys), key (chain.first), lastKey (chain.last)
    {
    }

    /** How many values the curve is made from, and the work of one walk over them. */
    size_t size() const
    {
        size_t n = end - begin;
        for (int k = key; k >= 0; k = (*keySamples)[(size_t) k].next)
            ++n;
        return n;
    }

    bool empty() const noexcept { return begin == end && key < 0; }

    /** Calls `fn (beat, value)` for every value from beat `from` on, in order. When `fn` returns
        a beat, the values before it are skipped too (found by halving the stream, not visited one
        by one); it returns noSkip to go on with the next value. */
    template <typename Fn>
    void walk (double from, Fn&& fn) const
    {
        size_t i = begin;
        int k = key;
        double skipTo = from;
        for (;;)
        {
            if (skipTo != noSkip)
            {
                i = (size_t) (std::lower_bound (shared.begin() + (std::ptrdiff_t) i, shared.begin() + (std::ptrdiff_t) end, skipTo,
                                                [] (const Sample& s, double b) { return s.beat < b; })
                              - shared.begin());
                while (k >= 0 && (*keySamples)[(size_t) k].beat < skipTo)
                    k = (*keySamples)[(size_t) k].next;
            }
            if (i >= end && k < 0)
                return;
            if (k >= 0 && (i >= end || (*keySamples)[(size_t) k].order <= i))
            {
                const auto& e = (*keySamples)[(size_t) k];
                k = e.next;
                skipTo = fn (e.beat, e.value);
            }
            else
            {
                const auto& e = shared[i++];
                skipTo = fn (e.beat, e.value);
            }
        }
    }

    static constexpr double noSkip = -std::numeric_limits<double>::infinity();

    double firstValue() const
    {
        if (key >= 0 && (begin == end || (*keySamples)[(size_t) key].order <= begin))
            return (*keySamples)[(size_t) key].value;
        return shared[begin].value;
    }

    /** The value that came last, or `fallback` without any. */
    double lastValue (double fallback) const
    {
        if (lastKey >= 0 && (begin == end || (*keySamples)[(size_t) lastKey].order >= end))
            return (*keySamples)[(size_t) lastKey].value;
        return begin < end ? shared[end - 1].value : fallback;
    }

private:
    const std::vector<Sample>& shared;
    size_t begin, end;
    const std::vector<KeySample>* keySamples;
    int key, lastKey;
};

/** A thinned curve: the first value opens it, the last closes it, and points in between are kept
    when they lie inside the note and move far enough from the last kept one. With a `spacing`
    (a file whose curves would take more work than any real one) kept points also lie at least
    that far apart in the note's time, and the values in between are not visited. */
template <typename Point, typename Value, typename MakePoint>
std::vector<Point> thinnedCurve (double firstValue, const CurveSource& source, Value&& valueOf, double start,
                                 double length, double valueTolerance, double spacing, MakePoint&& makePoint)
{
    // Two walks over the values, the first only counting, so the curve is allocated once at its
    // final size.
    constexpr double noSkip = CurveSource::noSkip;
    const auto walk = [&] (auto&& keep)
    {
        double keptX = 0.0, keptValue = firstValue;
        source.walk (spacing > 0.0 ? start + spacing * length : noSkip, [&] (double beat, double raw)
                     {
                         const double value = valueOf (raw);
                         const double x = (beat - start) / length;
                         if (x <= 0.0 || x >= 1.0 || x - keptX < spacing
                             || (x - keptX < 0.004 && std::abs (value - keptValue) < valueTolerance))
                             return noSkip;
                         keep (x, value);
                         keptX = x;
                         keptValue = value;
                         return spacing > 0.0 ? start + (keptX + spacing) * length : noSkip;
                     });
    };
    size_t kept = 0;
    walk ([&kept] (double, double) { ++kept; });
    std::vector<Point> points;
    points.reserve (kept + 2);
    points.push_back (makePoint (0.0, firstValue));
    walk ([&] (double x, double value) { points.push_back (makePoint (x, value)); });
    points.push_back (makePoint (1.0, source.empty() ? firstValue : valueOf (source.lastValue (0.0))));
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
/** The values all curves of an import may be made from before long curves are spaced: far more
    than a real performance holds (ten thousand notes with a hundred values in each of three
    curves is three million). */
constexpr size_t maxCurveWork = 8'000'000;

/** A message and the time its track ends (seconds). */
struct TrackEvent
{
    const juce::MidiMessage* message;
    double trackEnd;
};

/** The notes of a file's messages, gathered from all tracks in track order. */
MidiImportResult notesFromMessages (std::vector<TrackEvent>& events, double bpm)
{
    const auto earlier = [] (const TrackEvent& a, const TrackEvent& b) { return a.message->getTimeStamp() < b.message->getTimeStamp(); };
    if (! std::is_sorted (events.begin(), events.end(), earlier)) // a one-track file already is
        std::stable_sort (events.begin(), events.end(), earlier);

    std::array<ChannelState, 17> channels;
    SoundingNotes sounding;
    std::vector<KeySample> keySamples;
    std::vector<FinishedNote> finished;
    std::set<int> channelsWithNotes;
    const double beatsPerSecond = bpm / 60.0;

    for (const auto& e : events)
    {
        const auto& m = *e.message;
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
                else if (data1 == 74 && sounding.countOn (channel) > 0)
                    state.streams[slideKind].push_back ({ beat, data2 / 127.0 });
                break;
            case 0xe0:
                state.bend = (double) ((data2 << 7 | data1) - 8192) / 8192.0;
                if (sounding.countOn (channel) > 0)
                    state.streams[bendKind].push_back ({ beat, state.bend });
                break;
            case 0xd0:
                if (sounding.countOn (channel) > 0)
                    state.streams[pressureKind].push_back ({ beat, data1 / 127.0 });
                break;
            case 0xa0:
            {
                auto& stack = sounding.stack (channel, data1);
                if (! stack.empty())
                    stack.back().aftertouch.append (keySamples, beat, data2 / 127.0, state.streams[pressureKind].size());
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
                    n.trackEnd = e.trackEnd * beatsPerSecond;
                    n.startBend = state.bend;
                    for (int kind = 0; kind < 3; ++kind)
                        n.from[kind] = state.streams[kind].size();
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
                    for (int kind = 0; kind < 3; ++kind)
                        f.to[kind] = state.streams[kind].size();
                    finished.push_back (std::move (f));
                }
                break;
            }
            default: break;
        }
    }

    // A note still held when its track ends lasts to that end: the track's last event closes it.
    for (int channel = 1; channel <= 16; ++channel)
        sounding.forEachOnChannel (channel, [&] (SoundingNote& held) {
            FinishedNote f;
            f.note = std::move (held);
            f.channel = channel;
            f.end = std::isfinite (f.note.trackEnd) ? std::max (f.note.trackEnd, f.note.start) : f.note.start;
            // Its curves take the values that came before its end (the streams are in time order).
            for (int kind = 0; kind < 3; ++kind)
            {
                const auto& stream = channels[(size_t) channel].streams[kind];
                f.to[kind] = (size_t) (std::upper_bound (stream.begin() + (std::ptrdiff_t) f.note.from[kind], stream.end(), f.end,
                                                         [] (double beat, const Sample& s) { return beat < s.beat; })
                                       - stream.begin());
            }
            finished.push_back (std::move (f));
        });

    // Each note's curves are made from its stretch of its channel's streams. A real file's notes
    // take a few million values in all at most; past that budget (held keys under a flood of
    // bends) a long curve keeps points at a spacing that bounds its work and size, and the rest
    // are thinned as ever.
    const auto sourcesOf = [&] (const FinishedNote& f)
    {
        const auto& streams = channels[(size_t) f.channel].streams;
        return std::array<CurveSource, 3> {
            CurveSource (streams[bendKind], f.note.from[bendKind], f.to[bendKind]),
            CurveSource (streams[pressureKind], f.note.from[pressureKind], f.to[pressureKind], &keySamples, f.note.aftertouch),
            CurveSource (streams[slideKind], f.note.from[slideKind], f.to[slideKind]),
        };
    };
    size_t work = 0, curves = 0;
    for (const auto& f : finished)
        for (const auto& source : sourcesOf (f))
            if (! source.empty())
            {
                work += source.size();
                ++curves;
            }
    size_t longCurve = std::numeric_limits<size_t>::max(); // values a curve may have before it is spaced
    if (work > maxCurveWork)
        longCurve = std::clamp<size_t> (maxCurveWork / curves, 16, 250);
    const auto spacingFor = [longCurve] (const CurveSource& source)
    { return source.size() > longCurve ? 1.0 / (double) longCurve : 0.0; };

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
        const auto sources = sourcesOf (f);
        const auto& bends = sources[bendKind];
        if (std::abs (s.startBend) > 0.0001 || ! bends.empty())
        {
            ++result.bentNoteCount;
            note.pitchPoints = thinnedCurve<model::PitchPoint> (
                range * s.startBend, bends, [range] (double v) { return range * v; }, note.startBeat,
                note.lengthBeats, 0.02, spacingFor (bends), pitchPoint);
        }
        if (const auto& pressures = sources[pressureKind]; ! pressures.empty())
        {
            note.pressurePoints = thinnedCurve<model::AutomationPoint> (pressures.firstValue(), pressures, same, note.startBeat,
                                                                        note.lengthBeats, 0.015, spacingFor (pressures),
                                                                        automationPoint);
            note.pressureEdited = true;
        }
        if (const auto& slides = sources[slideKind]; ! slides.empty())
        {
            note.slidePoints = thinnedCurve<model::AutomationPoint> (slides.firstValue(), slides, same, note.startBeat,
                                                                     note.lengthBeats, 0.015, spacingFor (slides),
                                                                     automationPoint);
            note.slideEdited = true;
        }
    }
    return result;
}
} // namespace

MidiImportResult midiFileToNotes (const juce::MidiFile& file, double bpm)
{
    std::vector<TrackEvent> events;
    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        const auto* track = file.getTrack (t);
        const double end = track->getEndTime();
        for (const auto* e : *track)
            events.push_back ({ &e->message, end });
    }
    return notesFromMessages (events, bpm);
}

MidiImportResult midiFileToNotes (const MidiFileTracks& file, double bpm)
{
    std::vector<TrackEvent> events;
    for (const auto& track : file.tracks)
    {
        // A track's events are in time order: its last closes it.
        const double end = track.empty() ? 0.0 : track.back().getTimeStamp();
        for (const auto& m : track)
            events.push_back ({ &m, end });
    }
    return notesFromMessages (events, bpm);
}

double midiImportTempo (const MidiFileTracks& file)
{
    if (! file.tracks.empty())
        for (const auto& m : file.tracks.front())
            if (m.isTempoMetaEvent())
                return 60.0 / m.getTempoSecondsPerQuarterNote();
    return 120.0;
}

MidiFileTempo readMidiFileTempo (const juce::File& file)
{
    MidiFileTempo tempo;
    if (! hasMidiExtension (file))
        return tempo;
    // The import's own reader: the library's pairs every note-on with its note-off by scanning
    // ahead, which a track of unanswered note-ons makes quadratic.
    MidiFileTracks midi;
    if (MidiFileLoader::load (file, midi).failed())
        return tempo;
    for (const auto& m : midi.tracks.front())
    {
        if (! m.isTempoMetaEvent())
            continue;
        const double seconds = m.getTempoSecondsPerQuarterNote();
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
