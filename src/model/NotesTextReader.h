#pragma once

#include "model/NoteData.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace glimmerkey::model
{
/** Reads the notes of a "Notes" element straight from the text of its content (what lies between
    its start and end tags), one note element at a time: each is parsed on its own and read at
    once, so a big list never becomes one big parsed document (some 4 bytes of parsed nodes for
    each byte of text, which made a large restore several times slower). The result is what
    readNotesXml gives for the element (at most `maxNotes` notes; the others are still checked).

    Nothing when it holds anything but elements, white space and
    comments, or an element that is not well-formed or nests more than `maxDepth` levels: the
    caller then parses the whole document, which decides. */
std::optional<std::vector<NoteData>> readNotesText (const char* content, std::size_t size, int maxNotes, int maxDepth);
} // namespace glimmerkey::model
