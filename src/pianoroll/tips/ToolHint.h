#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** One line of help for the header: its text and the tool whose icon goes with it (-1 none). */
struct ToolHintLine
{
    juce::String text;
    int icon = -1;
};

/** What the mouse does right now, first rule that applies: a pending toast, the held eraser, the
    help of the control under the pointer, the message a key left (until the tool changes), the
    hover help, a running gesture's hint, a reminder about MIDI input, else the current tool's
    summary with the keys that select it. */
ToolHintLine toolHint (const RollContext& context);
} // namespace glimmerkey::pianoroll
