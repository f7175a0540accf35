#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace glimmerkey::fuzz
{
/** Brings the library up once (message manager included) for a fuzz program's whole run. */
void initialiseJuce();

/** The fuzzer's bytes as text, through the same checked conversion outside text takes. */
juce::String textOf (const std::uint8_t* data, std::size_t size);

/** The bytes written to `name` in a folder of this run's own (made on first use, under the
    system's temporary folder), for readers that take a file as the user picks it. */
juce::File scratchFile (const juce::String& name, const std::uint8_t* data, std::size_t size);

/** The bytes wrapped as a saved-state block (magic word, length, text), as hosts hand them back. */
juce::MemoryBlock stateBlockOf (const std::uint8_t* data, std::size_t size);
} // namespace glimmerkey::fuzz
