#pragma once

#include "model/NoteData.h"

#include <pugixml.hpp>

#include <vector>

namespace glimmerkey::model
{
/** Reads the child elements of a parsed "Notes" element (an xml::XmlInput's node) straight into
    notes, giving exactly what readNotesXml gives for the same element as an element tree (at most
    `maxNotes` notes), without building that tree: a big state's notes are most of it. */
std::vector<NoteData> readNotesNode (pugi::xml_node notes, int maxNotes);
} // namespace glimmerkey::model
