#include "processor/state/SavedStateParser.h"

#include "model/NotesTextReader.h"
#include "model/XmlNestingDepth.h"
#include "model/XmlTextScanner.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <optional>
#include <string>

namespace glimmerkey::processor::state
{
namespace
{
using model::xml::XmlTextScanner;

/** The first word of AudioProcessor::copyXmlToBinary's blocks. */
constexpr juce::uint32 binaryXmlMagic = 0x21324356;

/** The library's parse of `text`, refused (null) when it would nest deeper than a state ever
    does: the library recurses once per level, and the host's thread may have little stack. */
std::unique_ptr<juce::XmlElement> parseWithinNesting (const juce::String& text)
{
    if (! model::xml::isNestedWithin (text))
        return nullptr;
    return juce::parseXML (text);
}

/** Where a block's text lies: AudioProcessor::getXmlFromBinary's envelope is the magic word, the
    text's length, the text. */
struct BlockText
{
    const char* text = nullptr;
    int available = 0;  ///< what the library would read of it: the declared length, cut at the block's end
    const char* end = nullptr; ///< its first zero byte, or its end
};

std::optional<BlockText> findBlockText (const void* data, int sizeInBytes) noexcept
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return std::nullopt;
    const int declaredLength = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);
    if (declaredLength <= 0)
        return std::nullopt;
    BlockText block;
    block.text = static_cast<const char*> (data) + 8;
    block.available = juce::jmin (sizeInBytes - 8, declaredLength);
    const auto* nul = static_cast<const char*> (std::memchr (block.text, 0, (size_t) block.available));
    block.end = nul != nullptr ? nul : block.text + block.available;
    return block;
}

/** A block's whole text as getXmlFromBinary hands it to the library. */
juce::String blockString (const BlockText& block, int sizeInBytes)
{
    if (block.end == block.text + block.available && block.available == sizeInBytes - 8)
    {
        // Text that runs to the block's end without its terminating zero: the library would
        // read a character cut off there past the block, so it reads a terminated copy instead.
        const std::string copy (block.text, (size_t) block.available);
        return juce::String::fromUTF8 (copy.c_str(), block.available);
    }
    return juce::String::fromUTF8 (block.text, block.available);
}

bool isNotesTag (const char* name, int length) noexcept
{
    static constexpr char notes[] = "notes";
    if (length != 5)
        return false;
    for (int i = 0; i < length; ++i)
    {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = (char) (c + 32);
        if (c != notes[i])
            return false;
    }
    return true;
}

/** Reads the root's first "Notes" child (case ignored, as the reader looks it up) from the text
    and parses the rest of the document with the library, that element emptied. Nothing when the
    text before the element's end leaves the plain form, or when there is no such element. */
std::optional<ParsedState> parseWithNotesAhead (const BlockText& block, int sizeInBytes, int maxNotes)
{
    const char* const text = block.text;
    const char* const end = block.end;
    using Tag = XmlTextScanner::Tag;
    using Content = XmlTextScanner::Content;

    XmlTextScanner scanner (text, end);
    const char* name = nullptr;
    int nameLength = 0;
    if (! scanner.skipProlog() || scanner.skipStartTag (name, nameLength) != Tag::open)
        return std::nullopt;

    for (;;)
    {
        if (scanner.nextContent() != Content::startTag)
            return std::nullopt;
        scanner.peekName (name, nameLength);
        if (isNotesTag (name, nameLength))
            break;
        if (! scanner.skipElement())
            return std::nullopt;
    }

    if (scanner.skipStartTag (name, nameLength) != Tag::open)
        return std::nullopt; // an empty element: nothing to read ahead
    const char* const startTagEnd = scanner.position(); // just after its '>'
    auto notes = model::readNotesText (scanner, maxNotes);
    if (! notes.has_value())
        return std::nullopt;
    const char* const elementEnd = scanner.position();

    // The scanner read bytes; the library reads characters. They agree on valid UTF-8.
    if (! model::xml::isValidUtf8 (text, elementEnd))
        return std::nullopt;

    // The notes skip the library, but the whole document must still nest as the library would
    // accept it, so that this path refuses exactly what the library's path refuses.
    const bool nestedWithin = model::xml::isValidUtf8 (elementEnd, end)
                                  ? model::xml::maximumElementDepth (text, end) <= model::xml::maxElementNesting
                                  : model::xml::isNestedWithin (blockString (block, sizeInBytes));
    if (! nestedWithin)
        return ParsedState {};

    // The document with the element's start tag closed on itself and its content gone.
    std::string rest;
    rest.reserve ((size_t) ((startTagEnd - text) + (end - elementEnd) + 1));
    rest.append (text, startTagEnd - 1);
    rest.append ("/>");
    rest.append (elementEnd, end);

    // The element read was in the plain form, so the library would take or refuse the whole
    // text as it takes or refuses the rest.
    ParsedState parsed;
    parsed.root = parseWithinNesting (juce::String::fromUTF8 (rest.data(), (int) rest.size()));
    if (parsed.root != nullptr)
        parsed.mainNotes = std::make_shared<model::NoteSequence::NoteList> (std::move (*notes));
    return parsed;
}
} // namespace

ParsedState parseSavedState (const void* data, int sizeInBytes, int maxNotes)
{
    const auto block = findBlockText (data, sizeInBytes);
    if (! block.has_value())
        return {};

    if (auto parsed = parseWithNotesAhead (*block, sizeInBytes, maxNotes))
        return std::move (*parsed);

    ParsedState parsed;
    parsed.root = parseWithinNesting (blockString (*block, sizeInBytes));
    return parsed;
}

std::unique_ptr<juce::XmlElement> parseStateDocument (const void* data, int sizeInBytes)
{
    const auto block = findBlockText (data, sizeInBytes);
    return block.has_value() ? parseWithinNesting (blockString (*block, sizeInBytes)) : nullptr;
}
} // namespace glimmerkey::processor::state
