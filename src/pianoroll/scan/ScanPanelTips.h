#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the scan panel's controls say about themselves while the pointer rests on them. */
namespace scanPanelTips
{
/** The pointer over the unlocked panel: the status hint, the tip of the control under it and the
    cursor. False when the pointer is not over the panel (or the panel is locked). */
bool hover (const RollContext& context, const RollPress& pointer);
} // namespace scanPanelTips
} // namespace glimmerkey::pianoroll
