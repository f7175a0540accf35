// The tab bodies that are not plain rows, placed to the pixel at two scales: ROUTES' detail band
// over its list of route rows, TRIG's pad grid with its takes and sample cards, CAL's stages with
// the open one grown to its takes, and the height each tab asks the window for.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "views/voice/VoicePanelLayout.h"
#include "views/voice/setup/CalTabGeometry.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using views::VoicePanelLayout;
using views::VoiceSettingsComponent;

namespace
{
using R = juce::Rectangle<int>;

// Adds one helper to the panel fixture: a layout computed straight from a tab's rows, so the tests
// can compare positions at two scales without resizing the panel.
struct VoiceTabBodies : test::VoicePanelFixture
{
    // Width and height go in as pixels, already scaled, while tabHeight stays in design units, as
    // neededHeight() returns it. The tab's height and rows are read at each call, so a layout made
    // before a state change is out of date and has to be asked for again. The 1200 leaves ample
    // room: the tallest body expected in these tests is CAL's 438.
    static VoicePanelLayout layoutOf (views::VoiceTab& tab, int tabIndex, float scale)
    {
        VoicePanelLayout::Inputs in;
        in.scale = scale;
        in.width = VoicePanelLayout::s (scale, 480);
        in.height = VoicePanelLayout::s (scale, 1200);
        in.tab = tabIndex;
        in.tabHeight = tab.neededHeight();
        return VoicePanelLayout::compute (in, tab.rows());
    }
};
} // namespace

// Both routes are stored before open(), then route 0 is selected, which decides the caption the
// band shows. The list has one route without a Learn button and one with it, so both ways of
// sharing a row's width are measured.
TEST_F (VoiceTabBodies, RoutesDetailBandStandsOverTheRowsAtTwoScales)
{
    engine.settings.routeTarget[0].store (-1); // LOUD on pressure: no Learn
    engine.settings.routeTarget[4].store (2);  // NOISE on CC2: a synth can learn it
    state.routeSlots = { 0, 4 };
    auto& p = open();
    auto& t = p.routes;
    t.selectRoute (0);
    for (float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        // Each length is rounded by itself and the results are added, so terms must not be merged:
        // at 1.5, S (11) + S (3) is 16 + 4 = 20, while S (14) would be 21.
        const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
        const auto l = layoutOf (t, VoiceSettingsComponent::tabRoutes, scale);
        const int x = l.body.getX(), y = l.body.getY(), w = l.body.getWidth();
        // The band's right column is two 52-wide knobs with 8 between them: 112 at scale 1, and 78
        // + 78 + 12 = 168 at 1.5. The pad gets the rest of the width less a gap of 10.
        const int sideW = 2 * S (52) + S (8), sideX = x + w - sideW;
        // The caption's 11 and a gap of 3 come first. At scale 1 the knobs start 14 into the band,
        // the invert switch at 14 + 50 + 6 = 70, and it ends at 90, inside the band's 126.
        const int knobY = y + S (11) + S (3);
        // The list starts 8 under the band, 134 below the body's top at scale 1. The add button
        // stands after two rows of 26, at 186.
        const int listY = y + S (126) + S (8);
        const std::pair<const juce::Component*, R> cases[] = {
            { &t.routeRows[0].pad, { x, y, w - sideW - S (10), S (126) } },
            { &t.routeRows[4].pad, { x, y, w - sideW - S (10), S (126) } }, // every route's pad shares the place
            { &t.routeRows[0].smooth, { sideX, knobY, S (52), S (50) } },
            { &t.routeRows[4].smooth, { sideX, knobY, S (52), S (50) } },
            { &t.dynamics, { sideX + S (52) + S (8), knobY, S (52), S (50) } },
            { &t.invert, { sideX, knobY + S (50) + S (6), sideW, S (20) } },
            { &t.addButton, { x, listY + 2 * S (26), S (120), S (20) } },
        };
        for (const auto& [component, expected] : cases)
            EXPECT_EQ (l.boundsOf (component), expected) << component->getName();
        // Stops the test before the index below would read an empty list. The caption names the
        // route picked by selectRoute (0).
        ASSERT_FALSE (l.sectionCaptions.empty());
        EXPECT_EQ (l.sectionCaptions[0], std::make_pair (R (sideX, y, sideW, S (11)), juce::String ("LOUD")));

        // Each row: a 24-high card every 26; inside it 4 in at the sides and 1 down.
        ASSERT_EQ (l.routeRows.size(), 2u);
        for (int i = 0; i < 2; ++i)
        {
            // The layout lists rows by their place on screen, but the tab keeps them by route
            // number, so the second place has to be looked up as route 4.
            const int kind = i == 0 ? 0 : 4;
            const R card (x, listY + i * S (26), w, S (24));
            EXPECT_EQ (l.routeRows[(size_t) i], std::make_pair (kind, card));
            const auto r = card.reduced (S (4), S (1));
            const auto& row = t.routeRows[(size_t) kind];
            const auto menu = l.boundsOf (&row.menu), on = l.boundsOf (&row.on), kindBox = l.boundsOf (&row.kind);
            EXPECT_EQ (menu, R (r.getRight() - S (16), r.getY(), S (16), r.getHeight()));
            EXPECT_EQ (on, R (r.getX() + S (3), r.getY(), S (22), r.getHeight()));
            // The boxes sit 1 further in than the row's other parts: at scale 1 the card is 24
            // high, its inside 22 and a box 20.
            EXPECT_EQ (kindBox, R (on.getRight(), r.getY() + S (1), S (96), r.getHeight() - 2 * S (1)));
            // This is the right limit for what is still to be placed. It starts 4 left of the menu
            // and moves left by another 54 + 4 only where a Learn button takes that room, so the
            // route without one has a wider space for destination and meter.
            int right = menu.getX() - S (4);
            if (kind == 4)
            {
                EXPECT_EQ (l.boundsOf (&row.learn), R (right - S (54), r.getY(), S (54), r.getHeight()));
                right -= S (54) + S (4);
            }
            else
                EXPECT_TRUE (l.boundsOf (&row.learn).isEmpty()) << "pressure has nothing to learn";
            const int destX = kindBox.getRight() + S (4);
            // The destination box stops growing at 126 and gives way earlier to keep 40 free at
            // its right. After the gap of 4 the meter therefore has at least 36 at scale 1.
            const int destW = std::min (S (126), right - destX - S (40));
            EXPECT_EQ (l.boundsOf (&row.destination), R (destX, r.getY() + S (1), destW, r.getHeight() - 2 * S (1)));
            EXPECT_EQ (l.boundsOf (&row.meter), R (destX + destW + S (4), r.getY(), right - destX - destW - S (4), r.getHeight()));
        }
        // The Part's sum: 3 + 2 x 20 + 2 x 8 + two rows of 26 + the band.
        EXPECT_EQ (t.neededHeight(), 3 + 2 * 20 + 2 * 8 + 2 * 26 + 126);
        // The tab's total is scaled once, not part by part: 237 at 1.5 is 355.5, which rounds to
        // 356. The margin and the content's top are pixels already and are added unscaled.
        EXPECT_EQ (l.neededHeight, S (8) + l.content.getY() + S ((float) t.neededHeight()));
    }

    // No routes: the message in place of the band, and only "+ ADD ROUTE" under it.
    state.routeSlots.clear();
    const auto l = layoutOf (t, VoiceSettingsComponent::tabRoutes, 1.0f);
    // The add button follows the message's 44 with no gap between them, and the tab asks for 8 +
    // 44 + 3 + 40 = 95 instead of 237.
    EXPECT_EQ (l.boundsOf (&t.emptyMessage), R (l.body.getX(), l.body.getY(), l.body.getWidth(), 44));
    EXPECT_EQ (l.boundsOf (&t.addButton).getY(), l.body.getY() + 44);
    EXPECT_TRUE (l.routeRows.empty());
    EXPECT_EQ (t.neededHeight(), 8 + 44 + 3 + 2 * 20);
}

// The smooth knobs of all routes share one place, so equal bounds are expected and visibility
// alone tells them apart. Were two visible at once, one would cover the other.
TEST_F (VoiceTabBodies, OnlyTheSelectedRoutesSmoothKnobShowsInTheBand)
{
    state.routeSlots = { 0, 1 };
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    // Runs the row's own press handler, so the selection takes the path a press on the row takes.
    p.routes.routeRows[1].press.onPress();
    test::ComponentBench bench (p);
    const auto image = bench.render();
    const auto& shown = p.routes.routeRows[1].smooth;
    EXPECT_TRUE (shown.isVisible());
    EXPECT_FALSE (p.routes.routeRows[0].smooth.isVisible());
    EXPECT_EQ (shown.getBounds(), p.routes.routeRows[0].smooth.getBounds());
    EXPECT_LT (shown.getBottom(), p.lastLayout().routeRows.front().second.getY()) << "in the band above the list";
    // The threshold counts only pixels brighter than the dark background. It shows that something
    // is drawn at the knob's place, which the visible flag alone would not prove.
    const int lit = test::ComponentBench::countPixels (image, shown.getBounds(), [] (juce::Colour c) { return c.getBrightness() > 0.3f; });
    EXPECT_GT (lit, 10) << "the knob is drawn there";
}

// A row holds four cells, and the add slots need cells too. Two pads with \"+\" and \"+ REJECT\"
// fill four, so one row is enough; a third pad makes five and opens a second row. When one of
// three pads is a Reject pad, the \"+ REJECT\" slot is gone and the four cells fit one row again.
TEST_F (VoiceTabBodies, TrigsPadGridHasOneOrTwoRowsByItsCells)
{
    auto& p = open();
    auto& t = p.trig;
    // The synchronous notification runs the switch's handler before the call returns, so the tab
    // already counts as on when its height is read.
    t.active.setToggleState (true, juce::sendNotificationSync);
    const auto pad = [] (bool reject) {
        auto v = voice::VoiceTrigger::defaultKick();
        if (reject)
            v.type = voice::triggerReject;
        return v;
    };
    const struct
    {
        int pads;
        bool oneRejects;
        int rows;
    } cases[] = { { 1, false, 1 }, { 2, false, 1 }, { 3, false, 2 }, { 3, true, 1 }, { 7, false, 2 }, { 8, false, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pads) + (c.oneRejects ? " with a Reject pad" : ""));
        auto& pads = state.triggerPads.pads;
        pads.clear();
        // Only the last pad may become the Reject pad, so each case has one at most.
        for (int i = 0; i < c.pads; ++i)
            pads.push_back (pad (c.oneRejects && i == c.pads - 1));
        // The layout comes before the card's cells are read, because they must belong to this
        // case's pads and not to the previous one's.
        const auto l = layoutOf (t, VoiceSettingsComponent::tabTrig, 1.0f);
        const auto cells = t.card->padRects();
        EXPECT_FALSE (cells[0].isEmpty());
        // The fifth cell is the first of the second row. It is filled even with three pads, since
        // the rectangles cover the add slots as well as the pads.
        EXPECT_EQ (cells[4].isEmpty(), c.rows == 1);
        // A second row costs its 52 and the gap of 6, so the tab grows from 360 to 418.
        EXPECT_EQ (t.neededHeight() - (c.rows == 2 ? 58 : 0), 360);
        // The name row moves down with the grid: 52 + 26 + 6 = 84 below the card's top with one
        // row, 104 + 6 + 32 = 142 with two, the same 58 apart.
        EXPECT_EQ (l.boundsOf (&t.nameEditor).getY() - l.boundsOf (t.card.get()).getY(), c.rows * 52 + (c.rows - 1) * 6 + 26 + 6);
    }
    t.active.setToggleState (false, juce::sendNotificationSync);
    // With the switch off, the height no longer depends on the eight pads left from the last case:
    // the switch row, a gap, the notice and 12 more make 126.
    EXPECT_EQ (t.neededHeight(), 22 + 8 + 84 + 12);
    const auto off = layoutOf (t, VoiceSettingsComponent::tabTrig, 1.0f);
    EXPECT_EQ (off.boundsOf (&t.notice).getHeight(), 84);
    // Components the layout does not place have empty bounds, which is how a hidden card shows
    // here.
    EXPECT_TRUE (off.boundsOf (t.card.get()).isEmpty());
}

// The expected positions are built downwards, each from the one before, so a changed height moves
// all that stands below it. At scale 1, counted from the grid's top, the name row is at 84, the
// takes card at 116, the sample card at 206, the card's end at 278 and the kit row at 286.
TEST_F (VoiceTabBodies, TrigsBodyStandsAsItsCardsSayAtTwoScales)
{
    state.triggerPads.pads.push_back (voice::VoiceTrigger::defaultKick()); // two pads: one row of cells
    auto& p = open();
    auto& t = p.trig;
    t.active.setToggleState (true, juce::sendNotificationSync);
    for (float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
        const auto l = layoutOf (t, VoiceSettingsComponent::tabTrig, scale);
        const int x = l.body.getX(), w = l.body.getWidth();
        const int gridY = l.body.getY() + S (22) + S (8);
        // Whole-number division drops up to 3 pixels, which stay free at the right of the last
        // cell. For a width of 436, 418 / 4 gives 104 with 2 left over, and the fourth cell ends
        // at 434.
        const int cellW = (w - 3 * S (6)) / 4;
        const int nameY = gridY + S (52) + S (26) + S (6);
        // Contents of the two cards are inset by 6 at each side, while the cards themselves and
        // the name and kit rows use the full width.
        const int takesY = nameY + S (26) + S (6), ix = x + S (6), iw = w - 2 * S (6);
        const int takeRowY = takesY + S (2) + S (14) + S (2), typeRowY = takeRowY + S (30) + S (4);
        const int sampleY = takesY + S (84) + S (6), noteRowY = sampleY + S (18), toggleY = noteRowY + S (24) + S (4);
        const int kitY = sampleY + S (72) + S (8);
        // The selectors' widths are measured in design units and scaled afterwards. The sample
        // button starts where the note selector ends, so its width depends on this value too.
        const int typeW = S ((float) views::comboWidthFor (t.typeSelector, 96)), noteW = S ((float) views::comboWidthFor (t.noteSelector, 120));
        const std::pair<const juce::Component*, R> cases[] = {
            { t.card.get(), { x, gridY, w, sampleY + S (72) - gridY } },
            { &t.deletePad, { x + w - S (58), nameY, S (58), S (26) } },
            { &t.nameEditor, { x, nameY, w - S (58) - S (6), S (26) } },
            { &t.inputGroup, { ix, takesY + S (2), iw, S (14) } },
            { &t.guard, { ix + iw - S (52), takeRowY - S (2), S (52), S (50) } },
            { &t.clearPad, { ix + iw - S (52) - S (10) - S (52), takeRowY, S (52), S (30) } },
            { &t.typeSelector, { ix, typeRowY + (S (26) - S (22)) / 2, typeW, S (22) } },
            { &t.outputGroup, { ix, sampleY + S (2), iw, S (14) } },
            { &t.noteSelector, { ix, noteRowY, noteW, S (24) } },
            { &t.sampleButton, { ix + noteW + S (4), noteRowY, iw - noteW - S (4), S (24) } },
            { &t.velocityFromHit, { ix, toggleY, S (126), S (20) } },
            { &t.cutSelf, { ix + S (126) + S (4), toggleY, S (84), S (20) } },
            { &t.saveKitButton, { x, kitY, S (74), S (22) } },
            { &t.loadKitButton, { x + S (74) + S (4), kitY, S (74), S (22) } },
            { &t.kitName, { x + 2 * S (74) + S (4) + S (8), kitY, w - 2 * S (74) - S (4) - S (8), S (22) } },
        };
        for (const auto& [component, expected] : cases)
            EXPECT_EQ (l.boundsOf (component), expected) << component->getName();
        // The card's own areas, from its top-left corner.
        EXPECT_EQ (t.card->padRects()[1], R (cellW + S (6), 0, cellW, S (52)));
        EXPECT_EQ (t.card->padRects()[3].getRight(), w - (w - 3 * S (6)) % 4);
        // The capture button's bounds count from the card's corner and not from the panel's, so
        // the grid's top is taken off: y is 116 + 18 = 134 at scale 1.
        EXPECT_EQ (t.card->capture.getBounds(), R (S (6), takeRowY - gridY, S (34), S (30)));
        // The twelve take pads fill what lies between the capture button and CLEAR.
        const auto& takes = t.card->takeRects();
        EXPECT_EQ (takes[0].getX(), S (6) + S (34) + S (8));
        // Subtracting x turns the panel position into one inside the card. The first take's left
        // edge is exact, but the last one's right edge is only a limit: it must stay 8 clear of
        // the clear button.
        EXPECT_LE (takes[11].getRight(), ix + iw - S (52) - S (10) - S (52) - S (8) - x);
        // The bottom strip is in pixels already; only the tab's own 360, the one-row height, is
        // scaled.
        EXPECT_EQ (l.neededHeight, S (8) + l.content.getY() + l.bottomStrip + S (360));
    }
}

TEST_F (VoiceTabBodies, TrigsCardCaptionsReadWhatEachCardIsFor)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabTrig);
    p.trig.active.setToggleState (true, juce::sendNotificationSync);
    test::ComponentBench bench (p);
    const auto image = bench.render();
    for (auto* label : { &p.trig.inputGroup, &p.trig.outputGroup })
    {
        SCOPED_TRACE (label->getText());
        ASSERT_TRUE (label->isVisible());
        // The labels' bounds can be used on the picture as they are because the whole panel is
        // rendered, not the card alone.
        const int ink = test::ComponentBench::countPixels (image, label->getBounds(), [] (juce::Colour c) { return c.getBrightness() > 0.3f; });
        EXPECT_GT (ink, 10) << "its words are drawn";
    }
    EXPECT_EQ (p.trig.inputGroup.getText(), "INPUT - how it hears");
    EXPECT_EQ (p.trig.outputGroup.getText(), "OUTPUT - what it plays");
    // Each card's edge is drawn where it starts, 2 above its caption, apart from the gap above it.
    for (auto* label : { &p.trig.inputGroup, &p.trig.outputGroup })
    {
        const int cx = label->getBounds().getCentreX(), top = label->getY() - 2;
        // The gap above each card is 6, so a pixel 3 above the edge falls in the middle of it and
        // shows the plain background to compare with.
        EXPECT_NE (test::ComponentBench::pixel (image, { cx, top }), test::ComponentBench::pixel (image, { cx, top - 3 })) << label->getText();
    }
}

// Tabs are asked for their heights without being selected, so a tab must be able to sum its rows
// while another one is showing. The design sums stay the same at both scales; only the layout
// turns them into pixels.
TEST_F (VoiceTabBodies, EachTabAsksForTheHeightItsRowsSumTo)
{
    auto& p = open();
    const struct
    {
        int tab;
        views::VoiceTab* owner;
        int design, strip;
    } cases[] = {
        // A new panel: the setup running (EXIT), the status line, VOLUME open on its first of three takes, then
        // CALIBRATE and the round trip.
        { VoiceSettingsComponent::tabCal, &p.cal,
          24 + 8 + 15 + 5 + 2 + 18 + 8 + 24 + (7 + 18 + 6 + 100 + 4 + 26 + 4 + 26 + 7) + 2 * 30 + 3 * 4 + 8 + 24 + 6 + 26, 16 },
        { VoiceSettingsComponent::tabInput, &p.input, 338, 16 + 2 + 22 },
        { VoiceSettingsComponent::tabTrack, &p.track, 323, 16 },
        { VoiceSettingsComponent::tabTune, &p.tune, 344, 0 },
        { VoiceSettingsComponent::tabRoutes, &p.routes, 3 + 2 * 20 + 2 * 8 + 2 * 26 + 126, 0 }, // LOUD and OPEN, as a new panel has
        { VoiceSettingsComponent::tabTrig, &p.trig, 126, 16 },
        { VoiceSettingsComponent::tabOut, &p.out, 320, 0 },
    };
    for (const auto& c : cases)
        for (float scale : { 1.0f, 1.5f })
        {
            SCOPED_TRACE (juce::String (VoiceSettingsComponent::tabName (c.tab)) + " at " + juce::String (scale));
            const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
            EXPECT_EQ (c.owner->neededHeight(), c.design);
            const auto l = layoutOf (*c.owner, c.tab, scale);
            // INPUT's strip has two parts with a gap, each scaled by itself: 24 + 3 + 33 = 60 at
            // 1.5. The other strips are a single length, or none.
            EXPECT_EQ (l.bottomStrip, c.tab == VoiceSettingsComponent::tabInput ? S (16) + S (2) + S (22) : S ((float) c.strip));
            EXPECT_EQ (l.neededHeight, S (8) + l.content.getY() + l.bottomStrip + S ((float) c.design));
        }
    engine.settings.bendPolicy.store (1);
    // The height is worked out from the current setting at each call: the changed policy adds 54
    // to the 320 with no tick or new layout between.
    EXPECT_EQ (p.out.neededHeight(), 374) << "plain notes add their rows";
    engine.settings.bendPolicy.store (0);
}

TEST (CalTabGeometry, TheStagesStackAndTheOpenOneGrowsToItsTakes)
{
    using G = views::CalTabGeometry;
    // Closed stages under the centred START button and the status line; the profile row centred below.
    G::Inputs closed;
    closed.statusLine = true;
    closed.saveAsWidth = 60;
    closed.scanWidth = 50;
    closed.resetWidth = 56;
    // Centring can be checked by hand: the button is at (436 - 230) / 2 = 103. The profile row is
    // 150 + 6 + 60 + 4 + 50 + 4 + 56 = 330 wide, so it starts at 53. The stages start at 28 + 8 +
    // 15 + 5 + 2 = 58 and follow every 34.
    const auto a = G::compute ({ 0, 0, 436, 2000 }, 1.0f, closed);
    EXPECT_EQ (a.setupButton, R (103, 0, 230, 28));
    EXPECT_EQ (a.statusLine, R (0, 36, 436, 15));
    EXPECT_EQ (a.stages[0], R (0, 58, 436, 30));
    EXPECT_EQ (a.stages[2], R (0, 126, 436, 30));
    EXPECT_EQ (a.profileCombo, R (53, 164, 150, 24));
    EXPECT_EQ (a.saveAs, R (209, 164, 60, 24));
    EXPECT_EQ (a.scan, R (273, 164, 50, 24));
    EXPECT_EQ (a.reset, R (327, 164, 56, 24));
    EXPECT_EQ (a.neededHeight, 28 + 8 + 15 + 5 + 2 + 18 + 8 + 24 + 3 * 30 + 3 * 4);

    // Running, VOLUME open on its second take, which holds audio: EXIT at the right, the take rows
    // inside the stage, the selected take's buttons in its bottom row.
    G::Inputs running;
    running.running = true;
    running.openStage = 0;
    running.takeCount = 3;
    running.selectedTake = 1;
    running.takeInUse = true;
    for (float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        const auto S = [scale] (float n) { return VoicePanelLayout::s (scale, n); };
        const int w = S (436);
        const auto g = G::compute ({ 0, 0, w, 3000 }, scale, running);
        EXPECT_EQ (g.setupButton, R (w - S (70), 0, S (70), S (24)));
        EXPECT_EQ (g.setupStatus, R (0, 0, w - S (70) - S (8), S (24)));
        // No status line is asked for in these inputs, so only 8 + 2 separates the 24-high button
        // from the first stage, which starts at 34 for scale 1.
        const int y0 = S (24) + S (8) + S (2);
        EXPECT_EQ (g.stageTitle, R (0, y0 + S (7), w, S (18)));
        const R take0 (0, y0 + S (7) + S (18) + S (6), w, S (26));
        const R take1 (0, take0.getBottom() + S (4), w, S (100));
        EXPECT_EQ (g.takes[0], take0);
        EXPECT_EQ (g.takes[1], take1);
        EXPECT_EQ (g.takes[2], R (0, take1.getBottom() + S (4), w, S (26)));
        // The open stage's box is measured from its last take plus 7, so it grows with its takes:
        // 34 to 232 at scale 1, a height of 198, and the next stage follows at 236.
        EXPECT_EQ (g.stages[0], R (0, y0, w, g.takes[2].getBottom() + S (7) - y0));
        EXPECT_EQ (g.stages[1].getY(), g.stages[0].getBottom() + S (4));
        // The buttons stand 8 above the selected take's bottom and 11 in from its sides. At scale
        // 1 the row is at 161, with the take button from 11 to 41, the meter from 49 to 267, the
        // readout from 273 to 359 and the action from 367 to 425.
        const int rowY = take1.getBottom() - S (8) - S (26), right = w - S (11);
        EXPECT_EQ (g.takeButton, R (S (11), rowY, S (30), S (26)));
        EXPECT_EQ (g.action, R (right - S (58), rowY, S (58), S (26)));
        EXPECT_EQ (g.readout, R (right - S (58) - S (8) - S (86), rowY, S (86), S (26)));
        EXPECT_EQ (g.meter.getX(), S (11) + S (30) + S (8));
        EXPECT_EQ (g.meter.getRight(), g.readout.getX() - S (6));
        EXPECT_TRUE (g.resetAll.isEmpty()) << "RESET ALL is the vowels' only";
        // The needed height is in design units, so the same 354 is expected at both scales, unlike
        // the rectangles above.
        EXPECT_EQ (g.neededHeight, 24 + 8 + 2 + 18 + 8 + 24 + (7 + 18 + 6 + 26 + 4 + 100 + 4 + 26 + 7) + 2 * 30 + 3 * 4);
    }
    // Half pixels round to even at 1.5: 7 gives 10, 11 gives 16.
    EXPECT_EQ (G::compute ({ 0, 0, 654, 3000 }, 1.5f, running).stageTitle.getY(), 36 + 12 + 3 + 10);

    // VOWELS open with every stage done: no setup button, the "complete" line, the vowel columns,
    // and RESET ALL at the take row's right; a take not in use has no action button.
    G::Inputs vowels;
    vowels.allStagesComplete = true;
    vowels.openStage = 2;
    vowels.takeCount = 1;
    vowels.vowelsComplete = true;
    const auto v = G::compute ({ 0, 0, 436, 2000 }, 1.0f, vowels);
    EXPECT_TRUE (v.setupButton.isEmpty());
    // With neither button nor status line the stages start at 2, and two closed ones with their
    // gaps put the third at 2 + 2 * 34 = 70. Its contents add up to 214, so it ends at 284, 7
    // under its take.
    EXPECT_EQ (v.stages[2], R (0, 70, 436, 7 + 18 + 6 + 14 + 4 + 52 + 6 + 100 + 7));
    EXPECT_EQ (v.vowelsDone, R (0, 101, 436, 14));
    EXPECT_EQ (v.vowelColumns, R (0, 119, 436, 52));
    EXPECT_EQ (v.takes[0], R (0, 177, 436, 100));
    EXPECT_EQ (v.resetAll, R (361, 243, 64, 26));
    EXPECT_TRUE (v.action.isEmpty());
    // Without an action button the readout moves up to RESET ALL, with a gap of 6: 361 - 6 - 86 =
    // 269.
    EXPECT_EQ (v.readout, R (269, 243, 86, 26));
    // Columns too narrow for the vowel names make the row 62 high.
    ASSERT_TRUE (G::vowelNamesWide (60, 1.0f));
    EXPECT_FALSE (G::vowelNamesWide (436, 1.0f));
    EXPECT_EQ (G::compute ({ 0, 0, 60, 2000 }, 1.0f, vowels).vowelColumns.getHeight(), 62);
}

// The expected rectangles come from the same geometry function, given the panel's own body, scale
// and inputs. This proves the wiring between geometry and components; the numbers themselves are
// checked in the CalTabGeometry test.
TEST_F (VoiceTabBodies, CalPlacesItsButtonsWhereTheGeometrySaysAndPaintsTheOpenStageThere)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabCal);
    auto& cal = p.cal;
    ASSERT_TRUE (cal.setup->setup().isRunning()); // a new panel runs the setup: EXIT at the right
    cal.setup->setup().clickStage (2);
    p.tick();
    // The layout is read only after the stage click, a tick and a resize, so that the components
    // and the geometry inputs describe the same open stage.
    p.resized();
    const auto& l = p.lastLayout();
    const auto g = views::CalTabGeometry::compute (l.body, p.viewState().layoutScale, cal.geometryInputs());
    EXPECT_EQ (cal.guidedSetup.getBounds(), g.setupButton);
    EXPECT_EQ (cal.guidedSetup.getButtonText(), "EXIT");
    EXPECT_EQ (cal.setup->record.getBounds(), g.takeButton);
    EXPECT_EQ (cal.setup->clearHolds.getBounds(), g.resetAll);
    EXPECT_TRUE (cal.setup->clearHolds.isVisible());
    EXPECT_EQ (cal.profiles.selector.getBounds(), g.profileCombo);
    EXPECT_EQ (cal.profiles.reset.getBounds(), g.reset);
    EXPECT_EQ (cal.profiles.status.getBounds(), g.statusLine);
    EXPECT_EQ (cal.setup->view()->getBounds(), l.body.withHeight (g.bottom - l.body.getY()));
    // The 8 and the tab's height are added unscaled, so this sum holds only at a layout scale of
    // 1.
    EXPECT_EQ (l.neededHeight, l.content.getY() + 8 + l.bottomStrip + cal.neededHeight());
    EXPECT_EQ (cal.neededHeight(), g.neededHeight + 8 + 24 + 6 + 26) << "and the CALIBRATE and round-trip rows";

    // What a user sees: the open stage's green edge along its box, the closed ones without it.
    test::ComponentBench bench (p);
    const auto image = bench.render();
    const auto greenAt = [&] (juce::Point<int> at) {
        const auto c = test::ComponentBench::pixel (image, at);
        // Asking for low red as well as high green keeps grey and white pixels from passing as the
        // green edge.
        return c.getGreen() > 90 && c.getRed() < 60;
    };
    // A rectangle's bottom is one past its last row, so the edge is looked for at bottom - 1.
    EXPECT_TRUE (greenAt ({ g.stages[2].getCentreX(), g.stages[2].getBottom() - 1 })) << "the grown box ends under its take";
    EXPECT_FALSE (greenAt ({ g.stages[1].getCentreX(), g.stages[1].getBottom() - 1 }));
    // The vowel columns: the ten hold circles in their row.
    const int rings = test::ComponentBench::countPixels (image, g.vowelColumns, [] (juce::Colour c) { return c.getBrightness() > 0.3f; });
    EXPECT_GT (rings, 50);
}

TEST_F (VoiceTabBodies, TheFirstLayoutInstallsTheKnobsRangeTooltips)
{
    // A knob built for a range tooltip waits for the layout rather than setting it at once.
    juce::Component parent;
    juce::Slider knob;
    std::vector<std::pair<juce::Component*, juce::String>> waiting;
    views::VoiceTabBuild build { parent, ctx, 1.0f };
    // With this list set, the builder queues the knob and its text instead of setting the tooltip,
    // which is why the tooltip is still empty after the next call.
    build.rangeTips = &waiting;
    build.rangeKnob (knob, 0, 10, 1, 5, {}, "Does a thing.\nLowest: none\nHighest: all");
    EXPECT_EQ (knob.getTooltip(), juce::String());
    ASSERT_EQ (waiting.size(), 1u);
    EXPECT_EQ (waiting[0].first, &knob);

    // The panel's first layout has put every range tooltip in place.
    auto& p = open();
    // Both range lines are looked for in each tooltip, so a knob whose queued text was never
    // installed fails here, its tooltip being empty.
    juce::Slider* ranged[] = { &p.input.gain,   &p.input.lowCut, &p.input.highCut, &p.input.averaging, &p.input.quiet,
                                     &p.input.full,   &p.input.noteOn, &p.input.noteOff, &p.track.clarity,   &p.track.breath,
                                     &p.track.velWin, &p.track.split,  &p.track.release, &p.tune.smooth,     &p.tune.autoTune,
                                     &p.tune.retune,  &p.tune.flex,    &p.tune.humanize, &p.routes.dynamics };
    for (auto* k : ranged)
    {
        SCOPED_TRACE (k->getTooltip());
        EXPECT_TRUE (k->getTooltip().contains ("\nLowest: "));
        EXPECT_TRUE (k->getTooltip().contains ("\nHighest: "));
    }
    EXPECT_TRUE (p.out.octave.getTooltip().startsWith ("Shifts every note by whole octaves.\n"));
    EXPECT_TRUE (p.out.semitones.getTooltip().startsWith ("Shifts every note by semitones"));
    EXPECT_EQ (p.tune.bindCaption.getText(), "Bind");
}
