#include "soundfont/ProgramRender.h"

#include "instruments/OfflineRender.h"
#include "instruments/SoundFontPlayer.h"

#include <map>

namespace glimmerkey::tools
{
namespace
{
/** The sorted preset index of bank:program, or -1. */
int presetIndexOf (const SoundFontPlayer& player, int bank, int program)
{
    for (int i = 0; i < player.presetCount(); ++i)
        if (player.presetBank (i) == bank && player.presetNumber (i) == program)
            return i;
    return -1;
}
} // namespace

juce::AudioBuffer<float> ProgramRender::render (SoundFontPlayer& player, const juce::MidiFile& file, double sampleRate)
{
    juce::MidiMessageSequence all;
    for (int t = 0; t < file.getNumTracks(); ++t)
        all.addSequence (*file.getTrack (t), 0.0);
    all.sort();
    juce::MidiFile timed;
    timed.setTicksPerQuarterNote (file.getTimeFormat());
    timed.addTrack (all);
    timed.convertTimestampTicksToSeconds();
    const auto& events = *timed.getTrack (0);

    // Each channel's events go to the part of the program it had when they happened.
    std::map<int, juce::MidiBuffer> parts; // key: bank * 128 + program
    int program[16] {};
    double end = 0.0;
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const auto& m = events.getEventPointer (i)->message;
        end = juce::jmax (end, m.getTimeStamp());
        if (m.getChannel() <= 0)
            continue;
        const int ch = m.getChannel() - 1;
        if (m.isProgramChange())
        {
            program[ch] = m.getProgramChangeNumber();
            continue;
        }
        const int key = ch == 9 ? 128 * 128 : program[ch];
        parts[key].addEvent (m, (int) std::lround (m.getTimeStamp() * sampleRate));
    }
    const int length = (int) ((end + 3.0) * sampleRate);
    juce::AudioBuffer<float> out (2, length);
    out.clear();
    for (const auto& [key, buffer] : parts)
    {
        const int index = presetIndexOf (player, key / 128, key % 128);
        if (index < 0)
            continue;
        player.selectPreset (index);
        juce::AudioBuffer<float> scratch (2, 512);
        player.renderBlock (scratch, {}); // a silent block pushes the preset before the notes
        const auto part = instruments::renderOffline (player, buffer, length, 512);
        for (int ch = 0; ch < 2; ++ch)
            out.addFrom (ch, 0, part, ch, 0, length);
    }
    return out;
}
} // namespace glimmerkey::tools
