#pragma once

#include "model/ExpandedNoteIds.h"
#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace glimmerkey::model
{
namespace xml
{
class XmlTextElement;
class XmlTextWriter;
} // namespace xml

/** The "Note" element of one note with all its curves, LFOs, gradient stops and chop settings.
    Id, playback end and curve origin are not stored. */
std::unique_ptr<juce::XmlElement> writeNoteXml (const NoteData& note);

/** Reads a "Note" element (its tag is not checked). Never fails: missing values take their
    defaults and every value is brought into its range. The result has id 0. */
NoteData readNoteXml (const juce::XmlElement& element);

/** The same reading of a "Note" element parsed straight from text (the state's fast load). */
NoteData readNoteXml (const xml::XmlTextElement& element);

/** The most notes a stored note list is read into: as many as a sketch can hold and play, so
    every sketch the program saved comes back whole. */
constexpr int mostNotesRead = (int) ExpandedNoteIds::capacity;

/** Reads every child element of a "Notes" element (text content aside) as a note, at most
    `maxNotes` of them. */
std::vector<NoteData> readNotesXml (const juce::XmlElement& notesElement, int maxNotes = mostNotesRead);

/** A "Notes" element holding one "Note" per note. Build a list of notes with this rather than
    adding writeNoteXml elements one by one: XmlElement::addChildElement walks the whole child
    list, so thousands of single additions take quadratic time. */
std::unique_ptr<juce::XmlElement> writeNotesXml (const std::vector<NoteData>& notes);

/** Writes the same "Note" element as text, as a child of the element open in `out`. */
void writeNoteXml (xml::XmlTextWriter& out, const NoteData& note);

/** Writes the same "Notes" element as writeNotesXml as text, as a child of the element open in
    `out` (or as its root). */
void writeNotesXml (xml::XmlTextWriter& out, const std::vector<NoteData>& notes);
} // namespace glimmerkey::model
