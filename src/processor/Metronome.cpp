/*
 * Builds two pairs of click sounds and places clicks in audio blocks. The constructor decodes one
 * pair from WAV data it writes in memory and synthesises the other as sine tones. processMidiClick
 * finds the first beat in the block, publishes it and, if the click is on, writes the note; a
 * note-off past the block's end waits in pendingOffWait for later calls. startClick hands a start
 * to mixAudioClicks through the player's atomics, where position -1 means idle.
 */
#include "processor/Metronome.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace glimmerkey::processor
{

namespace
{
/** The built-in click samples: 16-bit mono 48 kHz WAV files of 4500 samples, made once. */
juce::MemoryBlock makeClickWav (bool accent)
{
    constexpr int rate = 48000, length = 4500;
    juce::MemoryBlock wav;
    juce::MemoryOutputStream out (wav, false);
    out.write ("RIFF", 4);
    out.writeInt (36 + length * 2);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (1);
    out.writeInt (rate);
    out.writeInt (rate * 2);
    out.writeShort (2);
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt (length * 2);
    const double frequency = accent ? 1760.0 : 1320.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = (double) i / rate;
        // The level rises over the first 48 samples (1 ms) to avoid a hard onset, and has decayed
        // to about 0.4 % by the last sample.
        const double envelope = std::exp (-t * 60.0) * juce::jmin (1.0, (double) i / 48.0);
        const double sample = std::sin (juce::MathConstants<double>::twoPi * frequency * t) * envelope * 0.8;
        out.writeShort ((short) juce::roundToInt (sample * 32767.0));
    }
    // The stream can grow the block beyond the bytes written; flushing trims it to the written
    // size.
    out.flush();
    return wav;
}

double readClick (juce::AudioBuffer<float>& destination, bool accent)
{
    auto wav = makeClickWav (accent);
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (wav, true), true)); // the program's own audio
    if (reader == nullptr || reader->lengthInSamples <= 0)
        return 0.0;
    destination.setSize (1, (int) reader->lengthInSamples);
    reader->read (&destination, 0, (int) reader->lengthInSamples, 0, true, false);
    return reader->sampleRate;
}
} // namespace

Metronome::Metronome()
{
    const double rate = readClick (sampledAccent, true);
    readClick (sampledNormal, false);
    if (rate > 0.0)
        sampledRate = rate;
    synthesiseClicks (44100.0);
}

void Metronome::synthesiseTone (juce::AudioBuffer<float>& buffer, double rate, double frequency)
{
    const int n = (int) std::floor (rate * 0.15);
    if (n < 1)
    {
        buffer.setSize (1, 0);
        return;
    }
    if (buffer.getNumSamples() != n || buffer.getNumChannels() != 1)
        buffer.setSize (1, n);
    // At 48000 Hz the tone has 7200 samples, 144 of them rising and 1440 falling; the last one
    // gets envelope 0.
    const int rise = (int) std::floor (rate * 0.003);
    const int fall = (int) std::floor (rate * 0.03);
    auto* out = buffer.getWritePointer (0);
    for (int i = 0; i < n; ++i)
    {
        double envelope = 1.0;
        if (rise > 0 && i < rise)
            envelope = (double) i / rise;
        else if (fall > 0 && i >= n - fall)
            envelope = (double) (n - 1 - i) / fall;
        out[i] = (float) (std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate) * envelope * 0.55);
    }
}

void Metronome::synthesiseClicks (double rate)
{
    if (rate <= 0.0)
        rate = 44100.0;
    synthesiseTone (synthAccent, rate, 659.26);
    synthesiseTone (synthNormal, rate, 440.0);
}

const juce::AudioBuffer<float>& Metronome::clickBuffer (bool synthesised, bool accent) const noexcept
{
    if (synthesised)
        return accent ? synthAccent : synthNormal;
    return accent ? sampledAccent : sampledNormal;
}

void Metronome::flushPendingNoteOff (juce::MidiBuffer& output, int samplePosition) noexcept
{
    if (pendingOffWait < 0)
        return;
    output.addEvent (juce::MidiMessage::noteOff (pendingOffChannel, pendingOffNote, (juce::uint8) 0), samplePosition);
    pendingOffWait = -1;
}

void Metronome::publishBeat (const Block& block, int clickSample, int beatInBar, int beatsInBar) noexcept
{
    const double rate = block.sampleRate > 0.0 ? block.sampleRate : 44100.0;
    BeatTickRing::Tick tick;
    // The stamp lies one whole block ahead plus the offset: 512 samples with the click at 128 add
    // 640 / 48 = 13.3 ms at 48000 Hz.
    tick.timeMs = juce::Time::getMillisecondCounterHiRes() + (block.numSamples + clickSample) * 1000.0 / rate
                  + clickLatencyMs.load (std::memory_order_relaxed);
    tick.beat = beatInBar;
    tick.beatsPerBar = beatsInBar;
    beatTicks.publish (tick);
}

void Metronome::processMidiClick (juce::MidiBuffer& output, const Block& block) noexcept
{
    const int n = block.numSamples;
    // The waiting note-off comes before the returns below, so a stop or a roll preview cannot
    // leave the click sounding. In blocks of 512, a wait of 700 becomes 188, its sample in the
    // next block.
    if (pendingOffWait >= 0)
    {
        if (! block.playing)
            flushPendingNoteOff (output, 0);
        else if (pendingOffWait >= n)
            pendingOffWait -= n;
        else
            flushPendingNoteOff (output, pendingOffWait);
    }

    if (! block.playing)
    {
        lastClickedBeat = -1;
        return;
    }
    if (block.rollPreviewRunning || n <= 0)
        return;

    const double unit = 4.0 / juce::jmax (1, block.denominator);
    const int beatsInBar = juce::jmax (1, block.numerator);
    const double end = block.startBeat + block.lengthBeats;
    // k is the first beat at or after the block start. The tolerance keeps a start that rounding
    // put just past a beat on that beat, and lastClickedBeat stops it from clicking twice. A beat
    // exactly at the block end is left to the next block.
    const double k = std::ceil (block.startBeat / unit - 1e-9);
    if (! std::isfinite (k) || k < 0.0 || k > 2.0e9 || (int) k == lastClickedBeat || end <= k * unit)
        return;

    const int beat = (int) k;
    lastClickedBeat = beat;
    // A block of 512 samples from 3.9 over 0.2 beats puts beat 4 at sample 256. The clamp catches
    // a beat just before the start or rounded up to n.
    const int clickSample = block.lengthBeats > 1e-9
                                ? (int) juce::jlimit<long> (0, n - 1, std::lround (n * (k * unit - block.startBeat) / block.lengthBeats))
                                : 0;
    const int beatInBar = beat % beatsInBar;
    publishBeat (block, clickSample, beatInBar, beatsInBar);

    if (! midiClickOn.load (std::memory_order_relaxed))
        return;
    // Only one note-off can wait, so the old one goes out before the new note takes its place.
    flushPendingNoteOff (output, clickSample);
    const int channel = juce::jlimit (1, 16, midiClickChannel.load (std::memory_order_relaxed));
    const int note = juce::jlimit (0, 127, midiClickNote.load (std::memory_order_relaxed) + (beatInBar == 0 ? 7 : 0));
    if (channel == 16)
        output.addEvent (juce::MidiMessage::pitchWheel (channel, 8192), clickSample);
    output.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (beatInBar == 0 ? 110 : 80)), clickSample);

    // The note lasts a quarter of the beat within 40 to 120 ms: quarters at 240 bpm give 62.5 ms,
    // at 120 bpm 125 ms cut to 120.
    const double seconds = juce::jlimit (0.04, 0.12, 60.0 / juce::jmax (20.0, block.tempo) * unit * 0.25);
    const int length = juce::jmax (1, (int) (seconds * block.sampleRate));
    pendingOffNote = note;
    pendingOffChannel = channel;
    if (clickSample + length < n)
    {
        output.addEvent (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0), clickSample + length);
        pendingOffWait = -1;
    }
    else
        pendingOffWait = clickSample + length - n;
}

void Metronome::startClick (bool accent, int startOffset) noexcept
{
    auto& player = accent ? accentPlayer : normalPlayer;
    // The offset is stored before the position is released, so a mixer that sees the new position
    // also sees its offset.
    player.startOffset.store (startOffset, std::memory_order_relaxed);
    player.position.store (0, std::memory_order_release);
}

void Metronome::mixAudioClicks (juce::AudioBuffer<float>& audio, int n) noexcept
{
    const bool synthesised = sound.load (std::memory_order_relaxed) == 1;
    const float gain = volume.load (std::memory_order_relaxed) * 1.5f;
    for (int which = 0; which < 2; ++which)
    {
        auto& player = which == 0 ? accentPlayer : normalPlayer;
        int position = player.position.load (std::memory_order_acquire);
        const auto& buffer = clickBuffer (synthesised, which == 0);
        if (position < 0 || buffer.getNumSamples() == 0)
            continue;
        // Taking the offset resets it to 0, so it delays only the click's first block.
        const int start = juce::jlimit (0, n, player.startOffset.exchange (0));
        // After a switch to a shorter sound in mid-click this can be zero or less: nothing is
        // added and the player goes idle.
        const int count = juce::jmin (n - start, buffer.getNumSamples() - position);
        if (count >= 1)
        {
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                audio.addFrom (ch, start, buffer, 0, position, count, gain);
            position += count;
        }
        player.position.store (position >= buffer.getNumSamples() ? -1 : position, std::memory_order_release);
    }
}

} // namespace glimmerkey::processor
