/*
 * Turns the child elements of a parsed pugixml node into notes, passing each through one reused
 * text tree to readNoteXml.
 */
#include "model/NotesNodeReader.h"

#include "model/NoteXml.h"
#include "model/XmlInput.h"
#include "model/XmlTextElement.h"

namespace glimmerkey::model
{
std::vector<NoteData> readNotesNode (pugi::xml_node notes, int maxNotes)
{
    std::vector<NoteData> list;
    xml::XmlTextTree tree; // reused by every note
    // Only notes already read count towards the limit, not skipped text; a limit of zero or less
    // gives an empty list.
    for (auto child = notes.first_child(); child && (int) list.size() < maxNotes; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue; // text content is not a note
        xml::XmlInput::readInto (child, tree);
        list.push_back (readNoteXml (tree.root()));
    }
    return list;
}
} // namespace glimmerkey::model
