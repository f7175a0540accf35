#include "model/NotesDocument.h"

#include "model/NoteXml.h"
#include "model/Sha256.h"
#include "model/XmlTextWriter.h"

#include <cmath>
#include <cstring>

namespace glimmerkey::model
{
namespace
{
const xml::XmlName rootTag ("GlimmerkeyNotes"), notesTag ("Notes"), formatA ("format"), appVersionA ("app_version"), bpmA ("bpm"),
    meterA ("meter"), patternA ("pattern"), scopeA ("scope"), noteCountA ("note_count");

/** The document text, made a few notes at a time. 20k notes make a document of many megabytes:
    hashing it piece by piece as it is produced never holds it whole, and no element tree is built. */
class NotesDocumentText
{
public:
    NotesDocumentText (const std::vector<NoteData>& notesToWrite, const NotesDocumentInfo& info) : notes (notesToWrite)
    {
        out.open (rootTag);
        out.attribute (formatA, juce::String ("glimmerkey-notes/v1"));
        out.attribute (appVersionA, info.appVersion);
        out.attribute (bpmA, info.tempoBpm);
        out.attribute (meterA, juce::String (info.timeSigNumerator) + "/" + juce::String (info.timeSigDenominator));
        if (info.patternName.isNotEmpty())
            out.attribute (patternA, info.patternName);
        out.attribute (scopeA, juce::String ("live"));
        out.attribute (noteCountA, (int) notes.size());
        out.open (notesTag);
    }

    /** Hands each piece of the text to `consume` (pointer, size), in order. */
    template <typename Consumer>
    void produce (Consumer&& consume)
    {
        for (std::size_t next = 0;;)
        {
            for (const auto end = std::min (notes.size(), next + 32); next < end; ++next)
                writeNoteXml (out, notes[next]);
            const bool finished = next == notes.size();
            if (finished)
            {
                out.close(); // Notes
                out.close(); // root
            }
            consume (out.text().data(), out.text().size());
            out.clearText();
            if (finished)
                return;
        }
    }

private:
    const std::vector<NoteData>& notes;
    xml::XmlTextWriter out;
};

std::string hexOf (const std::array<std::uint8_t, 32>& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const auto byte : digest)
    {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}
} // namespace

juce::String writeNotesDocument (const std::vector<NoteData>& notes, const NotesDocumentInfo& info)
{
    juce::MemoryOutputStream text;
    NotesDocumentText (notes, info).produce ([&text] (const char* data, std::size_t size) { text.write (data, size); });
    return text.toUTF8();
}

juce::String sha256Hex (const void* data, std::size_t numBytes)
{
    Sha256 hash;
    hash.update (data, numBytes);
    return hexOf (hash.finish());
}

juce::String notesDocumentHash (const std::vector<NoteData>& notes, const NotesDocumentInfo& info)
{
    Sha256 hash;
    NotesDocumentText (notes, info).produce ([&hash] (const char* data, std::size_t size) { hash.update (data, size); });
    return hexOf (hash.finish());
}

std::optional<double> readTempoBpm (const juce::XmlElement& root)
{
    if (! root.hasAttribute ("tempoBpm"))
        return std::nullopt;
    const double bpm = root.getDoubleAttribute ("tempoBpm");
    if (! (bpm > 0.0)) // also rejects a value that is not a number
        return std::nullopt;
    return juce::jlimit (20.0, 999.0, bpm);
}
} // namespace glimmerkey::model
