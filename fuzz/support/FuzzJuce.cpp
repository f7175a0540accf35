#include "support/FuzzJuce.h"

#include "platform/Utf8Text.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace glimmerkey::fuzz
{
void initialiseJuce()
{
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    if (juce == nullptr)
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

juce::String textOf (const std::uint8_t* data, std::size_t size)
{
    return platform::Utf8Text::fromFileData (data, size);
}

juce::MemoryBlock stateBlockOf (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryBlock block;
    const juce::uint32 header[2] = { juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356),
                                     juce::ByteOrder::swapIfBigEndian ((juce::uint32) size) };
    block.append (header, sizeof header);
    block.append (data, size);
    return block;
}
} // namespace glimmerkey::fuzz
