#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace glimmerkey::instruments
{
/** The preset, instrument and sample tables of a SoundFont 2 file ("pdta"), as read from it.
    Each array ends with the format's terminal record. Of the modulators the engine applies the
    format's defaults that it has a source for; a zone's modulator that names one of those (same
    sources, destination and transform) sets its amount. */
struct SoundFontHydra
{
    struct PresetHeader
    {
        std::array<char, 20> name {};
        uint16_t preset = 0, bank = 0, bagIndex = 0;
    };
    struct Bag
    {
        uint16_t generatorIndex = 0, modulatorIndex = 0;
    };
    struct Generator
    {
        uint16_t operation = 0;
        uint16_t amount = 0; ///< as stored; signed, unsigned or a low/high byte range by operation

        int16_t signedAmount() const noexcept { return (int16_t) amount; }
        uint8_t low() const noexcept { return (uint8_t) (amount & 0xff); }
        uint8_t high() const noexcept { return (uint8_t) (amount >> 8); }
    };
    struct Modulator
    {
        uint16_t source = 0, destination = 0;
        int16_t amount = 0;
        uint16_t amountSource = 0, transform = 0;
    };
    struct Instrument
    {
        std::array<char, 20> name {};
        uint16_t bagIndex = 0;
    };
    struct SampleHeader
    {
        std::array<char, 20> name {};
        uint32_t start = 0, end = 0, startLoop = 0, endLoop = 0, sampleRate = 0;
        uint8_t originalPitch = 60;
        int8_t pitchCorrection = 0;
    };

    std::vector<PresetHeader> presetHeaders;
    std::vector<Bag> presetBags, instrumentBags;
    std::vector<Generator> presetGenerators, instrumentGenerators;
    std::vector<Modulator> presetModulators, instrumentModulators;
    std::vector<Instrument> instruments;
    std::vector<SampleHeader> sampleHeaders;
    bool hasPresetModulators = false, hasInstrumentModulators = false;

    /** All nine tables were read. */
    bool complete() const noexcept
    {
        return hasPhdr && hasPbag && hasPgen && hasInst && hasIbag && hasIgen && hasShdr && hasPresetModulators
               && hasInstrumentModulators;
    }
    bool hasPhdr = false, hasPbag = false, hasPgen = false, hasInst = false, hasIbag = false, hasIgen = false,
         hasShdr = false;
};
} // namespace glimmerkey::instruments
