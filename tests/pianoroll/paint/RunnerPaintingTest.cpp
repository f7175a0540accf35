/*
 * Exercises the pianoroll's running figure from the arithmetic up to painted frames. The first two
 * tests call the stride functions and the sprite strip directly. The later ones build a
 * RunnerScene, which puts one primary note on a paint bench, sets the shared transport, overlay
 * and selection state, and renders. What the runner painted is found by comparing a frame with it
 * to a frame without it, or read from the bench's report and from the rectangles that each render
 * leaves in the bench's memory. Those rectangles carry over from one render to the next, so the
 * order and number of renders matter.
 */
#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/RunnerPass.h"
#include "pianoroll/paint/RunnerSprites.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (RunnerPainting, StrideFollowsTheTempoWithinItsLimits)
{
    struct Case
    {
        double bpm, cyclesPerBeat;
    };
    // The expected values lie on one straight line, 0.5 + (bpm - 90) / 160, held between 0.4 and
    // 1.2: 120 BPM gives 0.5 + 30 / 160 = 0.6875. The line meets its limits exactly at 74 and 202,
    // so those rows pin the corners while 40 and 400 lie beyond them. A tempo that is not a number
    // must answer as 120 does.
    const Case cases[] = { { 120.0, 0.6875 }, { 90.0, 0.5 }, { 74.0, 0.4 }, { 40.0, 0.4 },
                           { 202.0, 1.2 },    { 400.0, 1.2 }, { std::nan (""), 0.6875 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.bpm);
        EXPECT_NEAR (pianoroll::runnerCyclesPerBeat (k.bpm), k.cyclesPerBeat, 1.0e-12);
    }
    // At 120 BPM beat 1 is 0.6875 of a cycle into the run: frame 24 of 36; beat 2 is 1.375 cycles: frame 13.
    EXPECT_EQ (pianoroll::runnerFrameIndex (120.0, 0.0), 0);
    // 0.6875 * 36 is 24.75 and 0.375 * 36 is 13.5, so both expectations also tell rounding down
    // from rounding to nearest, which would give 25 and 14.
    EXPECT_EQ (pianoroll::runnerFrameIndex (120.0, 1.0), 24);
    EXPECT_EQ (pianoroll::runnerFrameIndex (120.0, 2.0), 13);
    // A beat this large fits no integer type, so the index must still come out as a valid frame,
    // here 0.
    EXPECT_EQ (pianoroll::runnerFrameIndex (120.0, 1.0e300), 0);
}

TEST (RunnerPainting, TheStripHoldsAWhiteFigurePerFrameAndTintingKeepsItsAlpha)
{
    const auto strip = pianoroll::RunnerSprites::drawStrip();
    // 36 frames of 64 pixels side by side make 2304; frame f starts at x = f * 64.
    ASSERT_EQ (strip.getWidth(), 2304);
    ASSERT_EQ (strip.getHeight(), 64);
    const juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::readOnly);
    for (int f = 0; f < 36; ++f)
    {
        // Starting at -1 makes a frame with no ink fail the foot check as well as the ink count.
        int inked = 0, lowest = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = f * 64; x < f * 64 + 64; ++x)
                if (const auto c = pixels.getPixelColour (x, y); c.getAlpha() > 128)
                {
                    ++inked;
                    // Rows are scanned from the top down, so the last assignment leaves the
                    // bottommost inked row.
                    lowest = y;
                    EXPECT_GT (c.getBrightness(), 0.95f);
                }
        EXPECT_GT (inked, 150) << "frame " << f;
        EXPECT_GE (lowest, 56) << "frame " << f << ": the feet reach the frame's foot";
    }

    pianoroll::RunnerSprites sprites;
    ASSERT_TRUE (sprites.load());
    const juce::Colour tint (0xff3080c0);
    const auto& tinted = sprites.frame (5, tint);
    // Frame 5 begins at x = 320. This untinted cut-out is the reference for the tinted frame,
    // pixel by pixel.
    const auto plain = strip.getClippedImage ({ 5 * 64, 0, 64, 64 });
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const auto before = plain.getPixelAt (x, y), after = tinted.getPixelAt (x, y);
            EXPECT_NEAR (after.getAlpha(), before.getAlpha(), 1);
            // Colour is compared only at full alpha, because stored pixels are premultiplied and
            // fainter ones lose colour precision to rounding. The count after the loop keeps the
            // test from passing with no such pixel.
            if (before.getAlpha() == 255)
            {
                ++opaque;
                EXPECT_LE (RollPaintBench::distance (after, tint), 1) << x << "," << y;
            }
        }
    EXPECT_GT (opaque, 50);
    // A different frame in the same colour must not raise the count: tints are counted by colour,
    // not by frame.
    sprites.frame (30, tint);
    EXPECT_EQ (sprites.tintCount(), 1) << "the same colour reuses the tinted frames";
    sprites.frame (30, juce::Colours::red);
    EXPECT_EQ (sprites.tintCount(), 2);
}

namespace
{
/** A primary note on which the runner rides, with the runner on and playback at `playhead`. */
struct RunnerScene
{
    RollPaintBench bench { 1000, 600 };
    int id = 0;

    // The note covers beats 2 to 8, so the playhead passed in decides whether the runner is inside
    // it. Nothing is rendered here, which leaves tests free to alter the state before the first
    // frame.
    RunnerScene (std::vector<model::PitchPoint> points, double playhead)
    {
        bench.hideBackdrop();
        bench.scrollTo (0.0, 80.0);
        model::NoteData n;
        n.noteNumber = 62;
        n.startBeat = 2.0;
        n.lengthBeats = 6.0;
        n.pitchPoints = std::move (points);
        id = bench.addNote (n);
        bench.state.selection.primaryId = id;
        bench.state.transport.playing = true;
        bench.state.transport.playheadBeat = playhead;
        bench.state.overlays.runner = true;
    }

    /** Where the figure's feet go: the curve at the playhead. */
    juce::Point<float> feet()
    {
        const auto geo = bench.geometry();
        const auto* n = bench.note (id);
        // The beat is read once so that x and the height on the curve belong to the same moment.
        // Playhead 5 gives u = (5 - 2) / 6 = 0.5, the middle of the note.
        const double h = bench.state.transport.playheadBeat.load();
        const double u = (h - n->startBeat) / n->lengthBeats;
        return { geo.beatToX (h), geo.pitchToY (n->effectivePitch()) + geo.rowHeight() * 0.5f
                                      + geo.semitonesToPixelsAt (n->effectivePitch(), n->pitchAtNormalized (u)) };
    }

    /** The pixels the runner changed: the frame with it against the frame without it. */
    std::vector<std::pair<juce::Point<int>, juce::Colour>> figure()
    {
        bench.state.overlays.runner = false;
        bench.render(); // the notes' kept pictures settle first: the two frames differ by the runner alone
        const auto without = bench.render();
        // The frame with the runner comes last, so bench.report afterwards describes that frame.
        // The overlay is left on, whatever it was before the call.
        bench.state.overlays.runner = true;
        const auto with = bench.render();
        std::vector<std::pair<juce::Point<int>, juce::Colour>> changed;
        for (int y = 0; y < with.getHeight(); ++y)
            for (int x = 0; x < with.getWidth(); ++x)
                if (with.getPixelAt (x, y) != without.getPixelAt (x, y))
                    changed.push_back ({ { x, y }, with.getPixelAt (x, y) });
        return changed;
    }

    // The 28 pixel floor takes over for rows lower than 11.2 pixels: a row of 10 gives 28, a row
    // of 16 gives 40.
    float figureSize() { return juce::jmax (2.5f * bench.geometry().rowHeight(), 28.0f); }
};

/** The mean x of the changed pixels in the upper half of the figure (its head and shoulders). */
float upperCentreX (const std::vector<std::pair<juce::Point<int>, juce::Colour>>& figure, juce::Point<float> feet, float size)
{
    double sum = 0.0;
    int count = 0;
    for (const auto& [p, colour] : figure)
        if ((float) p.y < feet.y - 0.55f * size)
        {
            sum += p.x;
            ++count;
        }
    // With no pixel in the upper part the result is not a number. Comparisons with it are false,
    // so the callers' expectations fail instead of passing on a made-up centre.
    return count > 0 ? (float) (sum / count) : std::nanf ("");
}
} // namespace

TEST (RunnerPainting, TheFigureStandsOnTheCurveInTheNotesColourAndLeansWithTheSlope)
{
    using P = model::PitchPoint;
    const auto point = RollPaintBench::pitchPoint;
    struct Case
    {
        const char* name;
        std::vector<P> points;
        int lean; // -1 left, 0 upright, 1 right
    };
    // Rising to the right, the curve's normal tips back (left); falling, forward.
    const Case cases[] = { { "flat", { point (0.0, 0.0), point (1.0, 0.0) }, 0 },
                           { "rising", { point (0.0, -6.0), point (1.0, 6.0) }, -1 },
                           { "falling", { point (0.0, 6.0), point (1.0, -6.0) }, 1 } };
    // Set by the flat case and subtracted in the other two, so the flat case has to stay first in
    // the table.
    float upright = 0.0f;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RunnerScene scene (k.points, 5.0);
        const auto figure = scene.figure();
        EXPECT_TRUE (scene.bench.report.contains ("drawRunner"));
        ASSERT_GT (figure.size(), 100u);
        const auto feet = scene.feet();
        const float M = scene.figureSize();
        // Upright, nothing lies below the feet but the faint halo's edge; leaning, a stride may
        // swing under the curve, but the figure stays above it.
        int below = 0, above = 0, strongest = 0;
        juce::Colour core;
        for (const auto& [p, colour] : figure)
        {
            if ((float) p.y > feet.y + 0.12f * M + 2.0f)
                ++below;
            if ((float) p.y < feet.y)
                ++above;
            // The strict comparison keeps the first pixel of the greatest alpha, the one least
            // mixed with what lies behind it, for the colour check below.
            if (colour.getAlpha() > strongest)
            {
                strongest = colour.getAlpha();
                core = colour;
            }
            EXPECT_LT (std::abs ((float) p.x - feet.x), 0.9f * M) << p.toString();
        }
        if (k.lean == 0)
        {
            EXPECT_EQ (below, 0);
        }
        EXPECT_GT (above, (int) figure.size() * 8 / 10);
        EXPECT_LE (RollPaintBench::distance (core, prefs::ThemeStore::instance().accent()), 6)
            << core.toDisplayString (true) << ": a note without its own colours tints the runner with the accent";

        // The lean is measured against the upright figure's own offset, and multiplying by k.lean
        // lets one limit serve both directions. With M = 40 the head must shift by more than 6
        // pixels: rising, an offset of -9 against an upright 1 gives -10 * -1 = 10.
        const float x = upperCentreX (figure, feet, M);
        if (k.lean == 0)
        {
            upright = x - feet.x;
            EXPECT_LT (std::abs (upright), 0.2f * M) << "upright over its feet";
        }
        else
            EXPECT_GT ((x - feet.x - upright) * (float) k.lean, 0.15f * M) << "leans with the slope";
    }
}

TEST (RunnerPainting, ANoteWithItsOwnColoursTintsTheRunner)
{
    RunnerScene scene ({ RollPaintBench::pitchPoint (0.0, 0.0) }, 4.0);
    // The note is copied, changed and handed back through replaceNote, so the scene's id still has
    // to find it afterwards.
    auto n = *scene.bench.note (scene.id);
    n.hasCustomColours = true;
    n.colourA = 0xffe040a0;
    scene.bench.replaceNote (n);
    int strong = 0;
    for (const auto& [p, colour] : scene.figure())
        if (colour.getAlpha() == 255 && (float) p.y < scene.feet().y - 4.0f)
        {
            ++strong;
            EXPECT_LE (RollPaintBench::distance (colour, juce::Colour (n.colourA)), 6) << p.toString();
        }
    EXPECT_GT (strong, 50);
}

TEST (RunnerPainting, DrawnOnlyWhileOnPlayingAndInsideAPrimaryNoteWithPoints)
{
    struct Case
    {
        const char* name;
        bool runner, playing, primary, points;
        double playhead;
        bool drawn;
    };
    // Each undrawn row departs from the first in one condition only, so a failure names the
    // condition that was ignored. The note's end at beat 8 still counts as inside.
    const Case cases[] = { { "everything set", true, true, true, true, 3.0, true },
                           { "at the note's end", true, true, true, true, 8.0, true },
                           { "switched off", false, true, true, true, 3.0, false },
                           { "stopped", true, false, true, true, 3.0, false },
                           { "before the note", true, true, true, true, 1.5, false },
                           { "after the note", true, true, true, true, 8.5, false },
                           { "no primary note", true, true, false, true, 3.0, false },
                           { "no pitch points", true, true, true, false, 3.0, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RunnerScene scene ({ RollPaintBench::pitchPoint (0.0, 0.0) }, k.playhead);
        if (! k.points)
        {
            auto n = *scene.bench.note (scene.id);
            n.pitchPoints.clear();
            scene.bench.replaceNote (n);
        }
        scene.bench.state.overlays.runner = k.runner;
        scene.bench.state.transport.playing = k.playing;
        if (! k.primary)
            scene.bench.state.selection.primaryId = -1;
        scene.bench.render();
        EXPECT_EQ (scene.bench.report.contains ("drawRunner"), k.drawn);
        // Each case has a fresh bench and a single render, so no earlier runner place can keep the
        // area from being empty.
        EXPECT_EQ (pianoroll::runnerRepaintArea (scene.bench.memory).isEmpty(), ! k.drawn);
    }
}

TEST (RunnerPainting, TheRepaintAreaCoversWhereTheRunnerWasAndWhereItRunsNext)
{
    RunnerScene scene ({ RollPaintBench::pitchPoint (0.0, 0.0) }, 3.0);
    scene.bench.render();
    // Kept as a copy, since the next render records a new place in the same field.
    const auto first = scene.bench.memory.runnerDrawn;
    ASSERT_FALSE (first.isEmpty());
    scene.bench.state.transport.playheadBeat = 3.1;
    scene.bench.render();
    const auto area = pianoroll::runnerRepaintArea (scene.bench.memory);
    EXPECT_TRUE (area.contains (first));
    EXPECT_TRUE (area.contains (scene.bench.memory.runnerDrawn));
    // The area must reach at least half a figure's width ahead of the runner. The 1 allows for
    // whole-pixel rounding: a width of 41 asks for 20 - 1 = 19 pixels.
    EXPECT_GE (area.getRight(), scene.bench.memory.runnerDrawn.getRight() + first.getWidth() / 2 - 1);

    // Once the runner is gone the place it left is still repainted once, then nothing.
    scene.bench.state.overlays.runner = false;
    scene.bench.render();
    EXPECT_TRUE (pianoroll::runnerRepaintArea (scene.bench.memory).contains (scene.bench.memory.runnerDrawnBefore));
    // An empty rectangle can contain another empty one, so the containment check alone would not
    // prove that anything is repainted.
    EXPECT_FALSE (pianoroll::runnerRepaintArea (scene.bench.memory).isEmpty());
    scene.bench.render();
    EXPECT_TRUE (pianoroll::runnerRepaintArea (scene.bench.memory).isEmpty());
}
