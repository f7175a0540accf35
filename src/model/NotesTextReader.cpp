#include "model/NotesTextReader.h"

#include "model/NoteXml.h"
#include "model/XmlInput.h"
#include "model/XmlSpanFinder.h"
#include "model/XmlTextElement.h"

#include <cstring>
#include <string>

namespace glimmerkey::model
{
namespace
{
/** Where the next start tag named exactly `tag` begins at or after `from` (`end` when none does). */
const char* findStartTag (const char* from, const char* end, const std::string& tag) noexcept
{
    for (const char* p = from; end - p > (std::ptrdiff_t) tag.size() + 1;)
    {
        p = static_cast<const char*> (std::memchr (p, '<', (size_t) (end - p)));
        if (p == nullptr || end - p <= (std::ptrdiff_t) tag.size() + 1)
            break;
        const char after = p[1 + tag.size()];
        if (std::memcmp (p + 1, tag.data(), tag.size()) == 0 && (after == ' ' || after == '\t' || after == '\n' || after == '\r' || after == '/' || after == '>'))
            return p;
        ++p;
    }
    return end;
}
} // namespace

std::optional<std::vector<NoteData>> readNotesText (const char* content, std::size_t size, int maxNotes, int maxDepth)
{
    // The content is parsed in pieces of some 64 kB, each cut just before a start tag of the
    // first child's name. A cut found that way could fall inside a comment, an instruction or an
    // element; but a piece that parses whole, as a fragment, ends where an element or comment
    // ends, so every cut is checked by the parse itself (and a failed one moved on a little).
    constexpr std::size_t pieceSize = 1 << 16;
    constexpr int maxAttempts = 8;
    const char* const end = content + size;

    xml::XmlSpanFinder finder (content, end);
    if (! finder.skipSpaceAndComments())
        return finder.atEnd() ? std::optional<std::vector<NoteData>> (std::vector<NoteData>()) : std::nullopt;
    const char* const firstTag = finder.position() + 1;
    const char* tagEnd = firstTag;
    while (tagEnd != end && ! (*tagEnd == ' ' || *tagEnd == '\t' || *tagEnd == '\n' || *tagEnd == '\r' || *tagEnd == '/' || *tagEnd == '>'))
        ++tagEnd;
    const std::string tag (firstTag, tagEnd);

    std::vector<NoteData> notes;
    pugi::xml_document document;
    xml::XmlTextTree tree;
    std::vector<char> buffer; // each piece is parsed in place in a copy: the text stays as it is
    for (const char* piece = content; piece != end;)
    {
        const char* cut = (std::size_t) (end - piece) <= pieceSize ? end : findStartTag (piece + pieceSize, end, tag);
        for (int attempt = 0;; ++attempt)
        {
            buffer.assign (piece, cut);
            if (document.load_buffer_inplace (buffer.data(), buffer.size(), xml::XmlInput::parseOptions | pugi::parse_fragment,
                                              pugi::encoding_utf8))
                break;
            // A cut inside a comment, an instruction or an element: the next start tag may do.
            if (cut == end || attempt == maxAttempts)
                return std::nullopt;
            cut = findStartTag (cut + 1, end, tag);
        }
        for (auto element = document.first_child(); element; element = element.next_sibling())
        {
            if (element.type() != pugi::node_element)
                return std::nullopt; // text or CDATA beside the notes: the whole document's parse decides
            if ((int) notes.size() < maxNotes)
            {
                if (xml::XmlInput::readInto (element, tree) > maxDepth)
                    return std::nullopt;
                notes.push_back (readNoteXml (tree.root()));
            }
            else if (! xml::XmlInput::nestsWithin (element, maxDepth))
            {
                return std::nullopt;
            }
        }
        if (piece == content && cut != end)
        {
            // The first piece tells about how many notes the whole holds: room for them at once
            // spares moving every note again and again as the list grows.
            const auto estimate = (double) notes.size() * (double) size / (double) (cut - content) * 1.05;
            notes.reserve ((size_t) juce::jlimit (0.0, (double) maxNotes, estimate));
        }
        piece = cut;
    }
    return notes;
}
} // namespace glimmerkey::model
