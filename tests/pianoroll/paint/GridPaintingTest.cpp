#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/GridLayers.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;
using Outcome = pianoroll::GridImageCache::Outcome;

namespace
{
bool same (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return RollPaintBench::distance (a, b) <= tolerance;
}

juce::Colour px (const juce::Image& image, juce::Point<int> p)
{
    return RollPaintBench::pixel (image, p);
}

float brightness (juce::Colour c)
{
    return (c.getRed() + c.getGreen() + c.getBlue()) / 3.0f;
}

/** The device column a crisp line at beat `beat` starts in. */
int lineColumn (const RollPaintBench& bench, double beat)
{
    return (int) std::floor (bench.geometry().beatToX (beat));
}

/** The middle of a row, in roll pixels. */
int rowMiddle (const RollPaintBench& bench, int pitch)
{
    const auto geo = bench.geometry();
    return (int) (geo.noteRowToY (pitch) + geo.rowHeight() * 0.5f);
}

/** Beats per pixel-width chosen through the horizontal zoom. */
void setPixelsPerBeat (RollPaintBench& bench, float m)
{
    const auto geo = bench.geometry();
    const float gridWidth = (float) (geo.width() - geo.keyboardWidth());
    bench.state.view.zoomX = m * (float) bench.state.view.contentBeats / gridWidth;
    bench.state.layoutStale = true;
}
} // namespace

TEST (GridPainting, RowsAreShadedByKeyColourAndLinesFallOnBeatsAndBars)
{
    RollPaintBench bench;
    const auto& themes = prefs::ThemeStore::instance();
    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("drawGrid"));
    const auto geo = bench.geometry();
    const float m = geo.pixelsPerBeat();
    ASSERT_GE (m, 24.0f); // beat lines at full strength

    const int white = rowMiddle (bench, 72), black = rowMiddle (bench, 73);
    // Between lines (0.3 of a beat is on no subdivision shown at this zoom), the rows show their shades.
    const int between = (int) geo.beatToX (2.3);
    EXPECT_TRUE (same (px (image, { between, white }), themes.rowShadeLight()));
    EXPECT_TRUE (same (px (image, { between, black }), themes.rowShadeDark()));

    struct Case
    {
        const char* name;
        double beat;
    };
    const Case lines[] = { { "beat 1", 1.0 }, { "beat 3", 3.0 }, { "bar 2", 4.0 }, { "bar 5 (a four-bar line)", 16.0 },
                           { "beat 22", 22.0 } };
    for (const auto& k : lines)
    {
        SCOPED_TRACE (k.name);
        const int x = lineColumn (bench, k.beat);
        const auto onLine = px (image, { x, white });
        const auto beside = px (image, { (int) geo.beatToX (k.beat + 0.3), white });
        EXPECT_GT (RollPaintBench::distance (onLine, beside), 4)
            << onLine.toDisplayString (true) << " beside " << beside.toDisplayString (true);
    }
    // A four-bar line stands out more than an ordinary bar line.
    const auto shade = px (image, { (int) geo.beatToX (4.3), white });
    EXPECT_GT (RollPaintBench::distance (px (image, { lineColumn (bench, 16.0), white }), shade),
               RollPaintBench::distance (px (image, { lineColumn (bench, 4.0), white }), shade));
}

TEST (GridPainting, FlatBackgroundAndZeroOpacityLeavePlainRows)
{
    RollPaintBench bench;
    bench.state.look.flatBackground = true;
    bench.state.grid.gridOpacity = 0.0f;
    const auto image = bench.render();
    const auto light = prefs::ThemeStore::instance().rowShadeLight();
    for (int pitch : { 72, 73, 71, 70 })
        for (double beat : { 1.0, 2.3, 4.0, 12.0 }) // all in the first bar group
        {
            SCOPED_TRACE (juce::String (pitch) + " at beat " + juce::String (beat));
            EXPECT_TRUE (same (px (image, { lineColumn (bench, beat), rowMiddle (bench, pitch) }), light));
        }
}

TEST (GridPainting, LinesFadeInWithZoom)
{
    struct Case
    {
        const char* name;
        float pixelsPerBeat;
        bool ordinaryBar, beat;
    };
    const Case cases[] = {
        { "4 px per beat: only every fourth bar", 4.0f, false, false },
        { "12 px: bars, no beats yet", 12.0f, true, false },
        { "30 px: bars and beats", 30.0f, true, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollPaintBench bench;
        bench.state.grid.gridSetting = 1; // beats
        setPixelsPerBeat (bench, k.pixelsPerBeat);
        const auto image = bench.render();
        const int y = rowMiddle (bench, 72);
        const auto shade = prefs::ThemeStore::instance().rowShadeLight();
        const auto at = [&] (double beat) { return px (image, { lineColumn (bench, beat), y }); };
        EXPECT_FALSE (same (at (16.0), shade)) << "four-bar line";
        EXPECT_EQ (! same (at (4.0), shade), k.ordinaryBar);
        EXPECT_EQ (! same (at (5.0), shade), k.beat);
    }
}

TEST (GridPainting, LineAlphasFollowOpacityAndZoom)
{
    using pianoroll::GridLayers;
    EXPECT_FLOAT_EQ (GridLayers::barAlpha (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (GridLayers::barAlpha (-1.0f), 0.0f); // a negative opacity counts as none
    EXPECT_FLOAT_EQ (GridLayers::barAlpha (1.0f), 1.0f);
    EXPECT_NEAR (GridLayers::barAlpha (0.25f), 0.7f * 0.5f * 1.55f, 1.0e-5f);
    EXPECT_FLOAT_EQ (GridLayers::beatAlpha (13.9f, 1.0f), 0.0f);
    EXPECT_NEAR (GridLayers::beatAlpha (19.0f, 1.0f), 0.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ (GridLayers::beatAlpha (24.0f, 1.0f), 1.0f);
}

TEST (GridPainting, EdoGridDrawsDegreeBandsWithLabels)
{
    RollPaintBench bench;
    bench.state.grid.edo = 19;
    // The bands' right end, clear of the quick bar and of the side buttons above the mode pills.
    bench.state.panels.quickBarCollapsed = true;
    bench.scrollTo (0.0, 72.0);
    const auto& themes = prefs::ThemeStore::instance();
    const auto image = bench.render();
    const auto geo = bench.geometry();
    const double step = 12.0 / 19.0;
    const int right = geo.width() - 20;
    const auto bandMiddle = [&] (int i) { return (int) (geo.pitchToY (60.0 + i * step) + geo.rowHeight() * 0.5f); };
    // Degrees alternate light (even) and dark (odd); no black-key rows in between.
    EXPECT_TRUE (same (px (image, { right, bandMiddle (1) }), themes.rowShadeDark()));
    EXPECT_TRUE (same (px (image, { right, bandMiddle (2) }), themes.rowShadeLight()));
    EXPECT_TRUE (same (px (image, { right, bandMiddle (4) }), themes.rowShadeLight()));
    // The root's band carries a touch of the accent.
    EXPECT_FALSE (same (px (image, { right, bandMiddle (0) }), themes.rowShadeLight(), 0));
    // The label sits at the keyboard's edge: its text changes pixels there.
    int inked = 0;
    for (int x = geo.keyboardWidth() + 6; x < geo.keyboardWidth() + 40; ++x)
        inked += same (px (image, { x, bandMiddle (2) }), themes.rowShadeLight()) ? 0 : 1;
    EXPECT_GT (inked, 3);
}

TEST (GridPainting, TheIntervalWashShowsOnAnEdoGridToo)
{
    RollPaintBench bench;
    bench.state.grid.edo = 19;
    bench.state.panels.quickBarCollapsed = true;
    bench.scrollTo (0.0, 72.0);
    const int id = bench.addNote (67, 200.0, 1.0); // out of view: only its rows' wash shows
    bench.state.selection.primaryId = id;
    const auto geo = bench.geometry();
    const juce::Point<int> fifthRow (geo.width() / 2, (int) (geo.pitchToY (67.0) + geo.rowHeight() * 0.5f));
    const juce::Point<int> strip (geo.keyboardWidth() + 2, fifthRow.y);
    const auto plain = bench.render();
    bench.state.scale.predictor = true;
    const auto washed = bench.render();
    // The note's own pitch class weighs most: its rows are tinted, the keys' edge more strongly.
    EXPECT_FALSE (same (px (washed, fifthRow), px (plain, fifthRow), 2));
    EXPECT_FALSE (same (px (washed, strip), px (plain, strip), 10))
        << px (washed, strip).toDisplayString (true) << " " << px (plain, strip).toDisplayString (true);
}

TEST (GridPainting, TheTimeBeforeTheStartBarIsDimmed)
{
    RollPaintBench bench;
    bench.state.marks.playbackStartBar = 3; // 4/4: beats 0 to 8
    const auto image = bench.render();
    const auto geo = bench.geometry();
    const int y = rowMiddle (bench, 72);
    const auto before = px (image, { (int) geo.beatToX (6.3), y });
    const auto after = px (image, { (int) geo.beatToX (10.3), y });
    EXPECT_LT (brightness (before) + 10.0f, brightness (after));
}

TEST (GridPainting, TheGridsPictureIsKeptWhileItStaysOrMovesByWholePixels)
{
    RollPaintBench bench;
    // The grid moves with the music: its picture is drawn once, then copied; a move by whole
    // pixels draws only what it uncovered.
    const float ppb = bench.geometry().pixelsPerBeat(), rowH = bench.geometry().rowHeight();
    bench.state.view.scrollX = 0.0f;
    bench.state.view.scrollY = 40.0f * std::round (rowH) / rowH;
    const auto first = bench.render();
    EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::rendered);
    const auto blitted = bench.render();
    EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::blitted);
    for (auto p : { juce::Point<int> (300, 300), juce::Point<int> (lineColumn (bench, 4.0), rowMiddle (bench, 73)) })
        EXPECT_EQ (first.getPixelAt (p.x, p.y), blitted.getPixelAt (p.x, p.y));
    bench.state.view.scrollX = 7.0f / ppb;
    bench.render();
    EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::moved);
    bench.render();
    EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::blitted);

    // A view moved by part of a pixel on every paint (playback following, a smooth wheel) shows
    // the grid at the nearest whole pixel: the picture is copied as it is until the scroll
    // reaches the next pixel, then moved; it is never drawn whole again.
    const struct
    {
        float x, y;
        Outcome outcome;
    } fractions[] = { { 7.3f, 0.0f, Outcome::blitted }, { 7.45f, 0.2f, Outcome::blitted }, { 7.6f, 0.2f, Outcome::moved },
                      { 8.2f, 0.45f, Outcome::blitted }, { 8.3f, 0.7f, Outcome::moved }, { 6.6f, -0.4f, Outcome::moved } };
    const float baseY = bench.state.view.scrollY;
    for (const auto& f : fractions)
    {
        SCOPED_TRACE (juce::String (f.x) + ", " + juce::String (f.y));
        bench.state.view.scrollX = f.x / ppb;
        bench.state.view.scrollY = baseY + f.y / rowH;
        bench.render();
        EXPECT_EQ (bench.memory.lastGridOutcome, f.outcome);
    }

    // Another display scale keeps a picture of the whole roll at that scale: drawn directly,
    // cached from its second same paint on, then blitted.
    bench.render (2.0f);
    EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::direct);
    bench.render (2.0f);
    EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::rendered);
    bench.render (2.0f);
    EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::blitted);
    // A grid that changes each paint at that scale is drawn directly.
    for (float scroll : { 1.0f, 2.0f, 3.0f })
    {
        bench.state.view.scrollX = scroll;
        bench.render (2.0f);
        EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::direct);
    }

    // The software renderer never caches.
    auto& preferences = prefs::Preferences::instance();
    preferences.useSoftwareRenderer = true;
    for (int i = 0; i < 3; ++i)
    {
        bench.render();
        EXPECT_EQ (bench.memory.lastGridOutcome, Outcome::direct);
    }
    preferences.useSoftwareRenderer = false;
}

TEST (GridPainting, AGridMovedByWholePixelsLooksAsOneDrawnAfresh)
{
    // The kept picture wraps around: moves right, left, up and down, small and large (one past
    // the picture's size), land its edges anywhere in it. Every frame must be the grid drawn
    // anew (the software renderer draws it so), pixel for pixel, the bar-group shading, the
    // dimmed start and the scale wash's root marks at the left edge included.
    RollPaintBench moving, fresh;
    for (auto* bench : { &moving, &fresh })
    {
        bench->state.marks.playbackStartBar = 2;
        bench->state.scale.highlight = true;
        bench->state.scale.root = 2;
    }
    auto& preferences = prefs::Preferences::instance();
    const float ppb = moving.geometry().pixelsPerBeat(), rowH = moving.geometry().rowHeight();
    const struct
    {
        int x, y;
    } steps[] = { { 0, 0 }, { 3, 0 }, { 50, 0 }, { 0, 7 }, { -13, -5 }, { 1, 1 }, { 640, 0 }, { 0, 333 }, { -2000, 0 }, { 5, -3 }, { 0, 0 } };
    int x = 0, y = 40 * (int) rowH;
    for (const auto& step : steps)
    {
        x += step.x;
        y += step.y;
        SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
        for (auto* bench : { &moving, &fresh })
        {
            bench->state.view.scrollX = (float) x / ppb;
            bench->state.view.scrollY = (float) y / rowH;
        }
        preferences.useSoftwareRenderer = false;
        const auto kept = moving.render();
        preferences.useSoftwareRenderer = true;
        const auto drawn = fresh.render();
        preferences.useSoftwareRenderer = false;
        // Where the scroll puts an edge on exactly half a pixel, rounding may place it one pixel
        // either way: a pixel that differs must have its colour one pixel away in the other picture.
        const auto near = [] (const juce::Image& in, juce::Point<int> p, juce::Colour colour) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (in.getBounds().contains (p.translated (dx, dy)) && in.getPixelAt (p.x + dx, p.y + dy) == colour)
                        return true;
            return false;
        };
        int wrong = 0;
        juce::Point<int> firstWrong;
        for (int py = 0; py < kept.getHeight(); ++py)
            for (int px = 0; px < kept.getWidth(); ++px)
            {
                const auto a = kept.getPixelAt (px, py), b = drawn.getPixelAt (px, py);
                if (a != b && (! near (drawn, { px, py }, a) || ! near (kept, { px, py }, b)) && wrong++ == 0)
                    firstWrong = { px, py };
            }
        EXPECT_EQ (wrong, 0) << "first at " << firstWrong.toString() << " after " << (int) moving.memory.lastGridOutcome;
    }
}

TEST (GridPainting, AGridScrolledByPartOfAPixelLooksAsAtTheNearestWholePixel)
{
    // Lines and row edges lie on whole pixels: a view moved by part of one shows its grid where
    // the nearest whole pixel puts it, drawn afresh or from the kept picture alike, the washes,
    // the bar-group shading and the dimmed start included (nothing shimmers as the view glides).
    RollPaintBench gliding, whole;
    for (auto* bench : { &gliding, &whole })
    {
        bench->state.marks.playbackStartBar = 3;
        bench->state.scale.highlight = true;
        bench->state.scale.root = 5;
    }
    auto& preferences = prefs::Preferences::instance();
    const float ppb = gliding.geometry().pixelsPerBeat(), rowH = gliding.geometry().rowHeight();
    const auto area = juce::Rectangle<int>::leftTopRightBottom (gliding.geometry().keyboardWidth(), gliding.geometry().headerHeight(),
                                                                gliding.geometry().width(), gliding.geometry().height());
    const struct
    {
        float x, y;   ///< the scroll in pixels
        int wx, wy;   ///< the whole pixels it shows the grid at
        bool software; ///< drawn afresh (the software renderer) rather than from the kept picture
    } cases[] = { { 40.3f, 700.2f, 40, 700, false }, { 40.7f, 700.2f, 41, 700, false }, { 41.2f, 700.6f, 41, 701, false },
                  { 90.45f, 699.55f, 90, 700, false }, { 40.3f, 700.2f, 40, 700, true }, { 63.8f, 712.9f, 64, 713, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y) + (c.software ? " afresh" : " kept"));
        gliding.state.view.scrollX = c.x / ppb;
        gliding.state.view.scrollY = c.y / rowH;
        whole.state.view.scrollX = (float) c.wx / ppb;
        whole.state.view.scrollY = (float) c.wy / rowH;
        preferences.useSoftwareRenderer = c.software;
        gliding.render(); // the kept picture comes from the frame before
        const auto glided = gliding.render();
        preferences.useSoftwareRenderer = true;
        const auto expected = whole.render();
        preferences.useSoftwareRenderer = false;
        EXPECT_EQ (RollPaintBench::pixelsChanged (glided, expected, area), 0);
    }

    // For a person to look at: notes over the grid of a view a third of a pixel off whole ones.
    gliding.state.view.scrollX = 40.3f / ppb;
    gliding.state.view.scrollY = 700.3f / rowH;
    const int middle = (int) gliding.geometry().yToPitch (350.0f);
    const double firstBeat = gliding.geometry().xToBeat ((float) area.getX());
    for (int i = 0; i < 12; ++i)
        gliding.addNote (middle - 6 + (i * 5) % 13, firstBeat + 0.5 + i * 0.75, 0.5 + (i % 3) * 0.25);
    gliding.render();
    test::writeReviewPicture (gliding.render(), "grid-scrolled-a-third-of-a-pixel.png");
}

TEST (GridPainting, TheApronDarkensOutsideThePlayableSpace)
{
    RollPaintBench bench;
    bench.scrollTo (-4.0, 140.0); // beat 0 right of the keys, pitch 127 below the header
    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("drawScrollApron"));
    const auto geo = bench.geometry();
    const auto& themes = prefs::ThemeStore::instance();
    const int x0 = (int) geo.beatToX (0.0);
    const int y = rowMiddle (bench, 120);
    const auto farFromZero = px (image, { geo.keyboardWidth() + 2, y });
    const auto nextToZero = px (image, { x0 - 3, y });
    const auto inside = px (image, { (int) geo.beatToX (0.3), y });
    EXPECT_LT (brightness (farFromZero) + 10.0f, brightness (inside));
    EXPECT_LT (brightness (nextToZero), brightness (farFromZero)); // darkest next to beat 0

    // Above pitch 127: the background darkened to 74 %.
    const auto B = themes.background();
    const int above = (int) geo.noteRowToY (127) - 40;
    ASSERT_GT (above, geo.headerHeight());
    const auto apron = px (image, { geo.width() - 10, above });
    EXPECT_TRUE (same (apron, juce::Colour ((juce::uint8) (B.getRed() * 0.7407f), (juce::uint8) (B.getGreen() * 0.7407f),
                                            (juce::uint8) (B.getBlue() * 0.7407f))))
        << apron.toDisplayString (true);

    // Scrolled to beat 0 and into the rows, no apron is drawn.
    bench.scrollTo (0.0, 84.0);
    bench.render();
    EXPECT_FALSE (bench.report.contains ("drawScrollApron"));
}
