#include "model/NotesTextReader.h"

#include "model/NoteXml.h"
#include "model/XmlTextScanner.h"

namespace glimmerkey::model
{
std::optional<std::vector<NoteData>> readNotesText (xml::XmlTextScanner& scanner, int maxNotes)
{
    using Content = xml::XmlTextScanner::Content;

    std::vector<NoteData> notes;
    xml::XmlTextTree tree; // reused by every note
    for (;;)
    {
        const auto next = scanner.nextContent();
        if (next == Content::failed)
            return std::nullopt;
        if (next == Content::endTag)
        {
            if (! scanner.skipEndTag())
                return std::nullopt;
            return notes;
        }

        if ((int) notes.size() < maxNotes)
        {
            if (! scanner.readElement (tree))
                return std::nullopt;
            notes.push_back (readNoteXml (tree.root()));
        }
        else if (! scanner.skipElement())
        {
            return std::nullopt;
        }
    }
}
} // namespace glimmerkey::model
