/*
 * Turns the raw SoundFont tables into presets, each with a flat list of regions ready to play.
 * buildPresets() walks a preset's zones, addInstrument() the zones of the instrument each one
 * names, and addRegion() joins one preset zone with one instrument zone and a sample header. Until
 * that last step a zone is a Region holding the font's own units (timecents, centibels, address
 * offsets). addRegion() then adds the two levels, converts units and bounds the addresses to the
 * sample pool, in that order, since the sums are only right in the font's units. Index ranges
 * taken from the tables are checked before use, and a bad one yields no records.
 */
#include "instruments/soundfont/SoundFontPresetBuilder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace glimmerkey::instruments
{
namespace
{
using Region = SoundFontEngine::Region;
using Envelope = SoundFontEngine::EnvelopeParams;

// The values are the format's generator numbers, compared directly with the stored operation, so
// they must not be renumbered. Numbers left out here are ignored by applyGenerator().
enum Generator : uint16_t
{
    startAddrsOffset = 0, endAddrsOffset = 1, startloopAddrsOffset = 2, endloopAddrsOffset = 3,
    startAddrsCoarseOffset = 4, modLfoToPitch = 5, vibLfoToPitch = 6, modEnvToPitch = 7, initialFilterFc = 8,
    initialFilterQ = 9, modLfoToFilterFc = 10, modEnvToFilterFc = 11, endAddrsCoarseOffset = 12,
    modLfoToVolume = 13, pan = 17, delayModLfo = 21, freqModLfo = 22, delayVibLfo = 23, freqVibLfo = 24,
    delayModEnv = 25, attackModEnv = 26, holdModEnv = 27, decayModEnv = 28, sustainModEnv = 29,
    releaseModEnv = 30, keynumToModEnvHold = 31, keynumToModEnvDecay = 32, delayVolEnv = 33, attackVolEnv = 34,
    holdVolEnv = 35, decayVolEnv = 36, sustainVolEnv = 37, releaseVolEnv = 38, keynumToVolEnvHold = 39,
    keynumToVolEnvDecay = 40, instrument = 41, keyRange = 43, velRange = 44, startloopAddrsCoarseOffset = 45,
    initialAttenuation = 48, endloopAddrsCoarseOffset = 50, coarseTune = 51, fineTune = 52, sampleID = 53,
    sampleModes = 54, scaleTuning = 56, exclusiveClass = 57, overridingRootKey = 58
};

/** Address offsets add up in unsigned arithmetic (a wrap is defined); the sample header step reads
    them back as signed. */
void addAddress (uint32_t& field, int64_t amount) noexcept { field += (uint32_t) amount; }
// An offset of -5 is held as 4294967291 and comes back as -5, which lets unsigned address fields
// carry negative offsets until addRegion() resolves them.
int64_t signedAddress (uint32_t field) noexcept { return (int64_t) (int32_t) field; }

// Timecents are 1200 to the doubling: 0 is one second, 1200 two seconds, -1200 half a second.
// Anything below -11950, about a millisecond, counts as no time, and SoundFontEnvelope then skips
// the segment.
float seconds (float timecents) noexcept
{
    return timecents < -11950.0f ? 0.0f : (float) std::exp2 (timecents / 1200.0);
}

/** The format's own reading: -12000 timecents, the shortest, is a millisecond. The modulation
    envelope keeps it, as the instant of a pitch or cutoff sweep depends on it: layers of one note
    whose sweeps land a millisecond apart sound a different phase apart, and their sum changes. */
float formatSeconds (float timecents) noexcept
{
    // The floor gives 2^-10, about 0.00098 s, so a result is never zero, unlike that of seconds().
    return (float) std::exp2 (std::max (timecents, -12000.0f) / 1200.0);
}

template <typename T>
T sumClamped (T a, T b, T lo, T hi) noexcept
{
    return std::clamp ((T) (a + b), lo, hi);
}

/** Envelope field of the generator, or null. */
float* envelopeField (Region& r, uint16_t op) noexcept
{
    // These amounts all go in as plain signed numbers, which is why applyGenerator() can store
    // them through one pointer without a case for each.
    switch (op)
    {
        case delayModEnv: return &r.modEnv.delay;
        case attackModEnv: return &r.modEnv.attack;
        case holdModEnv: return &r.modEnv.hold;
        case decayModEnv: return &r.modEnv.decay;
        case sustainModEnv: return &r.modEnv.sustain;
        case releaseModEnv: return &r.modEnv.release;
        case keynumToModEnvHold: return &r.modEnv.keynumToHold;
        case keynumToModEnvDecay: return &r.modEnv.keynumToDecay;
        case delayVolEnv: return &r.ampEnv.delay;
        case attackVolEnv: return &r.ampEnv.attack;
        case holdVolEnv: return &r.ampEnv.hold;
        case decayVolEnv: return &r.ampEnv.decay;
        case sustainVolEnv: return &r.ampEnv.sustain;
        case releaseVolEnv: return &r.ampEnv.release;
        case keynumToVolEnvHold: return &r.ampEnv.keynumToHold;
        case keynumToVolEnvDecay: return &r.ampEnv.keynumToDecay;
        default: return nullptr;
    }
}

/** The amount field of a default modulator the engine plays, when `m` is one of them (same
    sources, destination and transform); else null. */
float* defaultModulatorAmount (Region& r, const SoundFontHydra::Modulator& m) noexcept
{
    if (m.amountSource != 0 || m.transform != 0)
        return nullptr;
    // Source words: curve type << 10 | polarity << 9 | direction << 8 | CC flag << 7 | index.
    constexpr uint16_t velocityConcaveNegative = 0x0502, velocityLinearNegative = 0x0102, modWheel = 0x0081;
    // 0x0502 splits into curve type 1 (0x0400), polarity 0, direction 1 (0x0100), no CC flag and
    // index 2, the note-on velocity. 0x0081 is the CC flag (0x0080) with controller 1.
    if (m.source == velocityConcaveNegative && m.destination == initialAttenuation)
        return &r.velocityToAttenuation;
    if (m.source == velocityLinearNegative && m.destination == initialFilterFc)
        return &r.velocityToFilterFc;
    if (m.source == modWheel && m.destination == vibLfoToPitch)
        return &r.modWheelToVibrato;
    // Any other modulator has no effect: applyModulators() passes over a null.
    return nullptr;
}

// Works on timecents, so it must run before convertEnvelope(). Sustain is left to
// mergeGenerators(), because its upper bound differs between the two envelopes.
void mergeEnvelope (Envelope& e, const Envelope& p) noexcept
{
    e.delay = sumClamped (e.delay, p.delay, -12000.0f, 5000.0f);
    e.attack = sumClamped (e.attack, p.attack, -12000.0f, 8000.0f);
    e.hold = sumClamped (e.hold, p.hold, -12000.0f, 5000.0f);
    e.decay = sumClamped (e.decay, p.decay, -12000.0f, 8000.0f);
    e.release = sumClamped (e.release, p.release, -12000.0f, 8000.0f);
    e.keynumToHold = sumClamped (e.keynumToHold, p.keynumToHold, -1200.0f, 1200.0f);
    e.keynumToDecay = sumClamped (e.keynumToDecay, p.keynumToDecay, -1200.0f, 1200.0f);
}
} // namespace

SoundFontPresetBuilder::SoundFontPresetBuilder (const SoundFontHydra& tables, uint32_t sampleCount)
    : hydra (tables), poolSize (sampleCount)
{
}

// Preset generators are offsets added to the instrument's values, so a preset zone starts from
// zero wherever mergeGenerators() adds. Starting from an instrument's defaults instead would count
// them twice in every region.
Region SoundFontPresetBuilder::presetLevelDefaults()
{
    Region r;
    r.pitchKeycenter = 0;
    r.pitchKeytrack = 0;
    r.initialFilterFc = 0;
    r.delayModLfo = 0.0f;
    r.delayVibLfo = 0.0f;
    r.ampEnv = r.modEnv = Envelope { 0, 0, 0, 0, 0, 0, 0, 0 };
    // A preset's modulators add to the instrument's.
    r.velocityToAttenuation = r.velocityToFilterFc = r.modWheelToVibrato = 0.0f;
    return r;
}

void SoundFontPresetBuilder::applyModulators (Region& r, const std::vector<SoundFontHydra::Modulator>& modulators, std::size_t begin,
                                              std::size_t end)
{
    // An amount replaces the one the zone holds, so the last matching modulator wins, and a zone's
    // own beats the one copied from the global zone. Amounts are summed only across the preset and
    // instrument levels, in mergeGenerators().
    for (std::size_t i = begin; i < end && i < modulators.size(); ++i)
        if (auto* amount = defaultModulatorAmount (r, modulators[i]))
            *amount = (float) modulators[i].amount;
}

void SoundFontPresetBuilder::applyGenerator (Region& r, const SoundFontHydra::Generator& g)
{
    // The signed reading suits most generators. The ranges, the sample mode and the exclusive
    // class go back to the stored word, where a sign would distort the value.
    const int a = g.signedAmount();
    if (auto* field = envelopeField (r, g.operation))
    {
        *field = (float) a;
        return;
    }
    switch (g.operation)
    {
        case startAddrsOffset: addAddress (r.offset, a); break;
        case endAddrsOffset: addAddress (r.end, a); break;
        case startloopAddrsOffset: addAddress (r.loopStart, a); break;
        case endloopAddrsOffset: addAddress (r.loopEnd, a); break;
        // A coarse step is 32768 samples and lands in the same field as the fine offset: coarse 3
        // with fine 100 gives 98404. The product is formed in 64 bits.
        case startAddrsCoarseOffset: addAddress (r.offset, (int64_t) a * 32768); break;
        case endAddrsCoarseOffset: addAddress (r.end, (int64_t) a * 32768); break;
        case startloopAddrsCoarseOffset: addAddress (r.loopStart, (int64_t) a * 32768); break;
        case endloopAddrsCoarseOffset: addAddress (r.loopEnd, (int64_t) a * 32768); break;
        case modLfoToPitch: r.modLfoToPitch = a; break;
        case vibLfoToPitch: r.vibLfoToPitch = a; break;
        case modEnvToPitch: r.modEnvToPitch = a; break;
        case initialFilterFc: r.initialFilterFc = a; break;
        case initialFilterQ: r.initialFilterQ = a; break;
        case modLfoToFilterFc: r.modLfoToFilterFc = a; break;
        case modEnvToFilterFc: r.modEnvToFilterFc = a; break;
        case modLfoToVolume: r.modLfoToVolume = a; break;
        case pan: r.pan = (float) a; break;
        case delayModLfo: r.delayModLfo = (float) a; break;
        case freqModLfo: r.freqModLfo = a; break;
        case delayVibLfo: r.delayVibLfo = (float) a; break;
        case freqVibLfo: r.freqVibLfo = a; break;
        // The low byte is the lower bound and the high byte the upper: 0x7F3C means keys 60 to
        // 127.
        case keyRange: r.loKey = g.low(); r.hiKey = g.high(); break;
        case velRange: r.loVel = g.low(); r.hiVel = g.high(); break;
        case initialAttenuation: r.attenuation = (float) a; break;
        case coarseTune: r.transpose = a; break;
        case fineTune: r.tune = a; break;
        case sampleModes:
        {
            // Only the low two bits count. Mode 1 gives 1, mode 3 gives 2, and modes 0 and 2 both
            // give 0, no loop.
            const int mode = g.amount & 3;
            r.loopMode = mode == 1 ? 1 : (mode == 3 ? 2 : 0);
            break;
        }
        case scaleTuning: r.pitchKeytrack = a; break;
        case exclusiveClass: r.group = g.amount; break;
        case overridingRootKey: r.pitchKeycenter = a; break;
        default: break; // effects sends, keynum, velocity, unused and reserved numbers
    }
}

// Adds the preset's values in `p` to the instrument's in `r`, bounding each sum. Pan and
// attenuation also change unit here, so this may run only once per region. Key and velocity ranges
// are intersected by addRegion() instead, while root key, loop mode and exclusive class stay the
// instrument's: a preset zone that sets them changes nothing.
void SoundFontPresetBuilder::mergeGenerators (Region& r, const Region& p)
{
    addAddress (r.offset, signedAddress (p.offset));
    addAddress (r.end, signedAddress (p.end));
    addAddress (r.loopStart, signedAddress (p.loopStart));
    addAddress (r.loopEnd, signedAddress (p.loopEnd));
    r.modLfoToPitch = sumClamped (r.modLfoToPitch, p.modLfoToPitch, -12000, 12000);
    r.vibLfoToPitch = sumClamped (r.vibLfoToPitch, p.vibLfoToPitch, -12000, 12000);
    r.modEnvToPitch = sumClamped (r.modEnvToPitch, p.modEnvToPitch, -12000, 12000);
    r.modLfoToFilterFc = sumClamped (r.modLfoToFilterFc, p.modLfoToFilterFc, -12000, 12000);
    r.modEnvToFilterFc = sumClamped (r.modEnvToFilterFc, p.modEnvToFilterFc, -12000, 12000);
    // The instrument's cutoff is absolute and the preset's a shift that starts at 0, so the bounds
    // apply to the sum: 13000 with a shift of 1000 stops at 13500.
    r.initialFilterFc = sumClamped (r.initialFilterFc, p.initialFilterFc, 1500, 13500);
    r.initialFilterQ = sumClamped (r.initialFilterQ, p.initialFilterQ, 0, 960);
    r.modLfoToVolume = sumClamped (r.modLfoToVolume, p.modLfoToVolume, -960, 960);
    r.freqModLfo = sumClamped (r.freqModLfo, p.freqModLfo, -16000, 4500);
    r.freqVibLfo = sumClamped (r.freqVibLfo, p.freqVibLfo, -16000, 4500);
    // Pan is stored in tenths of a percent: an instrument at 300 and a preset at 100 give 0.4, and
    // a sum of 500 or more is fully to one side at 0.5.
    r.pan = std::clamp ((r.pan + p.pan) * 0.001f, -0.5f, 0.5f);
    r.delayModLfo = sumClamped (r.delayModLfo, p.delayModLfo, -12000.0f, 5000.0f);
    r.delayVibLfo = sumClamped (r.delayVibLfo, p.delayVibLfo, -12000.0f, 5000.0f);
    mergeEnvelope (r.modEnv, p.modEnv);
    mergeEnvelope (r.ampEnv, p.ampEnv);
    r.modEnv.sustain = sumClamped (r.modEnv.sustain, p.modEnv.sustain, 0.0f, 1000.0f);
    r.ampEnv.sustain = sumClamped (r.ampEnv.sustain, p.ampEnv.sustain, 0.0f, 1440.0f);
    // Centibels taken as hundredths of a decibel: the instrument's level rule, not the format's.
    r.attenuation = std::clamp ((r.attenuation + p.attenuation) * 0.01f, 0.0f, 14.4f);
    // Bounds for the tuning sums: a font's sums past them (a coarse tune of 1000 semitones, a key
    // tracking of 12 octaves per key) play nothing a user could hear. The fine tune is bounded as
    // widely as the coarse one, since a preset's and an instrument's fine tunes of up to 99 cents
    // each add up to more than a semitone, and that pitch is the font's.
    r.transpose = sumClamped (r.transpose, p.transpose, -120, 120);
    r.tune = sumClamped (r.tune, p.tune, -12000, 12000);
    r.pitchKeytrack = sumClamped (r.pitchKeytrack, p.pitchKeytrack, 0, 1200);
    // The preset side starts at 0, so without a preset modulator the instrument's amount stays as
    // it is, apart from the bounds.
    r.velocityToAttenuation = std::clamp (r.velocityToAttenuation + p.velocityToAttenuation, -1440.0f, 1440.0f);
    r.velocityToFilterFc = std::clamp (r.velocityToFilterFc + p.velocityToFilterFc, -12000.0f, 12000.0f);
    r.modWheelToVibrato = std::clamp (r.modWheelToVibrato + p.modWheelToVibrato, -12000.0f, 12000.0f);
}

// Expects merged timecents and leaves seconds, with sustain as a level from 0 to 1. Running it
// twice on one envelope would read seconds as timecents.
void SoundFontPresetBuilder::convertEnvelope (Envelope& e, bool amplitude)
{
    // The volume envelope's shortest segments take no time (a note sounds at once); its release
    // of no length is the quick end.
    const auto segment = amplitude ? seconds : formatSeconds;
    e.delay = segment (e.delay);
    e.attack = segment (e.attack);
    // Both envelopes use seconds() here: a shortest release becomes 0, which
    // SoundFontEnvelope::nextSegment() takes as the quick end.
    e.release = seconds (e.release);
    // With key tracking the length depends on the note, so hold and decay stay in timecents and
    // SoundFontEnvelope::setup() converts them per key. A hold of -1200 with 100 per key gives 1 s
    // at key 48, as 12 * 100 - 1200 is 0. Converting here as well would do it twice.
    if (e.keynumToHold == 0.0f)
        e.hold = segment (e.hold);
    if (e.keynumToDecay == 0.0f)
        e.decay = segment (e.decay);
    // Sustain is stored as a drop from full level. For the volume envelope it is in centibels: 200
    // is 20 dB down, a level of 0.1, and from 1000 on it is silence. For the modulation envelope
    // it is in tenths of a percent: 250 leaves 0.75.
    const float s = std::max (0.0f, e.sustain);
    if (amplitude)
        e.sustain = s >= 1000.0f ? 0.0f : (float) std::pow (10.0, -s / 200.0);
    else
        e.sustain = 1.0f - s / 1000.0f;
}

SoundFontPresetBuilder::Range SoundFontPresetBuilder::zoneRange (const std::vector<SoundFontHydra::Bag>& bags, std::size_t bag, std::size_t count,
                                                                  uint16_t SoundFontHydra::Bag::*first) const
{
    // A bag's records end where the next bag's begin, so the last bag, the terminal record, only
    // closes the one before it and has no range of its own.
    if (bag + 1 >= bags.size())
        return {};
    const std::size_t begin = bags[bag].*first, end = bags[bag + 1].*first;
    // Indices come straight from the font. A range that runs backwards or past the `count` records
    // of the table is dropped whole; equal indices are valid and mean a zone without records.
    if (end < begin || end > count)
        return {};
    return { begin, end };
}

// The same rule one level up, for preset headers and instruments alike: the next record's bagIndex
// closes this one's zones. `index` may come from a generator's amount, so one at or past the
// terminal record gives no zones.
template <typename Records>
SoundFontPresetBuilder::Range SoundFontPresetBuilder::bagsOf (const Records& records, std::size_t index,
                                                               std::size_t bagCount) const
{
    if (index + 1 >= records.size())
        return {};
    const std::size_t begin = records[index].bagIndex, end = records[index + 1].bagIndex;
    if (end < begin || end > bagCount)
        return {};
    return { begin, end };
}

std::vector<SoundFontEngine::Preset> SoundFontPresetBuilder::buildPresets()
{
    const auto& headers = hydra.presetHeaders;
    // The last header is the terminal record and makes no preset; an empty table must not wrap to
    // a huge count.
    const std::size_t count = headers.empty() ? 0 : headers.size() - 1;
    std::vector<std::size_t> order (count);
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    // Positions are sorted instead of headers, because bagsOf() needs each header's neighbour in
    // file order. Headers (bank, preset) (0, 5), (128, 0), (0, 1) give the order 2, 0, 1, and
    // duplicates keep their file order.
    std::stable_sort (order.begin(), order.end(), [&headers] (std::size_t a, std::size_t b) {
        if (headers[a].bank != headers[b].bank)
            return headers[a].bank < headers[b].bank;
        return headers[a].preset < headers[b].preset;
    });

    std::vector<SoundFontEngine::Preset> presets (count);
    for (std::size_t place = 0; place < count; ++place)
    {
        const std::size_t i = order[place];
        auto& preset = presets[place];
        preset.name = headers[i].name;
        preset.presetNumber = headers[i].preset;
        preset.bank = headers[i].bank;

        const auto bags = bagsOf (headers, i, hydra.presetBags.size());
        Region global = presetLevelDefaults();
        for (std::size_t bag = bags.begin; bag < bags.end; ++bag)
        {
            // Each zone starts as a copy of the global one, so its own generators override what it
            // inherits without touching the other zones.
            Region zone = global;
            bool hasInstrument = false;
            const auto mods = zoneRange (hydra.presetBags, bag, hydra.presetModulators.size(), &SoundFontHydra::Bag::modulatorIndex);
            // Modulators go first because an instrument generator hands the zone on at once; an
            // amount set after it would miss those regions.
            applyModulators (zone, hydra.presetModulators, mods.begin, mods.end);
            const auto gens = zoneRange (hydra.presetBags, bag, hydra.presetGenerators.size(), &SoundFontHydra::Bag::generatorIndex);
            for (std::size_t g = gens.begin; g < gens.end; ++g)
            {
                const auto& generator = hydra.presetGenerators[g];
                if (generator.operation == instrument)
                {
                    hasInstrument = true;
                    // The zone is used as it stands at this point, so generators that follow the
                    // instrument in the same bag do not reach its regions.
                    addInstrument (preset.regions, zone, generator.amount);
                }
                else
                {
                    applyGenerator (zone, generator);
                }
            }
            // Only a first zone that names no instrument is global. A later zone without one
            // produces no regions and is dropped.
            if (bag == bags.begin && ! hasInstrument)
                global = zone;
        }
        preset.regions.shrink_to_fit();
    }
    return presets;
}

// Appends to `out` one region for each sample generator that addRegion() accepts, all under the
// same preset zone. An index past the instruments gives an empty bag range and adds nothing.
void SoundFontPresetBuilder::addInstrument (std::vector<Region>& out, const Region& presetZone,
                                            std::size_t index) const
{
    const auto bags = bagsOf (hydra.instruments, index, hydra.instrumentBags.size());
    // Instrument values are absolute, so this starts from Region's own defaults and not from the
    // zeroed preset level.
    Region global;
    for (std::size_t bag = bags.begin; bag < bags.end; ++bag)
    {
        Region zone = global;
        bool hasSample = false;
        const auto mods = zoneRange (hydra.instrumentBags, bag, hydra.instrumentModulators.size(), &SoundFontHydra::Bag::modulatorIndex);
        applyModulators (zone, hydra.instrumentModulators, mods.begin, mods.end);
        const auto gens = zoneRange (hydra.instrumentBags, bag, hydra.instrumentGenerators.size(), &SoundFontHydra::Bag::generatorIndex);
        for (std::size_t g = gens.begin; g < gens.end; ++g)
        {
            const auto& generator = hydra.instrumentGenerators[g];
            if (generator.operation == sampleID)
            {
                // Set before the index is checked: a first zone that names an invalid sample must
                // not pass for a global zone and lend its settings to the others.
                hasSample = true;
                // The last sample header is the terminal record, never a sample.
                if ((std::size_t) generator.amount + 1 < hydra.sampleHeaders.size())
                    addRegion (out, zone, presetZone, hydra.sampleHeaders[generator.amount]);
            }
            else
            {
                applyGenerator (zone, generator);
            }
        }
        if (bag == bags.begin && ! hasSample)
            global = zone;
    }
}

void SoundFontPresetBuilder::addRegion (std::vector<Region>& out, const Region& instrumentZone,
                                        const Region& presetZone, const SoundFontHydra::SampleHeader& sample) const
{
    const Region& p = presetZone;
    // Zones that share no key or no velocity never sound together: instrument keys 0 to 60 under a
    // preset zone of 61 to 127 make no region. Past this test the intersection below cannot be
    // empty through a mismatch of the two zones.
    if (instrumentZone.loKey > p.hiKey || p.loKey > instrumentZone.hiKey || instrumentZone.loVel > p.hiVel
        || p.loVel > instrumentZone.hiVel)
        return;
    // A sample without a rate has no pitch to play at (and would divide by zero when switching).
    if (sample.sampleRate == 0)
        return;

    Region r = instrumentZone;
    r.loKey = std::max (r.loKey, p.loKey);
    r.hiKey = std::min (r.hiKey, p.hiKey);
    r.loVel = std::max (r.loVel, p.loVel);
    r.hiVel = std::min (r.hiVel, p.hiVel);
    // Merging comes first, since it adds timecents and centibels, and the conversions below need
    // the finished sums.
    mergeGenerators (r, p);
    convertEnvelope (r.ampEnv, true);
    convertEnvelope (r.modEnv, false);
    r.delayModLfo = seconds (r.delayModLfo);
    r.delayVibLfo = seconds (r.delayVibLfo);

    // Addresses are worked out in signed 64 bits, so a negative offset or a start near the top of
    // the 32-bit range cannot wrap before it is clamped.
    const int64_t pool = poolSize;
    int64_t offset = signedAddress (r.offset) + sample.start;
    int64_t end = signedAddress (r.end) + sample.end;
    int64_t loopStart = signedAddress (r.loopStart) + sample.startLoop;
    // The loop end moves back by one, from 500 to 499, except when the header holds 0, which has
    // nothing to step back from.
    int64_t loopEnd = signedAddress (r.loopEnd) + sample.endLoop - (sample.endLoop > 0 ? 1 : 0);
    // The end moves forward by one: 1000 in a pool of 5000 becomes 1001. A sum of 0, or one at or
    // past the pool's size, runs to the end of the pool.
    end = (end != 0 && end < pool) ? end + 1 : pool;
    // Everything stays inside the pool, the range is never empty and the loop lies within it.
    offset = std::clamp<int64_t> (offset, 0, pool);
    end = std::clamp<int64_t> (end, 0, pool);
    // Besides dropping empty regions, this ensures that end - 1 is not below offset, which
    // std::clamp requires of its bounds in the two calls that follow.
    if (offset >= end)
        return;
    loopStart = std::clamp<int64_t> (loopStart, offset, end - 1);
    loopEnd = std::clamp<int64_t> (loopEnd, offset, end - 1);
    // The clamped values lie between 0 and the pool size, so narrowing them loses nothing. From
    // here on the fields hold absolute pool positions instead of offsets.
    r.offset = (uint32_t) offset;
    r.end = (uint32_t) end;
    r.loopStart = (uint32_t) loopStart;
    r.loopEnd = (uint32_t) loopEnd;

    if (r.pitchKeycenter > 127)
        r.pitchKeycenter = 127;
    // A negative root key means the zone sets none, so the sample header's pitch is used: 72 stays
    // 72, while 200 becomes 60.
    if (r.pitchKeycenter < 0)
        // 255 marks an unpitched sample; the format plays those (and any other value past 127) at 60.
        r.pitchKeycenter = sample.originalPitch <= 127 ? sample.originalPitch : 60;
    r.pitchCorrection = sample.pitchCorrection;
    r.sampleRate = sample.sampleRate;
    out.push_back (r);
}
} // namespace glimmerkey::instruments
