#pragma once

namespace glimmerkey::pianoroll
{
/** The MIDI note a computer key plays: the lower row from the octave's C, the upper row an octave
    higher, in the QWERTY (0), AZERTY (1) or QWERTZ (2) layout (other values: QWERTY). Characters
    are compared exactly (the key handling upper-cases them). -1 for a key of neither row and for
    a note outside 0..127. */
int computerKeyToNote (int character, int keyboardLayout, int keyboardOctave) noexcept;

/** The 17 characters of a layout's lower row (semitones 0..16 from the octave's C) or upper row
    (12..28), in semitone order; the keyboard panel draws the same map the roll plays. */
const char* computerKeyRow (int keyboardLayout, bool upper) noexcept;
} // namespace glimmerkey::pianoroll
