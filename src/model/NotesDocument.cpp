/*
 * Builds the XML text of a note list, either whole as one string or in pieces fed to SHA-256 as
 * they are written. Both ways go through openDocument, writeNoteXml and closeDocument, so the same
 * input gives the same bytes and the same hash. NotesDocumentHasher opens the document in its
 * constructor, takes the notes through its writer and closes both elements in finish. A stored
 * tempo is also read back here.
 */
#include "model/NotesDocument.h"

#include "model/NoteXml.h"
#include "model/XmlNumberText.h"
#include "model/Sha256.h"
#include "model/XmlTextWriter.h"

#include <cmath>
#include <cstring>

namespace glimmerkey::model
{
namespace
{
const xml::XmlName rootTag ("GlimmerkeyNotes"), documentNotesTag ("Notes"), formatA ("format"), appVersionA ("app_version"), bpmA ("bpm"),
    meterA ("meter"), patternA ("pattern"), scopeA ("scope"), noteCountA ("note_count");

/** Writes the document up to its open "Notes" element. */
void openDocument (xml::XmlTextWriter& out, const NotesDocumentInfo& info, int noteCount)
{
    out.open (rootTag);
    // Every attribute, its order and its spelling are part of the hashed bytes: changing one makes
    // hashes stored earlier stop matching.
    out.attribute (formatA, juce::String ("glimmerkey-notes/v1"));
    out.attribute (appVersionA, info.appVersion);
    out.attribute (bpmA, info.tempoBpm);
    out.attribute (meterA, juce::String (info.timeSigNumerator) + "/" + juce::String (info.timeSigDenominator));
    if (info.patternName.isNotEmpty())
        out.attribute (patternA, info.patternName);
    out.attribute (scopeA, juce::String ("live"));
    // Comes before the first note, so a caller of the hasher must know the count up front.
    out.attribute (noteCountA, noteCount);
    out.open (documentNotesTag);
}

void closeDocument (xml::XmlTextWriter& out)
{
    out.close(); // Notes
    out.close(); // root
}

std::string hexOf (const std::array<std::uint8_t, 32>& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const auto byte : digest)
    {
        // High half first: 0xA7 gives "a7" and 0x05 gives "05", so 32 bytes always make 64
        // characters.
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}
} // namespace

juce::String writeNotesDocument (const std::vector<NoteData>& notes, const NotesDocumentInfo& info)
{
    xml::XmlTextWriter out;
    openDocument (out, info, (int) notes.size());
    for (const auto& note : notes)
        writeNoteXml (out, note);
    closeDocument (out);
    return out.toString();
}

juce::String sha256Hex (const void* data, std::size_t numBytes)
{
    Sha256 hash;
    hash.update (data, numBytes);
    return hexOf (hash.finish());
}

juce::String notesDocumentHash (const std::vector<NoteData>& notes, const NotesDocumentInfo& info)
{
    NotesDocumentHasher hasher (info, (int) notes.size());
    for (const auto& note : notes)
    {
        writeNoteXml (hasher.notesWriter(), note);
        // Called after each note, this keeps the writer's text to about one piece plus one note.
        hasher.hashWritten();
    }
    return hasher.finish();
}

NotesDocumentHasher::NotesDocumentHasher (const NotesDocumentInfo& info, int noteCount)
{
    openDocument (out, info, noteCount);
}

void NotesDocumentHasher::hashWritten()
{
    // Pieces small enough to stay in the cache between being written and being hashed.
    constexpr std::size_t pieceSize = 1 << 16;
    // Shorter text stays in the writer for a later call or for finish, so how often this is called
    // does not change the digest.
    if (const auto text = out.text(); text.size() >= pieceSize)
    {
        hash.update (text.data(), text.size());
        out.clearText();
    }
}

void NotesDocumentHasher::hashChildrenText (std::string_view childrenText)
{
    // The gathered text goes first because the digest depends on byte order.
    const auto text = out.text();
    hash.update (text.data(), text.size());
    out.clearText();
    hash.update (childrenText.data(), childrenText.size());
}

juce::String NotesDocumentHasher::finish()
{
    // Closing before the last update puts the end tags into the digest.
    closeDocument (out);
    const auto text = out.text();
    hash.update (text.data(), text.size());
    out.clearText();
    return hexOf (hash.finish());
}

std::optional<double> readTempoBpm (const juce::XmlElement& root)
{
    if (! root.hasAttribute ("tempoBpm"))
        return std::nullopt;
    const double bpm = xml::readNumberText (root.getStringAttribute ("tempoBpm"));
    if (! (bpm > 0.0)) // also rejects a value that is not a number
        return std::nullopt;
    // A tempo of 5 becomes 20 and 1200 becomes 999.
    return juce::jlimit (20.0, 999.0, bpm);
}
} // namespace glimmerkey::model
