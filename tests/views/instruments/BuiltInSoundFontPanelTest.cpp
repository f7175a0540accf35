/*
 * Drives the SoundFont panel with simulated mouse input and checks the result in two places: the
 * values read back from the player, and the pixels of the rendered panel. The fixture connects a
 * real player to the panel and loads a generated font through the panel, so each test starts with
 * 30 presets and the list unscrolled. Input goes through the bench at fixed design coordinates,
 * which hold only while the panel is 960 by 600. Tests that change the font or a mode do so on
 * that shared player, so the order of steps within a test matters.
 */
#include "views/instruments/soundfont/BuiltInSoundFontPanel.h"

#include "instruments/SoundFontPlayer.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/SoundFontBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;

namespace
{
/** The panel at its design size (one pixel a design unit) over a player holding a 30-preset font,
    so the list needs its scrollbar. */
struct SoundFontPanelFixture : ::testing::Test
{
    // The members already exist when this body runs, so the temporary folder and the font's path
    // are ready to use. The font has to be written before the last line loads it, and the panel
    // needs its player before that load.
    SoundFontPanelFixture()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        player.prepare (48000.0, 512);
        test::SoundFontBuilder::simple (30).write (fontFile);
        panel.setSize (960, 600);
        panel.setPlayer (&player);
        panel.onInstrumentTab = [this] (int tab) { tabs.push_back (tab); };
        // Loading through the panel rather than the player leaves the reason for a failure in
        // statusMessage(), which the first test prints if no font is loaded.
        panel.loadSoundFontFile (fontFile);
    }
    // This body runs before the members are destroyed, so the override is lifted while the
    // temporary folder still exists.
    ~SoundFontPanelFixture() override { platform::AppFolders::overrideRootForTesting ({}); }

    // Puts a file with the given text in the temporary folder, replacing one of the same name, and
    // returns it ready to be loaded.
    juce::File write (const juce::String& name, const juce::String& bytes)
    {
        const auto f = root / name;
        f.replaceWithText (bytes);
        return f;
    }

    // Declaration order matters here: fontFile is built from root, and bench from panel.
    // Destruction runs in reverse, so the bench goes before the panel and the panel before the
    // player it points to.
    test::TempFolder root;
    juce::File fontFile = root / "Thirty Sines.sf2";
    SoundFontPlayer player;
    BuiltInSoundFontPanel panel { glimmerkey::prefs::ThemeStore::instance() };
    ComponentBench bench { panel };
    std::vector<int> tabs;
};

// Centre of a list row, counted from the first row in view and not from the first preset. Rows are
// 22 units high and start at y 65, so row 3 gives 65 + 66 + 11 = 142. With the list scrolled by 7,
// row 22 is preset 29.
juce::Point<int> rowPoint (int visibleRow) { return { 300, 65 + 22 * visibleRow + 11 }; }

// Compares red, green and blue separately, each within the tolerance; alpha is ignored.
bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST_F (SoundFontPanelFixture, EveryControlChangesThePlayerValueItNames)
{
    ASSERT_TRUE (player.isLoaded()) << panel.statusMessage();
    // The cases run in order on one player, and many start from what the one before left. LEVEL
    // covers 48 dB in 150 units, 0.32 dB a unit, so 72 units down from +12 gives 12 - 23.04 =
    // -11.04. The press while resampling expects the 300 ms set earlier. The thumb dragged to the
    // bottom makes row 7 the first, so row 22 is preset 29; three rows back up it is 26.
    const struct
    {
        const char* name;
        std::function<void()> gesture;
        std::function<double()> readBack;
        double expected;
    } cases[] {
        { "LEVEL dragged 150 units up reaches +12 dB", [&] { bench.drag ({ 626, 102 }, { 626, -48 }); }, [&] { return player.getLevelDb(); }, 12.0 },
        { "LEVEL dragged down from there", [&] { bench.drag ({ 626, 102 }, { 626, 174 }); }, [&] { return player.getLevelDb(); }, -11.04 },
        { "PRESS>VOL dragged 75 units up", [&] { bench.drag ({ 714, 102 }, { 714, 27 }); }, [&] { return player.getPressureAmount(); }, 0.5 },
        { "BEND pressed while AUTO turns MANUAL", [&] { bench.click ({ 802, 102 }); }, [&] { return player.getBendAuto() ? 1.0 : 0.0; }, 0.0 },
        { "BEND dragged to the top is 96 semitones", [&] { bench.drag ({ 802, 102 }, { 802, -60 }); }, [&] { return player.getFixedBendRange(); }, 96.0 },
        { "the AUTO/MANUAL pill turns AUTO back on", [&] { bench.click ({ 802, 146 }); }, [&] { return player.getBendAuto() ? 1.0 : 0.0; }, 1.0 },
        { "CROSSFADE", [&] { bench.click ({ 724, 203 }); }, [&] { return player.getPitchMode(); }, 1.0 },
        { "SMOOTHNESS half way", [&] { bench.click ({ 782, 230 }); }, [&] { return player.getCrossfadeMs(); }, 175.0 },
        { "SMOOTHNESS dragged past its end", [&] { bench.drag ({ 782, 230 }, { 990, 236 }); }, [&] { return player.getCrossfadeMs(); }, 300.0 },
        { "RESAMPLE", [&] { bench.click ({ 630, 203 }); }, [&] { return player.getPitchMode(); }, 0.0 },
        { "SMOOTHNESS cannot be pressed while resampling", [&] { bench.click ({ 700, 230 }); }, [&] { return player.getCrossfadeMs(); }, 300.0 },
        { "GLISSANDO", [&] { bench.click ({ 724, 299 }); }, [&] { return player.getBendsMode(); }, 1.0 },
        { "FRETTED", [&] { bench.click ({ 818, 299 }); }, [&] { return player.getBendsMode(); }, 2.0 },
        { "SMOOTH", [&] { bench.click ({ 630, 299 }); }, [&] { return player.getBendsMode(); }, 0.0 },
        { "a preset row", [&] { bench.click (rowPoint (3)); }, [&] { return player.getPresetIndex(); }, 3.0 },
        { "a row after the wheel scrolled three down", [&] { bench.wheel ({ 300, 300 }, 0.0f, -1.0f); bench.click (rowPoint (0)); },
          [&] { return player.getPresetIndex(); }, 3.0 },
        { "a row after the thumb was dragged to the bottom", [&] { bench.drag ({ 565, 80 }, { 565, 700 }); bench.click (rowPoint (22)); },
          [&] { return player.getPresetIndex(); }, 29.0 },
        { "the wheel up scrolls back three", [&] { bench.wheel ({ 300, 300 }, 0.0f, 1.0f); bench.click (rowPoint (22)); },
          [&] { return player.getPresetIndex(); }, 26.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.gesture();
        // Modes, switches and indexes are read back as doubles too, so one tolerance serves every
        // case.
        EXPECT_NEAR (c.readBack(), c.expected, 0.01);
    }
}

TEST_F (SoundFontPanelFixture, TabsAskForTheOtherInstrumentsAndTheMenuResetsOrUnloads)
{
    bench.click ({ 689, 21 });
    bench.click ({ 779, 21 });
    bench.click ({ 869, 21 }); // its own tab does nothing
    EXPECT_EQ (tabs, (std::vector<int> { 0, 1 }));

    // Each control is first moved off the value the reset must restore, so a control the reset
    // skipped would fail its check below.
    player.setLevelDb (-6.0f);
    player.setPressureAmount (0.7f);
    player.setBendAuto (false);
    player.setPitchMode (1);
    player.setBendsMode (2);
    player.setCrossfadeMs (200.0f);
    player.selectPreset (5);
    // The choice is applied straight to the player, so no popup menu has to open in the test.
    views::SoundFontPanelInput::applyMenuChoice (player, views::SoundFontPanelInput::resetControls);
    EXPECT_EQ (player.getLevelDb(), 0.0f);
    EXPECT_EQ (player.getPressureAmount(), 0.0f);
    EXPECT_TRUE (player.getBendAuto());
    EXPECT_EQ (player.getPitchMode(), 0);
    EXPECT_EQ (player.getBendsMode(), 0);
    EXPECT_EQ (player.getCrossfadeMs(), 50.0f);
    EXPECT_EQ (player.getPresetIndex(), 5); // the font and the preset stay
    EXPECT_TRUE (player.isLoaded());
    views::SoundFontPanelInput::applyMenuChoice (player, views::SoundFontPanelInput::unloadFont);
    EXPECT_FALSE (player.isLoaded());
}

TEST_F (SoundFontPanelFixture, DroppedOrChosenFilesLoadOrAreRefusedWithTheReason)
{
    // None of the files named in these drag checks has been created: the answer comes from the
    // names alone.
    const juce::StringArray textOnly { (root / "notes.txt").getFullPathName() };
    EXPECT_FALSE (panel.isInterestedInFileDrag (textOnly));
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ (root / "font.sf3").getFullPathName() }));
    // Here .sf2 belongs to the folder's name, and the file itself has no extension, so it must not
    // count.
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ (root / "fonts.sf2").getChildFile ("noextension").getFullPathName() }));
    // One matching name among several is enough, and the extension's case does not matter.
    EXPECT_TRUE (panel.isInterestedInFileDrag ({ (root / "notes.txt").getFullPathName(), (root / "LOUD.SF2").getFullPathName() }));

    auto other = test::SoundFontBuilder::simple (4);
    const auto small = root / "Four.SF2";
    other.write (small);
    // The text file comes first, so the panel has to pass over it to reach the font.
    panel.filesDropped ({ (root / "notes.txt").getFullPathName(), small.getFullPathName() }, 10, 10);
    EXPECT_EQ (player.presetCount(), 4);
    EXPECT_EQ (player.fileName(), "Four");
    EXPECT_TRUE (panel.statusMessage().isEmpty());

    const auto huge = root / "huge.sf2";
    huge.create();
    // The cast applies before the shift, so 2 << 30 is worked out in the wide type; as a 32-bit
    // int it would overflow. The result is 2 GiB, above the 1 GB limit.
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), (std::uintmax_t) 2 << 30); // sparse: no disk used
    juce::MemoryBlock whole;
    ASSERT_TRUE (fontFile.loadFileAsData (whole));
    const auto cut = root / "cut.sf2"; // a good font whose copy stopped half-way
    ASSERT_TRUE (cut.replaceWithData (whole.getData(), whole.getSize() / 2));
    // Building this table writes the broken and empty files, so they exist before the loop starts.
    // missing.sf2 is never created.
    const struct
    {
        juce::File file;
        const char* status;
    } refused[] {
        { write ("broken.sf2", "RIFF this is not a font at all"), "Could not load: not a SoundFont 2 file (.sf2; compressed .sf3 is not supported)" },
        { cut, "Could not load: the file is cut short (its end is missing)" },
        { write ("empty.sf2", ""), "Could not load: file is empty or over 1 GB" },
        { huge, "Could not load: file is empty or over 1 GB" },
        { root / "missing.sf2", "Could not load: file not found" },
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE (r.file.getFileName());
        panel.loadSoundFontFile (r.file);
        EXPECT_EQ (panel.statusMessage(), r.status);
        EXPECT_EQ (player.presetCount(), 4); // the loaded font stays
    }
    // A good load after the refusals must also clear the last reason shown.
    panel.loadSoundFontFile (fontFile);
    EXPECT_TRUE (panel.statusMessage().isEmpty());
    EXPECT_EQ (player.presetCount(), 30);
}

TEST_F (SoundFontPanelFixture, TheDrawingFollowsThePlayer)
{
    // Taken from the same store the panel was given, so the arc is compared with the colour the
    // panel paints in.
    const auto accent = prefs::ThemeStore::instance().accent();
    // The default skin's accent is green: its tint lifts the green of the dark list well.
    const auto isAccentTint = [] (juce::Colour c) { return c.getGreen() > 35; };

    // The list is unscrolled, so preset 2 is also visible row 2, with its centre at y 120. Row 4,
    // at y 164, serves as the unselected one.
    player.selectPreset (2);
    auto image = bench.render();
    // The selected row carries the accent's tint; the others stay dark.
    EXPECT_TRUE (isAccentTint (ComponentBench::pixel (image, { 16, 65 + 22 * 2 + 11 })));
    EXPECT_FALSE (isAccentTint (ComponentBench::pixel (image, { 16, 65 + 22 * 4 + 11 })));

    // The LEVEL knob's arc: none at -36 dB, to its end (lower right of the knob) at +12 dB; the
    // point is on the arc 5 degrees short of its end.
    const juce::Point<int> arcEnd { 640, 113 };
    // -36 dB is the bottom of the knob's range and +12 dB the top, so the same pixel is checked
    // without and with the arc.
    player.setLevelDb (-36.0f);
    EXPECT_FALSE (near (ComponentBench::pixel (bench.render(), arcEnd), accent, 60));
    player.setLevelDb (12.0f);
    EXPECT_TRUE (near (ComponentBench::pixel (bench.render(), arcEnd), accent, 60));

    // The smoothness slider shows only in CROSSFADE mode, its white thumb where the time puts it.
    const auto whiteIn = [] (const juce::Image& img, juce::Rectangle<int> area) {
        return ComponentBench::countPixels (img, area, [] (juce::Colour c) { return c.getRed() > 230 && c.getGreen() > 230 && c.getBlue() > 230; });
    };
    // The time is set before the mode, so only the mode differs between the two renders. 175 ms is
    // half way from 50 to 300, which puts the thumb at x 782, the middle of the 12-unit square
    // counted here.
    player.setCrossfadeMs (175.0f);
    EXPECT_EQ (whiteIn (bench.render(), { 776, 224, 12, 12 }), 0);
    player.setPitchMode (1);
    EXPECT_GT (whiteIn (bench.render(), { 776, 224, 12, 12 }), 20);

    // A refused file's reason shows in amber under the notes.
    const auto isAmber = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() > 90 && c.getBlue() < 60; };
    // Counting before the refusal shows that the amber found afterwards comes from the message.
    EXPECT_EQ (ComponentBench::countPixels (bench.render(), { 586, 408, 364, 14 }, isAmber), 0);
    panel.loadSoundFontFile (write ("broken.sf2", "garbage"));
    EXPECT_GT (ComponentBench::countPixels (bench.render(), { 586, 408, 364, 14 }, isAmber), 10);

    // Without a player only the background is painted.
    panel.setPlayer (nullptr);
    EXPECT_EQ (ComponentBench::countPixels (bench.render(), { 0, 0, 960, 600 }, isAccentTint), 0);
}

TEST_F (SoundFontPanelFixture, ScrollbarThumbFollowsTheFirstRow)
{
    auto layout = panel.currentLayout();
    ASSERT_TRUE (layout.hasScrollbar());
    // 23 of the 30 rows fit, so the thumb takes 23/30 of the 516-unit lane, about 395.6, well
    // above the minimum of 18.
    EXPECT_FLOAT_EQ (layout.thumb.getHeight(), juce::jmax (18.0f, 23.0f * 516.0f / 30.0f));
    EXPECT_FLOAT_EQ (layout.thumb.getY(), 68.0f);
    // Positions beyond either end are clamped: the last possible first row is 30 - 23 = 7, the
    // first is 0.
    EXPECT_EQ (layout.firstRowForThumbTop (10000.0f), 7);
    EXPECT_EQ (layout.firstRowForThumbTop (-50.0f), 0);
    EXPECT_FLOAT_EQ (layout.rowsRight(), 556.0f);
    // Pressing the lane below the thumb centres it under the pointer at once.
    bench.mouseDown ({ 565, 560 });
    bench.mouseUp ({ 565, 560 });
    // Centred on y 560 the thumb would run past the lane's end, so it stops at the bottom and the
    // list scrolls well down. The font loaded next therefore has a scroll position to reset.
    EXPECT_GT (panel.panelState().firstVisibleRow, 4);

    // 23 presets fill the visible rows exactly, the largest list that needs no scrollbar.
    auto small = test::SoundFontBuilder::simple (23);
    const auto f = root / "TwentyThree.sf2";
    small.write (f);
    panel.loadSoundFontFile (f);
    // layout is a copy taken under the old font, so it has to be fetched again.
    layout = panel.currentLayout();
    EXPECT_FALSE (layout.hasScrollbar());
    EXPECT_TRUE (layout.thumb.isEmpty());
    EXPECT_EQ (panel.panelState().firstVisibleRow, 0);
}
