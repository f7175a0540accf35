#pragma once

#include "instruments/soundfont/SoundFontEngine.h"
#include "instruments/soundfont/SoundFontHydra.h"

namespace glimmerkey::instruments
{
/** Turns a font's tables into the engine's sorted presets, each a list of playable regions.

    The tables come from strangers: every index is checked against its table, a zone whose bag or
    generator range runs backwards is empty, and a region is kept only when its sample has a
    sample rate and a non-empty range inside the pool (its loop is kept inside that range). Regions
    are appended as they are found, so the number of regions can never disagree with what was
    reserved for them. */
class SoundFontPresetBuilder
{
public:
    SoundFontPresetBuilder (const SoundFontHydra& tables, uint32_t sampleCount);

    /** The presets sorted by bank, then preset number, then file order. May throw bad_alloc. */
    std::vector<SoundFontEngine::Preset> buildPresets();

    /** Applies one generator to a zone's values (the single form). */
    static void applyGenerator (SoundFontEngine::Region& region, const SoundFontHydra::Generator& generator);
    /** Adds a preset zone's values onto an instrument region (the merge form). */
    static void mergeGenerators (SoundFontEngine::Region& region, const SoundFontEngine::Region& presetZone);
    /** Turns an envelope's timecents and sustain units into seconds and levels. */
    static void convertEnvelope (SoundFontEngine::EnvelopeParams& envelope, bool amplitude);
    /** A preset-level zone before any generator: everything 0, full key and velocity ranges. */
    static SoundFontEngine::Region presetLevelDefaults();
    /** Sets the region's default-modulator amounts that the zone's modulators [begin, end) name
        (a local zone's replace its global zone's; the preset's add to the instrument's later). */
    static void applyModulators (SoundFontEngine::Region& region, const std::vector<SoundFontHydra::Modulator>& modulators,
                                 std::size_t begin, std::size_t end);

private:
    struct Range
    {
        std::size_t begin = 0, end = 0;
    };
    /** The generators (`first` = Bag::generatorIndex) or modulators of bag `bag`, of `count` in
        their table; empty when it points outside the tables or runs backwards. */
    Range zoneRange (const std::vector<SoundFontHydra::Bag>& bags, std::size_t bag, std::size_t count, uint16_t SoundFontHydra::Bag::*first) const;
    /** The bags of record `index` of a table whose records carry a bag index. */
    template <typename Records>
    Range bagsOf (const Records& records, std::size_t index, std::size_t bagCount) const;

    void addInstrument (std::vector<SoundFontEngine::Region>& out, const SoundFontEngine::Region& presetZone,
                        std::size_t instrument) const;
    void addRegion (std::vector<SoundFontEngine::Region>& out, const SoundFontEngine::Region& instrumentZone,
                    const SoundFontEngine::Region& presetZone, const SoundFontHydra::SampleHeader& sample) const;

    const SoundFontHydra& hydra;
    uint32_t poolSize;
};
} // namespace glimmerkey::instruments
