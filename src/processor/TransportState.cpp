#include "processor/TransportState.h"

#include <cmath>

namespace glimmerkey::processor
{

void TransportState::setTimeSignature (int numerator, int denominator) noexcept
{
    packedTimeSignature.store ((int32_t) (((uint32_t) numerator & 0xFFFF) << 16) | (denominator & 0xFFFF));
}

std::pair<int, int> TransportState::timeSignature() const noexcept
{
    const auto packed = (uint32_t) packedTimeSignature.load();
    return { (int) (packed >> 16), (int) (packed & 0xFFFF) };
}

std::pair<double, double> TransportState::playbackRange() const noexcept
{
    const auto v = region.written();
    return { v.playbackRangeStart, v.playbackRangeEnd };
}

double TransportState::loopBeat (double beat, double offset, double loopEnd, double loopStart) noexcept
{
    if (loopEnd <= 1e-6 || beat < loopEnd)
        return beat + offset;
    if (loopEnd - loopStart <= 1e-6)
        return std::fmod (beat - loopEnd, loopEnd) + offset;
    return std::fmod (beat - loopEnd, loopEnd - loopStart) + loopStart + offset;
}

int TransportState::pitchBendRange (int mpeRange, int monoRange, int outputMode, int overrideRange) noexcept
{
    const int range = overrideRange > 0 ? overrideRange : (outputMode == 1 ? monoRange : mpeRange);
    return range > 0 ? range : 48;
}

} // namespace glimmerkey::processor
