#pragma once

#include "processor/standalone/KeptStateSource.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::processor::standalone
{
/** Where the stand-alone app keeps its sketch between runs: two files beside its settings file,
    one for the sketch (the state block as a host would save it) and a small one for the window's
    view. Each is written whole through a temporary file that replaces it only once every write
    and the flush went through, so a kill or a full disk at any moment leaves the previous file as
    it was. The view is written before the sketch of the same moment: the view file is never older
    than the sketch file's own view, so laying it over the sketch at the next start is always
    right. */
class KeptStateFiles
{
public:
    /** The files beside `settingsFile` ("<name>.keptsketch", "<name>.keptview"). */
    explicit KeptStateFiles (const juce::File& settingsFile);

    const juce::File& sketchFile() const noexcept { return sketch; }
    const juce::File& viewFile() const noexcept { return view; }

    /** A kept sketch is refused above this size (a state block's length is an int). */
    static constexpr juce::int64 maxSketchBytes = 0x7ffffff0;
    /** The view is a few hundred bytes; anything near this is not ours. */
    static constexpr juce::int64 maxViewBytes = 1 << 20;

    /** What the files hold: an empty sketch when there is none (or it cannot be read), no view
        when there is none or it is not a view of ours. `problem` says what was wrong, if any. */
    struct Kept
    {
        juce::MemoryBlock sketch;
        std::unique_ptr<juce::XmlElement> view;
        juce::String problem;
    };
    Kept read() const;

    /** The view document in `bytes` when it is one of ours; null, with why in `problem`, if not. */
    static std::unique_ptr<juce::XmlElement> parseView (const void* bytes, size_t size, juce::String& problem);

    /** Whether a sketch is kept (its file exists). */
    bool hasSketch() const { return sketch.existsAsFile(); }

    /** Replaces the kept sketch with the bytes the snapshot streams into the file as it makes
        them, or leaves it as it was and returns false. Any thread. */
    bool writeSketch (SketchSnapshot& snapshot) const;
    /** Replaces the kept view, or leaves it as it was and returns false. Any thread. */
    bool writeView (const juce::XmlElement& viewValues) const;

    /** Deletes the temporary files that a write cut short (a kill, a power cut) left beside the
        kept files; returns how many. Before anything writes (the app's start). */
    int removeLeftovers() const;

    /** The view document's tag. */
    static constexpr const char* viewTag = "KeptView";

private:
    juce::File sketch, view;
};
} // namespace glimmerkey::processor::standalone
