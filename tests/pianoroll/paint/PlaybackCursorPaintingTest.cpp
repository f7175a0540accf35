/*
 * Renders a roll with the playhead or scrub markers at known beats and compares single pixels,
 * painted areas and whole frames with what the geometry predicts. The plain painting tests set the
 * bench's state directly and read its report, while the brush panel and animated picture tests
 * drive a full roll through RollBench. Partial repaints are held to the same pixels as a complete
 * frame, and the animation runs on a clock that the test moves by hand.
 */
#include "model/NoteData.h"
#include "pianoroll/core/PlayheadStrips.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (PlaybackCursorPainting, ThePlayheadStandsWhereTheTransportSays)
{
    RollPaintBench bench;
    // The view starts at beat -1, so the case at -0.5 lies inside it and is left out because it
    // comes before beat 0, not because it is scrolled away.
    bench.scrollTo (-1.0, 84.0); // beat 0 a beat right of the keys
    bench.state.transport.playing = true;
    const juce::Colour C (bench.state.look.playheadColour);

    struct Case
    {
        const char* name;
        double beat;
        bool drawn;
    };
    const Case cases[] = { { "inside the view", 3.25, true },
                           { "at the start", 0.0, true },
                           { "past the timeline's end", 64.5, false },
                           { "before the start", -0.5, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        bench.state.transport.playheadBeat = k.beat;
        const auto image = bench.render();
        EXPECT_EQ (bench.report.contains ("drawPlaybackCursor"), k.drawn);
        if (! k.drawn)
            continue;
        const auto geo = bench.geometry();
        const float x = geo.beatToX (k.beat);
        const auto grid = bench.layout().grid;
        // The line, 2 px wide in the playhead colour at 0.9 over the grid.
        const auto onLine = RollPaintBench::pixel (image, juce::Point<float> (x, grid.getCentreY()));
        // The line lets a little of the grid through, hence a wider tolerance than the 10 allowed
        // for the head below.
        EXPECT_LE (RollPaintBench::distance (onLine, C), 40) << onLine.toDisplayString (true);
        // Its head sits on the grid's top edge, pointing down.
        const auto head = RollPaintBench::pixel (image, juce::Point<float> (x, grid.getY() - 3.0f));
        EXPECT_LE (RollPaintBench::distance (head, C), 10) << head.toDisplayString (true);
        // Well beside the line the grid shows.
        const auto beside = RollPaintBench::pixel (image, juce::Point<float> (x + 8.0f, grid.getCentreY()));
        // Without this check a grid that happened to resemble the playhead colour would let the
        // line's check pass.
        EXPECT_GT (RollPaintBench::distance (beside, C), 60);
    }

    bench.state.transport.playing = false;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("drawPlaybackCursor"));
}

TEST (ScrubMarkersPainting, FlatNotesGetARingCurvedOnesATraceAndADotAndAKeyBar)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    const int flat = bench.addNote (60, 2.0, 2.0);
    model::NoteData bent;
    bent.noteNumber = 64;
    bent.startBeat = 2.0;
    bent.lengthBeats = 2.0;
    model::PitchPoint a {}, b {};
    b.time = 1.0;
    b.pitch = 2.0;
    // The bend rises evenly from 0 to 2 semitones over beats 2 to 4, so the scrub at beat 3 meets
    // it at 1 semitone.
    bent.pitchPoints = { a, b };
    const int curved = bench.addNote (bent);
    auto& audition = bench.state.audition;
    audition.scrubBeat = 3.0;

    audition.scrubNoteIds = { flat };
    bench.render();
    EXPECT_TRUE (bench.report.contains ("scrubMarkersGrid"));
    EXPECT_FALSE (bench.report.contains ("scrubMarkersKeys")) << "a flat note marks nothing on the keys";

    // Replacing the set drops the flat note, so the marks found from here on come from the curved
    // one alone.
    audition.scrubNoteIds = { curved };
    const auto image = bench.render();
    EXPECT_TRUE (bench.report.contains ("scrubMarkersKeys"));
    const auto geo = bench.geometry();
    // Halfway through, the curve is one semitone up: the white dot sits there.
    const float y = geo.pitchToY (64.0) + geo.rowHeight() * 0.5f + geo.semitonesToPixelsAt (64.0, 1.0);
    const auto dot = RollPaintBench::pixel (image, juce::Point<float> (geo.beatToX (3.0), y));
    EXPECT_GT (dot.getBrightness(), 0.9f) << dot.toDisplayString (true);
    // The bar on the keys is sampled 5 px left of the grid, at the dot's own height: it follows
    // the bent pitch and not the note's key, and takes the theme's accent colour.
    EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (image, juce::Point<float> (bench.layout().grid.getX() - 5.0f, y)),
                                         prefs::ThemeStore::instance().accent()), 30);

    // A negative scrub beat switches the markers off even though the curved note is still in the
    // set.
    audition.scrubBeat = -1.0;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("scrubMarkersGrid"));
}

TEST (PlaybackCursorPainting, APlayheadOnlyFrameRepaintsTwoStripsThatLookLikeAFullFrame)
{
    struct Case
    {
        const char* name;
        float thickness;
        float uiScale;
        double from, to;
        // Strips around the old and new positions merge into one rectangle when they overlap, as
        // for a step from 3.25 to 3.3, and stay two after a jump from 3.25 to 9.
        int strips;
    };
    // Thick playheads glow wider than the thickness alone: their strips must still hold the glow.
    const Case cases[] = { { "thin, a small step", 2.0f, 1.0f, 3.25, 3.3, 1 },
                           { "thin, a jump", 2.0f, 1.0f, 3.25, 9.0, 2 },
                           { "thick, a jump", 16.0f, 1.0f, 3.25, 9.0, 2 },
                           { "thickest, a step", 32.0f, 1.0f, 3.25, 3.5, 1 },
                           { "thick at a large scale", 12.0f, 1.5f, 9.0, 3.25, 2 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // A new bench for each case keeps kept pictures and scaling from carrying over to the
        // next.
        RollPaintBench bench (1000, 600, k.uiScale);
        bench.scrollTo (-1.0, 74.0);
        bench.addNote (60, 2.0, 8.0); // under both positions of the playhead
        model::NoteData bent;
        bent.noteNumber = 66;
        bent.startBeat = 2.5;
        bent.lengthBeats = 7.0;
        bent.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (0.5, 2.0),
                             RollPaintBench::pitchPoint (1.0, -1.0) };
        bench.addNote (bent);
        bench.state.look.playheadThickness = k.thickness;
        bench.state.transport.playing = true;
        bench.state.transport.playheadBeat = k.from;
        bench.render(); // the bent note's kept picture settles first, as in a playing roll
        auto image = bench.render();

        const auto geo = bench.geometry();
        const int oldX = (int) std::lround (geo.beatToX (k.from));
        const int newX = (int) std::lround (geo.beatToX (k.to));
        // The margin is the half width of a strip and depends on both thickness and scale, so a
        // strip spans 2 * margin pixels around its playhead position.
        const int margin = pianoroll::playheadStripMargin (k.thickness, k.uiScale);
        const auto strips = pianoroll::playheadStrips (oldX, newX, margin, image.getHeight());
        EXPECT_EQ (strips.getNumRectangles(), k.strips);
        // The old strip must be covered as well as the new one, or the previous line would stay on
        // screen.
        EXPECT_TRUE (strips.containsRectangle ({ oldX - margin, 0, 2 * margin, image.getHeight() }));
        EXPECT_TRUE (strips.containsRectangle ({ newX - margin, 0, 2 * margin, image.getHeight() }));

        // The playhead follower also repaints the navigation's marker at both beats and its
        // turning corner icon.
        auto area = strips;
        const auto minimap = bench.layout().boundsOf ("navMinimap");
        for (const double beat : { k.from, k.to })
        {
            const float mx = minimap.getX() + minimap.getWidth() * (float) (beat / geo.contentBeats());
            // The marker's 3 px column is widened outwards to whole pixels, so that its partly
            // covered edge columns are repainted too.
            area.add (juce::Rectangle<float> (mx - 1.5f, minimap.getY(), 3.0f, minimap.getHeight()).getSmallestIntegerContainer());
        }
        area.add (bench.layout().boundsOf ("navCorner").getSmallestIntegerContainer());
        bench.state.transport.playheadBeat = k.to;
        // Paints the new beat into the picture that still holds the old one, within the area only.
        // A changed pixel that the area misses keeps its old colour and shows up in the comparison
        // below.
        bench.renderArea (image, area);
        const auto full = bench.render();
        // Keeps the largest difference and its place, so that a failure reports one telling pixel
        // instead of one message for each pixel; a difference of up to 2 is let through.
        int worst = 0;
        juce::Point<int> where;
        for (int y = 0; y < full.getHeight(); ++y)
            for (int x = 0; x < full.getWidth(); ++x)
                if (const int d = RollPaintBench::distance (image.getPixelAt (x, y), full.getPixelAt (x, y)); d > worst)
                {
                    worst = d;
                    where = { x, y };
                }
        EXPECT_LE (worst, 2) << "at " << where.toString() << " (old x " << oldX << ", new x " << newX << ")";
    }
}

TEST (PlaybackCursorPainting, TheFirstPlayheadFrameRepaintsOnlyTheNewStrip)
{
    // An old x of -1 stands for no earlier position. With a margin of 8 around 300 the single
    // strip runs from 292 to 308, and an unmoved playhead gives the same strip.
    const auto strips = pianoroll::playheadStrips (-1, 300, 8, 500);
    EXPECT_EQ (strips.getNumRectangles(), 1);
    EXPECT_EQ (strips.getBounds(), juce::Rectangle<int> (292, 0, 16, 500));
    EXPECT_EQ (pianoroll::playheadStrips (300, 300, 8, 500).getBounds(), strips.getBounds());
}

TEST (PlaybackCursorPainting, ThePlayheadPassesUnderTheBrushPanel)
{
    glimmerkey::test::RollBench bench;
    ASSERT_TRUE (bench.typeKey ("B"));
    bench.showAround (0.0, 60.0);
    const auto g = bench.geometry();
    // The panel stands at the grid's top right; the playhead runs through its middle.
    const float panelX = (float) g.width() - 52.0f - 236.0f * 0.5f;
    const float panelY = g.noteGridArea().getY() + 40.0f;
    // 20 px above the grid's bottom, at the same x but clear of the panel, which proves that the
    // playhead is drawn at all in this frame.
    const float gridY = g.noteGridArea().getBottom() - 20.0f;
    bench.state().transport.playing = true;
    bench.state().transport.playheadBeat = g.xToBeat (panelX);
    // The x is worked out again from the stored beat, so the samples are taken where the playhead
    // is painted.
    const float x = g.beatToX (bench.state().transport.playheadBeat.load());
    const auto image = bench.render();
    glimmerkey::test::writeReviewPicture (image, "playhead-under-brush-panel.png");
    const juce::Colour C (bench.state().look.playheadColour);
    EXPECT_LE (RollPaintBench::distance (RollPaintBench::pixel (image, juce::Point<float> (x, gridY)), C), 40) << "below the panel it shows";
    EXPECT_GT (RollPaintBench::distance (RollPaintBench::pixel (image, juce::Point<float> (x, panelY)), C), 60) << "on the panel it does not";
    bench.state().transport.playing = false;
}

namespace
{
/** A 1 x 1 GIF of two frames: red with no delay given, then blue for 50 ms. */
const unsigned char redThenBlueGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff,
    0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
    0x02, 0x02, 0x44, 0x01, 0x00, //
    0x21, 0xf9, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
    0x02, 0x02, 0x4c, 0x01, 0x00, //
    0x3b
};

/** Puts the playhead picture settings back when the test ends. */
struct SavedPlayheadPicture
{
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the three below read through it.
    prefs::Preferences& p = prefs::Preferences::instance();
    juce::String file = p.playheadImageFile;
    float size = p.playheadImageSize;
    bool tint = p.playheadImageTint;
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so the
    // changed settings don't reach later tests.
    ~SavedPlayheadPicture()
    {
        p.playheadImageFile = file;
        p.playheadImageSize = size;
        p.playheadImageTint = tint;
    }
};
} // namespace

TEST (PlaybackCursorPainting, AnAnimatedPlayheadPictureStepsThroughItsFramesOnTheWindowsTimer)
{
    SavedPlayheadPicture saved;
    const auto folder = pianoroll::PlayheadPicture::pictureFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("red-then-blue.gif");
    ASSERT_TRUE (file.replaceWithData (redThenBlueGif, sizeof (redThenBlueGif)));
    // The setting holds the bare file name, which is why the file has to be written into the
    // picture folder first.
    saved.p.playheadImageFile = file.getFileName();
    saved.p.playheadImageSize = 40.0f;
    saved.p.playheadImageTint = false; // in its own colours

    glimmerkey::test::RollBench bench;
    bench.showAround (0.0, 60.0);
    bench.state().transport.playing = true;
    bench.state().transport.playheadBeat = 2.0;
    const auto g = bench.geometry();
    // The picture hangs from the grid's top, 40 px square, centred on the playhead.
    const juce::Point<float> inPicture (g.beatToX (2.0) + 12.0f, g.noteGridArea().getY() + 20.0f);
    // Each call renders a new frame, so it shows the picture frame that is current at that moment.
    const auto shown = [&] { return RollPaintBench::pixel (bench.render(), inPicture); };
    ASSERT_EQ (shown(), juce::Colour (0xffff0000)) << "the first frame";
    ASSERT_TRUE (bench.roll().playheadPicture().isAnimated());

    struct Step
    {
        std::uint32_t afterMs;
        juce::uint32 colour;
    };
    // No time has passed at this call, so the steps below are measured from the present clock
    // value.
    bench.roll().advancePlayheadPicture(); // starts the count
    // The waits add up to 60, 110, 140 and 150 ms. Red holds until 100, blue from 100 to 150, so
    // the second step is 10 ms into blue, the third 40 ms, and the fourth lands exactly on the
    // wrap back to red. The carried 10 ms matters: restarting the count at each change would leave
    // blue showing at 150.
    for (const auto& s : { Step { 60, 0xffff0000 }, Step { 50, 0xff0000ff }, Step { 30, 0xff0000ff }, Step { 10, 0xffff0000 } })
    {
        SCOPED_TRACE (s.afterMs);
        // Moving the bench's clock by hand makes the frame changes independent of how long
        // rendering really takes.
        bench.clock().ms += s.afterMs;
        bench.roll().advancePlayheadPicture();
        EXPECT_EQ (shown(), juce::Colour (s.colour)) << "a frame given no time shows for 100 ms, the second for its 50";
    }
    bench.state().transport.playing = false;
    file.deleteFile();
}
