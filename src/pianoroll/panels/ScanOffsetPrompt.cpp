/*
 * Asks for the active scan layer's start offset and applies it. open builds the window and
 * makeCallback ties its closing to answer, which parses the text with leadingNumber and then
 * updates the analyzer. The window must outlive that reading, so it is freed only afterwards, by a
 * posted message.
 */
#include "pianoroll/panels/ScanOffsetPrompt.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "spectral/ScanLayerControls.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace glimmerkey::pianoroll::scanOffsetPrompt
{
namespace
{
constexpr int offsetTimerMs = 33;

// Null when there is no layer set, no active layer or no analyzer on that layer; callers do
// nothing then.
spectral::SpectralAnalyzer* activeAnalyzer (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    auto* layer = set != nullptr ? set->activeLayer() : nullptr;
    return layer != nullptr ? layer->analyzer.get() : nullptr;
}

// The name must match the one open gives to addTextEditor.
juce::String offsetFieldText (const juce::Component& prompt)
{
    for (auto* child : prompt.getChildren())
        if (auto* field = dynamic_cast<const juce::TextEditor*> (child); field != nullptr && field->getName() == "offset")
            return field->getText();
    return {};
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}
} // namespace

bool leadingNumber (const juce::String& text, double& value)
{
    value = 0.0;
    const auto s = text.trim().toStdString();
    size_t i = 0;
    // Either sign is stepped over here, but only '-' sets the flag. The number is parsed from
    // after the sign because std::from_chars does not accept a leading '+'.
    const bool negative = i < s.size() && (s[i] == '-' || s[i] == '+') && s[i++] == '-';
    const size_t start = i;
    // Counts digits on both sides of the point, so ".5" is a number while "-" and "." are not.
    size_t digits = 0;
    while (i < s.size() && isDigit (s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigit (s[i]); ++i)
            ++digits;
    if (digits == 0)
        return true; // no number at the start: no offset
    // An exponent counts only when digits follow it ("2e" is the number 2 and a letter).
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        // The exponent is scanned with a second index, and i moves past it only once a digit is
        // found; "2e+" therefore still ends after the 2.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            ++j;
        if (j < s.size() && isDigit (s[j]))
        {
            while (j < s.size() && isDigit (s[j]))
                ++j;
            i = j;
        }
    }
    double parsed = 0.0;
    const auto [end, error] = std::from_chars (s.data() + start, s.data() + i, parsed);
    juce::ignoreUnused (end);
    // "1e400" is out of range and ends here, with value still 0 from the start.
    if (error != std::errc() || ! std::isfinite (parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

void answer (const RollContext& context, int result, const juce::String& text)
{
    // Looked up again at the answer, so the offset goes to the layer active when the prompt
    // closes, even if another was active when it opened.
    auto* analyzer = activeAnalyzer (context);
    if (result != 1 || analyzer == nullptr)
        return;
    double beats = 0.0;
    if (! leadingNumber (text, beats))
    {
        context.state.panels.warning.show ("Offset not applied", "Needs a number of beats between -1000000 and 1000000");
        context.host.repaintRoll();
        return;
    }
    // A readable number beyond the limit is held, not refused: "5e7" becomes 1000000.
    analyzer->userOffsetBeats = juce::jlimit (-maxOffsetBeats, maxOffsetBeats, beats);
    analyzer->reanalyse();
    context.host.startRollTimer (offsetTimerMs);
    context.host.repaintRoll();
}

juce::ModalComponentManager::Callback* makeCallback (const RollContext& context, juce::Component& prompt)
{
    juce::Component::SafePointer<juce::Component> window (&prompt);
    return later::modalCallback (later::RollRef (context), [window] (int result, const RollContext& roll) {
        if (window != nullptr)
            answer (roll, result, offsetFieldText (*window));
    });
}

void open (const RollContext& context)
{
    auto* analyzer = activeAnalyzer (context);
    if (analyzer == nullptr)
        return;
    auto* roll = context.hooks.rollComponent();
    // The closing lambda has to be copyable, so the window's unique_ptr sits inside a shared_ptr.
    // Its reset then deletes the window at once, however many copies of the lambda remain.
    auto window = std::make_shared<std::unique_ptr<juce::AlertWindow>> (std::make_unique<juce::AlertWindow> (
        "Set Audio Offset", "Enter the start offset in beats.\n0 = no offset.", juce::MessageBoxIconType::QuestionIcon, roll));
    auto& prompt = **window;
    prompt.addTextEditor ("offset", juce::String (analyzer->userOffsetBeats.load(), 2), "Beats");
    prompt.addButton ("OK", 1);
    prompt.addButton ("Cancel", 0);
    std::unique_ptr<juce::ModalComponentManager::Callback> apply (makeCallback (context, prompt));
    // The callback owns the window: it is freed once the answer has been read.
    prompt.enterModalState (true, juce::ModalCallbackFunction::create ([window, apply = std::shared_ptr<juce::ModalComponentManager::Callback> (std::move (apply))] (int result) {
                                // The answer reads the field from the window, so this must run
                                // before the window is freed.
                                apply->modalStateFinished (result);
                                // Posted, so that the window is not deleted from within its own
                                // closing callback.
                                juce::MessageManager::callAsync ([window] { window->reset(); });
                            }),
                            false);
}
} // namespace glimmerkey::pianoroll::scanOffsetPrompt
