#include "processor/EngineBridge.h"

#include <cmath>

namespace glimmerkey::processor
{

void EngineBridge::prepare (double) noexcept
{
    resetVoices();
    wasPlaying = false;
    lastEndBeat = -1.0;
}

void EngineBridge::applySettings (const Settings& settings) noexcept
{
    current = settings;
}

bool EngineBridge::playable (const model::NoteData& note, bool anySolo) const noexcept
{
    return ! note.ghosted && (! anySolo || note.solo);
}

void EngineBridge::startVoice (juce::MidiBuffer& midi, const model::NoteData& note, int sample) noexcept
{
    int chosen = -1;
    for (int i = 0; i < (int) voices.size(); ++i)
    {
        const int v = (nextVoice + i) % (int) voices.size();
        if (voices[(size_t) v].noteId < 0)
        {
            chosen = v;
            break;
        }
    }
    if (chosen < 0)
    {
        chosen = nextVoice;
        midi.addEvent (juce::MidiMessage::noteOff (chosen + 2, voices[(size_t) chosen].noteNumber, (juce::uint8) 0), sample);
    }
    nextVoice = (chosen + 1) % (int) voices.size();
    voices[(size_t) chosen] = { note.id, note.noteNumber, note.soundEndBeat > 0.0 ? note.soundEndBeat : note.endBeat() };
    midi.addEvent (juce::MidiMessage::noteOn (chosen + 2, note.noteNumber, (juce::uint8) juce::jlimit (1, 127, note.velocity)),
                   sample);
}

void EngineBridge::render (juce::MidiBuffer& midi, const NoteList& notes, double startBeat, double endBeat,
                           int numSamples, bool playing) noexcept
{
    if (! playing)
    {
        if (wasPlaying)
            releaseAll (midi);
        wasPlaying = false;
        lastEndBeat = -1.0;
        return;
    }

    const double length = endBeat - startBeat;
    const bool resync = resyncRequested.exchange (false);
    const bool jump = ! wasPlaying || resync || std::abs (startBeat - lastEndBeat) > 1e-6;
    wasPlaying = true;
    lastEndBeat = endBeat;
    const bool anySolo = soloCount.load() > 0;
    auto sampleAt = [&] (double beat) {
        if (length <= 1e-12)
            return 0;
        return juce::jlimit (0, juce::jmax (0, numSamples - 1), (int) std::floor ((beat - startBeat) / length * numSamples));
    };

    if (jump)
        releaseAll (midi);

    for (auto& v : voices)
        if (v.noteId >= 0 && v.endBeat < endBeat)
        {
            midi.addEvent (juce::MidiMessage::noteOff ((int) (&v - voices.data()) + 2, v.noteNumber, (juce::uint8) 0),
                           v.endBeat <= startBeat ? 0 : sampleAt (v.endBeat));
            v.noteId = -1;
        }

    for (const auto& note : notes)
    {
        if (! playable (note, anySolo))
            continue;
        const double end = note.soundEndBeat > 0.0 ? note.soundEndBeat : note.endBeat();
        const bool startsHere = note.startBeat >= startBeat && note.startBeat < endBeat;
        const bool chased = jump && note.startBeat < startBeat && end > startBeat;
        if (startsHere || chased)
            startVoice (midi, note, chased ? 0 : sampleAt (note.startBeat));
    }
}

void EngineBridge::releaseAll (juce::MidiBuffer& midi) noexcept
{
    for (int v = 0; v < (int) voices.size(); ++v)
        if (voices[(size_t) v].noteId >= 0)
        {
            midi.addEvent (juce::MidiMessage::noteOff (v + 2, voices[(size_t) v].noteNumber, (juce::uint8) 0), 0);
            voices[(size_t) v].noteId = -1;
        }
}

void EngineBridge::stop (juce::MidiBuffer& midi) noexcept
{
    releaseAll (midi);
    wasPlaying = false;
    lastEndBeat = -1.0;
}

void EngineBridge::silenceVoices (juce::MidiBuffer& midi) noexcept
{
    releaseAll (midi);
}

void EngineBridge::resetVoices() noexcept
{
    for (auto& v : voices)
        v = {};
    nextVoice = 0;
}

int EngineBridge::activeVoiceCount() const noexcept
{
    int count = 0;
    for (const auto& v : voices)
        count += v.noteId >= 0 ? 1 : 0;
    return count;
}

} // namespace glimmerkey::processor
