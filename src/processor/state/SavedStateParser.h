#pragma once

#include "model/NoteSequence.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::processor::state
{
/** A saved-state block parsed for a restore. */
struct ParsedState
{
    /** The document, as AudioProcessor::getXmlFromBinary gives it (null when the block holds none). */
    std::unique_ptr<juce::XmlElement> root;

    /** The notes of the root's first "Notes" child when they were read straight from the text; that
        element is then left in `root` without children (its attributes kept). Null when they were
        not, and the element holds them as parsed. */
    std::shared_ptr<model::NoteSequence::NoteList> mainNotes;
};

/** Parses a saved-state block as AudioProcessor::getXmlFromBinary does, faster for big states: the
    main "Notes" element, most of such a state, is read straight from the text into notes (exactly
    as readNotesXml reads it, at most `maxNotes`) and only the rest goes through the library's
    parser. Text outside the plain form the state writer produces goes entirely through the library,
    so the result is always what the library's parse followed by readNotesXml gives. A document
    nested deeper than model::xml::maxElementNesting is refused (no root) before the library
    parses it: the library's parser recurses once per level. */
ParsedState parseSavedState (const void* data, int sizeInBytes, int maxNotes);

/** AudioProcessor::getXmlFromBinary with the same refusal of deeply nested documents: the whole
    document, nothing read ahead. */
std::unique_ptr<juce::XmlElement> parseStateDocument (const void* data, int sizeInBytes);
} // namespace glimmerkey::processor::state
