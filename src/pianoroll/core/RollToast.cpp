#include "pianoroll/core/RollToast.h"

namespace glimmerkey::pianoroll
{
void RollToast::show (const juce::String& newText, int durationMs, std::uint32_t nowMs)
{
    text = newText;
    expiryMs = nowMs + (std::uint32_t) juce::jmax (0, durationMs);
}

juce::String RollToast::current (std::uint32_t nowMs)
{
    if (text.isEmpty())
        return {};
    // Signed difference on the wrapping clock: still before the expiry while it is negative.
    if ((std::int32_t) (nowMs - expiryMs) < 0)
        return text;
    text.clear();
    return {};
}
} // namespace glimmerkey::pianoroll
