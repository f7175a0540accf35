#include "processor/state/SketchFileProblem.h"

#include "processor/state/SavedStateParser.h"
#include "processor/state/StateReader.h"

#include <cstring>
#include <limits>

namespace glimmerkey::processor::state
{
juce::String sketchFileProblem (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return "The file is empty.";
    // copyXmlToBinary's envelope: the magic word "VC2!", the text's length, the text.
    if (size <= 8 || std::memcmp (data, "VC2!", 4) != 0)
        return "It is not a Glimmerkey sketch.";
    if ((int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4) <= 0)
        return "The sketch is damaged: its header gives no length for its contents.";
    // Parsed as the restore parses it, without the element tree a restore builds (which takes
    // seconds for a sketch of hundreds of thousands of notes): the check only needs its root.
    juce::String namesProblem;
    const auto rootName = stateDocumentRootName (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()), &namesProblem);
    if (rootName.isEmpty())
        return "The sketch is damaged: its contents are cut short or are not readable XML.";
    if (! StateReader::isStateRootName (rootName))
        return "It is not a Glimmerkey sketch: it holds a <" + rootName.substring (0, 40) + "> document.";
    if (namesProblem.isNotEmpty())
        return "The sketch is damaged: " + namesProblem + ".";
    return {};
}
} // namespace glimmerkey::processor::state
