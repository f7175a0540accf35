/*
 * Writes a MIDI file that sweeps velocity on each program, then measures two renders of it and
 * reports how far their velocity curves differ. noteOnTime is the shared timetable: make places
 * notes by it and measure finds them again by it, so a change to the timing calls for new renders.
 * The order is make, render outside this class, measure, optionally takeOffRules, then report.
 * Rows carry the levels between the last three steps.
 */
#include "soundfont/VelocitySweep.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace glimmerkey::tools
{
double VelocitySweep::noteOnTime (int programIndex, int velocity)
{
    // A sweep takes 4 + 127 * 1.2 = 156.4 s. Program 0 plays velocity 1 at 4.0 s and velocity 127
    // at 155.2 s; program 1 starts at 160.4 s.
    return programIndex * (programGap + 127 * noteSpacing) + programGap + (velocity - 1) * noteSpacing;
}

juce::MidiFile VelocitySweep::make (const std::vector<int>& programs, int key)
{
    constexpr double ticksPerSecond = 960.0; // 480 a quarter note at 120 bpm
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    for (int p = 0; p < (int) programs.size(); ++p)
    {
        // One tick ahead of the first note, 3839 against 3840 for the first program, so the change
        // is in force when the note starts.
        track.addEvent (juce::MidiMessage::programChange (1, programs[(size_t) p]), noteOnTime (p, 1) * ticksPerSecond - 1);
        for (int velocity = 1; velocity <= 127; ++velocity)
        {
            const double on = noteOnTime (p, velocity) * ticksPerSecond;
            track.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) velocity), on);
            track.addEvent (juce::MidiMessage::noteOff (1, key), on + noteLength * ticksPerSecond);
        }
    }
    track.updateMatchedPairs();
    juce::MidiFile file;
    // Must agree with the tempo event and ticksPerSecond: 480 ticks in 500000 microseconds are 960
    // a second.
    file.setTicksPerQuarterNote (480);
    file.addTrack (track);
    return file;
}

namespace
{
/** Energy of both channels in dB over [start, start + length), -200 when silent or past the end. */
double levelDb (const juce::AudioBuffer<float>& audio, int start, int length)
{
    if (start < 0 || start + length > audio.getNumSamples())
        return -200.0;
    double sum = 0.0;
    for (int ch = 0; ch < juce::jmin (2, audio.getNumChannels()); ++ch)
        for (int i = 0; i < length; ++i)
        {
            const double x = audio.getSample (ch, start + i);
            sum += x * x;
        }
    // Divided by the length but not by the channels, so a constant 1.0 in both channels reads 3.01
    // dB. The offset cancels once levels are taken against velocity 127.
    return sum > 0.0 ? 10.0 * std::log10 (sum / length) : -200.0;
}
} // namespace

std::vector<VelocitySweep::Row> VelocitySweep::measure (const std::vector<int>& programs, const juce::AudioBuffer<float>& ours,
                                                        const juce::AudioBuffer<float>& peer, double sampleRate)
{
    std::vector<Row> rows;
    const int length = (int) (readLength * sampleRate);
    for (int p = 0; p < (int) programs.size(); ++p)
    {
        std::vector<Row> part;
        for (int velocity = 1; velocity <= 127; ++velocity)
        {
            const int start = (int) ((noteOnTime (p, velocity) + readFrom) * sampleRate);
            part.push_back ({ programs[(size_t) p], velocity, levelDb (ours, start, length), levelDb (peer, start, length) });
        }
        // The inner loop ends at 127, so the last row is the reference. A note at -38 dB against a
        // top of -20 becomes -18, and the top row itself 0.
        const auto top = part.back();
        for (auto& r : part)
        {
            r.oursDb -= top.oursDb;
            r.peerDb -= top.peerDb;
            rows.push_back (r);
        }
    }
    return rows;
}

void VelocitySweep::takeOffRules (std::vector<Row>& rows, const std::function<double (int program, int velocity)>& rules)
{
    std::map<int, double> top;
    for (auto& r : rows)
    {
        if (top.find (r.program) == top.end())
            top[r.program] = rules (r.program, 127);
        // If the rules give 3 dB at this velocity and 1 dB at 127, 2 dB come off. The velocity-127
        // row stays as it is.
        r.oursDb -= rules (r.program, r.velocity) - top[r.program];
    }
}

bool VelocitySweep::report (const std::vector<Row>& rows, double limitDb)
{
    std::map<int, std::vector<Row>> byProgram;
    for (const auto& r : rows)
        byProgram[r.program].push_back (r);
    bool allWithin = true;
    std::printf ("| program | largest difference dB (at velocity) | ours / fluidsynth dB at velocity 1, 15, 29, ... 127 |\n|---|---|---|\n");
    for (const auto& [program, part] : byProgram)
    {
        double worst = 0.0;
        int worstVelocity = 0;
        juce::String curve;
        for (const auto& r : part)
        {
            const double d = std::abs (r.oursDb - r.peerDb);
            if (d > worst)
            {
                worst = d;
                worstVelocity = r.velocity;
            }
            // 126 is a multiple of 14, so the steps from 1 land on 127 by themselves: ten pairs.
            if ((r.velocity - 1) % 14 == 0 || r.velocity == 127)
                curve << juce::String (r.oursDb, 1) << "/" << juce::String (r.peerDb, 1) << " ";
        }
        // A difference equal to the limit passes. One program over it settles the result, but the
        // rest are still printed.
        allWithin = allWithin && worst <= limitDb;
        std::printf ("| %d | %.2f (%d)%s | %s|\n", program, worst, worstVelocity, worst <= limitDb ? "" : " OVER", curve.toRawUTF8());
    }
    std::printf ("Level against velocity within %.1f dB of fluidsynth at every velocity: %s\n", limitDb, allWithin ? "yes" : "NO");
    return allWithin;
}
} // namespace glimmerkey::tools
