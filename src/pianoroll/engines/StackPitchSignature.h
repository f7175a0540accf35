#pragma once

#include <array>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
/** How many places along a note the partner test reads its pitch (its start, its end and five
    between). */
inline constexpr int stackPitchReadings = 7;

/** The beat of a's k-th reading: k sixths of its length past its start. */
double stackReadingBeat (const model::NoteData& a, int k) noexcept;

/** What a note sounds (key, micro pitch and bend) at the places the partner test reads it.
    Notes of one start and length are read at the same beats, so between two of them the test
    compares these values one by one, and a bound on the values a group of such notes holds
    rules out at once every partner among them that a note's values lie too far from. */
struct StackPitchSignature
{
    std::array<double, stackPitchReadings> heard {};
    /** Whether the note was read (notes that share their place with no other are left unread). */
    bool read = false;

    /** As the test reads a partner for a note of its own start and length: at those beats held
        within the partner. */
    static StackPitchSignature ofPartner (const model::NoteData& b) noexcept;
    /** As the test reads the note asking for partners (at its own reading beats), from what it
        sounds as a partner: only a reading whose beat was held within the note is read again. */
    StackPitchSignature asProbe (const model::NoteData& a) const noexcept;
};
} // namespace glimmerkey::pianoroll
