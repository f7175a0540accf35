/*
 * Feeds in-memory SoundFont bytes to the loader and checks what comes out, from a plain font to
 * deliberately broken ones. The builder describes samples, instruments and presets as objects. A
 * test edits those, or turns them into chunks or final bytes and patches these directly where the
 * damage lies in a stored index or size. Damage to the file structure must yield a null font,
 * while a bad table entry must only cost the regions that depend on it. Fonts that load from
 * damaged input are also rendered through playSome, since a bad offset may do no harm until a
 * voice reads it.
 */
#include "instruments/soundfont/MemoryFont.h"
#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace glimmerkey;
using test::SoundFontBuilder;
using B = SoundFontBuilder;
namespace sf2 = test::sf2;

namespace
{
// Stores the low byte first whatever the host's byte order, as RIFF sizes need. It overwrites in
// place and neither grows the block nor checks bounds, so the caller must ensure that at + 4 does
// not exceed the block size.
void putU32 (juce::MemoryBlock& block, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        block[at + (std::size_t) i] = (char) ((v >> (8 * i)) & 0xff);
}
// The 16-bit counterpart, used for the index fields of the preset and instrument tables: 999
// (0x03e7) is stored as e7 03. The caller must ensure that both bytes lie inside the block.
void putU16 (juce::MemoryBlock& block, std::size_t at, uint16_t v)
{
    block[at] = (char) (v & 0xff);
    block[at + 1] = (char) (v >> 8);
}

/** Plays a few notes with bends through whatever loaded, so hostile regions are rendered too. */
void playSome (instruments::SoundFontEngine& engine)
{
    engine.outputSampleRate = 48000.0f;
    engine.maxVoices = 16;
    engine.reserveVoices (16);
    engine.buildLevelTable();
    engine.switchingEnabled = 1;
    auto* channel = engine.channel (0);
    // A fatal assertion in a helper leaves only the helper. The calling test carries on with its
    // next font, though it is marked as failed.
    ASSERT_NE (channel, nullptr);
    // Two floats for each of the 256 frames requested per render call; raising the frame count
    // below means enlarging this too.
    std::vector<float> out (2 * 256);
    // A font that loaded with no presets starts no notes, yet still goes through the render calls.
    // The keys are the lowest, a middle and the highest MIDI note, so the pitch ratios reach their
    // extremes.
    for (int p = 0; p < std::min (engine.presetCount(), 3); ++p)
        for (int key : { 0, 60, 127 })
            engine.noteOn (p, key, 1.0f);
    for (int block = 0; block < 8; ++block)
    {
        // Steps through 0, 2000, up to 14000, so the bend passes the 14-bit centre of 8192 between
        // the fifth and sixth blocks. The modulo keeps the value in range if the loop is made
        // longer. The field is written directly, so applyChannelPitch has to follow.
        channel->pitchWheel = (uint16_t) (block * 2000 % 16384);
        engine.applyChannelPitch (0);
        engine.renderFloat (out.data(), 256);
    }
    // Controller 123 is MIDI's "all notes off"; the extra block after it renders the voices once
    // more after that message.
    engine.channelControl (0, 123, 0);
    engine.renderFloat (out.data(), 256);
}
} // namespace

TEST (SoundFontParser, ReadsPresetsRegionsAndSamples)
{
    auto b = B::simple (1, 60);
    // The lowest 16-bit value, which has no positive counterpart. Scaling by 32767 takes it
    // slightly below -1, which the sampleAt check relies on.
    b.samples[0].data[0] = -32768;
    const auto font = test::loadFont (b.build());
    ASSERT_NE (font, nullptr);
    ASSERT_EQ (font->presetCount(), 1);
    ASSERT_EQ (font->presets[0].regions.size(), 1u);
    const auto& r = font->presets[0].regions[0];
    EXPECT_EQ (r.sampleRate, 44100u);
    EXPECT_EQ (r.offset, 0u);
    EXPECT_EQ (r.end, 4411u); // the header's end plus one
    EXPECT_EQ (r.loopStart, 0u);
    EXPECT_EQ (r.loopEnd, 4409u); // the last sample of the loop
    EXPECT_EQ (r.loopMode, 1);
    EXPECT_EQ (r.pitchKeycenter, 60);
    EXPECT_EQ (r.initialFilterFc, 13500);
    // By the formula this would be 2^(-12000/1200), about 1 ms, but the shortest time is expected
    // to become exactly zero.
    EXPECT_FLOAT_EQ (r.ampEnv.attack, 0.0f); // -12000 timecents
    EXPECT_FLOAT_EQ (r.ampEnv.sustain, 1.0f);
    EXPECT_LT (font->sampleAt (0), -1.0f); // -32768 / 32767
    // The 4410 frames of the sample are followed by 46 more points in the data, so a second sample
    // would start at 4456.
    EXPECT_EQ (font->sampleCount(), 4410u + 46u);
}

TEST (SoundFontParser, GeneratorsCombineAsTheInstrumentRules)
{
    struct Case
    {
        const char* name;
        B::Zone presetZone, instrumentZone;
        // The at (0) calls throw if no region was made, which fails the test instead of reading an
        // empty vector. The range case asserts the size first, so plain indexing is enough there.
        std::function<void (const std::vector<instruments::SoundFontEngine::Region>&)> check;
    };
    // Preset and instrument amounts are added before scaling and limiting. Attenuation 1000 + 1000
    // would give 20 and is held at 14.4, a limit neither amount reaches alone. Pan -200 - 500
    // would give -0.7 and stops at -0.5. The cutoff starts from the default 13500, so -13000
    // leaves 500, which is raised to 1500. Sustain 200 gives 10^(-200/200) = 0.1, and release 1200
    // gives 2^(1200/1200) = 2 seconds.
    const std::vector<Case> cases {
        { "key ranges intersect", { B::range (sf2::keyRange, 60, 72) }, { B::range (sf2::keyRange, 70, 80) },
          [] (auto& regions) {
              ASSERT_EQ (regions.size(), 1u);
              EXPECT_EQ (regions[0].loKey, 70);
              EXPECT_EQ (regions[0].hiKey, 72);
          } },
        { "key ranges apart", { B::range (sf2::keyRange, 60, 65) }, { B::range (sf2::keyRange, 70, 80) },
          [] (auto& regions) { EXPECT_TRUE (regions.empty()); } },
        { "attenuation in hundredths of a decibel", {}, { B::gen (sf2::initialAttenuation, 100) },
          [] (auto& regions) { EXPECT_FLOAT_EQ (regions.at (0).attenuation, 1.0f); } },
        { "attenuation clamped", { B::gen (sf2::initialAttenuation, 1000) }, { B::gen (sf2::initialAttenuation, 1000) },
          [] (auto& regions) { EXPECT_FLOAT_EQ (regions.at (0).attenuation, 14.4f); } },
        { "sample mode 2 does not loop", {}, { B::gen (sf2::sampleModes, 2) },
          [] (auto& regions) { EXPECT_EQ (regions.at (0).loopMode, 0); } },
        { "sample mode 3 loops until release", {}, { B::gen (sf2::sampleModes, 3) },
          [] (auto& regions) { EXPECT_EQ (regions.at (0).loopMode, 2); } },
        { "tuning adds up", { B::gen (sf2::coarseTune, 2), B::gen (sf2::fineTune, -10) }, { B::gen (sf2::coarseTune, 1), B::gen (sf2::fineTune, 30) },
          [] (auto& regions) {
              // Semitones and cents are summed separately: 2 + 1 and -10 + 30. The next case shows
              // that cents are not carried over, as 80 + 50 stays 130.
              EXPECT_EQ (regions.at (0).transpose, 3);
              EXPECT_EQ (regions.at (0).tune, 20);
          } },
        { "fine tunes add past a semitone", { B::gen (sf2::fineTune, 80) }, { B::gen (sf2::fineTune, 50) },
          [] (auto& regions) { EXPECT_EQ (regions.at (0).tune, 130); } },
        { "pan summed and scaled", { B::gen (sf2::pan, -200) }, { B::gen (sf2::pan, -500) },
          [] (auto& regions) { EXPECT_FLOAT_EQ (regions.at (0).pan, -0.5f); } },
        { "overriding root key", {}, { B::gen (sf2::overridingRootKey, 72) },
          [] (auto& regions) { EXPECT_EQ (regions.at (0).pitchKeycenter, 72); } },
        { "filter cutoff clamped to 1500", { B::gen (sf2::initialFilterFc, -13000) }, {},
          [] (auto& regions) { EXPECT_EQ (regions.at (0).initialFilterFc, 1500); } },
        { "sustain in centibels becomes a gain", {}, { B::gen (sf2::sustainVolEnv, 200) },
          [] (auto& regions) { EXPECT_NEAR (regions.at (0).ampEnv.sustain, 0.1f, 1e-6f); } },
        { "release in timecents becomes seconds", {}, { B::gen (sf2::releaseVolEnv, 1200) },
          [] (auto& regions) { EXPECT_FLOAT_EQ (regions.at (0).ampEnv.release, 2.0f); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto b = B::simple();
        auto instrumentZone = c.instrumentZone;
        // The sampleID generator must close an instrument zone, as the instrument generator must
        // close a preset zone; a first zone without it would count as a global zone. Hence both
        // are appended after the generators of the case.
        instrumentZone.push_back (B::gen (sf2::sampleID, 0));
        b.instruments[0].zones = { instrumentZone };
        auto presetZone = c.presetZone;
        presetZone.push_back (B::gen (sf2::instrument, 0));
        b.presets[0].zones = { presetZone };
        const auto font = test::loadFont (b.build());
        ASSERT_NE (font, nullptr);
        c.check (font->presets[0].regions);
    }
}

TEST (SoundFontParser, GlobalZonesAndLayersAndSortedPresets)
{
    auto b = B::simple (0);
    // The copy has the same content as the first sample, so the two layers' samples can be told
    // apart by their offset.
    b.samples.push_back (b.samples[0]);
    // A global zone first (no sample), then two layered zones.
    b.instruments[0].zones = { { B::gen (sf2::initialAttenuation, 50) },
                               { B::gen (sf2::sampleID, 0) },
                               { B::gen (sf2::pan, 300), B::gen (sf2::sampleID, 1) } };
    // Bank outranks preset number: "A" (bank 0, number 7) must come before "B" (bank 1, number 5),
    // which sorting by number first would reverse.
    b.presets = { { "B", 5, 1, { { B::gen (sf2::instrument, 0) } } },
                  { "A", 7, 0, { { B::gen (sf2::instrument, 0) } } },
                  { "first", 3, 0, { { B::gen (sf2::instrument, 0) } } },
                  { "second", 3, 0, { { B::gen (sf2::instrument, 0) } } } };
    const auto font = test::loadFont (b.build());
    ASSERT_NE (font, nullptr);
    ASSERT_EQ (font->presetCount(), 4);
    EXPECT_STREQ (font->presets[0].name.data(), "first"); // same bank and number: file order kept
    EXPECT_STREQ (font->presets[1].name.data(), "second");
    EXPECT_STREQ (font->presets[2].name.data(), "A");
    EXPECT_STREQ (font->presets[3].name.data(), "B");
    const auto& regions = font->presets[0].regions;
    ASSERT_EQ (regions.size(), 2u);
    // The global zone's 50 reaches both layers as 0.5, though neither sets an attenuation itself.
    EXPECT_FLOAT_EQ (regions[0].attenuation, 0.5f);
    EXPECT_FLOAT_EQ (regions[1].attenuation, 0.5f);
    EXPECT_FLOAT_EQ (regions[1].pan, 0.3f);
    EXPECT_EQ (regions[1].offset, 4410u + 46u);
}

TEST (SoundFontParser, RefusesFilesThatAreNotUsableFonts)
{
    struct Case
    {
        const char* name;
        std::function<juce::MemoryBlock()> make;
    };
    // Two cases depend on the order of chunks(): the sample data comes first and the sample
    // headers last. Preset headers are 38-byte records, so one appended byte leaves a table that
    // is no whole number of records. In the patched files, offset 4 holds the RIFF size, 12 the id
    // of the first list and 16 its size.
    const std::vector<Case> cases {
        { "empty", [] { return juce::MemoryBlock(); } },
        { "text", [] { return juce::MemoryBlock ("this is not a font at all", 25); } },
        { "form type not sfbk", [] { return B::assemble (B::simple().chunks(), "sfbx"); } },
        { "no sample headers", [] {
              auto chunks = B::simple().chunks();
              chunks.pop_back();
              return B::assemble (chunks);
          } },
        { "preset headers of 39 bytes", [] {
              auto chunks = B::simple().chunks();
              test::findChunk (chunks, "phdr")->append ("x", 1);
              return B::assemble (chunks);
          } },
        { "preset headers empty", [] {
              auto chunks = B::simple().chunks();
              test::findChunk (chunks, "phdr")->reset();
              return B::assemble (chunks);
          } },
        { "no sample data", [] {
              auto chunks = B::simple().chunks();
              chunks.erase (chunks.begin());
              return B::assemble (chunks);
          } },
        { "a chunk claiming more than the file holds", [] {
              auto bytes = B::simple().build();
              putU32 (bytes, 4, 0x7ffffff0u); // the RIFF size
              putU32 (bytes, 12 + 4, 0x7fffff00u); // the INFO list
              return bytes;
          } },
        { "a nested RIFF", [] {
              auto bytes = B::simple().build();
              bytes.copyFrom ("RIFF", 12, 4);
              return bytes;
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (test::loadFont (c.make()), nullptr);
    }

    // Every truncation of a valid font is refused or read within its bytes, never past them.
    const auto whole = B::simple().build();
    for (std::size_t cut = 0; cut < whole.getSize(); cut += 3)
    {
        // The block is a copy of exactly cut bytes, so a read past the end leaves the allocation
        // instead of landing in the rest of the valid font, and memory checkers can notice it.
        juce::MemoryBlock part (whole.getData(), cut);
        if (auto font = test::loadFont (part))
            playSome (*font);
    }
}

TEST (SoundFontParser, AHeaderAListRefusesEndsThatListAndTheFileReadsOn)
{
    // Bytes at the end of the sample list that are no chunk (zero padding, here) end the scan of
    // that list only: the preset tables in the list after it are still read.
    const auto whole = B::simple().build();
    // Reads from the unpadded font, even when called after padded has been made. Widening each
    // byte before the shift keeps the top byte out of the sign bit of an int.
    const auto u32At = [&whole] (std::size_t at) {
        const auto* b = static_cast<const uint8_t*> (whole.getData()) + at;
        return (uint32_t) b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24);
    };
    // RIFF header (12 bytes), then the INFO list, then the sample list.
    const std::size_t sdta = 12 + 8 + u32At (16);
    // Guards the offset arithmetic: if the builder ever placed another list here, the padding
    // would go to the wrong spot and the test would prove nothing.
    ASSERT_EQ (juce::String::fromUTF8 (static_cast<const char*> (whole.getData()) + sdta + 8, 4), "sdta");
    const uint32_t sdtaSize = u32At (sdta + 4);
    const std::size_t sdtaEnd = sdta + 8 + sdtaSize;

    juce::MemoryBlock padded (whole.getData(), sdtaEnd);
    const char zeros[16] {};
    padded.append (zeros, sizeof (zeros));
    padded.append (static_cast<const char*> (whole.getData()) + sdtaEnd, whole.getSize() - sdtaEnd);
    // Both enclosing sizes must grow by the 16 bytes. Without the first, the zeros would lie
    // between the lists instead of inside the sample list; without the second, the end of the
    // preset tables would fall outside the RIFF.
    putU32 (padded, sdta + 4, sdtaSize + (uint32_t) sizeof (zeros));
    putU32 (padded, 4, u32At (4) + (uint32_t) sizeof (zeros));

    const auto font = test::loadFont (padded);
    ASSERT_NE (font, nullptr) << "the padding hid the preset tables";
    EXPECT_EQ (font->presetCount(), 1);
    // An equal count shows that the zeros were not taken for audio; as 16-bit data they would add
    // 8 samples.
    EXPECT_EQ (font->sampleCount(), test::loadFont (whole)->sampleCount());
}

// Unlike the refused files above, these fonts have intact chunks but misleading entries, so they
// must load. A region with an unusable reference is dropped, while a sample end or loop that lies
// too far out is corrected and the region stays.
TEST (SoundFontParser, HostileTablesNeverReachOutsideThem)
{
    struct Case
    {
        const char* name;
        // Changes the builder's objects before they are serialised, for values the builder stores
        // as given. Its counterpart editChunks patches the finished tables, for values such as bag
        // indices that the builder works out itself. An unused one is null and skipped.
        std::function<void (B&)> edit;
        std::function<void (B::Chunks&)> editChunks;
        int expectedRegions;
    };
    // A sample header starts with a 20-byte name followed by 32-bit fields: 0 is the start, 1 the
    // end, 2 the loop start and 3 the loop end. This reaches the first header only.
    const auto shdrField = [] (B::Chunks& chunks, std::size_t field, uint32_t v) {
        putU32 (*test::findChunk (chunks, "shdr"), 20 + field * 4, v);
    };
    const std::vector<Case> cases {
        { "zero sample rate", [] (B& b) { b.samples[0].rate = 0; }, nullptr, 0 },
        { "decreasing preset bag range", nullptr,
          [] (B::Chunks& chunks) { putU16 (*test::findChunk (chunks, "phdr"), 38 + 24, 0); putU16 (*test::findChunk (chunks, "phdr"), 24, 1); }, 0 },
        { "bag pointing past the generators", nullptr,
          [] (B::Chunks& chunks) { putU16 (*test::findChunk (chunks, "ibag"), 4, 999); }, 0 },
        { "instrument index out of range", [] (B& b) { b.presets[0].zones[0].back().amount = 7; }, nullptr, 0 },
        { "sample index out of range", [] (B& b) { b.instruments[0].zones[0].back().amount = 1; }, nullptr, 0 },
        { "sample end past the data", nullptr, [shdrField] (B::Chunks& c) { shdrField (c, 1, 0x7fffffff); }, 1 },
        { "sample start past the data", nullptr, [shdrField] (B::Chunks& c) { shdrField (c, 0, 0x10000000); }, 0 },
        { "start after end", nullptr, [shdrField] (B::Chunks& c) { shdrField (c, 0, 4000); shdrField (c, 1, 100); }, 0 },
        { "loop outside the sample", nullptr, [shdrField] (B::Chunks& c) { shdrField (c, 2, 0x7f000000); shdrField (c, 3, 0x7f001000); }, 1 },
        { "huge negative offsets", [] (B& b) {
              // Inserted at the front because sampleID has to remain the last generator of the
              // zone.
              b.instruments[0].zones[0].insert (b.instruments[0].zones[0].begin(), { B::gen (4, -32768), B::gen (12, -32768), B::gen (45, 32767) });
          }, nullptr, 0 },
        { "bag counts disagreeing with the headers", nullptr,
          [] (B::Chunks& chunks) { putU16 (*test::findChunk (chunks, "inst"), 20, 40); }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto b = B::simple();
        if (c.edit)
            c.edit (b);
        auto chunks = b.chunks();
        if (c.editChunks)
            c.editChunks (chunks);
        auto font = test::loadFont (B::assemble (chunks));
        ASSERT_NE (font, nullptr);
        int regions = 0;
        for (const auto& p : font->presets)
            for (const auto& r : p.regions)
            {
                ++regions;
                // The end is exclusive, so it may equal the sample count, while loopEnd names the
                // last sample played in the loop and must stay strictly below the end.
                EXPECT_LT (r.offset, r.end);
                EXPECT_LE (r.end, font->sampleCount());
                EXPECT_GE (r.loopStart, r.offset);
                EXPECT_LT (r.loopEnd, r.end);
                EXPECT_GT (r.sampleRate, 0u);
            }
        EXPECT_EQ (regions, c.expectedRegions);
        playSome (*font);
    }
}

TEST (SoundFontParser, SeededMutationsOfAValidFontAreSafe)
{
    // A bounded fuzz run: random byte changes, planted extreme numbers and cuts of a small valid
    // font with two presets, layers and loops. Each result either fails to load or loads and plays.
    auto b = B::simple (2);
    b.samples.push_back ({ B::sine (3000, 15), 22050, 67, -20, 100, 2900 });
    b.instruments[0].zones.insert (b.instruments[0].zones.begin(), { B::gen (sf2::initialAttenuation, 20) });
    b.instruments[0].zones.push_back ({ B::range (sf2::keyRange, 60, 127), B::gen (sf2::exclusiveClass, 2), B::gen (sf2::sampleID, 1) });
    b.presets[1].zones = { { B::gen (sf2::pan, 100) }, { B::range (sf2::velRange, 1, 100), B::gen (sf2::instrument, 0) } };
    const auto seed = b.build();

    // The fixed seed makes the sequence of mutations repeatable, but the deadline decides how far
    // it gets, so a slower machine tests a shorter stretch of the same sequence.
    std::mt19937 random (20240611);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (3);
    int runs = 0, loaded = 0;
    const uint32_t extremes[] = { 0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0xfffe, 46, 38 };
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Starts again from the valid font, so damage adds up over at most 8 edits and not from
        // run to run.
        auto bytes = seed;
        const int edits = 1 + (int) (random() % 8);
        for (int e = 0; e < edits; ++e)
        {
            const auto at = random() % bytes.getSize();
            switch (random() % 4)
            {
                case 0: bytes[at] = (char) random(); break;
                case 1: bytes[at] = (char) (bytes[at] ^ (1 << (random() % 8))); break;
                case 2:
                    // Near the end there is no room for four bytes, and the edit is skipped.
                    if (at + 4 <= bytes.getSize())
                        putU32 (bytes, at, extremes[random() % std::size (extremes)]);
                    break;
                // At least one byte must remain, because the next edit takes a random number
                // modulo the size and would divide by zero on an empty block.
                default: bytes.setSize (juce::jmax<std::size_t> (1, at)); break;
            }
        }
        if (auto font = test::loadFont (bytes))
        {
            ++loaded;
            playSome (*font);
        }
        ++runs;
    }
    // These floors catch a run that proved little: too few rounds in the time given, or damage so
    // heavy that nothing loaded and playSome was never called.
    EXPECT_GT (runs, 50);
    EXPECT_GT (loaded, 0);
}

TEST (SoundFontParser, ReadsTheSmallGeneralMidiFont)
{
    const juce::File file ("/usr/share/sounds/sf2/TimGM6mb.sf2");
    // The font comes from a system package, so its absence skips the test instead of failing it.
    if (! file.existsAsFile())
        GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto font = test::loadFont (bytes);
    ASSERT_NE (font, nullptr);
    EXPECT_GE (font->presetCount(), 128);
    // Presets are sorted by bank and number, so the first one is bank 0, number 0 wherever it
    // stands in the file.
    EXPECT_EQ (font->presets[0].bank, 0);
    EXPECT_EQ (font->presets[0].presetNumber, 0);
    int regions = 0;
    for (const auto& p : font->presets)
        regions += (int) p.regions.size();
    EXPECT_GT (regions, 128);
    EXPECT_TRUE (font->buildLevelTable());
    // One entry per 240 samples, plus one for the remainder: 4456 samples would give 18 + 1 = 19.
    // An exact multiple gets the extra entry too.
    EXPECT_EQ (font->levelTable.size(), font->sampleCount() / 240 + 1);
}
