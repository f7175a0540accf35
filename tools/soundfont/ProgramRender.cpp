#include "soundfont/ProgramRender.h"

#include "instruments/OfflineRender.h"
#include "instruments/SoundFontPlayer.h"
#include "soundfont/MidiTimeline.h"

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
    const auto events = MidiTimeline::inSeconds (file);

    // Each channel's events go to the part of the program it had when they happened.
    struct Part
    {
        juce::MidiBuffer events;
        int first = -1, last = 0;
    };
    std::map<int, Part> parts; // key: bank * 128 + program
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
        auto& part = parts[ch == 9 ? 128 * 128 : program[ch]];
        const int at = (int) std::lround (m.getTimeStamp() * sampleRate);
        part.events.addEvent (m, at);
        part.first = part.first < 0 ? at : juce::jmin (part.first, at);
        part.last = juce::jmax (part.last, at);
    }
    const int tail = (int) (3.0 * sampleRate); // for releases to die away
    const int length = (int) (end * sampleRate) + tail;
    juce::AudioBuffer<float> out (2, length);
    out.clear();
    for (const auto& [key, part] : parts)
    {
        const int index = presetIndexOf (player, key / 128, key % 128);
        if (index < 0 || part.first < 0)
            continue;
        player.selectPreset (index);
        juce::AudioBuffer<float> scratch (2, 512);
        player.renderBlock (scratch, {}); // a silent block pushes the preset before the notes
        // Only the part's own stretch of time is rendered.
        juce::MidiBuffer shifted;
        shifted.addEvents (part.events, part.first, part.last - part.first + 1, -part.first);
        const int partLength = juce::jmin (length - part.first, part.last - part.first + tail);
        const auto rendered = instruments::renderOffline (player, shifted, partLength, 512);
        for (int ch = 0; ch < 2; ++ch)
            out.addFrom (ch, part.first, rendered, ch, 0, partLength);
    }
    return out;
}
} // namespace glimmerkey::tools
