#include "pianoroll/core/ComputerKeyboardNotes.h"

namespace glimmerkey::pianoroll
{
int computerKeyToNote (int ch, int layout, int octave) noexcept
{
    static constexpr const char* lowerRows[3] = { "ZSXDCVGBHNJM,L.;/", "WSXDCVGBHNJ,;L:M!", "YSXDCVGBHNJM,L.;/" };
    static constexpr const char* upperRows[3] = { "Q2W3ER5T6Y7UI9O0P", "A2Z3ER5T6Y7UI9O0P", "Q2W3ER5T6Z7UI9O0P" };
    const int table = layout == 1 || layout == 2 ? layout : 0;

    int offset = -1;
    for (int k = 0; lowerRows[table][k] != 0 && offset < 0; ++k)
        if (lowerRows[table][k] == ch)
            offset = k;
    for (int k = 0; upperRows[table][k] != 0 && offset < 0; ++k)
        if (upperRows[table][k] == ch)
            offset = 12 + k;
    if (offset < 0 || octave < -20 || octave > 20)
        return -1;
    const int note = octave * 12 + offset;
    // The upper row reaches 28 semitones up: a note past 127 would wrap into a wrong low note.
    return note >= 0 && note <= 127 ? note : -1;
}
} // namespace glimmerkey::pianoroll
