#pragma once

#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
/** Dragging a splitter: the keys' right edge. */
inline constexpr RollGestureKind splitterDragKind { "splitterDrag" };

/** Dragging the grip at the keys' right edge: the key column follows the pointer (28..240 px)
    and the width is kept as the user's on release; a cancel puts the old width back. */
class KeyWidthGesture : public RollGesture
{
public:
    const RollGestureKind& kind() const noexcept override { return splitterDragKind; }
    explicit KeyWidthGesture (int widthAtPress) : startWidth (widthAtPress) {}

    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

    static constexpr int minWidth = 28, maxWidth = 240;

private:
    int startWidth;
};
} // namespace glimmerkey::pianoroll
