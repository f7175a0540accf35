/*
 * Checks the short flash that marks where deleted notes were. A capture turns note ids into
 * records holding a picture and an outline mask, with starts 12 ms apart; ticks report areas to
 * repaint and drop records that have ended; rendering the bench draws the records for its current
 * time. The records live in the bench's memory, and a note has to be captured before it is removed
 * because its picture is taken from it. Preferences and themes are shared by the whole process, so
 * small guard objects put them back when a test ends.
 */
#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/NoteFlashes.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::pianoroll::NoteFlashes;
using glimmerkey::test::RollPaintBench;

namespace
{
/** A bench showing beats 0.. and keys around 66, with the flash list and what it repainted. */
struct FlashBench
{
    RollPaintBench bench;
    std::vector<juce::Rectangle<int>> repainted;
    // The callback holds this, so a copied FlashBench would go on adding to the original's list;
    // the tests create it in place.
    NoteFlashes::Repaint repaint = [this] (juce::Rectangle<int> r) { repainted.push_back (r); };

    FlashBench() { bench.scrollTo (0.0, 78.0); }

    bool flash (const std::vector<int>& ids, double now = 1000.0, bool showing = true)
    {
        // A context needs a Graphics to be built, but nothing is read back from this one pixel;
        // the flash pictures are kept in the records' own images.
        juce::Image scratch (juce::Image::ARGB, 1, 1, true);
        juce::Graphics g (scratch);
        const auto c = bench.context (g);
        return bench.memory.flashes.capture (c, bench.memory, ids, now, showing, repaint);
    }
    NoteFlashes& flashes() { return bench.memory.flashes; }
};

/** Restores a preference flag when the test ends. */
struct SavedAnimationFlag
{
    // The value is read when the guard is created, so the guard has to stand before the test's
    // first change to the flag.
    bool saved = prefs::Preferences::instance().deleteAnimation;
    ~SavedAnimationFlag() { prefs::Preferences::instance().deleteAnimation = saved; }
};
} // namespace

TEST (NoteFlashes, RequestsOfOneTo64NotesFlashOnlyWhileShowingAndSwitchedOn)
{
    // Stands outside the loop, so one guard covers every case and the original setting returns
    // even if an assertion leaves the test early.
    SavedAnimationFlag flag;
    struct Case
    {
        const char* name;
        int count;
        bool showing, animation;
        std::size_t records;
    };
    // The records column mainly says whether a request succeeds. With 64 ids one of them is
    // unknown, so the exact count checked below is 63.
    const Case cases[] = { { "64 ids", 64, true, true, 64 },
                           { "65 ids: nothing at all", 65, true, true, 0 },
                           { "none", 0, true, true, 0 },
                           { "not showing", 3, false, true, 0 },
                           { "animation switched off", 3, true, false, 0 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        FlashBench f;
        prefs::Preferences::instance().deleteAnimation = k.animation;
        std::vector<int> ids;
        // Notes of a quarter beat follow each other over twelve pitches, so 64 of them end at beat
        // 16 and none shares a place with another.
        for (int i = 0; i < k.count; ++i)
            ids.push_back (f.bench.addNote (60 + i % 12, 0.25 * i, 0.25));
        ids.push_back (99999); // unknown ids are ignored
        // Index 63 is the last real note. Removing it leaves 63 real ids and the unknown one, a
        // request of exactly 64 that is still accepted. In the 65 case the unknown id makes it 66.
        if (k.count == 64)
            ids.erase (ids.begin() + 63); // 64 ids in all
        EXPECT_EQ (f.flash (ids, 1000.0, k.showing), k.records > 0);
        EXPECT_EQ (f.flashes().records().size(), k.count == 64 ? (std::size_t) 63 : k.records);
    }
}

TEST (NoteFlashes, FlashesRippleInTimeOrderAndSkippedNotesDoNotShiftTheRest)
{
    FlashBench f;
    const int late = f.bench.addNote (60, 4.0, 1.0);
    const int high = f.bench.addNote (67, 2.0, 1.0);
    const int low = f.bench.addNote (64, 2.0, 1.0);
    const int offScreen = f.bench.addNote (62, 3.0, 1.0);
    // Far right of the grid: its captured rectangle is empty, so it gets no record.
    model::NoteData away = *f.bench.note (offScreen);
    away.startBeat = 500.0;
    f.bench.replaceNote (away);
    // The ids are given out of order and late appears twice. Three records must come out, so the
    // repeated id counts once and the note far to the right not at all.
    ASSERT_TRUE (f.flash ({ late, offScreen, high, low, late }, 1000.0));
    const auto& r = f.flashes().records();
    ASSERT_EQ (r.size(), 3u);
    // Records are sorted by start beat and then by pitch, each starting 12 ms after the one
    // before: 64 at beat 2, 67 at beat 2, then 60 at beat 4.
    const double expectedStart[] = { 1000.0, 1012.0, 1024.0 };
    const double expectedBeat[] = { 2.0, 2.0, 4.0 };
    const double expectedPitch[] = { 64.0, 67.0, 60.0 };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_DOUBLE_EQ (r[(size_t) i].startTimeMs, expectedStart[i]);
        EXPECT_DOUBLE_EQ (r[(size_t) i].startBeat, expectedBeat[i]);
        EXPECT_DOUBLE_EQ (r[(size_t) i].basePitch, expectedPitch[i]);
    }
}

TEST (NoteFlashes, TheCaptureCoversTheNoteAndFollowsItThroughScrollAndZoom)
{
    FlashBench f;
    // The note runs from beat 1 to beat 4, so its first beat is cut off by the grid's left edge
    // while its end stays in view.
    f.bench.scrollTo (2.0, 78.0); // beat 1 lies left of the grid
    const int id = f.bench.addNote (66, 1.0, 3.0);
    ASSERT_TRUE (f.flash ({ id }));
    const auto& rec = f.flashes().records().front();
    auto geo = f.bench.geometry();
    const auto grid = f.bench.layout().grid;
    const auto box = f.bench.noteBox (id);
    auto at = NoteFlashes::flashRect (rec, geo);
    EXPECT_NEAR (at.getX(), std::floor (grid.getX()), 0.01f) << "captured from the grid's left edge";
    EXPECT_NEAR (at.getRight(), std::ceil (box.getRight() + 10.0f), 0.01f) << "to 10 px past the note's end";
    EXPECT_LE (at.getY(), box.getY() - 10.0f);
    EXPECT_GE (at.getBottom(), box.getBottom() + 10.0f);
    // The picture and its mask share a size, so one lies over the other pixel for pixel. The
    // factor 1.0f stands for one picture pixel per roll pixel on this bench.
    EXPECT_EQ (rec.noteImage.getWidth(), rec.maskImage.getWidth());
    EXPECT_EQ (rec.noteImage.getWidth(), (int) std::ceil (rec.width * 1.0f));

    // Zoomed and scrolled: the rectangle keeps its place relative to the note.
    const float offsetBefore = at.getX() - geo.beatToX (1.0);
    f.bench.state.view.zoomX *= 2.0f;
    f.bench.scrollTo (0.5, 74.0);
    // geo is a copy from before the zoom and scroll, so it has to be fetched again before
    // positions are compared.
    geo = f.bench.geometry();
    at = NoteFlashes::flashRect (rec, geo);
    EXPECT_NEAR (at.getX() - geo.beatToX (1.0), offsetBefore * 2.0f, 0.1f);
    EXPECT_NEAR (at.getWidth(), rec.width * 2.0f, 0.1f);
    EXPECT_NEAR (at.getY() - geo.pitchToY (66.0), rec.yOffset, 0.01f);
}

TEST (NoteFlashes, TheMaskOutlinesThePictureAndSoloDimsTheOthers)
{
    FlashBench f;
    const int id = f.bench.addNote (66, 1.0, 2.0);
    juce::Image scratch (juce::Image::ARGB, 1, 1, true);
    juce::Graphics g (scratch);
    const auto c = f.bench.context (g);
    // The flag is set between building the context and capturing, which is why the test calls
    // capture itself: the flash helper would build a new context of its own.
    f.bench.memory.frame.soloActive = true;
    ASSERT_TRUE (f.flashes().capture (c, f.bench.memory, { id }, 0.0, true, f.repaint));
    const auto& rec = f.flashes().records().front();
    EXPECT_FLOAT_EQ (rec.intensity, 0.28f);

    // Every mask pixel is opaque white on an opaque picture pixel next to a see-through one.
    int outline = 0;
    // Positions outside the picture count as see-through, so an opaque pixel on the image's border
    // is also expected in the outline.
    const auto solid = [&] (int x, int y) {
        return x >= 0 && y >= 0 && x < rec.noteImage.getWidth() && y < rec.noteImage.getHeight()
               && rec.noteImage.getPixelAt (x, y).getAlpha() >= 128;
    };
    for (int y = 0; y < rec.maskImage.getHeight(); ++y)
        for (int x = 0; x < rec.maskImage.getWidth(); ++x)
        {
            const auto m = rec.maskImage.getPixelAt (x, y);
            // Only the four direct neighbours count; a pixel that touches a see-through one just
            // at a corner is not part of the outline.
            const bool edge = solid (x, y) && (! solid (x - 1, y) || ! solid (x + 1, y) || ! solid (x, y - 1) || ! solid (x, y + 1));
            ASSERT_EQ (m.getAlpha() == 255, edge) << x << "," << y;
            outline += edge;
        }
    // The top and bottom edges alone give about two note widths of pixels, so a mask that missed
    // one of them would fall short.
    EXPECT_GT (outline, 2 * (int) f.bench.noteBox (id).getWidth());
}

TEST (NoteFlashes, TicksRepaintTheGrowingAreaAndDropRecordsAfter240Ms)
{
    FlashBench f;
    const int a = f.bench.addNote (66, 1.0, 2.0);
    const int b = f.bench.addNote (64, 4.0, 2.0);
    ASSERT_TRUE (f.flash ({ a, b }, 1000.0));
    // Copied before the tick so that the area can be compared with the one reported 100 ms later.
    const auto first = f.flashes().records().front().lastRepaint;
    const auto geo = f.bench.geometry();

    f.repainted.clear();
    EXPECT_TRUE (f.flashes().tick (geo, 1100.0, f.repaint));
    ASSERT_EQ (f.repainted.size(), 2u);
    EXPECT_TRUE (f.repainted[0].contains (first)) << "the area covers where the flash was";
    EXPECT_GT (f.repainted[0].getWidth(), first.getWidth()) << "and the swelling around it";

    EXPECT_TRUE (f.flashes().tick (geo, 1240.0, f.repaint));
    EXPECT_EQ (f.flashes().records().size(), 1u) << "the first flash ends 240 ms after its start";
    // The note at beat 4 comes second in time order, so it starts at 1012 and ends at 1252. With
    // that the list is empty and tick returns false.
    EXPECT_FALSE (f.flashes().tick (geo, 1252.0, f.repaint)) << "the second one 12 ms later; the timer may stop";

    // More than 128 records: the newest 128 stay, the dropped ones are repainted.
    std::vector<int> ids;
    // Three captures of 50 notes make 150 records. They all fall within 200 ms with no tick
    // between them, so only the limit can remove any.
    for (int i = 0; i < 50; ++i)
        ids.push_back (f.bench.addNote (60 + i % 10, 0.25 * i, 0.25));
    f.flash (ids, 2000.0);
    f.flash (ids, 2100.0);
    f.repainted.clear();
    f.flash (ids, 2200.0);
    ASSERT_EQ (f.flashes().records().size(), NoteFlashes::maxRecords);
    // 150 - 128 leaves 22 areas to repaint, one for each dropped record. The capture adds no
    // repaint for the new ones, or the count would be higher.
    EXPECT_EQ (f.repainted.size(), 150u - NoteFlashes::maxRecords);
    EXPECT_DOUBLE_EQ (f.flashes().records().back().startTimeMs, 2200.0 + 12.0 * 49);
    // The 22 oldest records, numbers 0 to 21 of the first request, are gone. The front is
    // therefore number 22, which starts at 2000 + 264 = 2264.
    EXPECT_DOUBLE_EQ (f.flashes().records().front().startTimeMs, 2000.0 + 12.0 * 22);

    f.repainted.clear();
    f.flashes().clear (f.repaint);
    EXPECT_TRUE (f.flashes().empty());
    EXPECT_EQ (f.repainted.size(), NoteFlashes::maxRecords);
}

TEST (NoteFlashes, TheFlashLayerFadesThePictureAndDrawsTheAccentRing)
{
    FlashBench f;
    // Without the backdrop the image stays see-through where nothing is drawn, so alpha alone
    // tells how far the flash has faded.
    f.bench.hideBackdrop();
    const int id = f.bench.addNote (66, 2.0, 2.0);
    ASSERT_TRUE (f.flash ({ id }, 5000.0));
    const auto box = f.bench.noteBox (id);
    // The note itself is deleted, as after a delete: only the flash shows where it was.
    f.bench.sequence.removeNote (id);
    const auto accent = prefs::ThemeStore::instance().accent();

    struct Case
    {
        const char* name;
        double now;
        bool visible;
    };
    // The times are 0, 120, 220 and 240 ms into a flash of 240 ms. Nothing is ticked between them,
    // so the record is still in the list at 5240 and the drawing itself has to leave it out.
    const Case cases[] = { { "at its start", 5000.0, true },
                           { "half-way", 5120.0, true },
                           { "faded below what shows, 20 ms before its end", 5220.0, false },
                           { "after its end", 5240.0, false } };
    // Starts above the highest possible alpha of 255, so the first visible case passes and each
    // later one must be fainter than the last.
    int lastAlpha = 256;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        f.bench.nowHiResMs = k.now;
        const auto image = f.bench.render();
        EXPECT_EQ (f.bench.report.contains ("noteFlashes"), k.visible);
        const auto inside = RollPaintBench::pixel (image, box.getCentre());
        if (k.visible)
        {
            EXPECT_LT (inside.getAlpha(), lastAlpha) << "the picture fades";
            lastAlpha = inside.getAlpha();
        }
        else
            EXPECT_EQ (inside.getAlpha(), 0);
    }

    // Half-way the ring has grown past the swelling picture: the first pixel drawn left of the
    // note on its middle row is the accent ring's, further out than the picture reaches.
    f.bench.nowHiResMs = 5120.0;
    const auto image = f.bench.render();
    const auto flash = NoteFlashes::flashRect (f.flashes().records().front(), f.bench.geometry());
    const float cx = flash.getCentreX(), y = box.getCentreY();
    float first = -1.0f;
    // Walks right from 10 px outside the flash's rectangle. Asking for an alpha above 10 passes
    // over the faintest traces at the ring's outer edge.
    for (float x = flash.getX() - 10.0f; x < box.getCentreX(); x += 1.0f)
        if (RollPaintBench::pixel (image, juce::Point<float> (x, y)).getAlpha() > 10)
        {
            first = x;
            break;
        }
    ASSERT_GE (first, 0.0f);
    // Distances are taken from the flash's centre. If the note's left edge is 50 px away, the
    // swelled picture reaches 52.5 px, and the first pixel found must lie between 53 and 56 px.
    EXPECT_LT (first, cx - 1.06f * (cx - box.getX())) << "outside the picture swelled by 1.05";
    EXPECT_GT (first, cx - 1.12f * (cx - box.getX()));
    EXPECT_NEAR (RollPaintBench::pixel (image, juce::Point<float> (first, y)).getHue(), accent.getHue(), 0.03f);
}

/** Selects a Custom skin with the given accent for one test. */
struct AccentForOneTest
{
    // These members are filled in this order before the constructor body runs, so index and custom
    // hold the state from before the change.
    prefs::ThemeStore& themes = prefs::ThemeStore::instance();
    int index = themes.currentIndex();
    prefs::Theme custom = themes.customTheme();
    explicit AccentForOneTest (juce::uint32 accent)
    {
        // Starts from a copy of the current theme, so the accent is the one colour that differs
        // and the other colours cannot influence the result.
        auto t = themes.currentTheme();
        t.accent = accent;
        themes.setCustomTheme (t);
        themes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    }
    ~AccentForOneTest()
    {
        themes.setCustomTheme (custom);
        themes.setCurrentIndex (index);
    }
};

/** The first pixel drawn left of the note's middle, half-way through its flash: the ring's. */
juce::Colour ringPixelHalfWay (FlashBench& f, int id)
{
    // The caller must have captured the flash at 5000, since 5120 is then half-way. The box is
    // read before the note is removed, because afterwards there is no note left to measure.
    const auto box = f.bench.noteBox (id);
    f.bench.sequence.removeNote (id);
    f.bench.nowHiResMs = 5120.0;
    const auto image = f.bench.render();
    glimmerkey::test::writeReviewPicture (image, "flash-ring-dark-accent.png");
    const auto flash = NoteFlashes::flashRect (f.flashes().records().front(), f.bench.geometry());
    for (float x = flash.getX() - 10.0f; x < box.getCentreX(); x += 1.0f)
        if (const auto p = RollPaintBench::pixel (image, juce::Point<float> (x, box.getCentreY())); p.getAlpha() > 10)
            return p;
    // With no pixel found the result is transparent black, which is far from the lifted accent and
    // makes the caller's first comparison fail.
    return {};
}

TEST (NoteFlashes, ADarkAccentIsLiftedTowardWhiteForTheRing)
{
    const juce::Colour dark (0xff1d4ed8);
    // The accent has to count as dark for the lift to apply; a brighter test colour would leave
    // nothing to check.
    ASSERT_LT (pianoroll::perceivedBrightness (dark), 0.6f);
    FlashBench f; // its bench starts from the built-in skins
    AccentForOneTest accent (dark.getARGB());
    f.bench.hideBackdrop();
    const int id = f.bench.addNote (66, 2.0, 2.0);
    ASSERT_TRUE (f.flash ({ id }, 5000.0));
    const auto ring = ringPixelHalfWay (f, id);
    const auto lifted = pianoroll::lighten (dark, 2.0f / 3.0f);
    // The ring is translucent half-way through the flash, so its alpha is set to full and the
    // colours alone are compared. Being near the lifted colour and clearly away from the plain
    // accent together show that the lift took place.
    EXPECT_LT (RollPaintBench::distance (ring.withAlpha ((juce::uint8) 255), lifted), 25) << ring.toDisplayString (true);
    EXPECT_GT (RollPaintBench::distance (ring.withAlpha ((juce::uint8) 255), dark), 40);
}

TEST (NoteFlashes, ANoteUnderTheStripBelowTheGridFlashesWhereItShows)
{
    FlashBench f;
    f.bench.hideBackdrop();
    // The expression panel open below the grid: the grid ends above the roll's bottom.
    f.bench.state.panels.expression.open = true;
    f.bench.state.panels.expression.progress = 1.0f;
    // The panel is set straight in the state, so the layout has to be marked stale before grid and
    // geo are read. Otherwise they could still describe the grid without the panel.
    f.bench.state.layoutStale = true;
    const auto grid = f.bench.layout().grid;
    const auto geo = f.bench.geometry();
    int pitch = -1;
    // Goes down from the highest key, and rows lie lower as the pitch falls, so this picks the
    // first row wholly below the grid. The 2 px margins keep it clear of both edges; -1 means no
    // such row exists.
    for (int p = 127; p >= 0 && pitch < 0; --p)
        if (geo.pitchToY (p) > grid.getBottom() + 2.0f && geo.pitchToY (p) + geo.rowHeight() < (float) geo.height() - 2.0f)
            pitch = p;
    ASSERT_GE (pitch, 0) << "a row lies between the grid's bottom and the roll's";
    const int id = f.bench.addNote (pitch, 2.0, 2.0);
    ASSERT_TRUE (f.flash ({ id }, 5000.0));
    f.bench.nowHiResMs = 5040.0;
    f.bench.render();
    ASSERT_TRUE (f.bench.report.contains ("noteFlashes"));
    // The layer's reported area must reach past the grid's bottom, which it could not do if the
    // flash were clipped to the grid.
    EXPECT_GT ((float) f.bench.report.boundsOf ("noteFlashes").getBottom(), grid.getBottom() + 2.0f);
}

TEST (NoteFlashes, RepeatedRequestsForHugeNotesStayWithinThePendingPixelBudget)
{
    FlashBench f;
    f.bench.setSize (1900, 1000);
    f.bench.state.view.zoomY = 128.0f / 4.0f; // rows 200+ px high
    f.bench.scrollTo (0.0, 66.0);
    const int id = f.bench.addNote (64, 0.0, 64.0);
    juce::Image scratch (juce::Image::ARGB, 1, 1, true);
    juce::Graphics g (scratch);
    const auto c = f.bench.context (g);
    // Raised after the context is built and before the captures, so that each picture is as costly
    // as on a dense display.
    f.bench.memory.frame.physicalScale = 3.0f; // a dense display: pictures at up to 3x
    // The same note is captured 20 times within 19 ms, far less than a flash lasts, so no record
    // ends by age and the pixel budget has to hold the number down.
    for (int i = 0; i < 20; ++i)
        f.flashes().capture (c, f.bench.memory, { id }, 1000.0 + i, true, f.repaint);
    double pixels = 0.0;
    // The factor 2.0 counts the mask along with the picture, as both have the same size. Putting
    // it first also makes the whole product floating point, so large pictures cannot overflow an
    // int.
    for (const auto& r : f.flashes().records())
        pixels += 2.0 * r.noteImage.getWidth() * r.noteImage.getHeight();
    EXPECT_GE (f.flashes().records().size(), 1u);
    EXPECT_LT (f.flashes().records().size(), 20u);
    EXPECT_LE (pixels, NoteFlashes::maxPendingPixels);
}
