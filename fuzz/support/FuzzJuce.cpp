/*
 * Starts JUCE for a fuzz program and turns the fuzzer's raw bytes into the forms the readers take:
 * checked text, a file on disk, or a state block behind an eight-byte header.
 */
#include "support/FuzzJuce.h"

#include "platform/Utf8Text.h"

#include <juce_events/juce_events.h>


namespace glimmerkey::fuzz
{
void initialiseJuce()
{
    // Never shut down: the fuzzer leaves through exit(), after the library's own statics are gone.
    [[maybe_unused]] static auto* juce = new juce::ScopedJuceInitialiser_GUI();
}

juce::String textOf (const std::uint8_t* data, std::size_t size)
{
    return platform::Utf8Text::fromFileData (data, size);
}

juce::File scratchFile (const juce::String& name, const std::uint8_t* data, std::size_t size)
{
    // Made once for the process, so a later input under the same name replaces the file before it.
    // The time and a random number keep runs side by side apart.
    static const juce::File folder = []
    {
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("gk-fuzz-" + juce::String (juce::Time::currentTimeMillis()) + "-" + juce::String (juce::Random::getSystemRandom().nextInt()));
        dir.createDirectory();
        return dir;
    }();
    auto file = folder.getChildFile (name);
    file.replaceWithData (data, size);
    return file;
}

juce::MemoryBlock stateBlockOf (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryBlock block;
    // Both words are stored low byte first on either kind of machine, which puts the length at
    // byte 4 and the text at byte 8.
    const juce::uint32 header[2] = { juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356),
                                     juce::ByteOrder::swapIfBigEndian ((juce::uint32) size) };
    block.append (header, sizeof header);
    block.append (data, size);
    return block;
}
} // namespace glimmerkey::fuzz
