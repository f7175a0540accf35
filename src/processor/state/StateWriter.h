#pragma once

#include <juce_core/juce_core.h>

#include "processor/state/StateParts.h"

#include <cstddef>
#include <memory>

namespace glimmerkey::processor::state
{
struct StateWriterDocument;

/** Builds the saved-state document of a processor, from its parts: the root "Glimmerkey" with its attributes
    and children in the saved order. Safe on any thread: members the message thread edits are
    copied under their locks. Besides reading, it gives the sketch an id when it has none and
    refreshes the notes fingerprint cache. */
class StateWriter
{
public:
    static std::unique_ptr<juce::XmlElement> write (const StateParts& processor);

    /** The same document as the host's state block, byte for byte what
        AudioProcessor::copyXmlToBinary makes of write(): the notes are written straight to
        text instead of through an element tree, which for thousands of notes with curves
        costs far more than the text itself. */
    static void writeBinary (const StateParts& processor, juce::MemoryBlock& destData);

    /** What writeBinary writes, copied under the model's locks: the hosted plug-ins' states, the
        root and its children, and the notes as the main sequence's own shared cells. Writing it
        (the notes to text) may then happen on another thread while the window edits on. */
    class Snapshot
    {
    public:
        Snapshot();
        Snapshot (Snapshot&&) noexcept;
        Snapshot& operator= (Snapshot&&) noexcept;
        ~Snapshot();

    private:
        friend class StateWriter;
        std::unique_ptr<StateWriterDocument> document;
    };
    /** On the thread that may call the hosted plug-ins (the message thread, or as writeBinary). */
    static Snapshot takeSnapshot (const StateParts& processor);
    /** writeBinary of the state as the snapshot holds it; any thread, once per snapshot. */
    static void writeBinary (const StateParts& processor, const Snapshot& snapshot, juce::MemoryBlock& destData);
    /** The same bytes written to `stream` as they are made, from its position on, which must be
        settable (a file): the block's length and the notes' fingerprint go back into their places
        at the end. Only a piece of the text is held at a time, so a save of a whole big sketch
        holds no second copy of its text beside the notes. False when the stream failed. */
    static bool writeBinary (const StateParts& processor, const Snapshot& snapshot, juce::OutputStream& stream);

    /** The root element of write() without its children: what a sketch apply copies of the current
        state, without writing and reading back the whole document. */
    static std::unique_ptr<juce::XmlElement> writeRootElement (const StateParts& processor);

    /** writeRootElement() for telling whether the saved state changed: "nativeSha256" holds the
        version of the notes it would fingerprint (and the bound pattern) instead of their hash,
        which would mean writing and hashing every note after each edit and each restore. The
        window's values are left at their start values: they are compared on their own. */
    static std::unique_ptr<juce::XmlElement> writeRootElementForComparison (const StateParts& processor);

private:
    using Document = StateWriterDocument;
    enum class Content
    {
        attributesOnly,
        attributesForComparison,
        notesAsElements,
        notesAsText ///< the notes element left empty, for writeBinary to fill
    };
    static Document build (const StateParts& processor, Content content);
    /** The block into `destData`, or (with a stream) the header and a piece of the text at a
        time into the stream; returns the text's length and where the fingerprint goes in it. */
    struct WrittenText
    {
        std::size_t length = 0, fingerprintAt = 0;
        juce::String fingerprint;
    };
    static WrittenText writeText (const StateParts& processor, const Snapshot& snapshot, juce::MemoryBlock& destData,
                                  juce::OutputStream* stream, bool& streamOk);
};
} // namespace glimmerkey::processor::state
