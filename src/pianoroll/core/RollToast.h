#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** The roll's short notice: one text with an expiry on the wrapping millisecond clock. A new toast
    replaces a pending one at once; the hint line shows it until it expires and clears it on the
    first read after that. Message thread only (the facade hands other threads' toasts over). */
class RollToast
{
public:
    void show (const juce::String& text, int durationMs, std::uint32_t nowMs);

    /** The pending text, or empty; an expired toast is cleared here. */
    juce::String current (std::uint32_t nowMs);
    bool isPending() const noexcept { return text.isNotEmpty(); }
    std::uint32_t expiry() const noexcept { return expiryMs; }

private:
    juce::String text;
    std::uint32_t expiryMs = 0;
};
} // namespace glimmerkey::pianoroll
