#include "PlaylistFixture.h"
#include "editor/playlist/PatternNoteCache.h"
#include "editor/playlist/PlaylistPainter.h"
#include "editor/playlist/PlaylistPalette.h"
#include "pianoroll/paint/OutOfMemoryFrame.h"
#include "prefs/ThemeStore.h"
#include "support/AllocationCounter.h"
#include "support/ReviewPicture.h"
#include "uikit/FrameRoom.h"

#include <cstddef>

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;
using glimmerkey::test::PlaylistFixture;

namespace
{
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

bool isRed (juce::Colour c)
{
    return c.getRed() > 180 && c.getGreen() < 110 && c.getBlue() < 110;
}
} // namespace

struct PlaylistPaint : PlaylistFixture
{
    void SetUp() override { prefs::ThemeStore::instance().setCurrentIndex (0); }
    juce::Image render() { return mouse.render(); }
};

TEST_F (PlaylistPaint, ClipBoxAndItsMiniatureNoteLieWhereTheGeometrySays)
{
    // Clip 4..8 at 24 px per beat: box (224, 22, 96, 35); miniature area (228, 36, 88, 18); the
    // single verse note (beat 0..1) is a bar at y 44.1..45.9 from x 224 to 247.
    const auto image = render();
    ASSERT_EQ (view.state().clipHits.size(), 1u);
    EXPECT_EQ (view.state().clipHits[0].bounds, juce::Rectangle<float> (224, 22, 96, 35));

    const auto lane = ComponentBench::pixel (image, { 400, 40 });
    const auto fill = ComponentBench::pixel (image, { 290, 50 });
    EXPECT_GT (distance (fill, lane), 20);                                        // the box is filled
    EXPECT_GT (distance (ComponentBench::pixel (image, { 236, 45 }), fill), 60);  // the note bar
    EXPECT_LT (distance (ComponentBench::pixel (image, { 260, 45 }), fill), 10);  // after the note
    EXPECT_LT (distance (ComponentBench::pixel (image, { 236, 50 }), fill), 10);  // below it

    // The selected clip gets a white outline.
    view.state().selectedClipId = clip;
    const auto selected = render();
    const auto edge = ComponentBench::pixel (selected, { 224, 40 });
    EXPECT_GT (edge.getBrightness(), 0.8f);
}

TEST_F (PlaylistPaint, MutedClipsWashOutAndTakeClipsAreHatched)
{
    const auto plain = render();
    const juce::Rectangle<int> inside (260, 30, 50, 4); // above the miniature, right of the label
    const auto plainFill = ComponentBench::pixel (plain, { 300, 50 });

    find (clip)->muted = true;
    const auto muted = render();
    const auto mutedFill = ComponentBench::pixel (muted, { 300, 50 });
    EXPECT_GT (distance (mutedFill, plainFill), 10);
    EXPECT_LT (mutedFill.getSaturation(), plainFill.getSaturation());

    find (clip)->muted = false;
    find (clip)->hasTake = true;
    const auto take = render();
    const auto base = ComponentBench::pixel (take, { 300, 50 });
    const int hatched = ComponentBench::countPixels (take, inside, [&] (juce::Colour c) { return distance (c, base) > 25; });
    const int flat = ComponentBench::countPixels (plain, inside, [&] (juce::Colour c) { return distance (c, plainFill) > 25; });
    EXPECT_GT (hatched, flat + 10);
}

TEST_F (PlaylistPaint, ArmedPatternPlayHeadAndRowsThatFit)
{
    arrangement.setArmedPattern (verse);
    view.setPlayheadBeat (10.0);
    const auto image = render();
    EXPECT_TRUE (isRed (ComponentBench::pixel (image, { 117, 32 })));  // the armed row's filled circle
    EXPECT_FALSE (isRed (ComponentBench::pixel (image, { 117, 56 }))); // the other row's is a ring
    EXPECT_TRUE (isRed (ComponentBench::pixel (image, { (int) view.xAtBeat (10.0), 120 })));

    // Only the rows that fit in the height are laid out, drawn and clickable.
    view.setSize (1128, 60);
    render();
    ASSERT_EQ (view.state().patternRowHits.size(), 1u);
    mouse.click (row (1));
    EXPECT_TRUE (opened.empty());
}

TEST_F (PlaylistPaint, ClipsPartlyScrolledOffOrTinyKeepAUsableBox)
{
    view.state().scrollBeat = 6.0;
    render();
    ASSERT_EQ (view.state().clipHits.size(), 1u);
    const auto& hit = view.state().clipHits[0];
    EXPECT_FLOAT_EQ (hit.bounds.getX(), 128.0f);
    EXPECT_FLOAT_EQ (hit.bounds.getWidth(), 48.0f);
    EXPECT_FLOAT_EQ (hit.startX, 80.0f);

    view.state().scrollBeat = 0.0;
    view.state().pixelsPerBeat = 2.0;
    find (clip)->length = 1.0;
    render();
    EXPECT_FLOAT_EQ (view.state().clipHits[0].bounds.getWidth(), 6.0f);
}

TEST_F (PlaylistPaint, ABentNoteIsDrawnAlongItsCurve)
{
    // A note that rises an octave over its second half: the miniature's rows span 60..72 and the
    // path climbs from the bottom of the area to its top.
    auto& seq = *arrangement.findPattern (verse)->sequence();
    seq.clearNotes();
    auto bent = note (60, 0.0, 4.0);
    model::PitchPoint a, b, c;
    a.time = 0.0;
    b.time = 0.5;
    c.time = 1.0;
    c.pitch = 12.0;
    bent.pitchPoints = { a, b, c };
    seq.addNote (bent);

    const auto image = render();
    const auto fill = ComponentBench::pixel (image, { 300, 30 });
    auto inkAt = [&] (int x0, int x1, int y0, int y1) {
        return ComponentBench::countPixels (image, { x0, y0, x1 - x0, y1 - y0 }, [&] (juce::Colour col) { return distance (col, fill) > 60; });
    };
    // Area (228, 36, 88, 18): bottom rows at the start, top rows at the end.
    EXPECT_GT (inkAt (230, 250, 50, 54), 0);
    EXPECT_EQ (inkAt (230, 250, 36, 42), 0);
    EXPECT_GT (inkAt (300, 316, 36, 42), 0);
}

TEST_F (PlaylistPaint, StampedClipPicturesMatchADirectPaintAndFollowEveryChange)
{
    // Several clips of both patterns, one muted, one taken, one selected; whole pixels, so a
    // stamped picture must match the direct paint.
    arrangement.addClip (arrangement.tracks().front(), chorus, 9.25, 3.0);
    arrangement.addClip (arrangement.tracks().front(), verse, 13.0, 6.0)->muted = true;
    arrangement.addClip (arrangement.tracks().front(), chorus, 20.0, 4.0)->hasTake = true;
    view.state().selectedClipId = clip;

    const auto direct = [this] {
        view.layOut();
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        editor::playlist::PatternNoteCache notes;
        const auto palette = editor::playlist::PlaylistPalette::from (prefs::ThemeStore::instance());
        editor::playlist::PlaylistPainter::paint (g, { view.state(), &arrangement, view.getWidth(), view.getHeight(), shown,
                                                       {}, palette, notes, nullptr });
        return image;
    };
    // Pixels that differ visibly: a picture stamped a quarter pixel off only softens edges, a
    // stale picture (a missing note bar, an old label) differs over dozens of pixels.
    const auto differing = [] (const juce::Image& a, const juce::Image& b) {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += distance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 60 ? 1 : 0;
        return count;
    };

    const auto first = render();
    const auto again = render(); // from the pictures
    EXPECT_EQ (differing (first, again), 0);
    EXPECT_LE (differing (again, direct()), 2); // a stray anti-aliased glyph pixel at most

    // A note added to the pattern, a rename and a scroll all show in the next paint.
    arrangement.findPattern (verse)->sequence()->addNote (note (72, 2.0, 1.0));
    find (clip)->name = "Renamed";
    view.state().scrollBeat = 1.0;
    const auto changed = render();
    EXPECT_GT (differing (changed, again), 100);
    EXPECT_LE (differing (changed, direct()), 2);

    // At a fractional zoom the pictures sit within a quarter pixel: edges soften, nothing moves.
    view.state().pixelsPerBeat = 23.7;
    const auto fractional = render();
    EXPECT_EQ (differing (fractional, render()), 0);
    EXPECT_LT (differing (fractional, direct()), 250);
}

TEST_F (PlaylistPaint, AFrameWithoutRoomLeftIsRefusedBeforeItDrawsAndTheNextOneDrawsAgain)
{
    const auto background = editor::playlist::PlaylistPalette::from (prefs::ThemeStore::instance()).background;
    {
        // A machine near its limit: room for a full-HD window's frame, not for the playlist's fills.
        uikit::frameRoom::leaveOnlyForTesting (std::size_t { 32 } << 20);
        const auto refused = render();
        uikit::frameRoom::leaveOnlyForTesting (0);
        test::writeReviewPicture (refused, "playlist-no-room.png");
        EXPECT_LT (distance (ComponentBench::pixel (refused, { 290, 50 }), background), 10) << "the clip box was drawn";
        EXPECT_LT (distance (ComponentBench::pixel (refused, { 236, 45 }), background), 10) << "the miniature was drawn";
        bool saysWhy = false; // the words sit in the middle of the playlist
        for (int x = 400; x < 740 && ! saysWhy; ++x)
            for (int y = 80; y < 120 && ! saysWhy; ++y)
                saysWhy = distance (ComponentBench::pixel (refused, { x, y }), background) > 60;
        EXPECT_TRUE (saysWhy) << "the refused frame does not say why the playlist is empty";
    }
    const auto drawn = render();
    test::writeReviewPicture (drawn, "playlist-room-back.png");
    EXPECT_GT (distance (ComponentBench::pixel (drawn, { 290, 50 }), background), 20) << "room back, the frame draws";
}

// The playlist paints each pattern's miniature from the model's own cells: a copy of every
// pattern's notes was a second sketch's worth of memory, and the copy after an edit near the
// memory's limit ran out inside the paint and ended the app.
TEST_F (PlaylistPaint, APatternsNotesArePaintedFromTheModelsOwnCellsWithoutACopy)
{
    auto& sequence = *arrangement.findPattern (verse)->sequence();
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < 2000; ++i)
    {
        auto n = note (48 + i % 24, 0.002 * i, 0.5);
        for (int k = 0; k < 5; ++k)
            n.pitchPoints.push_back ({ k / 4.0, 0.25 * (k % 3) });
        notes.push_back (n);
    }
    sequence.setNotesWithNewIds (notes);

    editor::playlist::PatternNoteCache cache;
    const auto* pattern = arrangement.findPattern (verse);
    const auto shared = sequence.shareNoteCells();
    testsupport::AllocationCounter counter;
    const auto& painted = cache.notesOf (*pattern);
    EXPECT_LT (counter.count(), 20) << "the pattern's notes were copied to paint them";
    ASSERT_EQ (painted.size(), shared->size());
    for (std::size_t i = 0; i < painted.size(); i += 997)
        EXPECT_EQ (painted[i], (*shared)[i]) << "not the model's own cell at " << i;

    // The same cells until the model moves on, then its new ones.
    EXPECT_EQ (&cache.notesOf (*pattern), &painted);
    sequence.addNote (note (72, 2.0, 1.0));
    EXPECT_EQ (cache.notesOf (*pattern).size(), shared->size() + 1);
    EXPECT_GT (render().getWidth(), 0);
}
