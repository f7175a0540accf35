// The chord a click builds on a note: the dashed outlines around the root follow each chord note
// as the roll draws it, the "Add chord" button clears the highest of them, and a resting repaint
// builds neither the chord nor its outlines again.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/ChordBuildOverlay.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <functional>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace
{
model::PitchPoint pitchPoint (double time, double pitch)
{
    model::PitchPoint p {};
    p.time = time;
    p.pitch = pitch;
    return p;
}

/** A roll with the Stamp tool on a major triad and a four-beat root at C4 from beat 3. */
struct ChordBuildRoll
{
    RollBench bench { RollBench::Options { 1400, 800 } };
    int root = -1;

    explicit ChordBuildRoll (const std::function<void (model::NoteData&)>& shape = {})
    {
        bench.state().tool.tool = pr::toolStamp;
        bench.showAround (2.0, 64.0);
        root = bench.addNote (60, 3.0, 4.0);
        if (shape)
        {
            auto n = *bench.note (root);
            shape (n);
            bench.sequence().replaceNote (root, n);
            bench.tick();
        }
    }

    pr::StampState& stamp() { return pr::stampStateOf (bench.roll().context()); }
    template <typename T>
    T& folder() { return bench.roll().registries().folderStates.get<T>(); }

    /** Clicks the root (it becomes the chord build's root) and parks the pointer on the keys. */
    void buildOnRoot()
    {
        bench.pressOnNote (3.2, 60);
        bench.release();
        bench.tick();
        bench.input().mouseMove ({ 4, bench.pointAt (3.0, 60).y });
    }
    /** The frame with the chord build and the same frame once Escape turned it down. */
    std::pair<juce::Image, juce::Image> shownAndDismissed (const char* picture)
    {
        buildOnRoot();
        const auto shown = bench.render();
        glimmerkey::test::writeReviewPicture (shown, picture);
        EXPECT_TRUE (bench.typeKey ("Escape"));
        EXPECT_EQ (stamp().rootNoteId, -1);
        return { shown, bench.render() };
    }
    /** Whether the overlay changed the pixel at a fraction of the root's length, `rowFraction` down
        the row of `pitch`. */
    bool drawnAt (const std::pair<juce::Image, juce::Image>& frames, double noteFraction, int pitch, float rowFraction)
    {
        const auto g = bench.geometry();
        const int x = (int) (g.beatToX (3.0 + 4.0 * noteFraction));
        const int y = (int) (g.noteRowToY (pitch) + g.rowHeight() * rowFraction);
        return frames.first.getPixelAt (x, y) != frames.second.getPixelAt (x, y);
    }
};
} // namespace

TEST (ChordBuildOverlay, TheOutlinesAreAsThickAsTheNotesAndGapedLikeTheirChop)
{
    {
        SCOPED_TRACE ("a thick line along a flat curve reaches the row's edges");
        ChordBuildRoll r ([] (model::NoteData& n) {
            n.pitchPoints = { pitchPoint (0.0, 0.0), pitchPoint (1.0, 0.0) };
            n.lineWidth = 1.0f;
        });
        const auto frames = r.shownAndDismissed ("chord-build-thick-line.png");
        EXPECT_TRUE (r.drawnAt (frames, 0.5, 64, 0.12f));
        EXPECT_TRUE (r.drawnAt (frames, 0.5, 67, 0.88f));
    }
    {
        SCOPED_TRACE ("a thin line leaves most of the row alone");
        ChordBuildRoll r ([] (model::NoteData& n) {
            n.pitchPoints = { pitchPoint (0.0, 0.0), pitchPoint (1.0, 0.0) };
            n.lineWidth = 0.1f;
        });
        const auto frames = r.shownAndDismissed ("chord-build-thin-line.png");
        EXPECT_TRUE (r.drawnAt (frames, 0.5, 64, 0.5f));
        EXPECT_FALSE (r.drawnAt (frames, 0.5, 64, 0.3f));
        EXPECT_FALSE (r.drawnAt (frames, 0.5, 64, 0.7f));
    }
    {
        SCOPED_TRACE ("a chopped root gives chord outlines with the chop's gaps");
        ChordBuildRoll r ([] (model::NoteData& n) {
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.25, 0.5, 0.75, 1.0 };
            n.chop.gap = 0.4;
        });
        const auto frames = r.shownAndDismissed ("chord-build-chopped.png");
        for (int slice = 0; slice < 4; ++slice)
        {
            EXPECT_TRUE (r.drawnAt (frames, 0.25 * slice + 0.07, 64, 0.5f)) << "slice " << slice;
            EXPECT_FALSE (r.drawnAt (frames, 0.25 * slice + 0.2, 64, 0.5f)) << "gap after slice " << slice;
        }
    }
}

TEST (ChordBuildOverlay, TheAddChordButtonClearsTheHighestOutline)
{
    // The chord notes take the root's curve, which climbs five semitones: their outlines stand
    // above their rows, and the button above them.
    ChordBuildRoll r ([] (model::NoteData& n) {
        n.pitchPoints = { pitchPoint (0.0, 0.0), pitchPoint (0.5, 5.0), pitchPoint (1.0, 5.0) };
    });
    r.buildOnRoot();
    glimmerkey::test::writeReviewPicture (r.bench.render(), "chord-build-curved-button.png");
    const auto* button = r.bench.roll().surface().layout().find ("addChordButton");
    ASSERT_NE (button, nullptr);
    const auto g = r.bench.geometry();
    EXPECT_LE (button->bounds.getBottom(), g.noteRowToY (72) + g.rowHeight() * 0.5f) << "the fifth's line at its highest";
}

TEST (ChordBuildOverlay, ARestingRepaintBuildsNoChordAndNoOutlinesAgain)
{
    ChordBuildRoll r;
    const int other = r.bench.addNote (55, 8.0, 2.0);
    r.buildOnRoot();
    const auto& chord = r.folder<pr::StampChordCache>();
    const auto& overlay = r.folder<pr::ChordBuildPaintCache>();
    r.bench.render();
    const int chordBuilds = chord.builds, pathBuilds = overlay.pathBuilds;
    ASSERT_GT (chordBuilds, 0);
    ASSERT_GT (pathBuilds, 0);
    for (int i = 0; i < 3; ++i)
    {
        r.bench.tick();
        r.bench.render();
    }
    EXPECT_EQ (chord.builds, chordBuilds) << "the timer's watch and the paint share the built chord";
    EXPECT_EQ (overlay.pathBuilds, pathBuilds);

    // Another inversion is another chord: built once more, and its outlines.
    r.bench.input().wheel (r.bench.pointAt (9.0, 70.0), 0.0f, 1.0f, juce::ModifierKeys::shiftModifier);
    r.bench.render();
    r.bench.render();
    EXPECT_EQ (chord.builds, chordBuilds + 1);
    EXPECT_EQ (overlay.pathBuilds, pathBuilds + 1);

    // The hint over another note is built once for as long as the pointer rests on it.
    ASSERT_TRUE (r.bench.typeKey ("Escape"));
    r.bench.input().mouseMove (r.bench.noteBox (other).getCentre().roundToInt());
    r.bench.render();
    const int hintBuilds = overlay.hintBuilds;
    ASSERT_GT (hintBuilds, 0);
    r.bench.render();
    r.bench.tick();
    r.bench.render();
    EXPECT_EQ (overlay.hintBuilds, hintBuilds);
}
