#pragma once

#include "model/NoteData.h"

#include <optional>
#include <vector>

namespace glimmerkey::model
{
namespace xml
{
class XmlTextScanner;
}

/** Reads the child elements of a "Notes" element straight from its text, giving exactly what
    readNotesXml gives for the parsed element (at most `maxNotes` notes; the others are passed
    over). The scanner stands just after the element's start tag; on success it is left just
    after the end tag. Nothing when the text leaves the plain form the scanner follows (the
    caller then parses it with the library). */
std::optional<std::vector<NoteData>> readNotesText (xml::XmlTextScanner& scanner, int maxNotes);
} // namespace glimmerkey::model
