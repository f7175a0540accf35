/*
 * Plays small generated fonts through a SoundFontPlayer and checks the result mostly by measuring
 * the left channel's pitch and level. A SoundFontBuilder writes the font to a temporary folder,
 * the player is prepared and loads it, and the sound is rendered offline in one go or block by
 * block. The player keeps its notes and channel settings from one rendering to the next, so some
 * tests start a note in one rendering and measure a change in a later one. In the builder's simple
 * font, key 60 plays a sine at 100 Hz, the reference for the expected pitches.
 */
#include "instruments/OfflineRender.h"
#include "instruments/SoftClipOutput.h"
#include "instruments/SoundFontPlayer.h"
#include "support/AllocationCounter.h"
#include "support/MidiEvents.h"
#include "support/SignalMeasure.h"
#include "support/SoundFontBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace glimmerkey;
using B = test::SoundFontBuilder;

namespace
{
constexpr double playerRate = 44100.0;

// A prepared player with a simple font of `presets` presets loaded. Members are destroyed in
// reverse order, so the player goes before the folder that holds its font file.
struct PlayerFixture
{
    test::TempFolder folder;
    SoundFontPlayer player;

    explicit PlayerFixture (int presets = 1)
    {
        player.prepare (playerRate, 512);
        // A fatal ASSERT returns from the function it stands in, which a constructor can't use, so
        // a failed load is reported with EXPECT and the test goes on.
        EXPECT_TRUE (player.loadFile (B::simple (presets).write (folder / "sine.sf2")));
    }

    /** The pitch (Hz) and level of the left channel over the second half of a rendering. */
    std::pair<double, double> play (const juce::MidiBuffer& events, int samples = 22050)
    {
        // Skipping the first half keeps the attack and any glide of level or pitch out of the
        // figures. The default 22050 samples leave 11025 to measure, about 25 cycles at 100 Hz.
        const auto out = instruments::renderOffline (player, events, samples);
        const auto* left = out.getReadPointer (0) + samples / 2;
        return { test::measureFrequency (left, samples / 2, playerRate), test::rms (left, samples / 2) };
    }
};
} // namespace

TEST (SoundFontPlayer, LoadFailuresSayWhyAndKeepTheCurrentFont)
{
    PlayerFixture f (4);
    // Any preset but the first will do here: if a failed load reset the choice to 0, the checks
    // below would see it.
    f.player.selectPreset (2);
    const auto loaded = f.player.file();

    auto noPresets = B::simple (0);
    // The last case is the folder itself, which exists but not as a file, so it gets the same
    // message as a missing one.
    const struct
    {
        juce::File file;
        const char* message;
    } cases[] {
        { f.folder / "missing.sf2", "file not found" },
        { [&] { auto file = f.folder / "empty.sf2"; file.create(); return file; }(), "file is empty or over 1 GB" },
        { [&] { auto file = f.folder / "notes.sf2"; file.replaceWithText ("shopping list"); return file; }(),
          "not a SoundFont 2 file (.sf2; compressed .sf3 is not supported)" },
        { noPresets.write (f.folder / "nothing.sf2"), "the font has no presets" },
        { f.folder.get(), "file not found" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        juce::String error;
        EXPECT_FALSE (f.player.loadFile (c.file, &error));
        EXPECT_EQ (error, c.message);
        EXPECT_EQ (f.player.file(), loaded);
        EXPECT_EQ (f.player.getPresetIndex(), 2);
        EXPECT_EQ (f.player.presetCount(), 4);
    }
    // The size limit is tested on the number alone, without writing a huge file. It is inclusive:
    // maxFileBytes passes and one byte more is refused.
    EXPECT_EQ (SoundFontPlayer::fileSizeProblem (0), "file is empty or over 1 GB");
    EXPECT_EQ (SoundFontPlayer::fileSizeProblem (SoundFontPlayer::maxFileBytes + 1), "file is empty or over 1 GB");
    EXPECT_EQ (SoundFontPlayer::fileSizeProblem (SoundFontPlayer::maxFileBytes), "");
}

TEST (SoundFontPlayer, PresetChoiceStaysInsideTheFont)
{
    PlayerFixture f (4);
    f.player.selectPreset (10);
    EXPECT_EQ (f.player.getPresetIndex(), 3);
    f.player.selectPreset (-5);
    EXPECT_EQ (f.player.getPresetIndex(), 0);
    f.player.selectPreset (3);
    ASSERT_TRUE (f.player.loadFile (B::simple (2).write (f.folder / "two.sf2")));
    // A load starts again at the first preset. Merely holding the old index 3 inside the new
    // font's two presets would have given 1.
    EXPECT_EQ (f.player.getPresetIndex(), 0);
    EXPECT_EQ (f.player.presetName (1), "Sine 1");
    f.player.unload();
    EXPECT_FALSE (f.player.isLoaded());
    EXPECT_EQ (f.player.presetCount(), 0);
    // With no font there is no last preset to stop at, so the index is kept as asked.
    f.player.selectPreset (7);
    EXPECT_EQ (f.player.getPresetIndex(), 7);
}

TEST (SoundFontPlayer, BendRangesFollowTheProcessorsOutputMode)
{
    struct Case
    {
        const char* name;
        bool mono;
        int channel, wheel;
        double semitones;
    };
    // The wheel's centre is 8192, so a value bends by (wheel - 8192) / 8192 of the range: 12288
    // gives half of 48, or 24 semitones, 10240 gives a quarter, or 12, and the top value 16383
    // falls one step short of the full range.
    const Case cases[] {
        { "MPE range on a member channel", false, 2, 16383, 48.0 * 8191.0 / 8192.0 },
        { "MPE range on channel 1", false, 1, 12288, 24.0 },
        { "mono-bend range on channel 1", true, 1, 16383, 12.0 * 8191.0 / 8192.0 },
        { "member channels keep the MPE range in mono mode", true, 3, 10240, 12.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PlayerFixture f;
        f.player.setAutoBendRange (48);
        f.player.setMonoBendRange (12, c.mono);
        const auto [hz, level] = f.play (test::midiEvents ({ { 0, juce::MidiMessage::pitchWheel (c.channel, c.wheel) },
                                                 { 0, juce::MidiMessage::noteOn (c.channel, 36, 1.0f) } }));
        // Key 36 lies 24 semitones under the key that plays 100 Hz, hence the subtraction: a bend
        // of 24 brings it back to 100 Hz, and one of almost 48 takes it to nearly 400 Hz.
        EXPECT_NEAR (test::cents (hz, 100.0 * std::exp2 ((c.semitones - 24.0) / 12.0)), 0.0, 2.0);
    }
}

TEST (SoundFontPlayer, GlissandoAndFrettedBendsMoveInSemitonesWithHysteresis)
{
    // A bend rising to 1.7 and falling back: 0.7 -> one up, 1.7 -> two up, 1.4 -> still two, 1.3 -> one.
    const std::pair<double, int> steps[] { { 0.3, 0 }, { 0.7, 1 }, { 1.7, 2 }, { 1.4, 2 }, { 1.3, 1 } };
    for (int mode : { 1, 2 })
    {
        SCOPED_TRACE (mode == 1 ? "glissando" : "fretted");
        PlayerFixture f;
        // The fixed range of 2 semitones is meant to apply here, so the automatic one is turned
        // off first.
        f.player.setBendAuto (false);
        f.player.setFixedBendRange (2.0);
        f.player.setBendsMode (mode);
        // One note is held through all the steps, because the semitone chosen depends on where the
        // bend came from: 1.4 stays at two only after 1.7. The later renderings send nothing but
        // wheel moves.
        instruments::renderOffline (f.player, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) } }), 512);
        for (const auto& [bend, semitones] : steps)
        {
            SCOPED_TRACE (bend);
            // Turns a bend in semitones into a wheel value over the range of 2: 1.7 gives 8192 +
            // 0.85 * 8192, rounded to 15155.
            const int wheel = (int) std::lround (8192 + bend / 2.0 * 8192);
            const auto [hz, level] = f.play (test::midiEvents ({ { 0, juce::MidiMessage::pitchWheel (1, wheel) } }), 11025);
            EXPECT_NEAR (test::cents (hz, 100.0 * std::exp2 (semitones / 12.0)), 0.0, 2.0);
        }
    }
}

TEST (SoundFontPlayer, ChannelGainFromPressureVolumeAndExpression)
{
    // The level of key 60 after the `before` events. Each call builds a new player, so no
    // controller or pressure carries over, and the note is added last at sample 0 so that it
    // starts with those values already set.
    const auto levelWith = [] (float pressureAmount, std::initializer_list<std::pair<int, juce::MidiMessage>> before) {
        PlayerFixture f;
        f.player.setPressureAmount (pressureAmount);
        auto events = test::midiEvents (before);
        events.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        return f.play (events).second;
    };
    const double full = levelWith (0.0f, {});
    // The ratios below divide by this level, so it must be well clear of silence.
    EXPECT_GT (full, 0.05);
    // Zero pressure silences the channel at an amount of 1 and changes nothing at an amount of 0.
    EXPECT_LT (levelWith (1.0f, { { 0, juce::MidiMessage::channelPressureChange (1, 0) } }), 1e-4);
    EXPECT_NEAR (levelWith (0.0f, { { 0, juce::MidiMessage::channelPressureChange (1, 0) } }) / full, 1.0, 1e-3);
    const double half = 64.0 / 127.0;
    // Controllers 7 (volume) and 11 (expression) each act as the square of their value: 64 / 127
    // is about 0.504, so the level falls to about 0.254, some 12 dB down.
    EXPECT_NEAR (levelWith (0.0f, { { 0, juce::MidiMessage::controllerEvent (1, 7, 64) } }) / full, half * half, 0.01);
    EXPECT_NEAR (levelWith (0.0f, { { 0, juce::MidiMessage::controllerEvent (1, 11, 64) } }) / full, half * half, 0.01);
}

TEST (SoundFontPlayer, LevelChangesGlideAndTheOutputIsSoftClipped)
{
    PlayerFixture f;
    // The note sounds at the starting level first. The next rendering has no events, so the only
    // thing that changes in it is the level.
    instruments::renderOffline (f.player, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) } }), 8192);
    f.player.setLevelDb (-36.0f);
    const auto out = instruments::renderOffline (f.player, {}, 2048);
    const auto* left = out.getReadPointer (0);
    EXPECT_GT (test::rms (left, 64), 0.05); // not at once
    EXPECT_LT (test::rms (left + 1536, 512), 0.01); // but within a few hundred samples
    // Above 0.8 the excess goes through tanh: 1.5 is 0.7 over, 0.7 / 0.2 = 3.5, and the result is
    // just under 1. The second value, -0.5, lies inside the straight part and comes back
    // unchanged.
    EXPECT_FLOAT_EQ (instruments::SoftClipOutput::clip (1.5f), 0.8f + 0.2f * std::tanh (3.5f));
    EXPECT_FLOAT_EQ (instruments::SoftClipOutput::clip (-0.5f), -0.5f);
}

TEST (SoundFontPlayer, SilentWithoutAFontAPrepareOrTwoChannels)
{
    SoundFontPlayer unprepared;
    test::TempFolder folder;
    // Loading works before prepare; it is only the sound that has to wait for it.
    ASSERT_TRUE (unprepared.loadFile (B::simple().write (folder / "a.sf2")));
    const auto events = test::midiEvents ({ { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) } });
    EXPECT_EQ (instruments::renderOffline (unprepared, events, 1024).getMagnitude (0, 1024), 0.0f);

    PlayerFixture f;
    // JUCE leaves the samples of a new buffer undefined, so silence here needs renderBlock to
    // clear the single channel even though it can't play into it.
    juce::AudioBuffer<float> mono (1, 512);
    f.player.renderBlock (mono, events);
    EXPECT_EQ (mono.getMagnitude (0, 512), 0.0f);
    f.player.unload();
    EXPECT_EQ (instruments::renderOffline (f.player, events, 1024).getMagnitude (0, 1024), 0.0f);
}

TEST (SoundFontPlayer, RenderingNeverAllocates)
{
    PlayerFixture f;
    f.player.setPitchMode (1); // sample switching on
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer events;
    // Ten notes on each of 16 channels, 160 in all, on keys 30 to 93 within the first 91 samples.
    // The wheel moves at sample 300 then bend every channel while its notes are on.
    for (int ch = 1; ch <= 16; ++ch)
        for (int k = 0; k < 10; ++k)
            events.addEvent (juce::MidiMessage::noteOn (ch, 30 + 7 * k, 0.8f), k * 10);
    for (int ch = 1; ch <= 16; ++ch)
        events.addEvent (juce::MidiMessage::pitchWheel (ch, 12000), 300);
    f.player.renderBlock (audio, {}); // settings pushed once before counting
    const juce::MidiBuffer none;
    // The buffers and events are built before the counter, so that their own allocations stay out
    // of the count.
    testsupport::AllocationCounter counter;
    for (int block = 0; block < 50; ++block)
        f.player.renderBlock (audio, block == 0 ? events : none);
    EXPECT_EQ (counter.count(), 0);
}

TEST (SoundFontPlayer, ReplacedFontsAreFreedWhileAnotherThreadRenders)
{
    // A hundred loads in a row while a render thread plays: no more than the one font a block may
    // still hold waits to be freed, so memory stays bounded.
    test::TempFolder folder;
    // Loads alternate between two fonts, beginning with b because a is already in place, so each
    // one replaces the font in use with a different one.
    const auto a = B::simple (3).write (folder / "a.sf2");
    const auto b = B::simple (5).write (folder / "b.sf2");
    SoundFontPlayer player;
    player.prepare (playerRate, 256);
    ASSERT_TRUE (player.loadFile (a));

    std::atomic<bool> stop { false };
    std::thread render ([&] {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        while (! stop.load())
            player.renderBlock (audio, notes);
    });
    std::size_t mostRetired = 0;
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE (player.loadFile (i % 2 == 0 ? b : a));
        // Read straight after each load, while the render thread may still be inside a block with
        // the font just replaced.
        mostRetired = std::max (mostRetired, player.retiredFontCount());
    }
    stop = true;
    render.join();
    EXPECT_LE (mostRetired, 1u);
    // Once the render thread has been joined no block can hold a font any more, so this call must
    // free whatever is left. Before the join, one could rightly remain.
    player.reclaimRetired();
    EXPECT_EQ (player.retiredFontCount(), 0u);
}

TEST (SoundFontPlayer, PlaysTheSmallGeneralMidiFont)
{
    const juce::File font ("/usr/share/sounds/sf2/TimGM6mb.sf2");
    // The font belongs to the system, not to the test data, so a machine without it skips the
    // test.
    if (! font.existsAsFile())
        GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    SoundFontPlayer player;
    player.prepare (48000.0, 512);
    juce::String error;
    ASSERT_TRUE (player.loadFile (font, &error)) << error;
    // General MIDI defines 128 programs, so a full set has at least that many presets.
    EXPECT_GE (player.presetCount(), 128);
    const auto out = instruments::renderOffline (player, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) },
                                                                  { 20000, juce::MidiMessage::noteOff (1, 60) } }),
                                                 48000);
    // The note is held for 20000 samples and its level is taken over just that stretch, while the
    // peak is checked over the whole second, release included.
    EXPECT_GT (test::rms (out.getReadPointer (0), 20000), 0.01);
    EXPECT_LT (out.getMagnitude (0, 48000), 1.0f);
}

TEST (SoundFontPlayer, CoarseAndFineTuneMoveTheNoteWholeWhateverItsKeyTracking)
{
    // One looped 100 Hz sine per case, recorded at a root key with a pitch correction, in a zone
    // with a coarse tune, a fine tune and a key tracking (cents per key). Key tracking spreads the
    // keys (and the correction, which belongs to the recording) around the root; the tunings are
    // added after it, so a drum zone with no key tracking keeps its tuned pitch.
    struct Case
    {
        int root, correction, key, fine, coarse, scale;
    };
    const Case cases[] {
        { 60, 0, 72, 10, 0, 0 },    { 60, 0, 48, 0, 2, 0 },      { 60, 30, 40, -20, 0, 0 }, { 60, 0, 60, 10, 0, 50 },
        { 60, 0, 72, 25, -1, 50 },  { 57, -8, 45, -7, 3, 50 },   { 60, 0, 64, -30, 1, 150 }, { 60, -20, 62, 0, 0, 150 },
        { 69, 15, 60, 40, -2, 150 }, { 60, 7, 67, -5, -2, 100 },
    };
    test::TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::formatted ("root %d correction %d key %d fine %d coarse %d scale %d", c.root, c.correction, c.key,
                                               c.fine, c.coarse, c.scale));
        auto font = B::simple (1, (uint8_t) c.root);
        font.samples[0].correction = (int8_t) c.correction;
        // These zones replace the builder's own. The sampleID generator stands last, as SoundFont
        // 2 asks of an instrument zone.
        font.instruments[0].zones = { { B::gen (test::sf2::fineTune, c.fine), B::gen (test::sf2::coarseTune, c.coarse),
                                        B::gen (test::sf2::scaleTuning, c.scale), B::gen (test::sf2::sampleModes, 1),
                                        B::gen (test::sf2::sampleID, 0) } };
        SoundFontPlayer player;
        player.prepare (playerRate, 512);
        ASSERT_TRUE (player.loadFile (font.write (folder / "tuned.sf2")));
        // Three seconds, of which the last two are measured: the tolerance of 0.01 cent needs a
        // long stretch.
        constexpr int samples = 3 * (int) playerRate;
        const auto out = instruments::renderOffline (player, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (1, c.key, 1.0f) } }), samples);
        // For root 57, correction -8, key 45, fine -7, coarse 3 and scale 50: -600 for the keys,
        // -4 for the correction, +300 and -7 make -311 cents, about 83.6 Hz.
        const double cents = c.scale * (c.key - c.root) + c.scale * c.correction / 100.0 + 100.0 * c.coarse + c.fine;
        const double measured = test::measureFrequency (out.getReadPointer (0) + samples / 3, 2 * samples / 3, playerRate);
        EXPECT_NEAR (test::cents (measured, 100.0), cents, 0.01);
    }
}

TEST (SoundFontPlayer, FontsTunedPastTheirRangesPlayHighKeysAndFlush)
{
    // Valid 704-byte fonts with a short loop under a key tracking of 12 octaves per key or a
    // coarse tune of 1000 semitones: a high key asked for a read step of 2^33 samples and more.
    // The notes render, and the flush before an offline render (which plays voices out) ends.
    const juce::File data (GK_TEST_DATA_DIR "/instruments");
    for (const auto* name : { "font-scale-tuning-loop.sf2", "font-coarse-tune-loop.sf2" })
    {
        SCOPED_TRACE (name);
        SoundFontPlayer player;
        player.prepare (playerRate, 512);
        juce::String error;
        ASSERT_TRUE (player.loadFile (data.getChildFile (name), &error)) << error;
        juce::MidiBuffer events;
        // Keys 96 to 127 start one sample apart, so all 32 are asked for almost at once.
        for (int key = 96; key < 128; ++key)
            events.addEvent (juce::MidiMessage::noteOn (1, key, 1.0f), key - 96);
        const auto out = instruments::renderOffline (player, events, 22050);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i)));

        juce::AudioBuffer<float> block (2, 512);
        // Starts the notes again without note-offs, so the flush has voices to play out. A flush
        // that never ended would hang the test here, not fail it.
        player.renderBlock (block, events);
        player.flushForRender();
        EXPECT_EQ (instruments::renderOffline (player, {}, 2048).getMagnitude (0, 2048), 0.0f) << "the flush ended every voice";
    }
}
