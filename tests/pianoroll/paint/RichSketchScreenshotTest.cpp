/*
 * Paints one crowded roll under four themes and checks that the main passes ran and that the grid
 * colour changes with the theme. The bench is filled once, and the loop then only switches the
 * shared theme store and renders again, so differences between the pictures come from the theme.
 * The store outlives the test, hence the reset after the loop.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
const auto sketchPoint = &RollPaintBench::pitchPoint;

/** A short melody with what a sketch holds: flat and bent notes, a vibrato, a chopped note, a
    ghost, a selection with a dragged point and the playhead running, the running figure on it. */
void fillRichSketch (RollPaintBench& bench)
{
    const int keys[] = { 60, 62, 64, 67, 69, 67, 64, 62, 60, 64, 67, 72 };
    int selected = -1;
    for (int i = 0; i < 12; ++i)
    {
        model::NoteData n;
        n.noteNumber = keys[i];
        // Starts lie 1.25 beats apart while lengths cycle through 1, 1.25 and 1.5, so every third
        // note overlaps the next by a quarter beat.
        n.startBeat = 0.5 + i * 1.25;
        n.lengthBeats = 1.0 + (i % 3) * 0.25;
        if (i % 3 == 1)
            n.pitchPoints = { sketchPoint (0.0, -1.0), sketchPoint (0.4, 0.0), sketchPoint (1.0, 2.0) };
        if (i == 4)
        {
            n.lengthBeats = 3.0;
            // Note 4 also met the bend condition above (4 % 3 == 1); this replaces those points
            // with a flat line under the vibrato.
            n.pitchPoints = { sketchPoint (0.0, 0.0), sketchPoint (0.2, 0.0), sketchPoint (0.9, 0.0), sketchPoint (1.0, 0.0) };
            model::PitchLfo lfo;
            lfo.startTime = 0.2;
            lfo.endTime = 0.9;
            lfo.depth = 0.4;
            lfo.cycles = 6.0;
            // The 25 points run from time 0.2 at k = 0 to 0.9 at k = 24, matching the vibrato's
            // start and end, and swing by its depth of 0.4.
            for (int k = 0; k <= 24; ++k)
                lfo.generatedPoints.push_back (sketchPoint (0.2 + 0.7 * k / 24.0, k % 2 == 0 ? 0.4 : -0.4));
            n.pitchLfos = { lfo };
        }
        if (i == 9)
            n.ghosted = true;
        n.fillDefaultExpressionCurves();
        // The selection needs the id that addNote returns, not the loop index. Note 7 is bent and
        // covers beats 9.25 to 10.5, so the playhead set below falls inside it.
        const int id = bench.addNote (n);
        if (i == 7)
            selected = id;
    }
    // A chord underneath.
    for (int key : { 48, 52, 55 })
        bench.addNote (key, 2.0, 6.0);
    bench.state.selection.primaryId = selected;
    bench.state.selection.points.insert (selected, 1);
    bench.state.curveEdit.pointDrag.active = true;
    bench.state.curveEdit.pointDrag.index = 1;
    bench.state.transport.playing = true;
    // Inside the selected bent note, which the running figure rides.
    bench.state.transport.playheadBeat = 10.0;
    bench.state.overlays.runner = true;
}
} // namespace

TEST (RichSketchScreenshots, EveryThemeShowsTheSketch)
{
    // Set GK_ROLL_SCREENSHOTS to a folder to keep the pictures for people to look at.
    const char* folder = std::getenv ("GK_ROLL_SCREENSHOTS");
    auto& themes = prefs::ThemeStore::instance();
    RollPaintBench bench (1600, 900);
    bench.scrollTo (-0.5, 76.0);
    fillRichSketch (bench);
    // Holds distinct colours only, so its size counts how many different grids were seen.
    juce::Array<juce::uint32> backgrounds;
    for (int index : { 0, 3, 6, 9 })
    {
        themes.setCurrentIndex (index);
        SCOPED_TRACE (themes.currentTheme().name);
        const auto image = bench.render();
        EXPECT_TRUE (bench.report.contains ("drawNotes"));
        EXPECT_TRUE (bench.report.contains ("drawPitchPointLabels"));
        EXPECT_TRUE (bench.report.contains ("drawPlaybackCursor"));
        EXPECT_TRUE (bench.report.contains ("drawRunner"));
        const auto grid = bench.layout().grid;
        backgrounds.addIfNotAlreadyThere (RollPaintBench::pixel (image, juce::Point<int> ((int) grid.getRight() - 5, (int) grid.getY() + 30)).getARGB());
        if (folder != nullptr)
        {
            const auto file = juce::File (folder).getChildFile ("roll-" + juce::File::createLegalFileName (themes.currentTheme().name) + ".png");
            file.getParentDirectory().createDirectory();
            // A JUCE file stream opens an existing file for appending, so a picture left by an
            // earlier run has to go first.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }
    EXPECT_GE (backgrounds.size(), 2) << "themes paint different grids";
    themes.resetForTesting();
}
