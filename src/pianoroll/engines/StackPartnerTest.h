#pragma once

#include "pianoroll/engines/StackPitchSignature.h"

#include <array>
#include <cstddef>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
/** What a filed note sounds at its own start and end: every reading of the partner test whose beat
    lies at or outside one of its ends is held there, so those readings cost no curve. */
struct StackEndsHeard
{
    double atStart = 0.0, atEnd = 0.0;

    static StackEndsHeard of (const model::NoteData& b) noexcept;
};

/** The stacked-partner test of one note against many (isStackPartner (a, b), the same answer for
    every b): a's readings are taken once, a reading of b held at one of its ends comes from what
    it sounds there, and the reading at a's end, which parts notes bent differently most often, is
    compared before those between. */
class StackPartnerTest
{
public:
    explicit StackPartnerTest (const model::NoteData& a) noexcept;

    bool partners (const model::NoteData& b, const StackEndsHeard& bEnds) const noexcept;
    /** The same, counting the readings of b's curve it took into `readings`. */
    bool partners (const model::NoteData& b, const StackEndsHeard& bEnds, int& readings) const noexcept;

    /** The beat of a's k-th reading and what a sounds there (as the pairwise test reads them). */
    double beatOf (int k) const noexcept { return beats[(std::size_t) k]; }
    double heardAt (int k) const noexcept { return heard[(std::size_t) k]; }
    /** The lowest and highest of a's readings that are numbers. */
    double lowestHeard() const noexcept { return lowest; }
    double highestHeard() const noexcept { return highest; }

    /** Whether a note sounding `bHeard` where it is read for a's k-th reading fails that reading. */
    bool partsAt (int k, double bHeard) const noexcept;
    /** Whether every note sounding within [low, high] at a's k-th reading fails it (floating-point
        subtraction keeps order, so a difference past the tolerance at a bound is past it for every
        value beyond the bound). */
    bool partsAtAll (int k, double low, double high) const noexcept;

private:
    const model::NoteData& a;
    std::array<double, stackPitchReadings> beats {}, heard {};
    double latestStart = 0.0, earliestEnd = 0.0;
    double lowest, highest;
};
} // namespace glimmerkey::pianoroll
