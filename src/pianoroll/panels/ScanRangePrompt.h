#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The answer of the scan panel's range prompt (a modal window with the text fields "min" and
    "max" and an OK button), which limits the scan display to a band of frequencies. */
namespace scanRangePrompt
{
/** The prompt closed with `result` (1: OK) and these field texts, for a source whose Nyquist
    frequency is `nyquistHz`. Both fields empty switch the range off; otherwise the range is
    taken when 1 Hz <= min < max <= the Nyquist frequency (a text that is not a number reads as
    0), and the warning banner says which range, or why none was taken. */
void answer (const RollContext& context, int result, const juce::String& minText, const juce::String& maxText,
             double nyquistHz);

/** The prompt's result callback: it holds the roll and the prompt weakly, and reads the prompt's
    text fields named "min" and "max" (an AlertWindow's text editors) when it closes; nothing
    happens once the roll or the prompt is gone. */
juce::ModalComponentManager::Callback* makeCallback (const RollContext& context, juce::Component& prompt, double nyquistHz);
} // namespace scanRangePrompt
} // namespace glimmerkey::pianoroll
