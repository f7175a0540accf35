#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** Where a short notice for the user goes ("Copied 4 notes", "Could not read the file"). The
    window shows it; headless code and tests use this do-nothing form or a fake that records. */
class ToastSink
{
public:
    virtual ~ToastSink() = default;

    /** Message thread. `durationMs` 0 leaves the choice to the window. */
    virtual void showToast (const juce::String& text, int durationMs = 0) { juce::ignoreUnused (text, durationMs); }
};
} // namespace glimmerkey::platform
