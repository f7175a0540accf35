#pragma once

#include "model/NoteSequence.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::processor::state
{
/** A saved-state block parsed for a restore. */
struct ParsedState
{
    /** The document (null when the block holds none, or one that is refused). */
    std::unique_ptr<juce::XmlElement> root;

    /** The notes of the root's first "Notes" child (case ignored), read straight from the parsed
        document; that element is left in `root` without children (its attributes kept). Null
        when the root has no such child. */
    std::shared_ptr<model::NoteSequence::NoteList> mainNotes;
};

/** Parses a saved-state block as AudioProcessor::copyXmlToBinary lays it out (magic word, length,
    text), as an outside document (model::xml::XmlInput: refused when broken or nested deeper than
    model::xml::maxElementNesting). The main "Notes" element, most of a big state, is read straight
    into notes (exactly as readNotesXml reads it, at most `maxNotes`) instead of into an element
    tree. */
ParsedState parseSavedState (const void* data, int sizeInBytes, int maxNotes);

/** The whole document of such a block, nothing read ahead (null when refused). */
std::unique_ptr<juce::XmlElement> parseStateDocument (const void* data, int sizeInBytes);

/** The tag name of the document element of such a block, parsed as parseStateDocument parses it
    but without building the element tree (a check before a restore); empty when refused.
    `namesProblem`, when given, gets why a restore would refuse the document's element tree for
    its names (model::xml::XmlInput::namesProblem), or empty. */
juce::String stateDocumentRootName (const void* data, int sizeInBytes, juce::String* namesProblem = nullptr);
} // namespace glimmerkey::processor::state
