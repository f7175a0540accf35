#pragma once

#include "model/NoteSequence.h"
#include "model/NoteXml.h"
#include "processor/state/StateParts.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::processor::state
{
/** Applies a saved-state document (root "Glimmerkey" or "Wrenfold", already checked) to a
    processor's parts, group by group in the saved order. Runs on the message thread; values the audio
    thread reads go through atomics, published snapshots and the trigger publisher, so blocks keep
    running meanwhile. Groups absent from the document keep their values where the format says
    so; everything else takes the stored value or its default. */
class StateReader
{
public:
    /** Most notes a saved note list is read into: all a sketch can hold. */
    static constexpr int maxRestoredNotes = model::mostNotesRead;

    /** `calledOnMessageThread`: whether the host's call itself came on the message thread (the
        sampler's file then loads at once; otherwise every instrument load is posted).
        `readAheadNotes`: the notes of the root's "Notes" element when they were already read from
        the state's text (see parseSavedState); they are taken over, and the element's own children
        are not read. */
    static void apply (const StateParts& processor, const juce::XmlElement& root, bool calledOnMessageThread,
                       model::NoteSequence::NoteList* readAheadNotes = nullptr);

    /** Whether a root element is one the reader takes ("Glimmerkey" or "Wrenfold", exact case). */
    static bool isStateRoot (const juce::XmlElement& root);
    /** The same for the root element's tag name. */
    static bool isStateRootName (const juce::String& tagName);
};
} // namespace glimmerkey::processor::state
