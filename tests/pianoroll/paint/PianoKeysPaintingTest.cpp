/*
 * Renders the roll in a test bench and reads single pixels of the keyboard strip to check key
 * bodies, lit keys and labels. Each test builds its bench first, fixes the key look through a
 * guard over the shared preferences, then renders and samples the image at rows worked out from
 * the bench's geometry. An image and the geometry used to sample it must belong to the same view,
 * so a change of zoom or scroll calls for a fresh render.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
juce::Colour px (const juce::Image& image, int x, int y)
{
    return RollPaintBench::pixel (image, juce::Point<int> (x, y));
}

bool sameKeyColour (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return RollPaintBench::distance (a, b) <= tolerance;
}

int keyRowMiddle (const RollPaintBench& bench, int pitch)
{
    const auto geo = bench.geometry();
    return (int) (geo.noteRowToY (pitch) + geo.rowHeight() * 0.5f);
}

/** Pixels of a key's middle line that differ from its body: the label's ink. */
int inkOnKey (const juce::Image& image, const RollPaintBench& bench, int pitch, juce::Colour body)
{
    // Four pixels are left out at either end of the key, and the tolerance of 12 keeps slight
    // differences of shade from counting as ink.
    int ink = 0;
    const int y = keyRowMiddle (bench, pitch);
    for (int x = 4; x < bench.geometry().keyboardWidth() - 4; ++x)
        ink += sameKeyColour (px (image, x, y), body, 12) ? 0 : 1;
    return ink;
}

/** Sets the key look (after the bench has set up its preferences) and puts it back. */
struct RealisticKeys
{
    // The old value is saved in the initialiser, before the body overwrites it. A guard declared
    // after the bench is also destroyed before it.
    explicit RealisticKeys (bool on) : saved (prefs::Preferences::instance().realisticPianoKeys)
    {
        prefs::Preferences::instance().realisticPianoKeys = on;
    }
    // Runs on the early return of a failed ASSERT too, so the look does not leak into the next
    // test.
    ~RealisticKeys() { prefs::Preferences::instance().realisticPianoKeys = saved; }
    bool saved;
};
} // namespace

TEST (PianoKeysPainting, KeyBodiesInBothLooksAndTheStripsEdge)
{
    const auto& themes = prefs::ThemeStore::instance();
    {
        SCOPED_TRACE ("themed");
        RollPaintBench bench;
        RealisticKeys look (false);
        const auto image = bench.render();
        ASSERT_TRUE (bench.report.contains ("drawPianoKeys"));
        // Pitch 74 is a D and 73 a C sharp, which gives a white and a black key on neighbouring
        // rows.
        EXPECT_TRUE (sameKeyColour (px (image, 3, keyRowMiddle (bench, 74)), themes.keyboardBackground()));
        const auto B = themes.background();
        EXPECT_TRUE (sameKeyColour (px (image, 3, keyRowMiddle (bench, 73)),
                           juce::Colour ((juce::uint8) (B.getRed() * 0.74f), (juce::uint8) (B.getGreen() * 0.74f),
                                         (juce::uint8) (B.getBlue() * 0.74f))));
        const int L = bench.geometry().keyboardWidth();
        EXPECT_TRUE (sameKeyColour (px (image, L, keyRowMiddle (bench, 74)), themes.gridLineStrongColour().withAlpha (1.0f), 40));
    }
    {
        SCOPED_TRACE ("realistic");
        RollPaintBench bench;
        RealisticKeys look (true);
        const auto image = bench.render();
        const int L = bench.geometry().keyboardWidth();
        // With a strip 100 px wide b is 74, so column 76 lies past the black key's end while
        // column 3 lies on it.
        const int b = (int) (0.74f * (float) L);
        EXPECT_TRUE (sameKeyColour (px (image, 3, keyRowMiddle (bench, 74)), juce::Colour (0xffedf0f4)));
        EXPECT_TRUE (sameKeyColour (px (image, 3, keyRowMiddle (bench, 73) + 3), juce::Colour (0xff1b2027)));
        // The black key is shorter: the white keys beside it show right of it.
        EXPECT_TRUE (sameKeyColour (px (image, b + 2, keyRowMiddle (bench, 73) + 3), juce::Colour (0xffedf0f4), 25));
    }
}

TEST (PianoKeysPainting, KeysLightWhileTheySoundOrAreHeld)
{
    RollPaintBench bench;
    RealisticKeys look (false);
    // The note runs from beat 2 to beat 4: a playhead at 3.0 is inside it, one at 4.5 is past it.
    bench.addNote (76, 2.0, 2.0);
    const auto quiet = bench.render();
    const int L = bench.geometry().keyboardWidth();

    bench.state.audition.pianoKeyHeld = 74;
    bench.state.transport.playing = true;
    bench.state.transport.playheadBeat = 3.0;
    const auto lit = bench.render();

    struct Case
    {
        const char* name;
        int pitch;
        bool lit;
    };
    const Case cases[] = { { "pressed with the mouse", 74, true }, { "its note sounds at the playhead", 76, true },
                           { "untouched", 77, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        const int y = keyRowMiddle (bench, k.pitch);
        // The left side means "the key changed from the quiet frame", so the untouched key is
        // checked as well: it must keep its colour.
        EXPECT_EQ (! sameKeyColour (px (lit, 3, y), px (quiet, 3, y)), k.lit);
        // The lit key carries a strong bar at its right end.
        EXPECT_EQ (! sameKeyColour (px (lit, L - 2, y), px (quiet, L - 2, y)), k.lit);
    }

    // Past the note's end it no longer sounds.
    bench.state.transport.playheadBeat = 4.5;
    const auto later = bench.render();
    EXPECT_TRUE (sameKeyColour (px (later, 3, keyRowMiddle (bench, 76)), px (quiet, 3, keyRowMiddle (bench, 76))));
}

TEST (PianoKeysPainting, LabelsOnEveryRowWhenTallOnlyOnCWhenShort)
{
    const auto& themes = prefs::ThemeStore::instance();
    RollPaintBench bench;
    RealisticKeys look (false);
    // Pitch 65 is an F, not a C, so in the short view its ink can come only from this name.
    bench.state.panels.customRows[65].name = "Kick";
    auto image = bench.render();
    ASSERT_GE (bench.geometry().rowHeight(), 14.0f);
    for (int pitch : { 72, 74, 77 })
    {
        SCOPED_TRACE (pitch);
        EXPECT_GT (inkOnKey (image, bench, pitch, themes.keyboardBackground()), 2);
    }

    // Rows of 5 px: C and the named row only.
    bench.state.view.zoomY = 5.0f * 128.0f / (float) (bench.geometry().height() - bench.geometry().headerHeight());
    bench.scrollTo (0.0, 100.0);
    image = bench.render();
    // A zoom of 1 fits 128 rows under the header: with 640 px there, 5 * 128 / 640 gives zoom 1
    // and rows of 5 px. The label checks below mean nothing at another height, hence the ASSERT.
    ASSERT_NEAR (bench.geometry().rowHeight(), 5.0f, 0.01f);
    EXPECT_GT (inkOnKey (image, bench, 72, themes.keyboardBackground()), 0);
    EXPECT_GT (inkOnKey (image, bench, 65, themes.keyboardBackground()), 0);
    EXPECT_EQ (inkOnKey (image, bench, 74, themes.keyboardBackground()), 0);
}
