/*
 * Pins down how the window's body is divided, as plain arithmetic with no window opened. Sizes and
 * visibility flags go in through one input struct, and the rectangles that come back are compared
 * in window coordinates. The expected numbers are literals, so a changed band height, gap or cap
 * must be carried over here too.
 */
#include "editor/layout/BodyLayout.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor;

TEST (BodyLayout, StatusBarIs700WideFrom820Up)
{
    struct Case
    {
        int width, barWidth;
    };
    // The bar is the width less 120, held between 0 and 700: 819 gives 699, 820 reaches the cap,
    // and 100 would give -20, so 0.
    for (const auto c : { Case { 800, 680 }, Case { 819, 699 }, Case { 820, 700 }, Case { 1600, 700 }, Case { 100, 0 } })
    {
        SCOPED_TRACE (c.width);
        BodyInput in;
        in.width = c.width;
        in.height = 600;
        in.headerHeight = 48;
        const auto body = layoutBody (in);
        EXPECT_EQ (body.statusBar.getX(), 100);
        EXPECT_EQ (body.statusBar.getWidth(), c.barWidth);
        EXPECT_EQ (body.statusBar.getY(), 600 - 24);
    }
}

TEST (BodyLayout, PlaylistBandFollowsItsTracksAndNeverTakesMoreThanHalf)
{
    struct Case
    {
        int tracks, room;
        float scale;
        int height;
    };
    // The floor of 40 beats the half, and the room beats the floor: half of 60 is 30, raised to
    // 40, while a room of 30 gives 30.
    const Case cases[] = {
        { 1, 800, 1.0f, 64 },  { 0, 800, 1.0f, 64 },   // 1 track (and fewer count as 1): 64 s
        { 2, 800, 1.0f, 72 },  { 6, 800, 1.0f, 168 },  // t x 24 + 24
        { 9, 800, 1.0f, 168 },                         // six at most
        { 6, 200, 1.0f, 100 },                         // half the body
        { 6, 60, 1.0f, 40 },                           // but not below 40
        { 6, 30, 1.0f, 30 },                           // nor more than there is
        { 1, 800, 0.5f, 40 },                          // 32 < 40: 40
        { 3, 800, 2.0f, 192 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tracks) + " tracks in " + juce::String (c.room));
        EXPECT_EQ (playlistBandHeight (c.tracks, c.room, c.scale), c.height);
    }
}

TEST (BodyLayout, BandsStackAboveTheRollAndTheSynthViewSharesItsBody)
{
    BodyInput in;
    in.width = 1000;
    in.height = 700;
    in.headerHeight = 48;
    in.bannerVisible = true;
    in.playlistVisible = true;
    in.playlistTracks = 2;
    in.stripVisible = true;
    in.automationPanelVisible = true;
    in.automationPanelOpen = true;
    in.edgeGrips = true;
    const auto b = layoutBody (in);
    EXPECT_EQ (b.banner, juce::Rectangle<int> (0, 48, 1000, 26));
    // The banner ends at 48 + 26 = 74 and the playlist starts 4 lower; its 72 end at 150, where
    // the roll begins.
    EXPECT_EQ (b.playlist, juce::Rectangle<int> (0, 78, 1000, 72));
    EXPECT_EQ (b.roll, juce::Rectangle<int> (0, 150, 1000, 550));
    // The strip lies over the roll's top 40 rather than pushing it down; the panel and synth area
    // split what is left, 196 + 804 = 1000.
    EXPECT_EQ (b.strip, juce::Rectangle<int> (0, 150, 1000, 40));
    EXPECT_EQ (b.automationPanel, juce::Rectangle<int> (0, 190, 196, 510));
    EXPECT_EQ (b.synthArea, juce::Rectangle<int> (196, 190, 804, 510));
    EXPECT_EQ (b.cornerGrip, juce::Rectangle<int> (982, 682, 18, 18));
    // The edge grips stop where the corner grip starts, so no point belongs to two grips.
    EXPECT_EQ (b.rightGrip, juce::Rectangle<int> (994, 0, 6, 682));
    EXPECT_EQ (b.bottomGrip, juce::Rectangle<int> (0, 694, 982, 6));

    // Six times the scale, rounded: 4.5 gives 5, and the 12 of scale 2 is held at 9.
    for (const auto& [scale, g] : { std::pair { 0.75f, 5 }, { 1.0f, 6 }, { 1.5f, 9 }, { 2.0f, 9 } })
        EXPECT_EQ (edgeGripThickness (scale), g);
}

TEST (BodyLayout, ATinyWindowGivesEmptyButValidRectangles)
{
    BodyInput in;
    in.width = 0;
    in.height = 0;
    // The header alone is taller than the window, so the room below it is negative and must not
    // reach the rectangles as a negative height.
    in.headerHeight = 48;
    in.bannerVisible = in.playlistVisible = in.stripVisible = true;
    const auto b = layoutBody (in);
    EXPECT_TRUE (b.roll.isEmpty());
    EXPECT_GE (b.roll.getHeight(), 0);
    EXPECT_GE (b.playlist.getHeight(), 0);
}
