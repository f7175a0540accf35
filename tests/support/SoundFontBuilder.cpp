/*
 * Turns presets, instruments and samples held in memory into SoundFont 2 bytes in two stages.
 * chunks() lays out the record tables, linked by running indices: a header names its first bag, a
 * bag its first generator and modulator, and a generator can name an instrument or a sample.
 * assemble() then wraps those bodies in the INFO, sdta and pdta lists of one RIFF file. It checks
 * none of the indices, so bodies altered between the stages are written as they stand.
 */
#include "support/SoundFontBuilder.h"

#include <cmath>

namespace glimmerkey::test
{
namespace
{
// Fills a fixed field of 20 bytes. Names are cut at 19 characters, so a zero always ends them.
void writeName (juce::MemoryOutputStream& out, const std::string& name)
{
    char bytes[20] {};
    for (std::size_t i = 0; i < name.size() && i < 19; ++i)
        bytes[i] = name[i];
    out.write (bytes, 20);
}

// The size written leaves out the pad byte: a body of 5 bytes is declared as 5 but takes 14 with
// its header and padding. The id must hold at least four characters.
void writeChunk (juce::MemoryOutputStream& out, const std::string& id, const juce::MemoryBlock& body)
{
    out.write (id.data(), 4);
    out.writeInt ((int) body.getSize());
    out << body;
    if ((body.getSize() & 1) != 0)
        out.writeByte (0);
}

/** Bags, generators and modulators of a list of zones (plus the terminal records). */
void writeZones (const std::vector<std::vector<SoundFontBuilder::Zone>>& owners, const std::vector<SoundFontBuilder::ZoneModulators>& modulators,
                 juce::MemoryOutputStream& bags, juce::MemoryOutputStream& gens, juce::MemoryOutputStream& mods, std::vector<int>& firstBag)
{
    int bag = 0, generator = 0, modulator = 0;
    for (std::size_t o = 0; o < owners.size(); ++o)
    {
        firstBag.push_back (bag);
        for (std::size_t z = 0; z < owners[o].size(); ++z)
        {
            // A bag stores only where its zone starts; the next bag's start is its end. Zones of 2
            // and 1 generators give bags at 0 and 2, and the closing bag at 3.
            bags.writeShort ((short) generator);
            bags.writeShort ((short) modulator);
            for (const auto& g : owners[o][z])
            {
                gens.writeShort ((short) g.op);
                gens.writeShort ((short) g.amount);
            }
            generator += (int) owners[o][z].size();
            // The modulator lists may be shorter than the zone lists; a zone without an entry has
            // no modulators.
            if (o < modulators.size() && z < modulators[o].size())
                for (const auto& m : modulators[o][z])
                {
                    mods.writeShort ((short) m.source);
                    mods.writeShort ((short) m.destination);
                    mods.writeShort (m.amount);
                    mods.writeShort ((short) m.amountSource);
                    mods.writeShort ((short) m.transform);
                    ++modulator;
                }
            ++bag;
        }
    }
    // One entry more than there are owners: the closing headers read it with back() to end the
    // last owner's range.
    firstBag.push_back (bag);
    bags.writeShort ((short) generator);
    bags.writeShort ((short) modulator);
    for (int i = 0; i < 4; ++i) // the terminal generator
        gens.writeByte (0);
    for (int i = 0; i < 10; ++i) // the terminal modulator
        mods.writeByte (0);
}
} // namespace

// With a whole number of cycles the sample after the last would equal the first, so the full
// length loops without a jump. An amplitude of 1 peaks at 32767; more would not fit 16 bits.
std::vector<int16_t> SoundFontBuilder::sine (int length, int cycles, double amplitude)
{
    std::vector<int16_t> data ((std::size_t) length);
    for (int i = 0; i < length; ++i)
        data[(std::size_t) i] = (int16_t) std::lround (amplitude * 32767.0 * std::sin (2.0 * juce::MathConstants<double>::pi * cycles * i / length));
    return data;
}

SoundFontBuilder SoundFontBuilder::simple (int presetCount, uint8_t pitch)
{
    SoundFontBuilder b;
    Sample s;
    s.data = sine (4410, 10); // 100 Hz at 44100 Hz, ten whole cycles
    s.pitch = pitch;
    s.loopStart = 0;
    // The loop end is one past the last looped sample, so this loops all 4410.
    s.loopEnd = 4410;
    b.samples.push_back (s);
    // The format wants sampleID last in an instrument zone, and likewise instrument last in a
    // preset zone.
    b.instruments.push_back ({ "Sine", { { gen (sf2::sampleModes, 1), gen (sf2::sampleID, 0) } } });
    for (int p = 0; p < presetCount; ++p)
        b.presets.push_back ({ "Sine " + std::to_string (p), (uint16_t) p, 0, { { gen (sf2::instrument, 0) } } });
    return b;
}

SoundFontBuilder::Chunks SoundFontBuilder::chunks() const
{
    juce::MemoryOutputStream smpl, shdr;
    uint32_t position = 0;
    int index = 0;
    for (const auto& s : samples)
    {
        for (auto v : s.data)
            smpl.writeShort (v);
        // The format asks for at least 46 zero samples after each sample. position counts them
        // too, so after a first sample of 4410 the second starts at 4456.
        for (int i = 0; i < 46; ++i)
            smpl.writeShort (0);
        writeName (shdr, "S" + std::to_string (index++));
        shdr.writeInt ((int) position);
        shdr.writeInt ((int) (position + s.data.size()));
        // Loop points are relative to their sample in memory but absolute within smpl in the file:
        // a loop from 0 to 4410 in a sample starting at 4456 is written as 4456 to 8866.
        shdr.writeInt ((int) (position + s.loopStart));
        shdr.writeInt ((int) (position + s.loopEnd));
        shdr.writeInt ((int) s.rate);
        shdr.writeByte ((char) s.pitch);
        shdr.writeByte ((char) s.correction);
        shdr.writeShort (0);
        // Type 1 marks a mono sample; the zero before it is the unused link to a stereo partner.
        shdr.writeShort (1);
        position += (uint32_t) s.data.size() + 46;
    }
    writeName (shdr, "EOS");
    // With the 20 bytes of name this fills the 46 bytes of a sample record.
    for (int i = 0; i < 26; ++i)
        shdr.writeByte (0);

    juce::MemoryOutputStream pbag, pgen, pmod, ibag, igen, imod, phdr, inst;
    // Both levels share writeZones, which matches zones and modulators by index, so each pair of
    // lists is filled in step.
    std::vector<std::vector<Zone>> presetZones, instrumentZones;
    std::vector<ZoneModulators> presetModulators, instrumentModulators;
    for (const auto& p : presets)
    {
        presetZones.push_back (p.zones);
        presetModulators.push_back (p.modulators);
    }
    for (const auto& i : instruments)
    {
        instrumentZones.push_back (i.zones);
        instrumentModulators.push_back (i.modulators);
    }
    std::vector<int> presetBags, instrumentBags;
    writeZones (presetZones, presetModulators, pbag, pgen, pmod, presetBags);
    writeZones (instrumentZones, instrumentModulators, ibag, igen, imod, instrumentBags);
    for (std::size_t p = 0; p < presets.size(); ++p)
    {
        writeName (phdr, presets[p].name);
        phdr.writeShort ((short) presets[p].number);
        phdr.writeShort ((short) presets[p].bank);
        phdr.writeShort ((short) presetBags[p]);
        // Three unused 32-bit fields that complete the 38 bytes of a preset header.
        for (int i = 0; i < 12; ++i)
            phdr.writeByte (0);
    }
    writeName (phdr, "EOP");
    phdr.writeShort (0);
    phdr.writeShort (0);
    phdr.writeShort ((short) presetBags.back());
    for (int i = 0; i < 12; ++i)
        phdr.writeByte (0);
    for (std::size_t i = 0; i < instruments.size(); ++i)
    {
        writeName (inst, instruments[i].name);
        inst.writeShort ((short) instrumentBags[i]);
    }
    writeName (inst, "EOI");
    inst.writeShort ((short) instrumentBags.back());
    return { { "smpl", smpl.getMemoryBlock() }, { "phdr", phdr.getMemoryBlock() }, { "pbag", pbag.getMemoryBlock() },
             { "pmod", pmod.getMemoryBlock() }, { "pgen", pgen.getMemoryBlock() }, { "inst", inst.getMemoryBlock() },
             { "ibag", ibag.getMemoryBlock() }, { "imod", imod.getMemoryBlock() }, { "igen", igen.getMemoryBlock() },
             { "shdr", shdr.getMemoryBlock() } };
}

juce::MemoryBlock SoundFontBuilder::assemble (const Chunks& chunks, const char* formType)
{
    juce::MemoryOutputStream info, sdta, pdta;
    juce::MemoryOutputStream ifil;
    ifil.writeShort (2);
    ifil.writeShort (1);
    info.write ("INFO", 4);
    writeChunk (info, "ifil", ifil.getMemoryBlock());
    sdta.write ("sdta", 4);
    pdta.write ("pdta", 4);
    // Any id other than smpl and sm24 goes to pdta, unknown ones included.
    for (const auto& [id, body] : chunks)
        writeChunk (id == "smpl" || id == "sm24" ? sdta : pdta, id, body);

    juce::MemoryOutputStream riff;
    // The form type is part of the RIFF body, so the outer size counts its four bytes.
    riff.write (formType, 4);
    writeChunk (riff, "LIST", info.getMemoryBlock());
    writeChunk (riff, "LIST", sdta.getMemoryBlock());
    writeChunk (riff, "LIST", pdta.getMemoryBlock());
    juce::MemoryOutputStream file;
    writeChunk (file, "RIFF", riff.getMemoryBlock());
    return file.getMemoryBlock();
}

juce::File SoundFontBuilder::write (const juce::File& file) const
{
    const auto data = build();
    file.replaceWithData (data.getData(), data.getSize());
    return file;
}

// Gives the first match, or null when there is none. The pointer leads into `chunks` itself, so
// changes made through it show up when the same chunks are assembled.
juce::MemoryBlock* findChunk (SoundFontBuilder::Chunks& chunks, const std::string& id)
{
    for (auto& [name, body] : chunks)
        if (name == id)
            return &body;
    return nullptr;
}
} // namespace glimmerkey::test
