#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::theory
{
/** Number readers for hand-written text files (Scala scales, keyboard maps, ratio texts):
    leading white space is skipped and reading stops at the first character that cannot
    continue the number. Both read with std::from_chars: locale-independent, correctly rounded,
    never overflowing. */
struct LenientNumbers
{
    /** A decimal such as "-12.5e2"; 0 when the text starts with no number (and for a zero, never
        -0). The result can be infinite for absurd exponents: callers that store it check
        std::isfinite. */
    static double decimal (const juce::String& text);

    /** An optional sign and leading digits; 0 when there are none. Saturates at the 32-bit
        limits instead of wrapping. */
    static int integer (const juce::String& text);

    /** Splits text into lines ending at LF, CR or CR LF. */
    static juce::StringArray lines (const juce::String& text);
};
} // namespace glimmerkey::theory
