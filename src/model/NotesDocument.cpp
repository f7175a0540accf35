#include "model/NotesDocument.h"

#include "model/NoteXml.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cmath>

namespace glimmerkey::model
{
juce::String writeNotesDocument (const std::vector<NoteData>& notes, const NotesDocumentInfo& info)
{
    juce::XmlElement root ("GlimmerkeyNotes");
    root.setAttribute ("format", "glimmerkey-notes/v1");
    root.setAttribute ("app_version", info.appVersion);
    root.setAttribute ("bpm", info.tempoBpm);
    root.setAttribute ("meter", juce::String (info.timeSigNumerator) + "/" + juce::String (info.timeSigDenominator));
    if (info.patternName.isNotEmpty())
        root.setAttribute ("pattern", info.patternName);
    root.setAttribute ("scope", "live");
    root.setAttribute ("note_count", (int) notes.size());

    root.addChildElement (writeNotesXml (notes).release());
    return root.toString();
}

juce::String sha256Hex (const void* data, std::size_t numBytes)
{
    return juce::SHA256 (data, numBytes).toHexString().toLowerCase();
}

juce::String notesDocumentHash (const std::vector<NoteData>& notes, const NotesDocumentInfo& info)
{
    const auto text = writeNotesDocument (notes, info);
    return sha256Hex (text.toRawUTF8(), text.getNumBytesAsUTF8());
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
