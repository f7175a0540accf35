#include "files/midi/MidiImport.h"

#include "files/midi/MidiFileLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace glimmerkey::files
{
namespace
{
struct TimedValue
{
    double beat, value;
};

struct SoundingNote
{
    int noteNumber = 0;
    int velocity = 0;
    double start = 0.0;
    double startBend = 0.0;
    std::vector<TimedValue> bends, pressures, slides;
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
        stack (channel, note.noteNumber).push_back (std::move (note));
        ++counts[(size_t) channel];
    }

    bool pop (int channel, int note, SoundingNote& out)
    {
        auto& s = stack (channel, note);
        if (s.empty())
            return false;
        out = std::move (s.back());
        s.pop_back();
        --counts[(size_t) channel];
        return true;
    }

    template <typename Fn>
    void forEachOnChannel (int channel, Fn&& fn)
    {
        if (counts[(size_t) channel] == 0)
            return;
        for (int n = 0; n < 128; ++n)
            for (auto& note : stack (channel, n))
                fn (note);
    }

private:
    std::vector<std::vector<SoundingNote>> stacks = std::vector<std::vector<SoundingNote>> (17 * 128);
    std::array<int, 17> counts {};
};

/** A thinned curve: the first value opens it, the last closes it, and points in between are kept
    when they lie inside the note and move far enough from the last kept one. */
template <typename Point, typename MakePoint>
std::vector<Point> thinnedCurve (double firstValue, const std::vector<TimedValue>& events, double start, double length,
                                 double valueTolerance, MakePoint&& makePoint)
{
    std::vector<Point> points { makePoint (0.0, firstValue) };
    double keptX = 0.0, keptValue = firstValue, lastValue = firstValue;
    for (const auto& e : events)
    {
        const double x = (e.beat - start) / length;
        lastValue = e.value;
        if (x <= 0.0 || x >= 1.0 || (x - keptX < 0.004 && std::abs (e.value - keptValue) < valueTolerance))
            continue;
        points.push_back (makePoint (x, e.value));
        keptX = x;
        keptValue = e.value;
    }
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

MidiImportResult midiFileToNotes (const juce::MidiFile& file, double bpm)
{
    std::vector<const juce::MidiMessageSequence::MidiEventHolder*> events;
    for (int t = 0; t < file.getNumTracks(); ++t)
        for (const auto* e : *file.getTrack (t))
            events.push_back (e);
    std::stable_sort (events.begin(), events.end(),
                      [] (const auto* a, const auto* b) { return a->message.getTimeStamp() < b->message.getTimeStamp(); });

    std::array<ChannelState, 17> channels;
    SoundingNotes sounding;
    std::vector<FinishedNote> finished;
    std::set<int> channelsWithNotes;
    const double beatsPerSecond = bpm / 60.0;

    for (const auto* e : events)
    {
        const auto& m = e->message;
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
                    sounding.forEachOnChannel (channel, [&] (SoundingNote& n) { n.slides.push_back ({ beat, data2 / 127.0 }); });
                break;
            case 0xe0:
                state.bend = (double) ((data2 << 7 | data1) - 8192) / 8192.0;
                sounding.forEachOnChannel (channel, [&] (SoundingNote& n) { n.bends.push_back ({ beat, state.bend }); });
                break;
            case 0xd0:
                sounding.forEachOnChannel (channel, [&] (SoundingNote& n) { n.pressures.push_back ({ beat, data1 / 127.0 }); });
                break;
            case 0xa0:
            {
                auto& stack = sounding.stack (channel, data1);
                if (! stack.empty())
                    stack.back().pressures.push_back ({ beat, data2 / 127.0 });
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

        model::NoteData note;
        note.noteNumber = s.noteNumber;
        note.startBeat = s.start;
        note.lengthBeats = f.end - s.start;
        if (note.lengthBeats < 0.01)
            note.lengthBeats = 0.25;
        note.velocity = juce::jlimit (1, 127, s.velocity);

        if (std::abs (s.startBend) > 0.0001 || ! s.bends.empty())
        {
            ++result.bentNoteCount;
            std::vector<TimedValue> bends;
            bends.reserve (s.bends.size());
            for (const auto& b : s.bends)
                bends.push_back ({ b.beat, range * b.value });
            note.pitchPoints = thinnedCurve<model::PitchPoint> (range * s.startBend, bends, note.startBeat,
                                                                note.lengthBeats, 0.02, pitchPoint);
        }
        if (! s.pressures.empty())
        {
            note.pressurePoints = thinnedCurve<model::AutomationPoint> (s.pressures.front().value, s.pressures,
                                                                        note.startBeat, note.lengthBeats, 0.015,
                                                                        automationPoint);
            note.pressureEdited = true;
        }
        if (! s.slides.empty())
        {
            note.slidePoints = thinnedCurve<model::AutomationPoint> (s.slides.front().value, s.slides, note.startBeat,
                                                                     note.lengthBeats, 0.015, automationPoint);
            note.slideEdited = true;
        }
        result.notes.push_back (std::move (note));
    }
    return result;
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
