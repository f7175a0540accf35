#include "model/NotesTextReader.h"

#include "model/NoteXml.h"
#include "model/XmlInput.h"
#include "model/XmlSpanFinder.h"
#include "model/XmlTextElement.h"
#include "platform/UsableCpus.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

namespace glimmerkey::model
{
namespace
{
/** Pieces of the content parsed one at a time: small enough to stay in the cache. */
constexpr std::size_t notesPieceSize = 1 << 16;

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

/** The whole list read piece after piece, the cuts moved on where a parse says they fell inside
    something. */
std::optional<std::vector<NoteData>> readInOrder (const char* content, std::size_t size, int maxNotes, int maxDepth)
{
    // The content is parsed in pieces of some 64 kB, each cut just before a start tag of the
    // first child's name. A cut found that way could fall inside a comment, an instruction or an
    // element; but a piece that parses whole, as a fragment, ends where an element or comment
    // ends, so every cut is checked by the parse itself (and a failed one moved on a little).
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
        const char* cut = (std::size_t) (end - piece) <= notesPieceSize ? end : findStartTag (piece + notesPieceSize, end, tag);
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

/** The content's first child's tag name, or nothing when the content holds no element. */
std::optional<std::string> firstChildTag (const char* content, const char* end)
{
    xml::XmlSpanFinder finder (content, end);
    if (! finder.skipSpaceAndComments())
        return std::nullopt;
    const char* const firstTag = finder.position() + 1;
    const char* tagEnd = firstTag;
    while (tagEnd != end && ! (*tagEnd == ' ' || *tagEnd == '\t' || *tagEnd == '\n' || *tagEnd == '\r' || *tagEnd == '/' || *tagEnd == '>'))
        ++tagEnd;
    return std::string (firstTag, tagEnd);
}

/** The list read in pieces cut at the first guess, on several threads at once: a big restore's
    parse is most of its time. Nothing when any cut proves wrong, an element nests too deep or
    anything beside the elements shows, or there are more than `maxNotes` notes: the reading in
    order then decides, so the result is always exactly its result. */
std::optional<std::vector<NoteData>> readSideBySide (const std::vector<const char*>& cuts, int maxNotes, int maxDepth, unsigned threads)
{
    const std::size_t pieces = cuts.size() - 1;
    std::vector<std::vector<NoteData>> read (pieces);
    std::atomic<std::size_t> nextPiece { 0 };
    std::atomic<int> notesRead { 0 }; // bounds the memory a list of too many notes takes here
    std::atomic<bool> refused { false };

    const auto work = [&]
    {
        pugi::xml_document document;
        xml::XmlTextTree tree;
        std::vector<char> buffer;
        try
        {
            for (std::size_t i; ! refused.load (std::memory_order_relaxed) && (i = nextPiece.fetch_add (1)) < pieces;)
            {
                buffer.assign (cuts[i], cuts[i + 1]);
                if (! document.load_buffer_inplace (buffer.data(), buffer.size(), xml::XmlInput::parseOptions | pugi::parse_fragment,
                                                    pugi::encoding_utf8))
                {
                    refused = true;
                    return;
                }
                // Room for the piece's notes at once: growing the list moves every note again.
                auto& notes = read[i];
                std::size_t children = 0;
                for (auto element = document.first_child(); element; element = element.next_sibling())
                    ++children;
                notes.reserve (std::min (children, (std::size_t) std::max (0, maxNotes)));
                for (auto element = document.first_child(); element; element = element.next_sibling())
                {
                    if (element.type() != pugi::node_element || notesRead.fetch_add (1, std::memory_order_relaxed) >= maxNotes
                        || xml::XmlInput::readInto (element, tree) > maxDepth)
                    {
                        refused = true;
                        return;
                    }
                    notes.push_back (readNoteXml (tree.root()));
                }
            }
        }
        catch (...)
        {
            refused = true; // the reading in order meets the same and lets it go on to the caller
        }
    };

    std::vector<std::thread> helpers;
    helpers.reserve (threads - 1);
    try
    {
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back (work);
    }
    catch (const std::system_error&)
    {
        // No more threads to be had: the ones started and this one share the pieces.
    }
    work();
    for (auto& helper : helpers)
        helper.join();
    if (refused)
        return std::nullopt;

    std::vector<NoteData> notes;
    notes.reserve ((std::size_t) notesRead.load());
    for (auto& piece : read)
        std::move (piece.begin(), piece.end(), std::back_inserter (notes));
    return notes;
}
} // namespace

std::optional<std::vector<NoteData>> readNotesText (const char* content, std::size_t size, int maxNotes, int maxDepth)
{
    // A list of several pieces is first read side by side, cut before start tags of the first
    // child's name; where that fails for any reason, the reading in order decides.
    constexpr unsigned maxThreads = 4;
    const char* const end = content + size;
    if (const unsigned threads = std::min (maxThreads, (unsigned) platform::usableCpuCount()); threads > 1 && size > notesPieceSize)
    {
        if (const auto tag = firstChildTag (content, end))
        {
            std::vector<const char*> cuts { content };
            while (cuts.back() != end)
                cuts.push_back ((std::size_t) (end - cuts.back()) <= notesPieceSize ? end : findStartTag (cuts.back() + notesPieceSize, end, *tag));
            if (auto notes = readSideBySide (cuts, maxNotes, maxDepth, (unsigned) std::min<std::size_t> (threads, cuts.size() - 1)))
                return notes;
        }
    }
    return readInOrder (content, size, maxNotes, maxDepth);
}
} // namespace glimmerkey::model
