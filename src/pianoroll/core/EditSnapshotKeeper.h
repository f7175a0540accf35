#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The notes a previewing dialog (Quantize, Groove) saw when it opened, and putting them back
    when the roll closes with the dialog still open, so an unconfirmed preview never outlives
    the window. */
namespace editsnapshots
{
void takeQuantize (RollContext& context);
/** Also remembers the groove settings, which closing puts back. */
void takeGroove (RollContext& context);
void restoreQuantize (RollContext& context);
void restoreGroove (RollContext& context);
} // namespace editsnapshots
} // namespace glimmerkey::pianoroll
