#pragma once

#include "model/CCAutomationLane.h"
#include "model/NoteData.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace glimmerkey::model
{

/** Whether two values are the same bit for bit, field by field (a -0.0 differs from 0.0, a NaN
    equals the same NaN): what the undo history checks before it keeps a value as unchanged, so
    that putting a step back gives exactly the values it was taken from. */
template <typename T>
std::enable_if_t<std::is_arithmetic_v<T>, bool> sameBits (const T& a, const T& b) noexcept
{
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

bool sameBits (const PitchPoint& a, const PitchPoint& b) noexcept;
bool sameBits (const AutomationPoint& a, const AutomationPoint& b) noexcept;
bool sameBits (const GradientStop& a, const GradientStop& b) noexcept;
bool sameBits (const NoteData::ChopSettings::RhythmRange& a, const NoteData::ChopSettings::RhythmRange& b) noexcept;
bool sameBits (const PitchLfo& a, const PitchLfo& b) noexcept;
bool sameBits (const ExpressionLfo& a, const ExpressionLfo& b) noexcept;
bool sameBits (const NoteData::ChopSettings& a, const NoteData::ChopSettings& b) noexcept;
bool sameBits (const CCLaneLfo& a, const CCLaneLfo& b) noexcept;
bool sameBits (const CCAutomationLane& a, const CCAutomationLane& b) noexcept;

template <typename T>
bool sameBits (const std::vector<T>& a, const std::vector<T>& b) noexcept
{
    if (a.size() != b.size())
        return false;
    // Lists an edit did not touch are byte for byte copies of each other: one compare of their
    // storage tells so. Bytes that differ may still be padding between equal fields, so a
    // difference is looked at field by field.
    if constexpr (std::is_trivially_copyable_v<T>)
        if (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (T)) == 0)
            return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (! sameBits (a[i], b[i]))
            return false;
    return true;
}

} // namespace glimmerkey::model
