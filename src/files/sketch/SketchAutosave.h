#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace glimmerkey::processor
{
class WindowFacingSketch;
}
namespace glimmerkey::prefs
{
class Preferences;
}
namespace glimmerkey::platform
{
class TimeSource;
}

namespace glimmerkey::files
{
class FileCommandHost;
class SketchFileCommands;

/** Writes the sketch to a time-stamped autosave file every few minutes while its notes have
    changed, and keeps only the newest few autosaves of each sketch name. Every autosave is a full
    sketch file, copied at the tick and written atomically as a job as Save Sketch writes
    (SketchFileCommands::autosaveSketchFile), so a big sketch never holds up the window and neither
    the last good sketch nor an earlier autosave can be left half-written.

    The editor's timer calls tick(); the interval runs on the monotonic clock from the first tick.
    Message thread. */
class SketchAutosave
{
public:
    /** `editorTag` names the autosaves of an unbound sketch (lower-case hex, 0..ffff). */
    SketchAutosave (SketchFileCommands& commands, processor::WindowFacingSketch& sketch,
                    prefs::Preferences& preferences, platform::TimeSource& clock, FileCommandHost& host,
                    juce::String editorTag = makeEditorTag());

    /** One timer tick's worth of autosave work. */
    void tick();

    /** The file written by the last successful autosave (tests, diagnostics). */
    const juce::File& lastWrittenFile() const noexcept { return lastWritten; }

    /** A random tag 0..ffff in lower-case hex without leading zeros. */
    static juce::String makeEditorTag();
    /** Cuts an earlier "-autosave-YYYYMMDD-HHMMSS" suffix off a base name (never at position 0). */
    static juce::String stripAutosaveSuffix (const juce::String& base);
    /** Deletes the oldest files of `folder` named base + "-autosave-*.gk" until `keep` remain. */
    static void pruneAutosaves (const juce::File& folder, const juce::String& base, int keep);

private:
    bool sketchHasNotes() const;
    juce::File chooseFolder (const juce::String& boundPath) const;
    juce::String makeBase (const juce::String& boundPath) const;

    SketchFileCommands& commands;
    processor::WindowFacingSketch& sketch;
    prefs::Preferences& preferences;
    platform::TimeSource& clock;
    FileCommandHost& host;
    const juce::String editorTag;

    bool armed = false;
    std::uint32_t lastCheckMs = 0;
    juce::File lastWritten;
    /** Held by the autosave's write while it runs as a job: its end does nothing once this is gone. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
} // namespace glimmerkey::files
