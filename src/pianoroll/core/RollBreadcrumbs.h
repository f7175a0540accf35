#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** Appends one line of the roll's own to the plug-in load breadcrumb log: the local time
    ("%H:%M:%S") and the text, line feeds written as CR LF, never rotating the log; a log that
    cannot be opened loses the line silently. */
void appendRollBreadcrumb (const juce::String& text);
} // namespace glimmerkey::pianoroll
