#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace glimmerkey::test
{
/** Writes small SoundFont 2 files for tests: samples, instruments and presets given as generator
    lists, laid out as the format asks (terminal records, 46 zero samples after each sample). The
    chunks can be edited before they are assembled, to make broken files. */
struct SoundFontBuilder
{
    struct Generator
    {
        uint16_t op = 0;
        uint16_t amount = 0;
    };
    /** Generators of one zone, in file order (sampleID or instrument last, or none for a global zone). */
    using Zone = std::vector<Generator>;
    struct Modulator
    {
        uint16_t source = 0, destination = 0;
        int16_t amount = 0;
        uint16_t amountSource = 0, transform = 0;
    };
    /** Modulators of the zones of an instrument or preset, by zone index (missing: none). */
    using ZoneModulators = std::vector<std::vector<Modulator>>;

    struct Sample
    {
        std::vector<int16_t> data;
        uint32_t rate = 44100;
        uint8_t pitch = 60;
        int8_t correction = 0;
        /** Loop bounds relative to the sample's start; endLoop is the first sample after the loop. */
        uint32_t loopStart = 0, loopEnd = 0;
    };
    struct Instrument
    {
        std::string name;
        std::vector<Zone> zones;
        ZoneModulators modulators {};
    };
    struct Preset
    {
        std::string name;
        uint16_t number = 0, bank = 0;
        std::vector<Zone> zones;
        ZoneModulators modulators {};
    };

    std::vector<Sample> samples;
    std::vector<Instrument> instruments;
    std::vector<Preset> presets;

    /** The "pdta" sub-chunks in file order and the "smpl" data, by identifier. */
    using Chunks = std::vector<std::pair<std::string, juce::MemoryBlock>>;
    Chunks chunks() const;
    /** A whole file from (possibly edited) chunks. */
    static juce::MemoryBlock assemble (const Chunks& chunks, const char* formType = "sfbk");
    juce::MemoryBlock build() const { return assemble (chunks()); }
    juce::File write (const juce::File& file) const;

    static Generator gen (uint16_t op, int amount) { return { op, (uint16_t) (int16_t) amount }; }
    static Generator range (uint16_t op, int lo, int hi) { return { op, (uint16_t) (lo | (hi << 8)) }; }
    /** A sine of `cycles` whole periods in `length` samples (so it loops seamlessly). */
    static std::vector<int16_t> sine (int length, int cycles, double amplitude = 0.5);
    /** `presets` presets (numbers 0.., bank 0) over one instrument playing one looped sine at
        44100 Hz with 441 samples per cycle (100 Hz), recorded as key `pitch`. */
    static SoundFontBuilder simple (int presets = 1, uint8_t pitch = 60);
};

/** Chunk lookup in a builder's chunk list. */
juce::MemoryBlock* findChunk (SoundFontBuilder::Chunks& chunks, const std::string& id);

namespace sf2
{
enum : uint16_t
{
    startAddrsOffset = 0, endAddrsOffset = 1, initialFilterFc = 8, initialFilterQ = 9, modEnvToPitch = 7, pan = 17, attackModEnv = 26,
    delayModEnv = 25, holdModEnv = 27, decayModEnv = 28, sustainModEnv = 29, releaseModEnv = 30, attackVolEnv = 34,
    holdVolEnv = 35, decayVolEnv = 36, sustainVolEnv = 37, releaseVolEnv = 38, instrument = 41, keyRange = 43,
    velRange = 44, initialAttenuation = 48, coarseTune = 51, fineTune = 52, sampleID = 53, sampleModes = 54,
    scaleTuning = 56, exclusiveClass = 57, overridingRootKey = 58
};
}
} // namespace glimmerkey::test
