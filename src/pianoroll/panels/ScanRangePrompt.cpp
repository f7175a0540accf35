/*
 * Checks the two frequencies typed into a range prompt and stores them as the scan panel's range.
 * makeCallback reads the fields when the prompt closes and passes their text to answer, which
 * clears, refuses or applies the range. Refusal and success both report through the same warning
 * banner.
 */
#include "pianoroll/panels/ScanRangePrompt.h"

#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/sessions/DeferredRollCalls.h"

#include <charconv>
#include <cmath>

namespace glimmerkey::pianoroll::scanRangePrompt
{
namespace
{
/** A whole decimal number, or 0: "12abc", "" and "abc" read as 0. */
double readNumber (const juce::String& trimmed)
{
    // The parse must use up the whole text, otherwise the result is 0, which answer refuses as too
    // low. std::from_chars also accepts "inf" and "nan", hence the isfinite tests in answer.
    const auto text = trimmed.toStdString();
    double value = 0.0;
    const auto* first = text.data();
    const auto* last = first + text.size();
    const auto [end, error] = std::from_chars (first, last, value);
    return error == std::errc() && end == last ? value : 0.0;
}

/** As many decimal places as the value needs ("22050", "22050.5"). */
juce::String shortestDecimal (double value)
{
    // Fixed notation of a very large value, such as 1e100 with its 101 digits, does not fit;
    // to_chars then reports an error and JUCE's own conversion is used.
    char buffer[64];
    const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed);
    return error == std::errc() ? juce::String (buffer, (size_t) (end - buffer)) : juce::String (value);
}

/** The text of the prompt's field of that name (empty when it has none). */
juce::String fieldText (const juce::Component& prompt, const juce::String& name)
{
    for (auto* child : prompt.getChildren())
        if (auto* field = dynamic_cast<const juce::TextEditor*> (child); field != nullptr && field->getName() == name)
            return field->getText();
    return {};
}

juce::String frequencyName (const RollContext& context, double hz)
{
    // Pitch 69 is 440 Hz and each doubling adds 12, so 880 Hz gives 81. The frequency must be
    // above zero for the logarithm; answer gets here only with values of at least 1 Hz, where the
    // pitch can still be negative (1 Hz gives -36).
    const int pitch = (int) std::round (12.0 * std::log2 (hz / 440.0) + 69.0);
    return spellNoteName (context.spelling.refresh (context.state.scale), pitch, 0);
}
} // namespace

void answer (const RollContext& context, int result, const juce::String& minText, const juce::String& maxText, double nyquistHz)
{
    if (result != 1)
        return;
    auto& panels = context.state.panels;
    auto& range = scanPanel::stateOf (context).range;
    const auto lowText = minText.trim(), highText = maxText.trim();
    // Only two empty fields clear the range. A single empty one reads as 0 and is refused, either
    // as a minimum below 1 or as a maximum not above the minimum.
    if (lowText.isEmpty() && highText.isEmpty())
    {
        range = {};
        context.host.repaintRoll();
        return;
    }
    // With a Nyquist of 22050, the pair 20 and 22050 passes because the upper limit is included,
    // while 500 and 500 is refused.
    const double low = readNumber (lowText), high = readNumber (highText);
    // Written so a Nyquist frequency that is not a number refuses every range.
    const bool refused = ! std::isfinite (low) || ! std::isfinite (high) || low < 1.0 || ! (low < high) || ! (high <= nyquistHz);
    if (refused)
    {
        panels.warning.show ("Range not applied",
                             "Needs 1 Hz <= min < max <= " + shortestDecimal (nyquistHz) + " Hz (the source's Nyquist)");
        context.host.repaintRoll();
        return;
    }
    range = { low, high };
    panels.warning.show ("Scan range " + juce::String (low, 1) + " Hz (" + frequencyName (context, low) + ") to "
                             + juce::String (high, 1) + " Hz (" + frequencyName (context, high) + ")",
                         "Display only - clipped on the keyboard's own pitch mapping");
    context.host.repaintRoll();
}

juce::ModalComponentManager::Callback* makeCallback (const RollContext& context, juce::Component& prompt, double nyquistHz)
{
    juce::Component::SafePointer<juce::Component> window (&prompt);
    // The Nyquist frequency is copied when the callback is made, so the answer is checked against
    // that value. A prompt already deleted leaves the range as it was.
    return later::modalCallback (later::RollRef (context), [window, nyquistHz] (int result, const RollContext& roll) {
        if (window == nullptr)
            return;
        answer (roll, result, fieldText (*window, "min"), fieldText (*window, "max"), nyquistHz);
    });
}
} // namespace glimmerkey::pianoroll::scanRangePrompt
