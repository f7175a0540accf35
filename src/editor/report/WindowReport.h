#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
struct EditorContext;

/** The window report a user can send to the maker: the window's geometry and scale, written to
    "window-report.txt" in the per-user data folder a few seconds after a plug-in window opens. */
struct WindowReport
{
    /** The report's own text (what "Copy Window Report" copies). */
    static juce::String makeWindowReport (EditorContext& ctx);
    /** The report of any editor component: host and system, `uiScaleLine`, the editor's bounds and
        scales, up to six parents, its native window, the displays, and the display it is on. */
    static juce::String makeWindowReport (juce::Component& editor, const juce::String& uiScaleLine);
    /** The file's text: the report, then the host's fit and scale logs ("none" when empty). */
    static juce::String fileText (const juce::String& report, const juce::String& hostFitLog, const juce::String& hostScaleLog);
    /** Writes the file; best effort (a failure leaves the previous report). */
    static void write (EditorContext& ctx, const juce::File& file);
    static juce::File defaultFile();
};
} // namespace glimmerkey::editor
