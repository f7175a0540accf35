/*
 * Checks where the small buttons along the right edge of the note grid are laid out, and what they
 * look like in different panel states. A test sets state on a paint bench, reads button boxes from
 * its layout, then renders and samples pixels at points derived from those boxes. Positions are
 * compared with the roll geometry, while drawing is judged by comparing renders of one bench or by
 * distance from a known colour. State that moves the buttons is set, and the layout marked stale,
 * before the boxes are read.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/HeaderSideButtons.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (HeaderSideButtons, TheColumnEndsAtTheModePillsAndDropsTheLinkButtonStandAlone)
{
    for (const float scale : { 1.0f, 1.5f })
        for (const bool host : { true, false })
        {
            SCOPED_TRACE (juce::String (scale) + (host ? " in a host" : " stand-alone"));
            RollPaintBench bench (1200, 800, scale);
            bench.surface.setInsidePluginHost (host);
            // The host flag changes after the bench is built, so the layout has to be marked stale
            // before the boxes are read below.
            bench.state.layoutStale = true;
            const auto geo = bench.geometry();
            const auto& layout = bench.layout();
            const float b = 24.0f * scale, step = 28.0f * scale;
            const auto states = layout.boundsOf ("statesButton");
            const auto help = layout.boundsOf ("helpButton");
            EXPECT_EQ (states.getX(), geo.noteGridArea().getRight() - b - 8.0f * scale);
            EXPECT_EQ (states.getWidth(), b);
            // The column ends at the mode-pill row.
            EXPECT_NEAR (help.getBottom(), geo.modePillsY(), 1e-3f);
            // At scale 1.5 a button is 36 px and a step 42 px, which leaves a 6 px gap. Help then
            // sits 84 px below states in a host, but 42 px stand-alone, where the link button's
            // slot closes up.
            EXPECT_NEAR (help.getY() - states.getY(), host ? 2.0f * step : step, 1e-3f);
            EXPECT_EQ (layout.boundsOf ("linkButton").isEmpty(), ! host);
            if (host)
            {
                EXPECT_NEAR (layout.boundsOf ("linkButton").getY(), states.getY() + step, 1e-3f);
            }
        }
}

TEST (HeaderSideButtons, ButtonsAndTheInstanceBadgeAreDrawnUnlessTheGuideShows)
{
    RollPaintBench bench (1200, 800);
    bench.surface.setInsidePluginHost (true);
    bench.state.layoutStale = true;
    const auto& layout = bench.layout();
    const auto help = layout.boundsOf ("helpButton").toNearestInt();
    const auto link = layout.boundsOf ("linkButton");
    // Inside the badge disc, beside its digit.
    const juce::Point<float> badgeCentre (link.getRight() + 3.5f, link.getY() + 6.0f);

    // Counts the pixels of a box that differ by more than 16 between two renders, so slight
    // shading differences do not count. The comparison binds tighter than the addition, so each
    // pixel adds 0 or 1.
    const auto countChanged = [] (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> r) {
        int n = 0;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                n += RollPaintBench::distance (RollPaintBench::pixel (a, juce::Point<int> (x, y)),
                                               RollPaintBench::pixel (b, juce::Point<int> (x, y)))
                     > 16;
        return n;
    };

    bench.state.panels.quickStartShown = true;
    const auto hidden = bench.render();
    EXPECT_FALSE (bench.report.contains ("headerSideButtons"));
    // Still laid out for presses.
    EXPECT_FALSE (bench.layout().boundsOf ("helpButton").isEmpty());

    bench.state.panels.quickStartShown = false;
    const auto shown = bench.render();
    EXPECT_TRUE (bench.report.contains ("headerSideButtons"));
    EXPECT_GT (countChanged (hidden, shown, help), help.getWidth()); // the disc and the "?"
    // Taken while no other instance is reported, as the counterpart to the badged pixel at the
    // same point. Both are measured against the accent with the same limit of 40, so the disc has
    // to come from the instance count.
    const auto noBadge = RollPaintBench::pixel (shown, badgeCentre);

    bench.state.timer.otherInstances = 3;
    const auto badged = RollPaintBench::pixel (bench.render(), badgeCentre);
    const auto accent = prefs::ThemeStore::instance().accent();
    EXPECT_LT (RollPaintBench::distance (badged, accent), 40) << badged.toDisplayString (true);
    EXPECT_GT (RollPaintBench::distance (noBadge, accent), 40) << noBadge.toDisplayString (true);
}

TEST (HeaderSideButtons, TheStatesButtonIsASquareFaceWithAClockLitWhileItsPanelIsOpen)
{
    RollPaintBench bench (1200, 800);
    bench.state.layoutStale = true;
    const auto box = bench.layout().boundsOf ("statesButton");
    ASSERT_FALSE (box.isEmpty());
    const auto& themes = prefs::ThemeStore::instance();
    const auto c = box.getCentre();
    // The dial's ring at its radius, and the face just inside a corner (a round button leaves
    // the corners to the grid behind it).
    const juce::Point<float> ring (c.x + 6.5f, c.y), corner (box.getX() + 1.5f, box.getBottom() - 2.5f);
    // With a 24 px box this point is about 10.3 px from the centre, outside the dial's 6.5 px ring
    // but still on the face. The corner point is about 14.2 px out, which a disc of radius 12
    // would not reach.
    const juce::Point<float> faceInside (c.x - 9.5f, c.y + 4.0f);

    const auto closed = bench.render();
    const auto face = RollPaintBench::pixel (closed, faceInside);
    EXPECT_LT (face.getBrightness(), 0.15f) << "the dark header button face " << face.toDisplayString (true);
    EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (closed, corner), face), 24)
        << "the face fills the square to its corners";
    const auto idleRing = RollPaintBench::pixel (closed, ring);
    EXPECT_LT (RollPaintBench::distance (idleRing, juce::Colour (0xffb0bec5)), 60) << idleRing.toDisplayString (true);

    bench.state.panels.statesPanelOpen = true;
    const auto openRing = RollPaintBench::pixel (bench.render(), ring);
    EXPECT_LT (RollPaintBench::distance (openRing, themes.playColour()), 60) << openRing.toDisplayString (true);
    // The two expected colours are each matched loosely, within 60, so this also requires the ring
    // to change visibly when the panel opens.
    EXPECT_GT (RollPaintBench::distance (openRing, idleRing), 40);

    // The help card covers it: the button is not drawn then.
    bench.state.panels.statesPanelOpen = false;
    bench.state.panels.helpShown = true;
    const auto underHelp = RollPaintBench::pixel (bench.render(), ring);
    EXPECT_GT (RollPaintBench::distance (underHelp, idleRing), 24) << underHelp.toDisplayString (true);
}
