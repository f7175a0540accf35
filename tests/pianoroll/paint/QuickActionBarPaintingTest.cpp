/*
 * Checks the quick action bar of the piano roll from its sizing rule to real clicks. The paint
 * tests set fields of the bench state directly, then compare the layout's boxes, rendered pixels,
 * hover texts or probe labels. Slides take the time as an argument, while the press tests move the
 * bench's clock, so no test has to wait. The QuickBarPress fixture sends pointer input through a
 * RollBench and guards the shared preference that a chevron click changes. Changes to the state
 * that alter the layout are mostly followed by layoutStale, so that the next layout is computed
 * afresh.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/QuickActionBar.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/press/QuickBarPress.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollPaintBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (QuickActionBar, TheFitRuleShrinksTheBarOnlyBetween120PxAndItsFullHeight)
{
    struct Case
    {
        // The user's scale, the height in pixels the bar may use, and the scale it should end up
        // with.
        float uiScale, available, expected;
    };
    // At scale 1 the full bar is 359 px high. With 300 px it shrinks to 300 / 359, about 0.836;
    // with 150 px the ratio would be 0.418, so the floor of 0.55 holds. At 120 px or less it stays
    // at full scale, as it does when 400 px leave room to spare. Scale 2 doubles the full height
    // to 718, so 500 px give 2 x 500 / 718, about 1.39.
    const Case cases[] = { { 1.0f, 300.0f, 300.0f / 359.0f }, { 1.0f, 150.0f, 0.55f }, { 1.0f, 100.0f, 1.0f },
                           { 1.0f, 120.0f, 1.0f },           { 1.0f, 400.0f, 1.0f },  { 2.0f, 500.0f, 2.0f * 500.0f / 718.0f },
                           { 2.0f, 800.0f, 2.0f } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.uiScale) + " x, " + juce::String (k.available) + " px");
        EXPECT_NEAR (pianoroll::quickBarScale (k.uiScale, k.available), k.expected, 1e-4f);
    }
}

TEST (QuickActionBar, TheColumnIsLaidOutForPressesAndCollapsesToItsChevron)
{
    RollPaintBench bench (1200, 800);
    const auto grid = bench.geometry().noteGridArea();
    const auto& layout = bench.layout();
    // The expected positions below are multiples of the scale the bar itself chose, so they hold
    // whether or not the fit rule shrank it.
    const float s = pianoroll::quickBarBoxes (bench.state, bench.geometry()).scale;
    ASSERT_GT (s, 0.5f);
    // Rows are 38 units apart and 33 high, leaving gaps of 5. Row 3 therefore starts 8 + 114 = 122
    // scaled units below the grid's top. A box starts 40 units from the right edge and is 36 wide,
    // which leaves a margin of 4.
    for (int row = 0; row < 8; ++row)
    {
        SCOPED_TRACE (row);
        const auto box = layout.boundsOf ("quickBarButton", row);
        EXPECT_NEAR (box.getX(), 1200.0f - 40.0f * s, 1e-3f);
        EXPECT_NEAR (box.getY(), grid.getY() + 8.0f * s + 38.0f * s * (float) row, 1e-3f);
        EXPECT_NEAR (box.getWidth(), 36.0f * s, 1e-3f);
        EXPECT_NEAR (box.getHeight(), 33.0f * s, 1e-3f);
    }
    // The flip button takes the ninth slot, straight after the eight action buttons.
    const auto flip = layout.boundsOf ("quickBarFlip", 0);
    EXPECT_NEAR (flip.getY(), grid.getY() + 8.0f * s + 38.0f * s * 8.0f, 1e-3f);
    const auto chevron = layout.boundsOf ("quickBarChevron");
    // 337 is 8 x 38 + 33, the end of the ninth slot. The last 4 px are not multiplied by the
    // scale.
    EXPECT_NEAR (chevron.getY(), grid.getY() + 8.0f * s + 337.0f * s + 4.0f, 1e-3f);
    // With both slides closed, the second flip button and the gear have empty boxes, so a press
    // cannot land on them.
    EXPECT_TRUE (layout.boundsOf ("quickBarFlip", 1).isEmpty());
    EXPECT_TRUE (layout.boundsOf ("quickBarGear", 0).isEmpty());

    // Taken before the collapse, since the button has no box afterwards and its old area is still
    // needed for the pixel comparison.
    const auto button = layout.boundsOf ("quickBarButton", 3).toNearestInt();
    const auto expanded = bench.render();
    EXPECT_TRUE (bench.report.contains ("drawQuickActionBar"));

    bench.state.panels.quickBarCollapsed = true;
    bench.state.layoutStale = true;
    const auto& folded = bench.layout();
    EXPECT_TRUE (folded.boundsOf ("quickBarButton", 0).isEmpty());
    EXPECT_TRUE (folded.boundsOf ("quickBarFlip", 0).isEmpty());
    // Folded, the chevron moves up to where the first button was.
    EXPECT_NEAR (folded.boundsOf ("quickBarChevron").getY(), grid.getY() + 8.0f * s, 1e-3f);
    const auto collapsed = bench.render();

    // The button's outline is gone once the bar is collapsed; the grid shows through.
    int differing = 0;
    for (int y = button.getY(); y < button.getBottom(); ++y)
        for (int x = button.getX(); x < button.getRight(); ++x)
            if (RollPaintBench::distance (RollPaintBench::pixel (expanded, juce::Point<int> (x, y)),
                                          RollPaintBench::pixel (collapsed, juce::Point<int> (x, y))) > 6)
                ++differing;
    // The top and bottom edges of an outline alone come to about two button widths of pixels.
    EXPECT_GT (differing, button.getWidth() * 2);
}

TEST (QuickActionBar, AHoveredButtonTakesTheAccentOnlyWithASelection)
{
    RollPaintBench bench (1200, 800);
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto box = bench.layout().boundsOf ("quickBarButton", 0);
    // Left of the icon, below the top line: the body's own colour.
    const juce::Point<int> body ((int) box.getX() + 4, (int) box.getCentreY());
    // The expected colour is five sixths of each accent channel, cut to a whole number: 200
    // becomes 166.
    const auto expectedTop = juce::Colour ((juce::uint8) (accent.getRed() * 0.8333333f),
                                           (juce::uint8) (accent.getGreen() * 0.8333333f),
                                           (juce::uint8) (accent.getBlue() * 0.8333333f));

    // Hover and opacity are set by hand, so neither pointer input nor a fade affects the pixel.
    bench.state.quickBar.hoveredButton = 0;
    bench.state.quickBar.opacity = 1.0f;
    const auto idle = RollPaintBench::pixel (bench.render(), body);
    EXPECT_GT (RollPaintBench::distance (idle, expectedTop), 40) << idle.toDisplayString (true);

    const int id = bench.addNote (60, 1.0, 1.0);
    // The hover stays as it was, so the change of colour comes from the selection. The primary id
    // is what marks the note as selected.
    bench.state.selection.primaryId = id;
    const auto active = RollPaintBench::pixel (bench.render(), body);
    EXPECT_LT (RollPaintBench::distance (active, expectedTop), 40) << active.toDisplayString (true);
}

TEST (QuickActionBar, SlidesEaseOutOver180MsAndCloseAfterThePointerLeftFor150Ms)
{
    RollPaintBench bench (1200, 800);
    auto& bar = bench.state.quickBar;
    double now = 5000.0;
    // open is the goal and value the eased position that advanceQuickBarSlides moves towards it.
    bar.gear.open = true;
    bar.gearRow = 2;
    // The first call only starts the slide at this time, so the value is still 0; true means that
    // more steps are due.
    EXPECT_TRUE (pianoroll::advanceQuickBarSlides (bench.state, now));
    EXPECT_FLOAT_EQ (bar.gear.value, 0.0f);

    EXPECT_TRUE (pianoroll::advanceQuickBarSlides (bench.state, now + 90.0));
    EXPECT_NEAR (bar.gear.value, 0.875f, 1e-4f); // 1 - (1 - 0.5)^3
    const auto boxes = pianoroll::quickBarBoxes (bench.state, bench.geometry());
    const auto& layout = bench.layout();
    EXPECT_EQ (layout.boundsOf ("quickBarGear", 2), boxes.gear);
    // The gear comes out from the column's left edge: at 0.875 it has moved 38 x 0.875 = 33.25
    // scaled units.
    EXPECT_NEAR (boxes.gear.getX(), boxes.columnX - 38.0f * boxes.scale * 0.875f, 1e-3f);
    EXPECT_EQ (boxes.gear.getY(), boxes.buttons[2].getY());

    // At 180 ms the slide has arrived and nothing else is pending, so the result turns false.
    EXPECT_FALSE (pianoroll::advanceQuickBarSlides (bench.state, now + 180.0));
    EXPECT_FLOAT_EQ (bar.gear.value, 1.0f);
    const auto image = bench.render();
    // The gear square is drawn over the grid, left of the column.
    EXPECT_GT (RollPaintBench::distance (RollPaintBench::pixel (image, boxes.gear.getCentre().translated (0.0f, 12.0f)),
                                         prefs::ThemeStore::instance().background()),
               0);

    // The pointer leaves; coming back within 150 ms would keep it, staying away closes it.
    bar.gear.leavePending = true;
    bar.gear.leaveMs = now + 200.0;
    // Only 140 ms have passed since the pointer left at 5200. The gear stays open, yet the result
    // is true, because the pending close still needs later calls.
    EXPECT_TRUE (pianoroll::advanceQuickBarSlides (bench.state, now + 340.0));
    EXPECT_TRUE (bar.gear.open);
    // After 160 ms the gear closes and the slide back begins at this call, so it ends 180 ms
    // later, at now + 540.
    EXPECT_TRUE (pianoroll::advanceQuickBarSlides (bench.state, now + 360.0));
    EXPECT_FALSE (bar.gear.open);
    EXPECT_FALSE (pianoroll::advanceQuickBarSlides (bench.state, now + 540.0));
    EXPECT_FLOAT_EQ (bar.gear.value, 0.0f);
    EXPECT_TRUE (bench.layout().boundsOf ("quickBarGear", 2).isEmpty());

    // Arpeggiate has no settings: no gear, whatever the slide says.
    bar.gearRow = 6;
    // A fully open slide is forced on row 6, so an empty box can only come from the row itself.
    bar.gear.value = 1.0f;
    bench.state.layoutStale = true;
    EXPECT_TRUE (bench.layout().boundsOf ("quickBarGear", 6).isEmpty());
}

TEST (QuickActionBar, TheSecondFlipButtonSlidesOutWithTheOtherDirection)
{
    RollPaintBench bench (1200, 800);
    auto& bar = bench.state.quickBar;
    bar.flipPair.open = true;
    pianoroll::advanceQuickBarSlides (bench.state, 0.0);
    // The first call starts the slide at 0; 500 ms is past its 180 ms, so this one brings it to
    // the end.
    pianoroll::advanceQuickBarSlides (bench.state, 500.0);
    const auto boxes = pianoroll::quickBarBoxes (bench.state, bench.geometry());
    // The second flip button travels 41 scaled units, 3 more than the gear.
    EXPECT_NEAR (boxes.secondFlip.getX(), boxes.columnX - 41.0f * boxes.scale, 1e-3f);
    EXPECT_EQ (bench.layout().boundsOf ("quickBarFlip", 1), boxes.secondFlip);

    // Each button names the direction it flips in; the main one follows the flag.
    EXPECT_TRUE (pianoroll::quickBarHoverText (bench.state, "quickBarFlip", 0).startsWith ("Flip Horizontal"));
    EXPECT_TRUE (pianoroll::quickBarHoverText (bench.state, "quickBarFlip", 1).startsWith ("Flip Vertical"));
    bar.flipVertical = true;
    EXPECT_TRUE (pianoroll::quickBarHoverText (bench.state, "quickBarFlip", 0).startsWith ("Flip Vertical"));
    EXPECT_TRUE (pianoroll::quickBarHoverText (bench.state, "quickBarFlip", 1).startsWith ("Flip Horizontal"));

    // The icons swap with it: the two renders differ inside both buttons.
    const auto vertical = bench.render();
    bar.flipVertical = false;
    const auto horizontal = bench.render();
    for (const auto box : { boxes.mainFlip, boxes.secondFlip })
    {
        int differing = 0;
        const auto r = box.toNearestInt();
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (RollPaintBench::distance (RollPaintBench::pixel (vertical, juce::Point<int> (x, y)),
                                              RollPaintBench::pixel (horizontal, juce::Point<int> (x, y))) > 20)
                    ++differing;
        EXPECT_GT (differing, 10);
    }
}

TEST (QuickActionBar, HoverTextsNameTheActionAndAskForASelection)
{
    RollPaintBench bench;
    // Index 8 lies past the eight buttons and modePill is not part of the bar; both must give an
    // empty text. The gear's text gets no request for a selection even when nothing is selected.
    struct Case
    {
        const char* id;
        int index;
        bool selection;
        const char* text;
    };
    const Case cases[] = {
        { "quickBarButton", 0, true, "Ramp  |  Click: ramp the selection  |  Gear: settings" },
        { "quickBarButton", 6, true, "Arpeggiate  |  Generate arpeggiation from selected notes" },
        { "quickBarButton", 7, false, "Quantize  |  Click: quantize with the last settings  |  Gear: settings  |  (Select notes first)" },
        { "quickBarFlip", 0, false, "Flip Horizontal  |  Reverse note order  |  (Select notes first)" },
        { "quickBarGear", 5, false, "Detune settings" },
        { "quickBarGear", 6, true, "Arp settings" },
        { "quickBarChevron", 0, true, "Collapse toolbar  |  Hide action buttons" },
        { "quickBarButton", 8, true, "" },
        { "modePill", 0, true, "" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.id) + " " + juce::String (k.index));
        // The test adds no note with id 3: the text depends on the primary id, and -1 stands for
        // no selection.
        bench.state.selection.primaryId = k.selection ? 3 : -1;
        EXPECT_EQ (pianoroll::quickBarHoverText (bench.state, k.id, k.index), juce::String (k.text));
    }
    bench.state.panels.quickBarCollapsed = true;
    EXPECT_EQ (pianoroll::quickBarHoverText (bench.state, "quickBarChevron", 0),
               "Expand toolbar  |  Show RAMP / LFO / STRUM / JOIN / CHOP / UNISON");
}

TEST (QuickActionBar, TheProbeListsTheBarsOwnStepsBeforeItsPass)
{
    RollPaintBench bench (1200, 800);
    const auto chevron = bench.layout().boundsOf ("quickBarChevron").getCentre().toInt();
    // Drops the four leading characters and everything from the last ": ". The last one matters,
    // because the step labels contain "qab: " themselves and would be cut short at the first.
    const auto labelsOf = [&bench, chevron] {
        juce::StringArray labels;
        for (const auto& line : bench.probe (chevron))
            labels.add (line.substring (4).upToLastOccurrenceOf (": ", false, false));
        return labels;
    };
    const auto expanded = labelsOf();
    const int pass = expanded.indexOf ("drawQuickActionBar");
    // indexOf gives -1 when the pass is absent, and the loop below reads five entries back from
    // it.
    ASSERT_GE (pass, 5);
    const char* const steps[] = { "  qab: after fit rule", "  qab: after 8 buttons", "  qab: after flip pair",
                                  "  qab: after join flyout", "  qab: before chevron" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (expanded[pass - 5 + i], steps[i]);
    // The pass before the bar sits directly ahead of its five steps, so no further step has
    // slipped in.
    EXPECT_EQ (expanded[pass - 6], "drawSegmentButtonBar");

    bench.state.panels.quickBarCollapsed = true;
    bench.state.layoutStale = true;
    const auto collapsed = labelsOf();
    const int folded = collapsed.indexOf ("drawQuickActionBar");
    // A collapsed bar skips the buttons, the flip pair and the flyout. Only the first and last
    // steps remain, so the previous pass is three entries back instead of six.
    ASSERT_GE (folded, 3);
    EXPECT_EQ (collapsed[folded - 2], steps[0]);
    EXPECT_EQ (collapsed[folded - 1], steps[4]);
    EXPECT_EQ (collapsed[folded - 3], "drawSegmentButtonBar");
}

namespace
{
// Starts each test with an expanded bar and its own settings folder, then puts the shared
// preference back.
struct QuickBarPress : ::testing::Test
{
    test::TempFolder folder;
    prefs::Preferences& prefs = prefs::Preferences::instance();
    // Members are initialised before the constructor's body runs, so this holds the value from
    // before the body sets it to false. It must stay below prefs, which it reads.
    const bool saved = prefs.quickBarCollapsed;
    QuickBarPress()
    {
        // Redirected first, so a save caused by a chevron click goes to the temporary folder and
        // not to the user's settings.
        platform::AppFolders::overrideRootForTesting (folder.get());
        prefs.quickBarCollapsed = false;
    }
    ~QuickBarPress() override
    {
        prefs.quickBarCollapsed = saved;
        // The destructor's body runs before its members are destroyed, so the root stops pointing
        // at the folder while the folder still exists.
        platform::AppFolders::overrideRootForTesting ({});
    }
};
} // namespace

TEST_F (QuickBarPress, TheChevronCollapsesAndExpandsTheBarAndSavesIt)
{
    test::RollBench bench ({ 1200, 800 });
    auto& roll = bench.roll();
    // Looked up afresh for each click, because the chevron moves when the bar folds.
    const auto chevronAt = [&] { return roll.surface().layout().boundsOf ("quickBarChevron").getCentre().toInt(); };
    const auto expandedAt = chevronAt();
    bench.input().click (expandedAt);
    EXPECT_TRUE (bench.state().panels.quickBarCollapsed);
    // The click has to change both the roll's state and the stored preference.
    EXPECT_TRUE (prefs.quickBarCollapsed);
    EXPECT_TRUE (roll.surface().layout().boundsOf ("quickBarButton", 0).isEmpty());
    EXPECT_LT (chevronAt().y, expandedAt.y);

    bench.input().click (chevronAt());
    EXPECT_FALSE (bench.state().panels.quickBarCollapsed);
    EXPECT_FALSE (prefs.quickBarCollapsed);

    // A press on an action button is the bar's: no note is drawn under it.
    const auto button = roll.surface().layout().boundsOf ("quickBarButton", 2).getCentre().toInt();
    bench.input().click (button);
    bench.tick();
    // The button lies over the note grid, so a press that fell through could have added a note.
    EXPECT_EQ (bench.sequence().noteCount(), 0);
}

TEST_F (QuickBarPress, ARollTooShortForTheColumnAboveTheHelpCardFoldsTheBarClearOfTheCard)
{
    // At 700 x 730 the open help card leaves too little room above it for the column even at its
    // smallest: the bar shows folded to its chevron (once it ran down over the card, its chevron
    // under the card's close chip), and a press on the chip is the card's.
    test::RollBench bench ({ 700, 730 });
    auto& state = bench.state();
    const auto& context = bench.roll().context();
    auto& roll = bench.roll();
    const auto chevronOf = [&] { return roll.surface().layout().boundsOf ("quickBarChevron"); };
    // Moves the clock well past any fade, forces a new layout and renders once, so the boxes read
    // afterwards belong to the current state.
    const auto settle = [&] {
        bench.clock().ms += 5000; // past the fade-in
        state.layoutStale = true;
        bench.render();
    };
    settle();
    // Without this check the test could pass on a roll that is too short for the column even with
    // the card closed.
    ASSERT_FALSE (roll.surface().layout().boundsOf ("quickBarButton", 0).isEmpty()) << "the column shows without the card";

    pianoroll::helpcard::open (context);
    settle();
    const auto chip = pianoroll::helpcard::currentBoxes (context).close;
    const auto card = pianoroll::helpcard::currentBoxes (context).card;
    ASSERT_FALSE (chip.isEmpty());
    EXPECT_TRUE (roll.surface().layout().boundsOf ("quickBarButton", 0).isEmpty()) << "the column runs over the card";
    EXPECT_FALSE (chevronOf().intersects (chip)) << chip.toString() << " / " << chevronOf().toString();
    // An empty card would intersect nothing and let the check pass for the wrong reason, so it
    // counts as a failure.
    EXPECT_FALSE (card.isEmpty() || chevronOf().intersects (card)) << card.toString() << " / " << chevronOf().toString();
    // Folding for lack of room affects the layout alone. Were it written to the flag or the
    // preference, the bar would stay folded after the card closes.
    EXPECT_FALSE (state.panels.quickBarCollapsed) << "the user's choice is kept";
    EXPECT_FALSE (prefs.quickBarCollapsed);

    // Through the window: the card closes and the column comes back as it was.
    bench.input().click (chip.getCentre().toInt());
    EXPECT_FALSE (pianoroll::helpcard::isOpen (state));
    settle();
    EXPECT_FALSE (roll.surface().layout().boundsOf ("quickBarButton", 0).isEmpty());
    EXPECT_FALSE (state.panels.quickBarCollapsed);
    EXPECT_FALSE (prefs.quickBarCollapsed);
}

TEST_F (QuickBarPress, LeavingTheFlipPairKeepsItsHintFor150MsThenTheRollAnswers)
{
    test::RollBench bench ({ 1200, 800 });
    auto& roll = bench.roll();
    const auto flip = roll.surface().layout().boundsOf ("quickBarFlip", 0);
    ASSERT_FALSE (flip.isEmpty());
    // Nothing is selected in this test, hence the request for notes at the end.
    const juce::String flipHint = "Flip Horizontal  |  Reverse note order  |  (Select notes first)";
    bench.moveToPoint (flip.getCentre().toInt());
    ASSERT_EQ (bench.state().hover.controlHint, flipHint);

    // Into the gap left of the pair (where the second button slides out): still the pair's.
    const juce::Point<int> gap { (int) flip.getX() - 3, (int) flip.getCentreY() };
    // The clock has not moved since the pointer was on the button, so the 150 ms are still
    // running.
    bench.moveToPoint (gap);
    EXPECT_EQ (bench.state().hover.controlHint, flipHint);
    EXPECT_EQ (roll.getMouseCursor(), pianoroll::rollcursors::forStandard (roll.context(), juce::MouseCursor::PointingHandCursor));
    test::writeReviewPicture (bench.render(), "quick-bar-flip-gap-hover.png");

    // Past 150 ms the pair has let go and the roll answers the pointer again.
    bench.clock().ms += 151;
    // The pointer is sent to the same point again, so that the hint is worked out anew with the
    // later time.
    bench.moveToPoint (gap);
    EXPECT_NE (bench.state().hover.controlHint, flipHint);

    // Leaving the roll from the pair starts its fade too: coming back later finds it gone.
    bench.moveToPoint (flip.getCentre().toInt());
    ASSERT_EQ (bench.state().hover.controlHint, flipHint);
    // Here the pointer leaves the roll altogether instead of moving into the gap. The wait must
    // start from this as well, or the pair would still claim the gap a second later.
    bench.leave();
    bench.clock().ms += 1000;
    bench.moveToPoint (gap);
    EXPECT_NE (bench.state().hover.controlHint, flipHint);
}
