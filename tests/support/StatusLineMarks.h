#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::test
{
/** The marks the window's status line writes around a job's text ("Pasting notes… 40 % · Esc to
    cancel"), for tests that read the line. */
inline const juce::String& statusEllipsis()
{
    static const juce::String mark (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    return mark;
}

inline const juce::String& statusDot()
{
    static const juce::String mark (juce::CharPointer_UTF8 ("\xc2\xb7"));
    return mark;
}
} // namespace glimmerkey::test
