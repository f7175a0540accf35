#pragma once

#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
/** Playing the piano keys by dragging over them. */
inline constexpr RollGestureKind pianoKeysPlayKind { "pianoKeysPlay" };

/** A press on a piano key: the row sounds until the release (or a cancel) sends its note-off;
    dragging along the keys glides from row to row. */
class KeyAuditionGesture : public RollGesture
{
public:
    const RollGestureKind& kind() const noexcept override { return pianoKeysPlayKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;
};
} // namespace glimmerkey::pianoroll
