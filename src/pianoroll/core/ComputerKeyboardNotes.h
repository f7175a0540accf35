#pragma once

namespace glimmerkey::pianoroll
{
/** The MIDI note a computer key plays: the lower row from the octave's C, the upper row an octave
    higher, in the QWERTY (0), AZERTY (1) or QWERTZ (2) layout (other values: QWERTY). Characters
    are compared exactly (the key handling upper-cases them). -1 for a key of neither row and for
    a note outside 0..127. */
int computerKeyToNote (int character, int keyboardLayout, int keyboardOctave) noexcept;
} // namespace glimmerkey::pianoroll
