/*
 * Turns musical values into MIDI numbers and writes channel messages as raw bytes. The message
 * writers build a status byte and pass it to add or add2, which mask the data and call the write
 * overload for the container in use. The mask wraps rather than clamps, so note numbers and
 * controller values must already be in 0..127.
 */
#pragma once

#include "processor/engine/BlockMidiList.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glimmerkey::processor
{
/** The engine's MIDI conversions and byte writers. Channels are 0-based nibbles here; every
    data byte is masked to 7 bits. The writers take a juce::MidiBuffer or, where a block writes
    many events, a BlockMidiList. */
namespace MidiOut
{
    /** round-half-even(semitones / range x 8192) + 8192, clamped to 0..16383. */
    inline int bendValue (double semitones, double range) noexcept
    {
        // The negated test also catches a NaN range. The answer is then the centre, no bend.
        if (! (range > 0.0) || ! std::isfinite (semitones))
            return 8192;
        // 2 semitones in a range of 48 give 341.33, so 341 steps and a value of 8533. A full
        // upward bend comes to 16384 and is clamped to 16383.
        const double steps = std::nearbyint (semitones / range * 8192.0);
        return (int) std::clamp (steps + 8192.0, 0.0, 16383.0);
    }

    /** truncate(value x 127), clamped to 0..127. */
    inline int controllerValue (double value) noexcept
    {
        // Converting NaN to int is undefined, hence this test ahead of the cast.
        if (! std::isfinite (value))
            return 0;
        // 0.5 gives 63, where rounding would give 64; only 1.0 and above reach 127.
        return (int) std::clamp (std::trunc (value * 127.0), 0.0, 127.0);
    }

    inline void write (juce::MidiBuffer& midi, int sample, const std::uint8_t* bytes, int numBytes) noexcept
    {
        // JUCE places an event behind those already at the same sample, so messages written in
        // sequence keep their order.
        midi.addEvent (bytes, numBytes, sample);
    }

    inline void write (BlockMidiList& midi, int sample, const std::uint8_t* bytes, int numBytes) noexcept
    {
        midi.add (sample, bytes, numBytes);
    }

    template <typename Midi>
    void add (Midi& midi, int sample, std::uint8_t status, int data1, int data2) noexcept
    {
        const std::uint8_t bytes[3] = { status, (std::uint8_t) (data1 & 0x7F), (std::uint8_t) (data2 & 0x7F) };
        write (midi, sample, bytes, 3);
    }

    template <typename Midi>
    void add2 (Midi& midi, int sample, std::uint8_t status, int data1) noexcept
    {
        const std::uint8_t bytes[2] = { status, (std::uint8_t) (data1 & 0x7F) };
        write (midi, sample, bytes, 2);
    }

    inline int nibble (int channel) noexcept { return std::clamp (channel, 0, 15); }

    // The velocity must lie in 1..127: receivers take 0 as a note-off, and the mask turns 128 into
    // 0.
    template <typename Midi>
    void noteOn (Midi& m, int s, int ch, int note, int vel) noexcept { add (m, s, (std::uint8_t) (0x90 | nibble (ch)), note, vel); }
    template <typename Midi>
    void noteOff (Midi& m, int s, int ch, int note, int vel) noexcept { add (m, s, (std::uint8_t) (0x80 | nibble (ch)), note, std::clamp (vel, 0, 127)); }
    template <typename Midi>
    void controller (Midi& m, int s, int ch, int cc, int value) noexcept { add (m, s, (std::uint8_t) (0xB0 | nibble (ch)), cc, value); }
    template <typename Midi>
    void pressure (Midi& m, int s, int ch, int value) noexcept { add2 (m, s, (std::uint8_t) (0xD0 | nibble (ch)), value); }
    template <typename Midi>
    void bend (Midi& m, int s, int ch, int value) noexcept
    {
        // Clamped before the split, since 16384 would otherwise be masked to 0, the lowest bend.
        // The low 7 bits go first: 8533 is sent as 0x55, 0x42.
        value = std::clamp (value, 0, 16383);
        add (m, s, (std::uint8_t) (0xE0 | nibble (ch)), value & 0x7F, (value >> 7) & 0x7F);
    }

    /** RPN 0 (pitch-bend range): CC101 0, CC100 0, CC6 semitones, CC38 0. */
    template <typename Midi>
    void bendRange (Midi& m, int s, int ch, int semitones) noexcept
    {
        // The two selecting controllers come first because data entry acts on the parameter
        // selected at that moment. It stays selected until nullRpn or another selection.
        controller (m, s, ch, 101, 0);
        controller (m, s, ch, 100, 0);
        controller (m, s, ch, 6, semitones);
        controller (m, s, ch, 38, 0);
    }

    /** The null RPN (CC101 127, CC100 127). */
    template <typename Midi>
    void nullRpn (Midi& m, int s, int ch) noexcept
    {
        controller (m, s, ch, 101, 127);
        controller (m, s, ch, 100, 127);
    }
} // namespace MidiOut
} // namespace glimmerkey::processor
