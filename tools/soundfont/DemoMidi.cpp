#include "soundfont/DemoMidi.h"

namespace glimmerkey::tools
{
juce::MidiFile DemoMidi::make()
{
    constexpr int ticks = 480; // per quarter note, at 120 bpm: 960 ticks a second
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    struct Part
    {
        int channel, program;
        std::initializer_list<int> keys;
    };
    const Part parts[] { { 1, 0, { 60, 67, 72 } },  { 2, 19, { 55, 64 } }, { 3, 24, { 52, 59 } },
                         { 4, 33, { 40, 45 } },     { 5, 48, { 62, 69 } }, { 6, 61, { 58 } },
                         { 7, 68, { 74 } },         { 8, 73, { 79, 84 } }, { 10, -1, { 38 } } };
    double t = 0.0;
    for (const auto& part : parts)
    {
        if (part.program >= 0)
            track.addEvent (juce::MidiMessage::programChange (part.channel, part.program), t);
        for (int key : part.keys)
        {
            track.addEvent (juce::MidiMessage::noteOn (part.channel, key, (juce::uint8) 127), t);
            track.addEvent (juce::MidiMessage::noteOff (part.channel, key), t + 1.5 * ticks);
            t += 2.5 * ticks; // a second of silence between notes lets each release die away
        }
    }
    // The bend: 4 s up to +2 semitones, 4 s back, on a held string note.
    track.addEvent (juce::MidiMessage::programChange (11, 48), t);
    track.addEvent (juce::MidiMessage::pitchWheel (11, 8192), t);
    track.addEvent (juce::MidiMessage::noteOn (11, 57, (juce::uint8) 127), t + 1);
    const double bendStart = t + ticks;
    for (int step = 0; step <= 128; ++step)
    {
        const double x = step / 64.0; // 0..2
        const double amount = x <= 1.0 ? x : 2.0 - x;
        track.addEvent (juce::MidiMessage::pitchWheel (11, juce::jmin (16383, 8192 + (int) std::lround (amount * 8191))),
                        bendStart + step * (8.0 * ticks / 128.0));
    }
    track.addEvent (juce::MidiMessage::noteOff (11, 57), bendStart + 9 * ticks);
    track.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticks);
    file.addTrack (track);
    return file;
}

juce::MidiFile DemoMidi::makeDense()
{
    constexpr int ticks = 480; // 120 bpm: 960 ticks a second
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    for (int ch = 1; ch <= 8; ++ch)
    {
        track.addEvent (juce::MidiMessage::programChange (ch, 48), 0);
        for (int n = 0; n < 8; ++n)
        {
            const int key = 36 + n * 6 + ch;
            track.addEvent (juce::MidiMessage::noteOn (ch, key, (juce::uint8) 100), 10);
            track.addEvent (juce::MidiMessage::noteOff (ch, key), 20 * 2 * ticks);
        }
        for (int step = 0; step < 200; ++step)
            track.addEvent (juce::MidiMessage::pitchWheel (ch, 8192 + (int) (3000 * std::sin (step * 0.1 + ch))), 20 + step * (2 * ticks / 10.0));
    }
    track.sort();
    track.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticks);
    file.addTrack (track);
    return file;
}

juce::MidiFile DemoMidi::makePrograms (const std::vector<int>& programs)
{
    constexpr int ticks = 480; // 120 bpm: 960 ticks a second
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    constexpr int keys[] = { 48, 60, 72 };
    for (std::size_t i = 0; i < programs.size(); ++i)
    {
        const double t = (double) i * 1.6 * 2 * ticks;
        track.addEvent (juce::MidiMessage::programChange (1, juce::jlimit (0, 127, programs[i])), t);
        track.addEvent (juce::MidiMessage::noteOn (1, keys[i % 3], (juce::uint8) 100), t);
        track.addEvent (juce::MidiMessage::noteOff (1, keys[i % 3]), t + 2 * ticks);
    }
    track.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticks);
    file.addTrack (track);
    return file;
}
} // namespace glimmerkey::tools
