#include "soundfont/ProgramRender.h"

#include "instruments/SoundFontPlayer.h"
#include "soundfont/MidiTimeline.h"

#include <array>
#include <deque>
#include <map>

namespace glimmerkey::tools
{
namespace
{
constexpr int drumPart = 128 * 128;

/** The sorted preset index of bank:program, or -1. */
int presetIndexOf (const SoundFontPlayer& player, int bank, int program)
{
    for (int i = 0; i < player.presetCount(); ++i)
        if (player.presetBank (i) == bank && player.presetNumber (i) == program)
            return i;
    return -1;
}

/** One program's share of the song, rendered on its own. */
struct Part
{
    juce::MidiBuffer events;
    int first = -1, last = 0;
    std::array<int, 16> openNotes {};        ///< note-ons on the channel whose note-off has not come
    std::array<bool, 16> heldByPedal {};     ///< a note-off came while the channel's pedal was down

    void add (const juce::MidiMessage& m, int at)
    {
        events.addEvent (m, at);
        first = first < 0 ? at : juce::jmin (first, at);
        last = juce::jmax (last, at);
    }
    bool sounds (int channel) const { return openNotes[(std::size_t) channel] > 0 || heldByPedal[(std::size_t) channel]; }
};

/** Where each channel's events go while the song is walked in time order. */
class PartRouter
{
public:
    explicit PartRouter (std::map<int, Part>& partsToFill) : parts (partsToFill) {}

    void route (const juce::MidiMessage& m, int at)
    {
        const int ch = m.getChannel() - 1;
        const auto c = (std::size_t) ch;
        if (m.isProgramChange())
        {
            program[c] = m.getProgramChangeNumber();
            // The part now taking the channel's notes starts from the channel's present state.
            auto& part = current (ch);
            for (const auto& state : channelState[c])
                part.add (state.second, at);
            return;
        }
        if (m.isNoteOn())
        {
            auto& part = current (ch);
            part.add (m, at);
            ++part.openNotes[c];
            sounding[c][(std::size_t) m.getNoteNumber()].push_back (partKey (ch));
            return;
        }
        if (m.isNoteOff())
        {
            // The note-off goes where its note-on went (the oldest still open of that key).
            auto& queue = sounding[c][(std::size_t) m.getNoteNumber()];
            if (queue.empty())
                return;
            auto& part = parts[queue.front()];
            queue.pop_front();
            part.add (m, at);
            part.openNotes[c] = juce::jmax (0, part.openNotes[c] - 1);
            part.heldByPedal[c] = part.heldByPedal[c] || pedalDown[c];
            return;
        }
        // A channel-wide message reaches the channel's present part and every part still
        // sounding on the channel (notes held across a program change, notes under the pedal).
        if (m.isController() && m.getControllerNumber() == 64)
            pedalDown[c] = m.getControllerValue() >= 64;
        if (m.isController() || m.isPitchWheel() || m.isChannelPressure())
            channelState[c][stateKey (m)] = m;
        const int here = partKey (ch);
        for (auto& [key, part] : parts)
            if (key == here || part.sounds (ch))
            {
                part.add (m, at);
                if (! pedalDown[c])
                    part.heldByPedal[c] = false;
            }
        if (parts.find (here) == parts.end())
            current (ch).add (m, at);
    }

private:
    int partKey (int ch) const { return ch == 9 ? drumPart : program[(std::size_t) ch]; }
    Part& current (int ch) { return parts[partKey (ch)]; }
    static int stateKey (const juce::MidiMessage& m)
    {
        return m.isController() ? m.getControllerNumber() : m.isPitchWheel() ? 128 : 129;
    }

    std::map<int, Part>& parts;
    std::array<int, 16> program {};
    std::array<bool, 16> pedalDown {};
    std::array<std::map<int, juce::MidiMessage>, 16> channelState;
    std::array<std::array<std::deque<int>, 128>, 16> sounding;
};
} // namespace

juce::AudioBuffer<float> ProgramRender::render (SoundFontPlayer& player, const juce::MidiFile& file, double sampleRate)
{
    const auto events = MidiTimeline::inSeconds (file);
    std::map<int, Part> parts; // key: bank * 128 + program
    PartRouter router (parts);
    double end = 0.0;
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const auto& m = events.getEventPointer (i)->message;
        end = juce::jmax (end, m.getTimeStamp());
        if (m.getChannel() > 0)
            router.route (m, (int) std::lround (m.getTimeStamp() * sampleRate));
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
        // Each part starts from silence and default channels, as a song's start does.
        player.flushForRender();
        player.selectPreset (index);
        juce::AudioBuffer<float> scratch (2, 512);
        player.renderBlock (scratch, {}); // a silent block pushes the preset before the notes
        // Only the part's own stretch of time is rendered, block by block into the song.
        const int partEnd = juce::jmin (length, part.last + tail);
        juce::MidiBuffer blockMidi;
        auto next = part.events.cbegin();
        for (int start = part.first; start < partEnd; start += scratch.getNumSamples())
        {
            const int n = juce::jmin (scratch.getNumSamples(), partEnd - start);
            juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), 2, n);
            blockMidi.clear();
            for (; next != part.events.cend() && (*next).samplePosition < start + n; ++next)
                blockMidi.addEvent ((*next).data, (*next).numBytes, juce::jmax (0, (*next).samplePosition - start));
            player.renderBlock (block, blockMidi);
            for (int ch = 0; ch < 2; ++ch)
                out.addFrom (ch, start, block, ch, 0, n);
        }
    }
    return out;
}
} // namespace glimmerkey::tools
