#include "views/instruments/sampler/BuiltInSamplerPanel.h"
#include "prefs/ThemeStore.h"

#include "instruments/BuiltInSampler.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "support/TempFolder.h"
#include "uikit/OwnThemeStore.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;
using Controls = glimmerkey::views::SamplerControls;

namespace
{
/** Writes a WAV file of `frames` frames and `channels` channels: a 110 Hz sine at 48 kHz (its
    zero crossings fall between samples). */
juce::File writeWave (const juce::File& file, int frames, int channels = 1)
{
    juce::AudioBuffer<float> audio (channels, juce::jmax (1, frames));
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            audio.setSample (ch, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * i / 48000.0));
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, (unsigned) channels, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, frames);
    return file;
}

/** The panel at its design size (one pixel a design unit) over a sampler holding a 48000-sample
    sine, filter on. */
struct SamplerPanelFixture : ::testing::Test
{
    SamplerPanelFixture()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        sampler.prepare (48000.0, 512);
        panel.setSize (960, 600);
        panel.setSampler (&sampler);
        panel.onInstrumentTab = [this] (int tab) { tabs.push_back (tab); };
        panel.loadSampleFile (writeWave (root / "Sine.wav", 48000));
        sampler.setFilterEnabled (true);
    }
    ~SamplerPanelFixture() override { platform::AppFolders::overrideRootForTesting ({}); }

    /** The waveform's x for sample s with the whole sample in view. */
    static int xOf (int s) { return (int) std::lround (10.0 + s / 48000.0 * 940.0); }

    test::TempFolder root;
    BuiltInSampler sampler;
    BuiltInSamplerPanel panel { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    ComponentBench bench { panel };
    std::vector<int> tabs;
};
} // namespace

TEST_F (SamplerPanelFixture, EveryControlChangesTheSamplerValueItNames)
{
    ASSERT_TRUE (sampler.hasSample()) << panel.statusMessage();
    const struct
    {
        const char* name;
        std::function<void()> gesture;
        std::function<double()> readBack;
        double expected;
    } cases[] {
        { "LOOP clicked: Loop", [&] { bench.click ({ 387, 194 }); }, [&] { return sampler.loopMode(); }, 1.0 },
        { "LOOP twice more: back to 1-Shot", [&] { bench.click ({ 387, 194 }); bench.click ({ 387, 194 }); }, [&] { return sampler.loopMode(); }, 0.0 },
        { "OCT dragged up 16 units in two steps", [&] { bench.drag ({ 454, 194 }, { 454, 178 }, 2); }, [&] { return sampler.getOctave(); }, 2.0 },
        { "SEMI dragged down 8 units", [&] { bench.drag ({ 516, 194 }, { 516, 202 }, 1); }, [&] { return sampler.getSemitone(); }, -2.0 },
        { "LEVEL dragged up 20 units", [&] { sampler.setLevel (0.0f); bench.drag ({ 578, 194 }, { 578, 174 }, 1); }, [&] { return sampler.getLevel(); }, 3.0 },
        { "INTERP clicked", [&] { sampler.setInterpolation (1); bench.click ({ 645, 194 }); }, [&] { return sampler.getInterpolation(); }, 0.0 },
        { "ATK dragged up 50", [&] { sampler.setAttack (0.0); bench.drag ({ 135, 426 }, { 135, 376 }, 1); }, [&] { return sampler.getAttack(); }, 0.1 },
        { "HOLD dragged up 50", [&] { sampler.setHold (0.0); bench.drag ({ 189, 426 }, { 189, 376 }, 1); }, [&] { return sampler.getHold(); }, 0.1 },
        { "DEC dragged up 20", [&] { sampler.setDecay (0.1); bench.drag ({ 243, 426 }, { 243, 406 }, 1); }, [&] { return sampler.getDecay(); }, 0.2 },
        { "SUS dragged down 100", [&] { sampler.setSustain (1.0); bench.drag ({ 297, 426 }, { 297, 526 }, 1); }, [&] { return sampler.getSustain(); }, 0.5 },
        { "REL dragged up 20", [&] { sampler.setRelease (0.05); bench.drag ({ 351, 426 }, { 351, 406 }, 1); }, [&] { return sampler.getRelease(); }, 0.15 },
        { "POWER clicked", [&] { sampler.setFilterEnabled (true); bench.click ({ 682, 418 }); }, [&] { return sampler.isFilterEnabled() ? 1.0 : 0.0; }, 0.0 },
        { "the FILTER box in the title row", [&] { bench.click (panel.currentLayout().filterToggle.getCentre().toInt()); },
          [&] { return sampler.isFilterEnabled() ? 1.0 : 0.0; }, 1.0 },
        { "TYPE clicked", [&] { sampler.setFilterType (9); bench.click ({ 750, 418 }); }, [&] { return sampler.getFilterType(); }, 0.0 },
        { "CUTOFF, a wheel step of 0.125 at 1000 Hz", [&] { sampler.setFilterCutoff (1000.0); bench.wheel ({ 716, 474 }, 0.0f, 0.125f); },
          [&] { return sampler.getFilterCutoff(); }, 1025.0 },
        { "RESO dragged up 40", [&] { sampler.setFilterResonance (0.0); bench.drag ({ 656, 474 }, { 656, 434 }, 1); }, [&] { return sampler.getFilterResonance(); }, 0.2 },
        { "MIX dragged down 40", [&] { sampler.setFilterMix (1.0); bench.drag ({ 776, 474 }, { 776, 514 }, 1); }, [&] { return sampler.getFilterMix(); }, 0.8 },
        { "a wheel step over SEMI adds one", [&] { sampler.setSemitone (0); bench.wheel ({ 516, 194 }, 0.0f, 0.125f); }, [&] { return sampler.getSemitone(); }, 1.0 },
        { "OCT never moves by 7-unit steps", [&] { sampler.setOctave (0); bench.drag ({ 454, 194 }, { 454, 173 }, 3); }, [&] { return sampler.getOctave(); }, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.gesture();
        EXPECT_NEAR (c.readBack(), c.expected, 1e-6);
    }

    bench.click ({ 689, 21 });
    bench.click ({ 779, 21 }); // its own tab
    bench.click ({ 869, 21 });
    EXPECT_EQ (tabs, (std::vector<int> { 0, 2 }));

    sampler.setLoopMode (1);
    panel.applyRootMenuChoice (128);
    EXPECT_EQ (sampler.rootNote(), 127);
    panel.applyGearMenuChoice (1);
    EXPECT_EQ (sampler.getLevel(), 0.0f);
    EXPECT_EQ (sampler.getFilterType(), 1);
    EXPECT_EQ (sampler.getFilterCutoff(), 20000.0);
    EXPECT_TRUE (sampler.isFilterEnabled());
    EXPECT_EQ (sampler.getInterpolation(), 1);
    EXPECT_EQ (sampler.rootNote(), 127); // the sample and its root and loop stay
    EXPECT_EQ (sampler.loopMode(), 1);
}

TEST_F (SamplerPanelFixture, WaveformMarkersSetThePlayAndLoopRanges)
{
    bench.drag ({ xOf (0), 100 }, { xOf (12000), 100 });
    EXPECT_NEAR (sampler.playStart(), 12000, 60);
    bench.drag ({ xOf (48000) - 1, 100 }, { xOf (36000), 100 });
    EXPECT_NEAR (sampler.playEnd(), 36000, 60);
    // A play start dragged past the end pushes the end to one after it.
    bench.drag ({ xOf (sampler.playStart()), 100 }, { xOf (40000), 100 });
    EXPECT_EQ (sampler.playEnd(), sampler.playStart() + 1);
    sampler.setPlayRange (0, 48000);

    // No loop markers in 1-Shot; in Loop mode the loop's ends and the crossfade handle.
    EXPECT_TRUE (panel.currentLayout().markers[2].isEmpty());
    sampler.setLoopMode (1);
    sampler.setLoopRange (1000, 40000);
    bench.drag ({ xOf (1000), 60 }, { xOf (8000), 60 });
    EXPECT_NEAR (sampler.loopStart(), 8000, 60);
    bench.drag ({ xOf (40000), 60 }, { xOf (30000), 60 });
    EXPECT_NEAR (sampler.loopEnd(), 30000, 60);
    // The handle, dragged left, lengthens the crossfade to the distance from the loop end.
    const auto handle = panel.currentLayout().markers[4].getCentre().toInt();
    bench.drag (handle, { xOf (sampler.loopEnd() - 2000), handle.y });
    EXPECT_NEAR (sampler.loopCrossfade(), 2000, 60);
    EXPECT_NEAR (sampler.loopEnd(), 30000, 60);

    // Shift snaps a loop start to the nearest zero crossing of the sine.
    bench.mouseDown ({ xOf (sampler.loopStart()), 60 });
    bench.mouseDrag ({ xOf (10100), 60 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    bench.mouseUp ({ xOf (10100), 60 });
    const auto zone = sampler.currentZone();
    const int snapped = sampler.loopStart();
    EXPECT_NEAR (snapped, 10100, 256);
    EXPECT_LT (zone->left[snapped - 1] * zone->left[snapped], 0.0f);
}

TEST_F (SamplerPanelFixture, WheelZoomsAroundThePointerAndDragPans)
{
    bench.wheel ({ 480, 94 }, 0.0f, 1.0f);
    EXPECT_EQ (panel.panelState().viewStart, 4800);
    EXPECT_EQ (panel.panelState().viewEnd, 4800 + 38400);
    bench.drag ({ 480, 94 }, { 580, 94 }); // right shows earlier samples
    EXPECT_LT (panel.panelState().viewStart, 4800);
    EXPECT_EQ (panel.panelState().viewEnd - panel.panelState().viewStart, 38400);
    for (int i = 0; i < 8; ++i)
        bench.wheel ({ 480, 94 }, 0.0f, -1.0f);
    EXPECT_EQ (panel.panelState().viewStart, 0); // back to the whole sample
    EXPECT_EQ (panel.panelState().viewEnd, 0);

    panel.loadSampleFile (writeWave (root / "Short.wav", 100));
    bench.wheel ({ 480, 94 }, 0.0f, 1.0f); // 256 samples at the least: the whole short sample
    EXPECT_EQ (panel.panelState().viewEnd, 0);
}

TEST_F (SamplerPanelFixture, DroppedOrChosenFilesLoadOrAreRefusedWithTheReason)
{
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ (root / "notes.txt").getFullPathName() }));
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ root.get().getFullPathName() }));
    EXPECT_TRUE (panel.isInterestedInFileDrag ({ (root / "notes.txt").getFullPathName(), (root / "LOUD.WAV").getFullPathName() }));

    // A text file and two samples dropped together: the first sample loads.
    const auto eight = writeWave (root / "Eight.wav", 4800, 8);
    const auto one = writeWave (root / "One.wav", 1);
    panel.filesDropped ({ (root / "notes.txt").getFullPathName(), eight.getFullPathName(), one.getFullPathName() }, 5, 5);
    EXPECT_EQ (sampler.currentZone()->name, "Eight");
    EXPECT_EQ (sampler.currentZone()->length, 4800);
    EXPECT_TRUE (panel.statusMessage().isEmpty());
    panel.loadSampleFile (one); // a single sample is still a sound
    EXPECT_EQ (sampler.currentZone()->length, 1);
    bench.render(); // and draws

    // A header claiming 2^30 frames of stereo float, with almost nothing behind it.
    auto huge = root / "huge.wav";
    {
        juce::MemoryOutputStream out;
        const juce::uint32 dataBytes = 0x7ffffff0u;
        out.write ("RIFF", 4);
        out.writeInt ((int) (dataBytes + 36));
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (3); // float
        out.writeShort (2);
        out.writeInt (48000);
        out.writeInt (48000 * 8);
        out.writeShort (8);
        out.writeShort (32);
        out.write ("data", 4);
        out.writeInt ((int) dataBytes);
        out.writeRepeatedByte (0, 64);
        huge.replaceWithData (out.getData(), out.getDataSize());
        std::filesystem::resize_file (huge.getFullPathName().toStdString(), (std::uintmax_t) dataBytes + 44); // sparse
    }
    const auto broken = root / "broken.wav";
    broken.replaceWithText ("RIFF....WAVEnot really");
    const struct
    {
        juce::File file;
        const char* status;
    } refused[] {
        { broken, "Could not load: not an audio file the sampler can read" },
        { huge, "Could not load: the sample is over 1 GB decoded" },
        { root / "missing.wav", "Could not load: file not found" },
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE (r.file.getFileName());
        panel.loadSampleFile (r.file);
        EXPECT_EQ (panel.statusMessage(), r.status);
        EXPECT_EQ (sampler.currentZone()->name, "One"); // the sound stays
    }
    // The reason shows in amber on the hint line.
    const auto isAmber = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() > 90 && c.getBlue() < 60; };
    EXPECT_GT (ComponentBench::countPixels (bench.render(), { 10, 145, 940, 10 }, isAmber), 10);
}

TEST_F (SamplerPanelFixture, TheDrawingFollowsTheSampler)
{
    const auto isGreen = [] (juce::Colour c) { return c.getGreen() > 120 && c.getRed() < 90; };
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() < 110; };
    // The play start marker (green) at the left edge; the play end (red) at the right.
    auto image = bench.render();
    EXPECT_GT (ComponentBench::countPixels (image, { 9, 60, 4, 60 }, isGreen), 20);
    sampler.setPlayRange (12000, 36000);
    image = bench.render();
    EXPECT_GT (ComponentBench::countPixels (image, { xOf (12000) - 1, 60, 3, 60 }, isGreen), 20);
    EXPECT_GT (ComponentBench::countPixels (image, { xOf (36000) - 1, 60, 3, 60 }, isRed), 20);
    // Outside the play range the waveform is shaded darker than inside it.
    const auto brightness = [&] (int x0) {
        return ComponentBench::countPixels (image, { x0, 46, 40, 96 }, [] (juce::Colour c) { return c.getGreen() > 60; });
    };
    EXPECT_GT (brightness (400), 2 * brightness (100));

    // The response display follows the filter: the curve at the right edge sits far lower for a
    // low-pass at 200 Hz than wide open.
    const auto curveHeight = [&] {
        const auto img = bench.render();
        for (int y = 262; y < 384; ++y)
            if (ComponentBench::pixel (img, { 850, y }).getBlue() > 150)
                return y;
        return 400;
    };
    sampler.setFilterType (0);
    sampler.setFilterCutoff (20000.0);
    const int open = curveHeight();
    sampler.setFilterCutoff (200.0);
    EXPECT_GT (curveHeight(), open + 30);

    // Without a sampler only the background.
    panel.setSampler (nullptr);
    EXPECT_EQ (ComponentBench::countPixels (bench.render(), { 0, 0, 960, 600 }, isGreen), 0);
}

TEST_F (SamplerPanelFixture, APanelGivenItsOwnThemeStorePaintsItsAccent)
{
    // The same sampler under a panel whose store selects a magenta Custom skin; the process's
    // store keeps its green one, which the panel must not paint in.
    test::OwnThemeStore own (juce::Colour (0xffff00ff));
    BuiltInSamplerPanel mine { prefs::Preferences::instance(), own.themes };
    mine.setSize (960, 600);
    mine.setSampler (&sampler);
    ComponentBench ownBench { mine };
    const auto isMagenta = [] (juce::Colour c) { return c.getRed() > 150 && c.getBlue() > 150 && c.getGreen() < 90; };
    EXPECT_GT (ComponentBench::countPixels (ownBench.render(), { 0, 0, 960, 600 }, isMagenta), 50);
    EXPECT_EQ (ComponentBench::countPixels (bench.render(), { 0, 0, 960, 600 }, isMagenta), 0);
    mine.setSampler (nullptr);
}
