#include "processor/state/SavedStateParser.h"

#include "model/NotesNodeReader.h"
#include "model/XmlInput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <optional>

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
} // namespace

ParsedState parseSavedState (const void* data, int sizeInBytes, int maxNotes)
{
    const auto block = findBlockText (data, sizeInBytes);
    if (! block.has_value())
        return {};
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
} // namespace glimmerkey::processor::state
