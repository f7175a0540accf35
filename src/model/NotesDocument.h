#pragma once

#include "model/NoteData.h"
#include "model/Sha256.h"
#include "model/XmlTextWriter.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace glimmerkey::model
{
/** The musical context written into the notes document. */
struct NotesDocumentInfo
{
    juce::String appVersion;
    juce::String patternName; ///< empty when there is none
    double tempoBpm = 120.0;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
};

/** The saved state stores the hash of the notes document only for lists up to this size. */
constexpr int maxHashedNotes = 20000;

/** A stand-alone XML text of one note list with its context, built only to be hashed. The text
    is byte-stable: the same notes and context always give the same bytes. */
juce::String writeNotesDocument (const std::vector<NoteData>& notes, const NotesDocumentInfo& info);

/** SHA-256 of the bytes as 64 lower-case hexadecimal characters. */
juce::String sha256Hex (const void* data, std::size_t numBytes);

/** sha256Hex of the UTF-8 bytes of the notes document. */
juce::String notesDocumentHash (const std::vector<NoteData>& notes, const NotesDocumentInfo& info);

/** The hash of a notes document whose notes are written in pieces, by the caller: one "Note"
    element per note into notesWriter() (directly, or mirrored from a writer of other text),
    with hashWritten() now and then. The document's text is hashed as it comes and never held
    whole. */
class NotesDocumentHasher
{
public:
    NotesDocumentHasher (const NotesDocumentInfo& info, int noteCount);

    /** Where the notes go; its "Notes" element is open. */
    xml::XmlTextWriter& notesWriter() noexcept { return out; }

    /** Hashes the text written so far once enough of it has gathered. */
    void hashWritten();

    /** Hashes what notesWriter().appendChildrenText (childrenText) would append, after the text
        written so far, without copying it there: a part of the notes written apart (tens of
        megabytes of document) is hashed where it lies. */
    void hashChildrenText (std::string_view childrenText);

    /** Closes the document and returns sha256Hex of its bytes; the object is spent afterwards. */
    juce::String finish();

private:
    xml::XmlTextWriter out;
    Sha256 hash;
};

/** The stored tempo of the stand-alone application: "tempoBpm" clamped to 20..999 when it is
    above 0; nothing when it is absent, not a number or not above 0. */
std::optional<double> readTempoBpm (const juce::XmlElement& root);
} // namespace glimmerkey::model
