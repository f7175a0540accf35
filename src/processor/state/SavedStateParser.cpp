#include "processor/state/SavedStateParser.h"

#include "processor/state/StateTextScan.h"

#include "model/NotesNodeReader.h"
#include "model/NotesTextReader.h"
#include "model/XmlInput.h"
#include "model/XmlSpanFinder.h"
#include "platform/Utf8Text.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace glimmerkey::processor::state
{
namespace
{
using model::xml::XmlInput;

/** The first word of AudioProcessor::copyXmlToBinary's blocks. */
constexpr juce::uint32 binaryXmlMagic = 0x21324356;

/** Where a block's text lies: AudioProcessor::copyXmlToBinary's envelope is the magic word, the
    text's length, the text. */
struct BlockText
{
    const char* text = nullptr;
    std::size_t size = 0; ///< the declared length, cut at the block's end
};

std::optional<BlockText> findBlockText (const void* data, int sizeInBytes) noexcept
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return std::nullopt;
    const int declaredLength = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);
    if (declaredLength <= 0)
        return std::nullopt;
    return BlockText { static_cast<const char*> (data) + 8, (std::size_t) juce::jmin (sizeInBytes - 8, declaredLength) };
}

/** Reads the root's first "Notes" child (case ignored, as the reader looks it up) from the text,
    note by note, and parses the rest of the document with that element emptied: a big state's
    notes then never become one big parsed document. Nothing when the text takes a form this does
    not follow, or there is no such element: the caller parses the whole document. */
std::optional<ParsedState> parseWithNotesAhead (const char* const text, std::size_t size, int maxNotes)
{
    using model::xml::XmlSpanFinder;
    using Tag = XmlSpanFinder::Tag;

    XmlSpanFinder finder (text, text + size);
    const char* name = nullptr;
    int nameLength = 0;
    if (! finder.skipProlog() || finder.skipStartTag (name, nameLength) != Tag::open)
        return std::nullopt;

    for (;;)
    {
        if (! finder.skipSpaceAndComments() || finder.atEndTag())
            return std::nullopt;
        XmlSpanFinder ahead = finder;
        if (ahead.skipStartTag (name, nameLength) == Tag::failed)
            return std::nullopt;
        if (XmlInput::hasTagNameIgnoringCase (std::string (name, (size_t) nameLength).c_str(), "Notes"))
            break;
        if (! finder.skipElement())
            return std::nullopt;
    }

    const char* notesName = nullptr;
    int notesNameLength = 0;
    if (finder.skipStartTag (notesName, notesNameLength) != Tag::open)
        return std::nullopt; // an empty element: nothing to read ahead
    // The content ends at the first end tag of the element's name: where that is not the real
    // end (a comment, a value, an element of the same name inside), the parses below fail.
    const auto contentBegin = (std::size_t) (finder.position() - text);
    // The C library's search passes over the tens of megabytes of notes many bytes at a step;
    // one that stopped at every '<' took a twentieth of a big restore.
    const auto endTag = "</" + std::string (notesName, (size_t) notesNameLength) + ">";
    const auto* const endTagAt = textScan::findFirst (text + contentBegin, size - contentBegin, endTag, textScan::partsFor (size - contentBegin));
    if (endTagAt == nullptr)
        return std::nullopt;
    const auto contentEnd = (std::size_t) (endTagAt - text);
    const auto elementEnd = contentEnd + endTag.size();
    const auto nameOffset = notesName - text;

    // The rest: the element's start tag closed on itself, its content and end tag gone.
    std::string rest;
    rest.reserve (contentBegin + 1 + (size - elementEnd));
    rest.append (text, contentBegin - 1);
    rest.append ("/>");
    rest.append (text + elementEnd, size - elementEnd);

    // The root and the notes sit at levels 1 and 2.
    auto notes = model::readNotesText (text + contentBegin, contentEnd - contentBegin, maxNotes, model::xml::maxElementNesting - 2);
    if (! notes.has_value())
        return std::nullopt;

    // The parse of the rest decides that the emptied element is the one a reader finds.
    const XmlInput input (rest.data(), rest.size());
    const auto found = input.isValid() ? XmlInput::findChildIgnoringCase (input.root(), "Notes") : pugi::xml_node();
    if (! found || found.offset_debug() != nameOffset)
        return std::nullopt;

    ParsedState parsed;
    parsed.root = XmlInput::toElement (input.root(), found);
    parsed.mainNotes = std::make_shared<model::NoteSequence::NoteList> (std::move (*notes));
    return parsed;
}
} // namespace

ParsedState parseSavedState (const void* data, int sizeInBytes, int maxNotes)
{
    const auto block = findBlockText (data, sizeInBytes);
    if (! block.has_value())
        return {};
    // The text up to its first zero byte, anything that is not UTF-8 in it replaced.
    const std::size_t length = textScan::lengthBeforeZero (block->text, block->size, textScan::partsFor (block->size));
    std::string repaired;
    if (! textScan::isValidUtf8 (block->text, length, textScan::partsFor (length)))
        platform::Utf8Text::appendRepaired (repaired, block->text, block->text + length);
    const char* const text = repaired.empty() ? block->text : repaired.data();
    const std::size_t size = repaired.empty() ? length : repaired.size();

    if (auto parsed = parseWithNotesAhead (text, size, maxNotes))
        return std::move (*parsed);

    const XmlInput input (block->text, block->size);
    if (! input.isValid())
        return {};

    ParsedState parsed;
    const auto root = input.root();
    const auto notes = XmlInput::findChildIgnoringCase (root, "Notes");
    if (notes)
        parsed.mainNotes = std::make_shared<model::NoteSequence::NoteList> (model::readNotesNode (notes, maxNotes));
    parsed.root = XmlInput::toElement (root, notes);
    return parsed;
}

std::unique_ptr<juce::XmlElement> parseStateDocument (const void* data, int sizeInBytes)
{
    const auto block = findBlockText (data, sizeInBytes);
    return block.has_value() ? XmlInput::parse (block->text, block->size) : nullptr;
}

juce::String stateDocumentRootName (const void* data, int sizeInBytes, juce::String* namesProblem)
{
    const auto block = findBlockText (data, sizeInBytes);
    if (! block.has_value())
        return {};
    const XmlInput input (block->text, block->size);
    if (! input.isValid())
        return {};
    if (namesProblem != nullptr)
        *namesProblem = XmlInput::namesProblem (input.root(), XmlInput::findChildIgnoringCase (input.root(), "Notes"));
    return juce::String::fromUTF8 (input.root().name());
}
} // namespace glimmerkey::processor::state
