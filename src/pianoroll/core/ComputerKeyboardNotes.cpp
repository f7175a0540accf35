/*
 * Turns a typed character into a note by its place in a row string: the index is the semitone
 * offset, and the upper row adds 12.
 */
#include "pianoroll/core/ComputerKeyboardNotes.h"

namespace glimmerkey::pianoroll
{
const char* computerKeyRow (int layout, bool upper) noexcept
{
    static constexpr const char* lowerRows[3] = { "ZSXDCVGBHNJM,L.;/", "WSXDCVGBHNJ,;L:M!", "YSXDCVGBHNJM,L.;/" };
    static constexpr const char* upperRows[3] = { "Q2W3ER5T6Y7UI9O0P", "A2Z3ER5T6Y7UI9O0P", "Q2W3ER5T6Z7UI9O0P" };
    const int table = layout == 1 || layout == 2 ? layout : 0;
    return upper ? upperRows[table] : lowerRows[table];
}

int computerKeyToNote (int ch, int layout, int octave) noexcept
{
    const char* lower = computerKeyRow (layout, false);
    const char* upperRow = computerKeyRow (layout, true);

    int offset = -1;
    // The offset test ends both searches at the first hit, the lower row going first.
    for (int k = 0; lower[k] != 0 && offset < 0; ++k)
        if (lower[k] == ch)
            offset = k;
    for (int k = 0; upperRow[k] != 0 && offset < 0; ++k)
        if (upperRow[k] == ch)
            offset = 12 + k;
    // Bounding the octave keeps the multiplication below far from overflow.
    if (offset < 0 || octave < -20 || octave > 20)
        return -1;
    // QWERTY 'Q' at octave 5 has offset 12 and gives 72.
    const int note = octave * 12 + offset;
    // The upper row reaches 28 semitones up: a note past 127 would wrap into a wrong low note.
    return note >= 0 && note <= 127 ? note : -1;
}
} // namespace glimmerkey::pianoroll
