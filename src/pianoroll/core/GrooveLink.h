#pragma once

#include "engines/GrooveEngine.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's groove and the part of it the sequence plays. */
namespace grooveLink
{
/** Keeps the settings and publishes swing, tighten, steps per beat and whether the groove is
    active into the sequence. */
void setGroove (const RollContext& context, const engines::GrooveSettings& settings);
/** Reads the published part back (after undo or redo): enabled becomes the published active flag;
    amount, accent and pattern stay. */
void pullFromSequence (const RollContext& context);
} // namespace grooveLink
} // namespace glimmerkey::pianoroll
